/*
 * Describes the register's S Mode record and the PC's one-row terminal table, and keeps the second
 * in step with the first. Decoding a record notes its register range in the object, cut to the
 * terminals the table has room for. AfterPrgFlToTbl then takes that range, stores the satellite
 * count and rewrites the terminal row; problems found there are added to ReceiveNotes. A range
 * that runs backwards is refused by CheckRow and EncodeRecord, but decoding lets it through.
 */
#include "registers/sam4s7000/programming/smode.h"

#include "engine/machinesatellites.h"
#include "registers/sam4s7000/programming/codec.h"
#include "platform/table/table.h"

#include <QVariant>

namespace {

// Byte 0 is shared: DecPosition in bits 5 and 6, SendPLU in bit 4, Error in bit 2, so 2 with both
// flags on is 0x40 + 0x10 + 0x04 = 0x54. The table's order is that of the columns, not of the
// bytes: each Check is followed by its BackupChk, though the four Checks lie together at 8 to 11
// and the backups at 12 to 15. The zeros from 31 on fill the record to 31 + 29 = 60 bytes.
constexpr FieldSpec kSModeFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Bits("DecPosition", 0, 1, 5, 2),
    field::Flag("SendPLU", 0, 1, 4),
    field::Flag("Error", 0, 1, 2),
    field::Number("StoreNum", 1, 3),
    field::Number("FirstREG", 4, 1),
    field::Number("LastREG", 5, 1),
    field::Number("Retries", 6, 1),
    field::Number("RegTime", 7, 1),
    field::Number("Check1", 8, 1),
    field::Number("BackupChk1", 12, 1),
    field::Number("Check2", 9, 1),
    field::Number("BackupChk2", 13, 1),
    field::Number("Check3", 10, 1),
    field::Number("BackupChk3", 14, 1),
    field::Number("Check4", 11, 1),
    field::Number("BackupChk4", 15, 1),
    field::Number("ZPassword1", 16, 2).secret(),
    field::Number("ZPassword2", 18, 2).secret(),
    field::Number("ZPassword3", 20, 2).secret(),
    field::Number("ZPassword4", 22, 2).secret(),
    field::Number("ZPassword5", 24, 2).secret(),
    field::Number("XPassword", 26, 2).secret(),
    field::Number("SysPassword", 28, 2).secret(),
    field::Number("GlobalOrder", 30, 1),
    field::Zeros(31, 29),
};
constexpr IndexSpec kSModeIndex[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kSMode{.className = "tEcrPrgSam4s7000SModeOption",
                          .prgName = "S Mode Option",
                          .layout = {kSModeFields, kSModeIndex, 60},
                          .recordsPerBlock = 1,
                          .fileNumber = 15,
                          .defaultsPerRecord = false};
// Columns not named here go out as zeros, so the record made from these defaults is 54 000001 and
// 56 zero bytes.
const tEcrPrgSam4s7000OneRecord::Default kSModeDefaults[] = {
    {"DecPosition", 2}, {"SendPLU", true}, {"Error", true}, {"StoreNum", 1}};

// Builds the names as literals, which the constexpr table needs. They must match what ActiveColumn
// and NumberColumn build at run time, or setValue would address columns the table does not have.
#define TERMINAL(n) field::PcOnly("T" #n "Active", FieldType::Boolean), field::PcOnly("T" #n "RegNumber", FieldType::Integer)
constexpr FieldSpec kTerminalFields[] = {
    TERMINAL(1),  TERMINAL(2),  TERMINAL(3),  TERMINAL(4),  TERMINAL(5),  TERMINAL(6),  TERMINAL(7),  TERMINAL(8),
    TERMINAL(9),  TERMINAL(10), TERMINAL(11), TERMINAL(12), TERMINAL(13), TERMINAL(14), TERMINAL(15), TERMINAL(16),
    TERMINAL(17), TERMINAL(18), TERMINAL(19), TERMINAL(20), TERMINAL(21), TERMINAL(22), TERMINAL(23), TERMINAL(24),
    TERMINAL(25), TERMINAL(26), TERMINAL(27), TERMINAL(28), TERMINAL(29), TERMINAL(30), TERMINAL(31), TERMINAL(32),
};
#undef TERMINAL
// Two columns a terminal, 64 in all. Raising kTerminals without adding entries above stops the
// build here instead of failing on a column name at run time.
static_assert(std::size(kTerminalFields) == 2 * tEcrPrgSam4s7000TermConnectTbl::kTerminals);
constexpr IndexSpec kTerminalRow[] = {{"", "", IndexOption::Primary}};
// The record length is 0 and no file number is given, because these columns have no place in a
// register record.
constexpr FileSpec kTermConnect{.className = "tEcrPrgSam4s7000TermConnectTbl",
                                .prgName = "Terminal Connection",
                                .layout = {kTerminalFields, kTerminalRow, 0},
                                .capabilities = kCapMaintainList};

constexpr int kDefaultTerminals = 16;   // the new row's flags; the rest stay empty

}  // namespace

