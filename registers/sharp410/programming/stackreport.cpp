/*
 * Converts between a table of report entries and the single record in which the register holds
 * them, and refuses rows that record cannot carry. EntryMemory is the size rule behind the column
 * range, both checks and the encoder, so they agree on an item's digits; the decoder takes the
 * size from an entry's first byte instead. EncodeBlock leaves a filled table to the base class and
 * builds the block itself for an empty one, and EncodeDataRecords checks each row again before
 * writing it. SecondRom widens the PLU/UPC range; otherwise the variants differ in their spec.
 */
#include "registers/sharp410/programming/stackreport.h"

#include "engine/ecrerrors.h"
#include "engine/ecrregistry.h"
#include "platform/table/rowstatement.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "protocols/sharp/sharpcodec.h"
#include "registers/sharp410/programming/sharpstreamfile.h"

#include <cmath>

namespace {

const sharp::SharpCodec kStackCodec;

// An entry's place in the record depends on the entries before it, so no column has a fixed
// position; EncodeDataRecords and DecodeDataRecords move the values instead.
constexpr FieldSpec kStackFields[] = {
    field::PcOnly("Index", FieldType::Integer),
    field::PcOnly("Report", FieldType::Integer),
    // fourteen-digit PLU codes on the second ROM: more than an Integer column holds
    field::PcOnly("StartRange", FieldType::Float),
    field::PcOnly("EndRange", FieldType::Float),
    field::PcOnly("Memory", FieldType::Integer),
};
constexpr IndexSpec kStackIndexes[] = {{"", "Index", IndexOption::Primary}};

constexpr FileSpec stackSpec(const char* className)
{
    return {.className = className,
            .prgName = "Stack Report",
            .layout = {kStackFields, kStackIndexes, tEcrPrgSharp410StackReport::kRecordChars},
            .fileNumber = 211,
            .prgNumber = 23};
}

constexpr FileSpec kStack410 = stackSpec("tEcrPrgSharp410StackReport");
constexpr FileSpec kStack410_2A = stackSpec("tEcrPrgSharp410StackReport2A");
constexpr FileSpec kStack420 = stackSpec("tEcrPrgSharp420StackReport");
constexpr FileSpec kStack420_2A = stackSpec("tEcrPrgSharp420StackReport2A");

// A true flag permits a range without requiring one. DecodeDataRecords takes bytes from F0 up as
// range markers, so a code added here must stay below 240.
constexpr tEcrPrgSharp410StackReport::Report kStackReports[] = {
    {0, "General", false},
    {16, "Full Department", false},
    {19, "Full Department Group", false},
    {32, "PLU/UPC (Allows Range)", true},
    {36, "PLU/UPC Stock (Allows Range)", true},
    {39, "PLU/UPC Zero Sales", false},
    {41, "PLU/UPC Price Cat. (Allows Range)", true},
    {48, "Transaction", false},
    {50, "Commission Sales", false},
    {49, "Cash In Drawer", false},
    {80, "Full Cashier", false},
    {96, "Hourly Sales (Allows Range)", true},
    {112, "Daily Net", false},
    {128, "PBLU (Allows Range)", true},
};

constexpr int kStackPluReport = 32;
// Marker and code take two bytes and the two items share the rest at two digits a byte: 2 + 2 x 3
// = 8 for six digits, 2 + 2 x 7 = 16 for fourteen.
constexpr int kStackRanged = 8, kStackRangedLong = 16;
constexpr int kStackEnd = 0xFF;
// Equals 238 + 2, so the size worked out from a marker is at least 2 and its digit count is not
// negative.
constexpr int kStackFirstRangeByte = 0xF0;

// A null item converts to 0, which counts as an absent one.
qint64 rangeItem(const RecordRow& row, const char* column)
{
    return row.value(column).toLongLong();
}

} // namespace

std::span<const tEcrPrgSharp410StackReport::Report> tEcrPrgSharp410StackReport::Reports()
{
    return kStackReports;
}

// The result points into the constant table, so it stays valid; a code not listed there gives
// nullptr.
const tEcrPrgSharp410StackReport::Report* tEcrPrgSharp410StackReport::FindReport(int code)
{
    for (const Report& r : kStackReports)
        if (r.code == code)
            return &r;
    return nullptr;
}

const FileSpec* tEcrPrgSharp410StackReport::Spec() const { return &kStack410; }
const FileSpec* tEcrPrgSharp410StackReport2A::Spec() const { return &kStack410_2A; }
const FileSpec* tEcrPrgSharp420StackReport::Spec() const { return &kStack420; }
const FileSpec* tEcrPrgSharp420StackReport2A::Spec() const { return &kStack420_2A; }

// Memory starts at 0 although such an entry takes one byte; the encoder works the size out and
// does not read the column.
void tEcrPrgSharp410StackReport::FillDefaults(platform::Table& table)
{
    // "General": a report the register knows (code 1 is none)
    for (const char* column : {"Report", "StartRange", "EndRange", "Memory"})
        table.setValue(QLatin1String(column), 0);
}

