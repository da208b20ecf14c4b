/*
 * Describes the grand totals and Z counters of the Sharp 600 and 700 as constant specs, which the
 * Spec() overrides hand to the base class, and finishes what the base class decodes. For a grand
 * total record, DecodeRecord corrects the signs in text mode and, when FillTransReport is set,
 * keeps four totals in m_pollTotals. CompletePoll later writes those into the rows of the stored
 * poll, so the record has to be decoded before it is called.
 */
#include "registers/sharp600/programming/totals.h"

#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "platform/table/table.h"

namespace {

// Offsets and widths count packed bytes, two digits each. The order is relied on: DecodeRecord
// takes column i to be the total at byte 7 * i.
constexpr FieldSpec kGTFields[] = {
    field::Signed("GT1", 0, 7).cents().receiveOnly(),     field::Signed("GT2", 7, 7).cents().receiveOnly(),
    field::Signed("GT3", 14, 7).cents().receiveOnly(),    field::Signed("TrainGT", 21, 7).cents().receiveOnly(),
    field::Signed("BalanceGT", 28, 7).cents().receiveOnly(),
};
constexpr IndexSpec kOneRowIndexes[] = {{"", "", IndexOption::Primary}};   // the row order

// Counter n (from 1) in bytes 2(n-1) and 2n-1; the last four bytes are not read.
constexpr FieldSpec kZFields[] = {
    field::Number("TransZ1", 0, 2).receiveOnly(),  field::Number("TransConsZ1", 2, 2).receiveOnly(),
    field::Number("Server", 4, 2).receiveOnly(),   field::Number("Hourly", 6, 2).receiveOnly(),
    field::Number("Plu", 8, 2).receiveOnly(),      field::Number("Glu", 10, 2).receiveOnly(),
    field::Number("TransZ2", 12, 2).receiveOnly(), field::Number("TransConsZ2", 14, 2).receiveOnly(),
    field::Number("Daily", 16, 2).receiveOnly(),   field::Number("DeptZ1", 18, 2).receiveOnly(),
    field::Number("DeptZ2", 20, 2).receiveOnly(),
};

// Leaves out kCapSend, so the totals can be read from the register but not written back to it.
constexpr quint8 kSaveOnly = kCapSave | kCapMaintainList;

// The program names are the model's list's: the machine's program ids are kept by them.
constexpr FileSpec gtSpec(const char* className, const char* prgName, int fileNumber, int prgNumber)
{
    return {.className = className,
            .prgName = prgName,
            .layout = {kGTFields, kOneRowIndexes, 35},
            .fileNumber = quint8(fileNumber),
            .prgNumber = prgNumber,
            .capabilities = kSaveOnly,
            .defaultsPerRecord = false};
}
constexpr FileSpec zSpec(const char* className)
{
    // The record is 26 bytes long although the eleven counters fill only 22; the length has to
    // include the four unread ones to match what the register sends.
    return {.className = className,
            .prgName = "Z Counters",
            .layout = {kZFields, kOneRowIndexes, 26},
            .fileNumber = 200,
            .prgNumber = 4,
            .capabilities = kSaveOnly,
            .defaultsPerRecord = false};
}

constexpr FileSpec kCurrentGT600 = gtSpec("tEcrPrgSharp600CurrentGT", "Current GTs", 196, 3);
constexpr FileSpec kConsolidatedGT600 = gtSpec("tEcrPrgSharp600ConsolidatedGT", "Consolidated GTs", 198, 2);
constexpr FileSpec kCurrentGT700 = gtSpec("tEcrPrgSharp700CurrentGT", "Current GTs", 196, 3);
// Apart from the class name, this differs from the 600's spec only in its program number, 17
// instead of 2.
constexpr FileSpec kConsolidatedGT700 = gtSpec("tEcrPrgSharp700ConsolidatedGT", "Consolidated GTs", 198, 17);
constexpr FileSpec kZ600 = zSpec("tEcrPrgSharp600CurrentZ");
constexpr FileSpec kZ700 = zSpec("tEcrPrgSharp700CurrentZ");

// The poll's rows that take the totals, by their Function code, and the total each takes.
constexpr std::pair<int, const char*> kPollRows[] = {{996, "GT1"}, {997, "GT2"}, {998, "GT3"}, {999, "TrainGT"}};

// Seven packed bytes become 14 characters in text, and the last of them is the sign.
constexpr int kAmountChars = 14;   // 13 digits and the sign over serial lines
constexpr char kNegative = 'D';

} // namespace

