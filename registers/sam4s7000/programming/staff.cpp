/*
 * Six register files are laid out here as constant data: a field list and an index list for each,
 * tied by a FileSpec to the record size, block size and file number. The classes add little code
 * of their own, as Spec() hands out that description and the field positions in it decide which
 * byte a value lands in. Factory values take three forms: employees and their groups complete one
 * row just added, job codes, levels and pay rates fill a whole empty table, and the card format
 * only lists its exceptions in Defaults().
 */
#include "registers/sam4s7000/programming/staff.h"

#include "registers/sam4s7000/programming/codec.h"

#include "platform/table/table.h"

namespace {

// Shared by the secondary indexes of employees and authority levels, so a change here reorders
// both tables.
constexpr auto kStaffByName = IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive;

// The schema pairs each job code with its pay rate; the record holds the six codes from 28,
// then the six rates from 34.
#define JOB(n) field::Number("JobCode" #n, 27 + (n), 1), field::Number("PayRate" #n, 33 + (n), 1)
// List order sets the column order of the table, while the position arguments set the bytes, so
// the two may differ. JOB(1) puts JobCode1 at byte 28 and PayRate1 at 34, JOB(6) uses 33 and 39,
// and LinkedDrawer follows at 40. A number takes two decimal digits a byte, so the 5-byte codes
// hold ten digits. EmpNumber is PcOnly and takes no byte.
constexpr FieldSpec kEmployeeFileFields[] = {
    field::PcOnly("EmpNumber", FieldType::Integer),
    field::Text("Description", 0, 12),
    field::Number("SSN", 12, 5).as(FieldType::LargeInt),
    field::Number("SecretCode", 17, 5).as(FieldType::Float).secret(),
    field::Number("TimeInCode", 22, 5).as(FieldType::Float).secret(),
    field::Number("AuthLevel", 27, 1),
    JOB(1), JOB(2), JOB(3), JOB(4), JOB(5), JOB(6),
    field::Number("LinkedDrawer", 40, 1),
    field::Flag("Training", 41, 1, 6),
};
#undef JOB
constexpr IndexSpec kEmployeeFileIndexes[] = {
    {"", "EmpNumber", IndexOption::Primary},
    {"Description", "Description", kStaffByName},
    {"SSN", "SSN", kStaffByName},
    {"AuthLevel", "AuthLevel", kStaffByName},
};
// The record size must cover the last field: Training sits in byte 41, hence 42. With
// defaultsPerRecord not set to false, the defaults complete a single row instead of filling the
// file.
constexpr FileSpec kEmployeeFile{.className = "tEcrPrgSam4s7000Employee",
                             .prgName = "Employee",
                             .layout = {kEmployeeFileFields, kEmployeeFileIndexes, 42},
                             .recordsPerBlock = 30,
                             .fileNumber = 63,
                             .group = "Employee",
                             .reportTemplate = "tEcrPrgSam4s7000Employee.rtm"};

// Track 2 sets bit 6, track 1 leaves it clear; any other track is no card the reader knows.
QVariant readTrack(const QByteArray& buffer, int pos, const FieldSpec& f)
{
    // A double, not a bool, because ReadFrom is declared as a Float column.
    return QVariant(sam4s::getBit(buffer, pos, f.bit) ? 1.0 : 0.0);
}

// Byte 0 is shared with CheckCardId, so just the one bit is written and bit 5 keeps its value.
void writeTrack(QByteArray& buffer, int pos, const FieldSpec& f, const QVariant& value)
{
    // A null track counts as 0, that is track 1, and is not refused.
    const double track = value.isNull() ? 0 : value.toDouble();
    // The check comes before the write, so a refused value leaves the buffer as it was. 2, -1 and
    // 0.5 all end here.
    if (track != 0 && track != 1)
        throw sam4s::RangeError(QStringLiteral("%1 is no card track (0 track 1, 1 track 2)").arg(track));
    sam4s::setBit(buffer, pos, f.bit, track == 1);
}

// CardId comes first as the key column although its bytes, 5 to 9, are the last of the record.
// ReadFrom and CheckCardId share byte 0 as bits 6 and 5: a first byte of 60 hex means track 2 with
// the check on.
constexpr FieldSpec kCardFields[] = {
    field::Number("CardId", 5, 5).as(FieldType::Float),
    field::BitHook("ReadFrom", FieldType::Float, 0, 1, 6, 1, readTrack, writeTrack),
    field::Flag("CheckCardId", 0, 1, 5),
    field::Number("ColIdStart", 1, 1).as(FieldType::Float),
    field::Number("ColIdDigit", 2, 1).as(FieldType::Float),
    field::Number("ColNumStart", 3, 1).as(FieldType::Float),
    field::Number("ColNumDigit", 4, 1).as(FieldType::Float),
};
constexpr IndexSpec kCardIndexes[] = {{"", "CardId", IndexOption::Primary}};
constexpr FileSpec kEmployeeCard{.className = "tEcrPrgSam4s7000EmployeeCard",
                                 .prgName = "Employee Card Read Format",
                                 .layout = {kCardFields, kCardIndexes, 10},
                                 .recordsPerBlock = 1,
                                 .fileNumber = 53,
                                 .group = "Employee",
                                 .defaultsPerRecord = false};
// The factory row leaves the card id check unset.
const tEcrPrgSam4s7000OneRecord::Default kCardDefaults[] = {{"CheckCardId", QVariant()}};

// Groups count from 1 and bytes from 0, so GROUP(1) is byte 0 and GROUP(30) is byte 29, the last
// of the 30-byte record.
#define GROUP(n) field::Number("GroupNumber" #n, (n) - 1, 1)
constexpr FieldSpec kEmployeeGroupFields[] = {
    field::PcOnly("EmpNumber", FieldType::Integer),
    GROUP(1),  GROUP(2),  GROUP(3),  GROUP(4),  GROUP(5),  GROUP(6),  GROUP(7),  GROUP(8),  GROUP(9),  GROUP(10),
    GROUP(11), GROUP(12), GROUP(13), GROUP(14), GROUP(15), GROUP(16), GROUP(17), GROUP(18), GROUP(19), GROUP(20),
    GROUP(21), GROUP(22), GROUP(23), GROUP(24), GROUP(25), GROUP(26), GROUP(27), GROUP(28), GROUP(29), GROUP(30),
};
#undef GROUP
constexpr IndexSpec kEmployeeGroupIndexes[] = {{"", "EmpNumber", IndexOption::Primary}};
constexpr FileSpec kEmployeeGroup{.className = "tEcrPrgSam4s7000EmployeeGroup",
                                  .prgName = "Employee Groups",
                                  .layout = {kEmployeeGroupFields, kEmployeeGroupIndexes, 30},
                                  .recordsPerBlock = 43,
                                  .fileNumber = 69,
                                  .group = "Employee"};

constexpr FieldSpec kJobCodeFields[] = {
    field::PcOnly("JobCode", FieldType::Integer),
    field::Text("Description", 0, 12),
};
constexpr IndexSpec kJobCodeIndexes[] = {{"", "JobCode", IndexOption::Primary}};
// 20 records a block equals kJobCodes, so the full file travels in one block.
constexpr FileSpec kJobCode{.className = "tEcrPrgSam4s7000JobCode",
                            .prgName = "Job Code",
                            .layout = {kJobCodeFields, kJobCodeIndexes, 12},
                            .recordsPerBlock = 20,
                            .fileNumber = 33,
                            .defaultsPerRecord = false};

// Bits 6, 5, 4, 2, 1 and 0 of bytes 12 to 19 in turn; bits 3 and 7 stay 0.
#define PERMS(byte, a, b, c, d, e, f)                                                                       \
    field::Flag(a, byte, 1, 6), field::Flag(b, byte, 1, 5), field::Flag(c, byte, 1, 4), field::Flag(d, byte, 1, 2), \
        field::Flag(e, byte, 1, 1), field::Flag(f, byte, 1, 0)
// Within a PERMS line the position of a name picks its bit: "Authority" is fifth in the line for
// byte 16, so it is bit 1, value 02 hex. Six flags on give 77 hex. Bytes 18 and 19 are written out
// singly because 18 skips bit 4 and 19 uses just bits 6 and 5. Swapping two names would silently
// swap two permissions on the register.
constexpr FieldSpec kAuthFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 0, 12),
    PERMS(12, "ClockInEntry", "ClockInBefore", "ClockOut", "GuestChk", "GuestNum", "PaymentOwn"),
    PERMS(13, "PaymentAll", "Transfer", "Voiding", "Cancel", "MCR", "SignIn"),
    PERMS(14, "EditSoftCheck", "Destination", "CombineOwn", "CombineAll", "TableNum", "PLUOverride"),
    PERMS(15, "SetDate", "TimeClock", "CashDeclare", "Keyboard", "EmployeeFile", "ResetEJ"),
    PERMS(16, "JobCode", "PayRate", "InventoryX", "InventoryP", "Authority", "SeatNum"),
    PERMS(17, "Training", "WLU", "NoSale", "Interrupt", "CCBatch", "CCEntry"),
    field::Flag("Breaks", 18, 1, 6),
    field::Flag("JobCodeEntry", 18, 1, 5),
    field::Flag("MgrClockIn", 18, 1, 2),
    field::Flag("Tip", 18, 1, 1),
    field::Flag("JobCodeChange", 18, 1, 0),
    field::Flag("PLUPrice", 19, 1, 6),
    field::Flag("PLUStockInX", 19, 1, 5),
};
#undef PERMS
constexpr IndexSpec kAuthIndexes[] = {
    {"", "Number", IndexOption::Primary},
    {"Description", "Description", kStaffByName},
};
constexpr FileSpec kAuthLevels{.className = "tEcrPrgSam4s7000AuthLevels",
                               .prgName = "Authority Levels",
                               .layout = {kAuthFields, kAuthIndexes, 20},
                               .recordsPerBlock = 9,
                               .fileNumber = 32,
                               .defaultsPerRecord = false};