// --- S Mode Option ---------------------------------------------------------------------------

const FileSpec* tEcrPrgSam4s7000SModeOption::Spec() const
{
    return &kSMode;
}

std::span<const tEcrPrgSam4s7000OneRecord::Default> tEcrPrgSam4s7000SModeOption::Defaults() const
{
    return kSModeDefaults;
}

// The base class must decode first, since the range is read back from the row it fills. The range
// counts both ends: 1 to 40 is 40 registers, more than 32, and becomes 1 to 32; 11 to 50 becomes
// 11 to 42. A backward range such as 5 to 3 counts as -1, passes this test and stays as it came.
void tEcrPrgSam4s7000SModeOption::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    tEcrPrgSam4s7000OneRecord::DecodeRecord(row, buffer, offset, recIndex);
    m_first = row.value("FirstREG").toInt();
    m_last = row.value("LastREG").toInt();
    if (m_last - m_first + 1 > kTerminals) {
        // Composed before m_last is changed, so that the note can still give the register's own
        // last number.
        ReceiveNotes << QStringLiteral("S Mode Option: the register's range %1 to %2 is kept as %1 to %3, the %4 "
                                       "terminals the terminal connection table holds")
                            .arg(m_first)
                            .arg(m_last)
                            .arg(m_first + kTerminals - 1)
                            .arg(kTerminals);
        m_last = m_first + kTerminals - 1;
        // The row is changed along with m_last, so that the stored record and the later terminal
        // update agree on the range.
        row.setValue("LastREG", m_last);
    }
}

namespace {

// "LastREG: <last> is below ..." when the row's range runs backwards; empty otherwise.
QString invertedRange(const RecordRow& row)
{
    const QVariant& first = row.value("FirstREG");
    const QVariant& last = row.value("LastREG");
    // An end that is null gives nothing to compare and passes. Equal ends pass too: they are a
    // range of one register.
    if (first.isNull() || last.isNull() || last.toInt() >= first.toInt())
        return {};
    return QStringLiteral("LastREG: %1 is below the first register in IRC (%2)").arg(last.toInt()).arg(first.toInt());
}

}  // namespace

void tEcrPrgSam4s7000SModeOption::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // Checked before the base class encodes, so a refused row adds nothing to the buffer and does
    // not move the offset.
    if (const QString fault = invertedRange(row); !fault.isEmpty())
        throw sam4s::RangeError(QStringLiteral("Got Exception Converting Data, Aborting: %1, row %2, %3")
                                    .arg(GetPrgName())
                                    .arg(RowNumber(recIndex))
                                    .arg(fault));
    tEcrPrgSam4s7000OneRecord::EncodeRecord(buffer, row, offset, recIndex);
}

QString tEcrPrgSam4s7000SModeOption::CheckRow(const RecordRow& row) const
{
    // The fields' own limits come first, so a register number too large for its byte is reported
    // as such before the two ends are compared.
    if (QString fault = tEcrPrgSam4s7000OneRecord::CheckRow(row); !fault.isEmpty())
        return fault;
    return invertedRange(row);
}

