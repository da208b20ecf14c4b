/*
 * Handles the register's terminal connections and its RAM allocations, each kept as a single row.
 * The terminal reply arrives as 16 records of 8 bytes, which DecodeBlock checks as a set and
 * decodes in one go into columns named T1 to T16. It also counts the active terminals after the
 * first in m_satellites, and AfterPrgFlToTbl later stores that count with the machine.
 * MergeSavedCopy brings back the columns the register does not hold. The RAM file needs nothing
 * beyond its spec.
 */
#include "registers/tec1595/programming/terminals.h"

#include "engine/ecrerrors.h"
#include "engine/machinesatellites.h"
#include "platform/table/table.h"
#include "registers/tec1595/programming/numberedrows.h"

#include <QStringList>

namespace {

// Active: a BCD byte, any value but 0 meaning active; written 01 or 00.
QVariant readActive(const QByteArray& block, int pos, const FieldSpec&)
{
    // Read as binary, so a byte that is not valid BCD, such as 0x0A, still counts as active.
    // Writing it back gives 01.
    return tec::TecCodec::readBinNumber(block, pos, 1) != 0;
}

void writeActive(QByteArray& block, int pos, const FieldSpec&, const QVariant& value)
{
    tec1595::kCodec.writeNumber(block, pos, 1, value.toBool() ? 1 : 0, false);
}

// The IP address: four bytes, first octet first, as "10.0.0.7".
QVariant readAddress(const QByteArray& block, int pos, const FieldSpec&)
{
    QStringList octets;
    for (int i = 0; i < 4; ++i)
        octets << QString::number(tec::TecCodec::readBinNumber(block, pos + i, 1));
    return octets.join(QLatin1Char('.'));
}

// An empty address is 0.0.0.0; anything else must be four numbers 0 to 255.
void writeAddress(QByteArray& block, int pos, const FieldSpec&, const QVariant& value)
{
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) {
        tec1595::kCodec.writeHex(block, pos, 4, 0);
        return;
    }
    const QStringList octets = text.split(QLatin1Char('.'));
    bool ok = octets.size() == 4;
    for (int i = 0; ok && i < 4; ++i) {
        const int octet = octets[i].toInt(&ok);
        ok = ok && octet >= 0 && octet <= 255;
        if (ok)
            block[pos + i] = char(octet);
    }
    if (!ok)
        throw tec::TecRangeError(QStringLiteral("not an IP address of four numbers 0 to 255"));
}