int tEcrPrgSharp410StackReport::EntryMemory(int report, qint64 start, qint64 end) const
{
    // Both items must be 0 for this: 0 to 5 is a range and takes 8 bytes.
    if (start == 0 && end == 0)
        return 1;
    return SecondRom() && report == kStackPluReport ? kStackRangedLong : kStackRanged;
}

QString tEcrPrgSharp410StackReport::NoRangeRefusal(int code, QLatin1String column, qint64 value)
{
    const Report* report = FindReport(code);
    // An unknown report passes, because CheckRow has its own message for it.
    if (!report || report->ranged || value == 0)
        return {};
    return QStringLiteral("%1 \"%2\": report %3 (%4) takes no range, only one marked \"Allows Range\"")
        .arg(column == QLatin1String("StartRange") ? QStringLiteral("Start Range") : QStringLiteral("End Range"))
        .arg(value)
        .arg(code)
        .arg(QLatin1String(report->name));
}

std::optional<std::pair<qint64, qint64>> tEcrPrgSharp410StackReport::ColumnRange(QLatin1String column) const
{
    if (column == QLatin1String("Index"))
        return std::pair<qint64, qint64>{1, kMemory};
    // The column alone does not tell the report, so the limit is that of the widest one; 1 and 2
    // merely stand for some range. The result is 0 to 999999 on the first ROM and fourteen nines
    // on the second, and CheckRow narrows it by report.
    if (column == QLatin1String("StartRange") || column == QLatin1String("EndRange"))
        return DigitsRange(RangeDigits(EntryMemory(kStackPluReport, 1, 2)), false);
    return tEcrPrgSharp410::ColumnRange(column);
}

QString tEcrPrgSharp410StackReport::CheckRow(const RecordRow& row) const
{
    const QVariant index = row.value("Index");
    if (index.isNull())
        return QStringLiteral("Index is empty: every entry is numbered 1 to %1").arg(kMemory);
    if (const QString fault = tEcrPrgSharp410::CheckRow(row); !fault.isEmpty())
        return fault;
    const int code = row.value("Report").toInt();
    // A null Report would convert to 0 and pass as "General", so it is caught before the lookup.
    const Report* report = row.value("Report").isNull() ? nullptr : FindReport(code);
    if (!report)
        return QStringLiteral("Report %1 is no report of the register's list").arg(row.value("Report").toString());
    // (each range item a whole number from 0 up: ColumnRange)
    const qint64 start = rangeItem(row, "StartRange"), end = rangeItem(row, "EndRange");
    for (const auto& [column, value] : {std::pair{"StartRange", start}, std::pair{"EndRange", end}})
        if (const QString fault = NoRangeRefusal(code, QLatin1String(column), value); !fault.isEmpty())
            return fault;
    // An entry may run from 0 to a higher item, but a start without an end fails, as does a range
    // of one item such as 5 to 5.
    if (start != 0 && start >= end)
        return QStringLiteral("End Range must be greater than Start Range");
    // Without a range the size is 1 and the digits come out as -1, hence the max below. On the
    // second ROM this is what stops 1000000 for report 96, which the column range lets through.
    const int digits = RangeDigits(EntryMemory(code, start, end));
    for (const auto& [column, value] : {std::pair{"StartRange", start}, std::pair{"EndRange", end}})
        if (!sharp::SharpCodec::fitsNumber(value, std::max(digits, 0), false))
            return QStringLiteral("%1 \"%2\": this report's range takes at most %3 digits").arg(QLatin1String(column)).arg(value).arg(digits);
    return {};
}

QString tEcrPrgSharp410StackReport::listTooLong(int memory) const
{
    return QStringLiteral("Memory Limit Exceeded: the list takes %1 of the register's %2 bytes").arg(memory).arg(kMemory);
}

QString tEcrPrgSharp410StackReport::CheckTableRow(const platform::Table& table) const
{
    if (QString fault = tEcrPrgSharp410::CheckTableRow(table); !fault.isEmpty())
        return fault;
    const RecordRow row = ViewRow(table);
    // the list's other entries as stored, an import's rows so far among them (read on the
    // table's own connection, which sees them before its commit), and this one as it is
    // about to be; the cursor stays where it is
    int memory = EntryMemory(row.value("Report").toInt(), rangeItem(row, "StartRange"), rangeItem(row, "EndRange"));
    auto& cursor = const_cast<platform::Table&>(table);
    platform::RowStatement others(cursor.session().database(),
                                  QStringLiteral("SELECT \"Index\", \"Report\", \"StartRange\", \"EndRange\" FROM %1")
                                      .arg(cursor.sqlSource()));
    // The stored copy of this row is skipped by its Index, because its new state is already
    // counted. Eight ranges of 8 bytes plus a plain entry give 65; turning that entry into a range
    // gives 72, which is refused.
    while (others.next())
        if (others.stored(0).toInt() != row.value("Index").toInt())
            memory += EntryMemory(others.stored(1).toInt(), others.stored(2).toLongLong(), others.stored(3).toLongLong());
    cursor.finishRead(others);
    return memory > kMemory ? listTooLong(memory) : QString();
}