// The rate in cents, the fraction of a cent cut off as the register takes it.
constexpr FieldSpec kPayRateFields[] = {
    field::PcOnly("PayCode", FieldType::Integer),
    field::Hook("PayRate", FieldType::Currency, 0, 2, sam4s::readScaled<2>, sam4s::writeScaled<2>),
};
constexpr IndexSpec kPayRateIndexes[] = {{"", "PayCode", IndexOption::Primary}};
// 50 records of 2 bytes match kPayCodes, so the whole file is one block of 100 data bytes.
constexpr FileSpec kPayRate{.className = "tEcrPrgSam4s7000PayRate",
                            .prgName = "Pay Rate",
                            .layout = {kPayRateFields, kPayRateIndexes, 2},
                            .recordsPerBlock = 50,
                            .fileNumber = 34,
                            .defaultsPerRecord = false};

// The number after the highest of `column` (1 in an empty table): the count of rows + 1 while
// nothing was deleted, and no number a row holds already when something was.
int nextNumber(platform::Table& table, const QString& column)
{
    // Deleting the highest row frees its number: with 1 to 7 and 7 removed, the next is 7 again.
    return table.maxOf(column).toInt() + 1;
}

}  // namespace

const FileSpec* tEcrPrgSam4s7000Employee::Spec() const
{
    return &kEmployeeFile;
}

