/*
 * Splits each employee record into one clerk row, six job rows and one row per time entry, spread
 * over three tables joined by PollId and Clerk. ProcessBlock loads the employee and job names,
 * then the base's storeRecords starts the clerk row and calls ParseRecord. That posts the job and
 * entry rows while the clerk row is still being inserted; storeRecords posts the clerk row last.
 * The number of time entries sets the record size, which in turn sets the records per block and so
 * the clerk numbers.
 */
#include "registers/sam4s7000/reports/timekeeping.h"

#include "engine/ecrerrors.h"
#include "platform/table/table.h"
#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/programming/memallocation.h"

#include <cmath>

namespace {

constexpr FieldSpec kTimeKeepingFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Clerk", FieldType::Integer),
    field::PcOnly("EmployeeName", FieldType::String, 12),
    field::PcOnly("Pay", FieldType::Currency),
    field::PcOnly("TipTotal", FieldType::Currency),
    field::PcOnly("InOutCounter", FieldType::Integer),
    field::PcOnly("ReportType", FieldType::Float),
};
// The layout size in the spec below is 0 because ParseRecord picks the bytes by position and no
// layout decoding takes place. This key allows a clerk one row in a poll.
constexpr IndexSpec kTimeKeepingIndexes[] = {{"", "PollId;Clerk", IndexOption::Primary}};
constexpr ReportSpec kTimeKeeping{.className = "tEcrRptSam4s7000TimeKeeping",
                                  .reportName = "Time Keeping ( IRC )",
                                  .layout = {kTimeKeepingFields, kTimeKeepingIndexes, 0},
                                  .templateName = "Sam4s7000TimeKeeping.rtm",
                                  .fileNumber = 193,
                                  .options = tEcrRptSam4s7000::kOptions,
                                  .zeroSkipFields = "Pay;TipTotal;InOutCounter"};

constexpr FieldSpec kJobInfoFields[] = {
    field::PcOnly("PollId", FieldType::Integer), field::PcOnly("Clerk", FieldType::Integer),
    field::PcOnly("JobNum", FieldType::Integer), field::PcOnly("Job", FieldType::String, 12),
    field::PcOnly("RegJob", FieldType::Float),   field::PcOnly("OTJob", FieldType::Float),
};
constexpr IndexSpec kJobInfoIndexes[] = {{"", "PollId;Clerk;JobNum", IndexOption::Primary}};
constexpr RecordLayout kJobInfo{kJobInfoFields, kJobInfoIndexes, 0};

constexpr FieldSpec kEntryInfoFields[] = {
    field::PcOnly("PollId", FieldType::Integer),       field::PcOnly("Clerk", FieldType::Integer),
    field::PcOnly("EntryNum", FieldType::Integer),     field::PcOnly("EntryIn", FieldType::String, 5),
    field::PcOnly("EntryOut", FieldType::String, 5),   field::PcOnly("EntryBreak", FieldType::Boolean),
    field::PcOnly("JobNum", FieldType::Integer),
};
constexpr IndexSpec kEntryInfoIndexes[] = {{"", "PollId;Clerk;EntryNum", IndexOption::Primary}};
constexpr RecordLayout kEntryInfo{kEntryInfoFields, kEntryInfoIndexes, 0};

// The JobCode names built here must match those storeJobs asks for, and both run from 1 to kJobs.
QStringList employeeColumns()
{
    QStringList columns{QStringLiteral("Description")};
    for (int j = 1; j <= tEcrRptSam4s7000TimeKeeping::kJobs; ++j)
        columns << QStringLiteral("JobCode%1").arg(j);
    return columns;
}

// Unsigned, unlike the base's number(), which reads the same digits as signed.
qint64 bcd(const QByteArray& data, int pos, int width)
{
    return sam4s::readBcd(data, pos, width, false);
}

// Hour and minute are separate BCD bytes, each padded to two digits, so 07 05 gives "07:05" and
// fills the five characters of EntryIn and EntryOut. An entry of zeros gives "00:00", not a blank.
QString clockText(const QByteArray& data, int pos)
{
    return QStringLiteral("%1:%2").arg(bcd(data, pos, 1), 2, 10, QLatin1Char('0')).arg(bcd(data, pos + 1, 1), 2, 10, QLatin1Char('0'));
}

}  // namespace

tEcrRptSam4s7000TimeKeeping::tEcrRptSam4s7000TimeKeeping()
    : m_employees("Employee", "tEcrPrgSam4s7000Employee", employeeColumns(), "EmpNumber")
{
}

const ReportSpec* tEcrRptSam4s7000TimeKeeping::Spec() const
{
    return &kTimeKeeping;
}

// Zero is a valid fixed count, so only a negative m_entries means that the allocation decides. In
// that case each call reads the allocation again.
int tEcrRptSam4s7000TimeKeeping::TimeEntries() const
{
    return m_entries >= 0 ? m_entries : MemAlloc::Read(Machine()).TimeEntriesPerEmployee();
}

// With 20 entries a record is 48 + 5 * 20 = 148 bytes, so RecordsPerBlock gives 1300 / 148 = 8. A
// wrong entry count would therefore shift the clerk numbers as well as the bytes.
int tEcrRptSam4s7000TimeKeeping::GetRecordSize() const
{
    return kFixedBytes + kEntryBytes * TimeEntries();
}

// The first detail table holds the jobs and the second the entries. The field, index and name
// getters must keep that pairing, because storeJobs and storeEntries find their tables by these
// names.
FieldDefs tEcrRptSam4s7000TimeKeeping::GetDetailFieldDefs() const { return kJobInfo.fieldDefs(); }
IndexDefs tEcrRptSam4s7000TimeKeeping::GetDetailIndexDefs() const { return kJobInfo.indexDefs(); }
FieldDefs tEcrRptSam4s7000TimeKeeping::GetDetail2FieldDefs() const { return kEntryInfo.fieldDefs(); }
IndexDefs tEcrRptSam4s7000TimeKeeping::GetDetail2IndexDefs() const { return kEntryInfo.indexDefs(); }