#define TERMINAL(n)                                                                                     \
    field::Hook("T" #n "Active", FieldType::Boolean, 8 * (n - 1), 1, readActive, writeActive),        \
        field::Number("T" #n "RegNumber", 8 * (n - 1) + 1, 3),                                          \
        field::Hook("T" #n "IpAddress", FieldType::String, 8 * (n - 1) + 4, 4, readAddress, writeAddress, 15)
constexpr FieldSpec kTerminalFields[] = {
    TERMINAL(1),
    TERMINAL(2),
    TERMINAL(3),
    TERMINAL(4),
    TERMINAL(5),
    TERMINAL(6),
    TERMINAL(7),
    TERMINAL(8),
    TERMINAL(9),
    TERMINAL(10),
    TERMINAL(11),
    TERMINAL(12),
    TERMINAL(13),
    TERMINAL(14),
    TERMINAL(15),
    TERMINAL(16),
    field::PcOnly("T1Desc", FieldType::Integer),
    field::PcOnly("T2Desc", FieldType::Integer),
    field::PcOnly("T3Desc", FieldType::Integer),
    field::PcOnly("T4Desc", FieldType::Integer),
    field::PcOnly("T5Desc", FieldType::Integer),
    field::PcOnly("T6Desc", FieldType::Integer),
    field::PcOnly("T7Desc", FieldType::Integer),
    field::PcOnly("T8Desc", FieldType::Integer),
    field::PcOnly("T9Desc", FieldType::Integer),
    field::PcOnly("T10Desc", FieldType::Integer),
    field::PcOnly("T11Desc", FieldType::Integer),
    field::PcOnly("T12Desc", FieldType::Integer),
    field::PcOnly("T13Desc", FieldType::Integer),
    field::PcOnly("T14Desc", FieldType::Integer),
    field::PcOnly("T15Desc", FieldType::Integer),
    field::PcOnly("T16Desc", FieldType::Integer),
};
#undef TERMINAL
constexpr IndexSpec kTerminalRow[] = {{"", "", IndexOption::Primary}};
// The layout spans all terminals as one record, 16 x 8 = 128 bytes, whereas recordsPerBlock counts
// single terminals.
constexpr FileSpec kTermConnect{.className = "tEcrPrgTEC1595TermConnectTbl",
                                .prgName = "Terminal Connection",
                                .layout = {kTerminalFields, kTerminalRow,
                                           tEcrPrgTEC1595TermConnectTbl::kTerminals *
                                               tEcrPrgTEC1595TermConnectTbl::kTerminalBytes},
                                .recordsPerBlock = tEcrPrgTEC1595TermConnectTbl::kTerminals,
                                .capabilities = kCapSave | kCapMaintainList,
                                .keepSavedCopy = true};

// Each area maps two 2-byte fields: AREA(Plu, 9) gives NoPluRecs at 9 and MaxPluRecs at 11. Areas
// start ten bytes apart, so the bytes between them have no column.
#define AREA(name, at) field::Hex("No" #name "Recs", at, 2), field::Hex("Max" #name "Recs", at + 2, 2)
// The four flags share the byte at offset 2 and are told apart by their last argument. The last
// area starts at 69 and takes 4 bytes, which gives the record length of 73 below.
constexpr FieldSpec kRamFields[] = {
    field::Number("SystemType", 0, 1),
    field::Number("ExpMemory", 1, 1),
    field::Flag("FloatingCashier", 2, 1, 0),
    field::Flag("PluInquiry", 2, 1, 1),
    field::Flag("ExpCheckTrack", 2, 1, 2),
    field::Flag("CStore", 2, 1, 3),
    AREA(Plu, 9),
    AREA(Cashier, 19),
    AREA(ChkTrack, 29),
    AREA(Tran1, 39),
    AREA(Tran2, 49),
    AREA(NegCardNo, 59),
    AREA(AddPlu, 69),
};
#undef AREA
constexpr IndexSpec kRamIndexes[] = {{"", "SystemType", IndexOption::Primary}};
constexpr FileSpec kRam{.className = "tEcrPrgTEC1595RamAllocations",
                        .prgName = "RAM Allocations",
                        .layout = {kRamFields, kRamIndexes, 73},
                        .recordsPerBlock = 1,
                        .capabilities = kCapSave | kCapMaintainList,
                        .defaultsPerRecord = false};

}  // namespace

const FileSpec* tEcrPrgTEC1595TermConnectTbl::Spec() const { return &kTermConnect; }
const FileSpec* tEcrPrgTEC1595RamAllocations::Spec() const { return &kRam; }

QString tEcrPrgTEC1595TermConnectTbl::TerminalColumn(int terminal, const char* what)
{
    // The result must match the names the TERMINAL macro builds, such as "T3Active". The compiler
    // cannot check this, so a new suffix has to be spelt the same in both places.
    return QStringLiteral("T%1").arg(terminal) + QLatin1String(what);
}

void tEcrPrgTEC1595TermConnectTbl::FillDefaults(platform::Table& table)
{
    // Fills the row the caller already has open; nothing is appended or posted here. Only terminal
    // 1 starts active.
    for (int n = 1; n <= kTerminals; ++n) {
        table.setValue(TerminalColumn(n, "Active"), n == 1);
        table.setValue(TerminalColumn(n, "RegNumber"), QVariant());
        table.setValue(TerminalColumn(n, "IpAddress"), QString());
    }
}

// The 16 terminal records are read as the one row's record.
void tEcrPrgTEC1595TermConnectTbl::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    if (BlockNo < GetFirstDataBlock() || BlockNo > GetLastDataBlock())
        return;
    // -1 stands for "no count yet". Setting it at the first block keeps a count from an earlier
    // save from being stored when this reply turns out empty or is refused.
    if (BlockNo == 1)
        m_satellites = -1;
    // The first block has a head of its own length. It is taken off before the records are counted
    // and added again below to find where they start.
    const int head = BlockNo == 1 ? kFirstBlockHead : kLaterBlockHead;
    const int count = CheckRecordCount(BlockLength - head, GetRecordSize(), GetRecordsPerBlock());
    if (count == 0)
        return;
    // All or nothing: one row has to hold every terminal, so a short reply or terminals in a later
    // block are refused before a row is made.
    if (BlockNo != 1 || count != kTerminals)
        throw ERecMismatch(QStringLiteral("Terminal Connection: a reply of %1 terminals in block %2; the register "
                                          "sends its %3 terminals in the first")
                               .arg(count)
                               .arg(BlockNo)
                               .arg(kTerminals));
    RecordRow row = NewRow();
    int offset = GetRecordStart() + head;
    // One call decodes all 16 terminals, because the spec describes them as a single record.
    DecodeRecord(row, block, offset, 0);
    m_satellites = 0;
    // Starts at 2 because terminal 1 is not counted as a satellite. With terminals 1, 2 and 5
    // active the count is 2.
    for (int n = 2; n <= kTerminals; ++n)
        m_satellites += row.value(TerminalColumn(n, "Active")).toBool() ? 1 : 0;
    AppendRow(dataSet, row);
}

void tEcrPrgTEC1595TermConnectTbl::MergeSavedCopy(platform::Table& savedTable, platform::Table& table)
{
    // With no row on either side there is nothing to carry over, and edit() needs a current row in
    // the new table.
    if (!savedTable.first() || !table.first())
        return;
    table.edit();
    for (int n = 1; n <= kTerminals; ++n) {
        const QString role = TerminalColumn(n, "Desc");
        // An unset saved value is skipped, so it does not replace what the new row holds. One edit
        // and post around the loop stores all 16 columns together.
        if (!savedTable.value(role).isNull())
            table.setValue(role, savedTable.value(role));
    }
    table.post();
}

// After the row is stored: a count that could not be written leaves the machine's as it was.
void tEcrPrgTEC1595TermConnectTbl::AfterPrgFlToTbl(tWorkFile&)
{
    // Only a negative count is skipped; 0 is a real result, a machine without satellites, and is
    // stored.
    if (m_satellites < 0)
        return;
    try {
        // A false result and an exception both end in the same note. The empty catch lets the save
        // finish, since the row itself is already stored.
        if (StoreNumberOfSatellites(Machine().MachineId, m_satellites))
            return;
    } catch (const std::exception&) {
    }
    ReceiveNotes << QStringLiteral("The machine's number of satellites (%1) could not be stored").arg(m_satellites);
}