void tEcrPrgSam4s7000Employee::FillDefaults(platform::Table& table)
{
    // Read once, so that the number and the name built from it agree: after employee 7 come 8 and
    // "Employee8".
    const int number = nextNumber(table, QStringLiteral("EmpNumber"));
    table.setValue(QStringLiteral("EmpNumber"), number);
    table.setValue(QStringLiteral("Description"), QStringLiteral("Employee%1").arg(number));
    for (const char* column : {"SSN", "SecretCode", "TimeInCode"})
        table.setValue(QLatin1String(column), 0);
    table.setValue(QStringLiteral("AuthLevel"), 1);
    table.setValue(QStringLiteral("LinkedDrawer"), 1);
    table.setValue(QStringLiteral("Training"), false);
    // kJobs must match the JOB entries of the field list, as the column names are built from n.
    for (int n = 1; n <= kJobs; ++n) {
        table.setValue(QStringLiteral("JobCode%1").arg(n), 0);
        table.setValue(QStringLiteral("PayRate%1").arg(n), 0);
    }
}

const FileSpec* tEcrPrgSam4s7000EmployeeCard::Spec() const
{
    return &kEmployeeCard;
}

// The span points at a constant array that lives as long as the program, so it stays valid after
// the call.
std::span<const tEcrPrgSam4s7000OneRecord::Default> tEcrPrgSam4s7000EmployeeCard::Defaults() const
{
    return kCardDefaults;
}