void tEcrPrgSharp410StackReport::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    // The block is built here just once: the increment of blockNo at the end makes this condition
    // true on the next call.
    if (blockNo != GetFirstDataBlock() - 1 || dataSet.recordCount() > 0) {
        tEcrPrgSharp410::EncodeBlock(block, blockNo, dataSet, length);
        return;
    }
    // the RAM block of the one record: byte offset 0, its 71 bytes, the last block
    const int start = 8 + RAMFileExtraBytes();
    // The block needs its characters in place first, since the record and the header fields are
    // written over existing positions.
    block.fill('0', sharp::kBlockChars);
    EncodeDataRecords(block, start, dataSet, 1);
    WriteHex(block, 0, 4, 0);
    // The length is in bytes: 142 / 2 = 71, hex 47. With two extra characters the field reads 0047
    // and the record starts at character 10.
    WriteHex(block, 4, 2 + RAMFileExtraBytes(), kRecordChars / 2);
    WriteHex(block, start - 2, 2, 1);
    length = start + kRecordChars;
    ++blockNo;
}

// The whole table becomes one record, so the result is 1 however many rows were read, and the row
// limit passed in is not used.
int tEcrPrgSharp410StackReport::EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int)
{
    QByteArray record(kRecordChars, 'F');
    int at = 0, memory = 0;
    for (int index = 0; !table.eof(); table.next(), ++index) {
        const RecordRow row = ReadRow(table);
        if (const QString fault = CheckRow(row); !fault.isEmpty())
            RowError(index, fault);
        const int code = row.value("Report").toInt();
        const qint64 start = rangeItem(row, "StartRange"), end = rangeItem(row, "EndRange");
        const int bytes = EntryMemory(code, start, end);
        memory += bytes;
        // Checked before the entry is written: at 70 bytes the next position is 140, which leaves
        // just the two characters for FF.
        if (memory > kMemory)
            throw sharp::SharpRangeError(listTooLong(memory), -1);
        if (bytes == 1) {
            kStackCodec.writeHex(record, at, 2, code);
        } else {
            // Report 32 from 1 to 999 on the first ROM becomes F6 20 000001 000999: marker and
            // code in hex, the items in decimal digits.
            kStackCodec.writeHex(record, at, 2, 238 + bytes);
            kStackCodec.writeHex(record, at + 2, 2, code);
            kStackCodec.writeNumber(record, at + 4, RangeDigits(bytes), start, false);
            kStackCodec.writeNumber(record, at + 4 + RangeDigits(bytes), RangeDigits(bytes), end, false);
        }
        at += 2 * bytes;
    }
    kStackCodec.writeHex(record, at, 2, kStackEnd);
    block.replace(offset, kRecordChars, record);
    return 1;
}

void tEcrPrgSharp410StackReport::DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count)
{
    if (count < 1)
        return;
    const QByteArray record = block.mid(offset, kRecordChars);
    auto fail = [this](int at, const QString& why) {
        throw ERecMismatch(QStringLiteral("%1: the register's list at character %2 %3").arg(GetPrgName()).arg(at).arg(why));
    };
    int at = 0, rows = 0;
    // Seventy plain entries end at character 140, and the row limit then stops the loop without
    // reading the FF.
    while (at + 2 <= kRecordChars && rows < kMemory) {
        if (!sharp410::IsHexDigits(record, at, 2))
            fail(at, QStringLiteral("is no entry"));
        const int b = int(kStackCodec.readHex(record, at, 2));
        if (b == kStackEnd)
            break;
        int code = b, bytes = 1;
        qint64 start = 0, end = 0;
        // F6 is 246, so 8 bytes with six digits an item; a lower byte is itself the report's code.
        if (b >= kStackFirstRangeByte) {
            bytes = b - 238;
            const int digits = RangeDigits(bytes);
            // After 66 plain entries the position is 132; an F6 entry needs 16 characters and
            // would end at 148, past 142.
            if (at + 2 * bytes > kRecordChars)
                fail(at, QStringLiteral("runs past the record's end"));
            if (!sharp410::IsHexDigits(record, at + 2, 2) || !sharp410::IsDigits(record, at + 4, 2 * digits))
                fail(at, QStringLiteral("is no ranged entry"));
            code = int(kStackCodec.readHex(record, at + 2, 2));
            start = kStackCodec.readNumber(record, at + 4, digits, false);
            end = kStackCodec.readNumber(record, at + 4 + digits, digits, false);
        }
        table.append();
        table.setValue(QStringLiteral("Index"), ++rows);
        table.setValue(QStringLiteral("Report"), code);
        table.setValue(QStringLiteral("StartRange"), start);
        table.setValue(QStringLiteral("EndRange"), end);
        table.setValue(QStringLiteral("Memory"), bytes);
        table.post();
        at += 2 * bytes;
    }
}

// A further variant needs a spec with its own class name as well as a line here.
void RegisterSharp410StackReportClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp410StackReport>();
    EcrPrgClasses().add<tEcrPrgSharp410StackReport2A>();
    EcrPrgClasses().add<tEcrPrgSharp420StackReport>();
    EcrPrgClasses().add<tEcrPrgSharp420StackReport2A>();
}