QString tEcrRptSam4s7000TimeKeeping::GetDetailTableName() const
{
    return ClassName() + QStringLiteral("JobInfo.dat");
}

QString tEcrRptSam4s7000TimeKeeping::GetDetail2TableName() const
{
    return ClassName() + QStringLiteral("EntryInfo.dat");
}

// Adding 50 before the division rounds to the nearest minute: 50 hundredths give 3050 / 100 = 30,
// so 1 hour 50 becomes 130 / 100 = 1.30. The largest two-digit value, 99, gives 59, so the minutes
// never reach 60. The sum stays in integers until the last division.
double tEcrRptSam4s7000TimeKeeping::OvertimeHoursMinutes(qint64 hours, qint64 hundredths)
{
    const qint64 minutes = (hundredths * 60 + 50) / 100;
    return double(hours * 100 + minutes) / 100;
}

void tEcrRptSam4s7000TimeKeeping::OpenLookupTables()
{
    m_employees.read(Machine());
    m_jobs.read(Machine());
}

// The names are loaded ahead of the walk because ParseRecord looks them up for each record. A
// refused row leaves storeRecords as an exception.
void tEcrRptSam4s7000TimeKeeping::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    OpenLookupTables();
    storeRecords(table, block);
}

void tEcrRptSam4s7000TimeKeeping::ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset)
{
    const int record = offset;
    // Block 1 is the header, so block 2 starts at clerk 1 and, with 8 records a block, block 3
    // starts at 0 + 8 * 1 + 1 = 9. This holds only while every data block before the current one
    // is full.
    const int clerk = index + RecordsPerBlock() * (BlockCount - 2) + 1;
    table.setValue(QStringLiteral("Clerk"), clerk);
    table.setValue(QStringLiteral("EmployeeName"), m_employees.text(clerk, QStringLiteral("Description"), QStringLiteral("Undefined")));
    // The first 36 bytes are the six regular and six overtime fields of 3 bytes each, which
    // storeJobs reads.
    table.setValue(QStringLiteral("Pay"), double(bcd(data, record + 36, 5)) / 100);
    table.setValue(QStringLiteral("TipTotal"), double(bcd(data, record + 41, 5)) / 100);
    table.setValue(QStringLiteral("InOutCounter"), bcd(data, record + 46, 2));
    table.setValue(QStringLiteral("ReportType"), GetOption(ReportOption::AreaToPoll) != 0 ? 1.0 : 0.0);
    storeJobs(clerk, data, record);
    storeEntries(clerk, data, record);
    offset += GetRecordSize();
}

void tEcrRptSam4s7000TimeKeeping::storeJobs(int clerk, const QByteArray& data, int record)
{
    platform::Table* jobs = PollTable(GetDetailTableName());
    if (!jobs)
        throw ERecMismatch(QStringLiteral("Time Keeping: the job table is not open"));
    for (int j = 1; j <= kJobs; ++j) {
        // Regular hours of all six jobs come first, so a job's overtime lies 18 bytes past its
        // regular hours: job 2 has them at record + 3 and record + 21.
        const int at = record + 3 * (j - 1);
        // an employee the file lacks has no job codes: no names
        const QVariant code = m_employees.value(clerk, QStringLiteral("JobCode%1").arg(j));
        jobs->append();
        jobs->setValue(QStringLiteral("PollId"), PollId);
        jobs->setValue(QStringLiteral("Clerk"), clerk);
        jobs->setValue(QStringLiteral("JobNum"), j);
        jobs->setValue(QStringLiteral("Job"), code.isValid() ? m_jobs.text(code.toLongLong(), QStringLiteral("Description"), {}) : QString());
        // RegJob and OTJob use different scales and cannot simply be added: 8.50 here is eight and
        // a half hours, while 1.30 in OTJob is one hour thirty minutes.
        jobs->setValue(QStringLiteral("RegJob"), double(bcd(data, at, 3)) / 100);
        jobs->setValue(QStringLiteral("OTJob"), OvertimeHoursMinutes(bcd(data, at + 18, 2), bcd(data, at + 20, 1)));
        jobs->post();
    }
}

void tEcrRptSam4s7000TimeKeeping::storeEntries(int clerk, const QByteArray& data, int record)
{
    platform::Table* entries = PollTable(GetDetail2TableName());
    if (!entries)
        throw ERecMismatch(QStringLiteral("Time Keeping: the entry table is not open"));
    // Read once for the loop. Each slot gets a row even when its bytes are zero, and a count of 0
    // adds none.
    const int count = TimeEntries();
    for (int e = 1; e <= count; ++e) {
        const int at = record + kFixedBytes + kEntryBytes * (e - 1);
        // For flags 8C, bit 7 is set, so it is a break; shifted right by 2 it is 0x23, and the
        // mask 0x1F leaves job 3.
        const quint8 flags = quint8(data.at(at + 4));
        entries->append();
        entries->setValue(QStringLiteral("PollId"), PollId);
        entries->setValue(QStringLiteral("Clerk"), clerk);
        entries->setValue(QStringLiteral("EntryNum"), e);
        entries->setValue(QStringLiteral("EntryIn"), clockText(data, at));
        entries->setValue(QStringLiteral("EntryOut"), clockText(data, at + 2));
        entries->setValue(QStringLiteral("EntryBreak"), EntryBreak(flags));
        entries->setValue(QStringLiteral("JobNum"), EntryJob(flags));
        entries->post();
    }
}