const FileSpec* tEcrPrgSam4s7000EmployeeGroup::Spec() const
{
    return &kEmployeeGroup;
}

void tEcrPrgSam4s7000EmployeeGroup::FillDefaults(platform::Table& table)
{
    table.setValue(QStringLiteral("EmpNumber"), nextNumber(table, QStringLiteral("EmpNumber")));
    // kGroups has to match the GROUP entries of the field list; 0 stands for no group.
    for (int n = 1; n <= kGroups; ++n)
        table.setValue(QStringLiteral("GroupNumber%1").arg(n), 0);
}

const FileSpec* tEcrPrgSam4s7000JobCode::Spec() const
{
    return &kJobCode;
}

void tEcrPrgSam4s7000JobCode::FillDefaults(platform::Table& table)
{
    // A table with even one row is left alone, so a second call adds nothing and edited names
    // survive.
    if (table.recordCount() > 0)
        return;
    for (int code = 1; code <= kJobCodes; ++code) {
        table.append();
        table.setValue(QStringLiteral("JobCode"), code);
        table.setValue(QStringLiteral("Description"), QStringLiteral("JOB#%1").arg(code));
        // Posting inside the loop stores each row before the next append begins.
        table.post();
    }
}

const FileSpec* tEcrPrgSam4s7000AuthLevels::Spec() const
{
    return &kAuthLevels;
}

void tEcrPrgSam4s7000AuthLevels::FillDefaults(platform::Table& table)
{
    if (table.recordCount() > 0)
        return;
    for (int level = 1; level <= kLevels; ++level) {
        table.append();
        table.setValue(QStringLiteral("Number"), level);
        // Walking the field list by type switches off any flag added to it later, without a change
        // here. Number and Description are not Boolean and are passed over, so the name stays
        // unset.
        for (const FieldSpec& f : kAuthFields)
            if (f.type == FieldType::Boolean)
                table.setValue(f.name(), false);
        // Must follow the loop, which has just set "Authority" to false. Levels 1 to 8 get true
        // and level 9 false.
        table.setValue(QStringLiteral("Authority"), level < kLevels);
        table.post();
    }
}

const FileSpec* tEcrPrgSam4s7000PayRate::Spec() const
{
    return &kPayRate;
}

void tEcrPrgSam4s7000PayRate::FillDefaults(platform::Table& table)
{
    // Rates already entered are kept: the zeros go into an empty table or nowhere.
    if (table.recordCount() > 0)
        return;
    for (int code = 1; code <= kPayCodes; ++code) {
        table.append();
        table.setValue(QStringLiteral("PayCode"), code);
        table.setValue(QStringLiteral("PayRate"), 0);
        table.post();
    }
}