// The consolidated classes inherit the decoding of the current ones, so the spec returned here is
// what tells the files apart.
const FileSpec* tEcrPrgSharp600CurrentGT::Spec() const { return &kCurrentGT600; }
const FileSpec* tEcrPrgSharp600ConsolidatedGT::Spec() const { return &kConsolidatedGT600; }
const FileSpec* tEcrPrgSharp700CurrentGT::Spec() const { return &kCurrentGT700; }
const FileSpec* tEcrPrgSharp700ConsolidatedGT::Spec() const { return &kConsolidatedGT700; }
const FileSpec* tEcrPrgSharp600CurrentZ::Spec() const { return &kZ600; }
const FileSpec* tEcrPrgSharp700CurrentZ::Spec() const { return &kZ700; }

// One row of zeros: every field of these files is a number.
void tEcrPrgSharp600CurrentGT::FillDefaults(platform::Table& table)
{
    InsertDefaultTable(table, 1);
}

void tEcrPrgSharp600CurrentZ::FillDefaults(platform::Table& table)
{
    InsertDefaultTable(table, 1);
}

void tEcrPrgSharp600CurrentGT::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // The base call takes offset by reference and may move it, so the start of the record is kept
    // for finding the sign characters.
    const int origin = offset;
    tEcrPrgSharp600::DecodeRecord(row, buffer, offset, recIndex);
    if (!Binary()) {
        // the character codec reads "B" as negative too; the register marks a negative total "D"
        for (int i = 0; i < 5; ++i) {
            // The sign of total i is the last of its 14 characters: origin + 13 for GT1, origin +
            // 27 for GT2. "0000000012345B" comes from the codec as -123.45 and is turned back to
            // 123.45, while a "D" in that place leaves it negative. All 70 characters must be in
            // the buffer.
            const QVariant amount = row.at(i);
            if (buffer[origin + kAmountChars * (i + 1) - 1] != kNegative && amount.toDouble() < 0)
                row[i] = -amount.toDouble();
        }
    }
    // Runs after the sign correction, so the poll gets the corrected amounts. BalanceGT has no row
    // in the poll and is not kept.
    if (FillTransReport) {
        std::array<QVariant, 4> totals;
        for (size_t i = 0; i < totals.size(); ++i)
            totals[i] = row.value(QLatin1String(kPollRows[i].second));
        // Giving the optional a value also tells CompletePoll that a record was read.
        m_pollTotals = totals;
    }
}

QString tEcrPrgSharp600CurrentGT::CompletePoll(tEcrRpt& poll)
{
    if (!poll.AwaitsCompletingSave())
        return {};   // the poll itself was not stored: there is nothing to complete
    // Both are needed: the save must have stored its record, and the totals must have been picked
    // up from it. The text goes back to the caller as the result, where an empty string means
    // there is nothing to report.
    if (!ReceiveStored || !m_pollTotals)
        return QStringLiteral("%1 were not saved: the grand totals of poll %2 (rows 996 to 999) stay empty")
            .arg(GetPrgName())
            .arg(poll.PollId);
    QString folder;
    GetReportPath(QStringLiteral("Polling"), folder);
    platform::Table rows(folder, poll.GetTableName());
    rows.open();
    // Entry i of m_pollTotals belongs to entry i of kPollRows, because DecodeRecord filled it in
    // that order.
    for (size_t i = 0; i < m_pollTotals->size(); ++i) {
        if (!rows.locate({QStringLiteral("PollId"), QStringLiteral("Function")}, {poll.PollId, kPollRows[i].first}))
            continue;
        rows.edit();
        rows.setValue(QStringLiteral("Amount"), (*m_pollTotals)[i]);
        rows.post();
    }
    return {};
}

void RegisterSharp600TotalsClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600CurrentGT>();
    EcrPrgClasses().add<tEcrPrgSharp600ConsolidatedGT>();
    EcrPrgClasses().add<tEcrPrgSharp700CurrentGT>();
    EcrPrgClasses().add<tEcrPrgSharp700ConsolidatedGT>();
    EcrPrgClasses().add<tEcrPrgSharp600CurrentZ>();
    EcrPrgClasses().add<tEcrPrgSharp700CurrentZ>();
}