void tEcrPrgSam4s7000SModeOption::AfterPrgFlToTbl(tWorkFile& workFile)
{
    tEcrPrgSam4s7000OneRecord::AfterPrgFlToTbl(workFile);
    // Takes the range and resets it in one step, so a later call without a newly decoded record
    // finds -1 and changes nothing.
    const int first = std::exchange(m_first, -1);
    const int last = std::exchange(m_last, -1);
    // Only a negative number means that no record was decoded; 0 is a valid first register.
    if (first < 0)
        return;
    if (last < first) {
        ReceiveNotes << QStringLiteral("S Mode Option: the last register in IRC (%1) is below the first (%2); the "
                                       "machine's satellites and terminals are left as they were")
                            .arg(last)
                            .arg(first);
        return;
    }
    // The count leaves out one register of the range: 1 to 4 gives 3 satellites. This step and the
    // next have a try block each, so a failure in one becomes a note and the other still runs.
    try {
        if (!StoreNumberOfSatellites(Machine().MachineId, last - first))
            ReceiveNotes << QStringLiteral("S Mode Option: the machine has no row to keep its %1 satellites")
                                .arg(last - first);
    } catch (const std::exception& e) {
        ReceiveNotes << QStringLiteral("S Mode Option: the machine's number of satellites (%1) could not be stored: %2")
                            .arg(last - first)
                            .arg(QString::fromUtf8(e.what()));
    }
    try {
        fillTerminals(first, last);
    } catch (const std::exception& e) {
        ReceiveNotes << QStringLiteral("S Mode Option: the terminal connection table could not be filled: %1")
                            .arg(QString::fromUtf8(e.what()));
    }
}

void tEcrPrgSam4s7000SModeOption::fillTerminals(int first, int last)
{
    tEcrPrgSam4s7000TermConnectTbl terminals;
    terminals.SetMachine(Machine());
    const std::unique_ptr<platform::Table> table = Machine().OpenPrgTable(terminals);
    // Ends up as a note in AfterPrgFlToTbl, which catches it.
    if (!table || !table->isOpen())
        throw std::runtime_error("the table cannot be opened");
    // The table is meant to hold one row, so an existing one is edited and a new one is added only
    // when there is none.
    if (table->first())
        table->edit();
    else
        table->append();
    // a terminal past the range is only switched off: the register number the user gave it
    // stays for the day the range grows again
    for (int t = 1; t <= kTerminals; ++t) {
        // For the range 11 to 13, terminals 1 to 3 are active and get 11, 12 and 13; from terminal
        // 4 on only the flag is written.
        const bool active = t <= last - first + 1;
        table->setValue(tEcrPrgSam4s7000TermConnectTbl::ActiveColumn(t), active);
        if (active)
            table->setValue(tEcrPrgSam4s7000TermConnectTbl::NumberColumn(t), first + t - 1);
    }
    table->post();
}

// --- Terminal Connection ---------------------------------------------------------------------

const FileSpec* tEcrPrgSam4s7000TermConnectTbl::Spec() const
{
    return &kTermConnect;
}

QString tEcrPrgSam4s7000TermConnectTbl::ActiveColumn(int terminal)
{
    return QStringLiteral("T%1Active").arg(terminal);
}

QString tEcrPrgSam4s7000TermConnectTbl::NumberColumn(int terminal)
{
    return QStringLiteral("T%1RegNumber").arg(terminal);
}

// Unlike a FillDefaults that builds its own rows, this one neither appends nor posts: the caller
// must have a row open for insert and post it afterwards.
void tEcrPrgSam4s7000TermConnectTbl::FillDefaults(platform::Table& table)
{
    for (int t = 1; t <= kDefaultTerminals; ++t) {
        table.setValue(ActiveColumn(t), t == 1);
        table.setValue(NumberColumn(t), QVariant());
    }
}
