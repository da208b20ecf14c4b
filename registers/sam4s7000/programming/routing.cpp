/*
 * Describes the five files that route orders and receipts to printers and screens, and fills their
 * default rows. Four of them map a table row to a record through their field lists alone. KP
 * routing differs: 40 table rows make one register record, so it replaces the loops that decode
 * and encode a block and works out register, period and route from an entry's place. Those keys
 * are not in the bytes, so sending depends on the table's rows being complete and in key order.
 */
#include "registers/sam4s7000/programming/routing.h"

#include "registers/sam4s7000/programming/codec.h"

#include "engine/ecrerrors.h"
#include "platform/table/table.h"

#include <vector>

namespace {

// The number is both the name and the byte: KP(3) is column "KP3" at byte 3 of the entry. Byte 0
// is SysPrinter, so the ten columns fill the 10-byte entry.
#define KP(n) field::Number("KP" #n, n, 1)
constexpr FieldSpec kRouteFields[] = {
    field::PcOnly("RegisterNumber", FieldType::Integer),
    field::PcOnly("PeriodNumber", FieldType::Integer),
    field::PcOnly("Route", FieldType::Integer),
    field::Number("SysPrinter", 0, 1),
    KP(1), KP(2), KP(3), KP(4), KP(5), KP(6), KP(7), KP(8), KP(9),
};
#undef KP
// FillDefaults and EncodeDataRecords reach the key columns by these positions, so they must follow
// any change to the order of kRouteFields.
constexpr int kRegisterAt = 0, kPeriodAt = 1, kRouteAt = 2;   // kRouteFields' key columns
// The index order is the order of the entries in a record: routes run fastest, then periods, then
// registers.
constexpr IndexSpec kRouteIndexes[] = {{"", "RegisterNumber;PeriodNumber;Route", IndexOption::Primary}};
// The layout is a row's 10-byte entry; GetRecordSize gives the register's 400-byte record.
constexpr FileSpec kKPRouting{.className = "tEcrPrgSam4s7000KPRouting",
                              .prgName = "KP Routing",
                              .layout = {kRouteFields, kRouteIndexes, 10},
                              .recordsPerBlock = 3,
                              .fileNumber = 46,
                              .defaultsPerRecord = false};

// The times take bytes 0 to 3, two each. Period and Enabled have no bytes of their own, so the
// disabled state travels in the time bytes.
constexpr FieldSpec kPeriodFields[] = {
    field::PcOnly("Period", FieldType::Integer),
    field::PcOnly("Enabled", FieldType::Boolean),
    field::Custom("Start", FieldType::Time, 0, 2),
    field::Custom("End", FieldType::Time, 2, 2),
};
constexpr IndexSpec kPeriodIndexes[] = {{"", "Period", IndexOption::Primary}};
constexpr FileSpec kKPTimePeriod{.className = "tEcrPrgSam4s7000KPTimePeriod",
                                 .prgName = "KP Time Period",
                                 .layout = {kPeriodFields, kPeriodIndexes, 4},
                                 .recordsPerBlock = 4,
                                 .fileNumber = 18,
                                 .defaultsPerRecord = false};

// Each flag is given by its byte, a width of one byte and its bit: TotalAmt is bit 6 of byte 0.
// Bits 3 and 7 of the four flag bytes belong to no column. The zeros from byte 6 on, 29 of them,
// bring the record to its 35 bytes.
constexpr FieldSpec kKPKVFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Flag("TotalAmt", 0, 1, 6),     field::Flag("SeatNum", 0, 1, 5),     field::Flag("OrderNum", 0, 1, 4),
    field::Flag("VoidItems", 0, 1, 2),    field::Flag("Sort", 0, 1, 1),        field::Flag("SendInterupt", 0, 1, 0),
    field::Flag("SendSubtl", 1, 1, 6),    field::Flag("Combine", 1, 1, 5),     field::Flag("SendKVS", 1, 1, 4),
    field::Flag("VoidOrder", 1, 1, 2),    field::Flag("KPRealTime", 1, 1, 1),  field::Flag("KVSRealTime", 1, 1, 0),
    field::Flag("PLUCode", 2, 1, 6),      field::Flag("PLUPrice", 2, 1, 5),    field::Flag("Router", 2, 1, 4),
    field::Flag("OrderOpt", 2, 1, 2),     field::Flag("TimePeriod", 2, 1, 1),  field::Flag("DispOrder", 2, 1, 0),
    field::Number("StartFeed", 3, 1),     field::Number("FinishFeed", 4, 1),
    field::Flag("Group", 5, 1, 6),        field::Flag("Item", 5, 1, 5),        field::Flag("Bitmap", 5, 1, 4),
    field::Flag("NumItems", 5, 1, 2),     field::Flag("Logo", 5, 1, 1),        field::Flag("SortSeat", 5, 1, 0),
    field::Zeros(6, 29),
};
constexpr IndexSpec kNumberIndexes[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kKPKVOption{.className = "tEcrPrgSam4s7000KPKVOption",
                               .prgName = "KP/KV Option",
                               .layout = {kKPKVFields, kNumberIndexes, 35},
                               .recordsPerBlock = 1,
                               .fileNumber = 9};

// Ten bytes of text and three single bytes make the record size of 13, with MainPort inside byte
// 12.
constexpr FieldSpec kKVRoutingFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 0, 10),
    field::Number("MainRegNum", 10, 1),
    field::Number("BackUpRegNum", 11, 1),
    field::Bits("MainPort", 12, 1, 4, 3),
};
constexpr FileSpec kKVRouting{.className = "tEcrPrgSam4s7000KVRouting",
                              .prgName = "KV Routing",
                              .layout = {kKVRoutingFields, kNumberIndexes, 13},
                              .recordsPerBlock = 1,
                              .fileNumber = 47};

constexpr FieldSpec kReceiptFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Number("Printer1", 0, 1), field::Number("Printer2", 1, 1), field::Number("Printer3", 2, 1),
    field::Number("Printer4", 3, 1), field::Number("Printer5", 4, 1),
};
// A block holds 32 records, as many as there are registers, so the whole file fits one block.
constexpr FileSpec kReceiptRouting{.className = "tEcrPrgSam4s7000ReceiptRouting",
                                   .prgName = "Receipt Printer Routing",
                                   .layout = {kReceiptFields, kNumberIndexes, 5},
                                   .recordsPerBlock = 32,
                                   .fileNumber = 48,
                                   .defaultsPerRecord = false};

// `rows` numbered rows of `fill`, each posted.
template <class Fill>
void insertRows(platform::Table& table, int rows, Fill fill)
{
    // Any row at all stops the defaults: a table with some rows missing is left as it is, unlike
    // with InsertMissingLines, which fills the gaps.
    if (table.recordCount() > 0)
        return;
    for (int i = 0; i < rows; ++i) {
        table.append();
        // `fill` gets an index from 0 and sets the numbers itself; it runs while the appended row
        // is still open, before the post.
        fill(i);
        table.post();
    }
}

}  // namespace

// --- KP routing ----------------------------------------------------------------------------------

const FileSpec* tEcrPrgSam4s7000KPRouting::Spec() const
{
    return &kKPRouting;
}

void tEcrPrgSam4s7000KPRouting::FillDefaults(platform::Table& table)
{
    // the largest default table of any file: its fields found once, not on each of its rows
    std::vector<platform::Table::Field> fields;
    // The fields are gathered in the order of kRouteFields, which is what lets the key positions
    // index this vector too.
    for (const FieldSpec& f : kRouteFields)
        fields.push_back(table.field(f.name()));
    // 32 registers of 40 rows make 1280 rows. Index 95 shows the split: 95 / 40 + 1 is register 3,
    // the remainder 15 gives 15 / 10 + 1, period 2, and 95 % 10 + 1 is route 6.
    insertRows(table, kRegisters * kRowsPerRegister, [&table, &fields](int i) {
        table.setValue(fields[kRegisterAt], i / kRowsPerRegister + 1);
        table.setValue(fields[kPeriodAt], i % kRowsPerRegister / kRoutes + 1);
        table.setValue(fields[kRouteAt], i % kRoutes + 1);
        // The printer columns start right after the last key column, so a printer column added at
        // the end of kRouteFields is covered as well.
        for (size_t printer = kRouteAt + 1; printer < fields.size(); ++printer)   // SysPrinter and KP1 to KP9
            table.setValue(fields[printer], 0);
    });
}

void tEcrPrgSam4s7000KPRouting::DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset,
                                                  int count)
{
    // `count` is in register records, so each turn reads 40 entries of 10 bytes and appends 40
    // rows.
    for (int i = 0; i < count; ++i) {
        // The register is known from the record's place in the file alone: with 3 records a block,
        // the first record of the second block is register 4.
        const int reg = RowNumber(i);
        for (int entry = 0; entry < kRowsPerRegister; ++entry) {
            RecordRow row = NewRow();
            tEcrPrgSam4s7000::DecodeRecord(row, block, offset, i);   // moves `offset` past the entry
            row.setValue("RegisterNumber", reg);
            // Entries run period by period: entry 0 is period 1, route 1, entry 9 is period 1,
            // route 10, and entry 10 is period 2, route 1.
            row.setValue("PeriodNumber", entry / kRoutes + 1);
            row.setValue("Route", entry % kRoutes + 1);
            AppendRow(table, row);
        }
    }
}

int tEcrPrgSam4s7000KPRouting::EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount)
{
    int count = 0;
    // The end of the table ends the send between two registers without an error. Inside a
    // register's 40 entries it is an error, caught below.
    for (; count < maxCount && !table.eof(); ++count) {
        const int reg = RowNumber(count);
        for (int entry = 0; entry < kRowsPerRegister; ++entry) {
            const int period = entry / kRoutes + 1, route = entry % kRoutes + 1;
            // At the end of the table an empty row stands in, as there is no current row to read.
            // The check that follows tests for the end first, so the empty row's columns are not
            // touched.
            const RecordRow row = table.eof() ? RecordRow() : ReadRow(table);
            // The row must be exactly the one this entry expects. If register 3 lacks period 2,
            // route 6, the row for route 7 turns up in its place and the send stops, naming
            // register 3, period 2, route 6. Without the check each later entry would move up by
            // one.
            if (table.eof() || recordcodec::integerValue(row.at(kRegisterAt)) != reg ||
                recordcodec::integerValue(row.at(kPeriodAt)) != period ||
                recordcodec::integerValue(row.at(kRouteAt)) != route)
                throw sam4s::RangeError(QStringLiteral("Got Exception Converting Data, Aborting: %1: register %2 has no "
                                                       "row for period %3, route %4")
                                            .arg(GetPrgName())
                                            .arg(reg)
                                            .arg(period)
                                            .arg(route));
            // The base class writes one 10-byte entry at `offset` and moves it on, so 40 calls
            // fill the record without a gap.
            tEcrPrgSam4s7000::EncodeRecord(block, row, offset, count);
            table.next();
        }
    }
    // Counts registers and not table rows, and is less than `maxCount` when the table ended first.
    return count;
}

// --- KP time period ------------------------------------------------------------------------------

const FileSpec* tEcrPrgSam4s7000KPTimePeriod::Spec() const
{
    return &kKPTimePeriod;
}

void tEcrPrgSam4s7000KPTimePeriod::FillDefaults(platform::Table& table)
{
    // The four periods start disabled. Start and End are still given a time, midnight, so that the
    // columns are not null.
    insertRows(table, 4, [&table](int i) {
        table.setValue(QStringLiteral("Period"), i + 1);
        table.setValue(QStringLiteral("Enabled"), false);
        table.setValue(QStringLiteral("Start"), QTime(0, 0));
        table.setValue(QStringLiteral("End"), QTime(0, 0));
    });
}

// --- KP/KV option, KV routing, receipt routing ---------------------------------------------------

const FileSpec* tEcrPrgSam4s7000KPKVOption::Spec() const
{
    return &kKPKVOption;
}

void tEcrPrgSam4s7000KPKVOption::FillDefaults(platform::Table& table)
{
    // The loop goes through the field list, so a switch added there gets a default without a
    // change here. Entries that have no column are skipped; flags become false and the rest,
    // Number included, 0.
    for (const FieldSpec& f : kKPKVFields)
        if (f.column)
            table.setValue(f.name(), f.type == FieldType::Boolean ? QVariant(false) : QVariant(0));
    // Has to come after the loop, which would otherwise switch these five off again.
    for (const char* on : {"SeatNum", "OrderNum", "Sort", "Combine", "VoidOrder"})
        table.setValue(QLatin1String(on), true);
}

const FileSpec* tEcrPrgSam4s7000KVRouting::Spec() const
{
    return &kKVRouting;
}

void tEcrPrgSam4s7000KVRouting::FillDefaults(platform::Table& table)
{
    // The single record is numbered 0, the same number KP/KV Option gives its row, whereas the
    // receipt routing rows count from 1.
    table.setValue(QStringLiteral("Number"), 0);
    table.setValue(QStringLiteral("Description"), QStringLiteral("Router 1"));
    table.setValue(QStringLiteral("MainRegNum"), 0);
    table.setValue(QStringLiteral("BackUpRegNum"), 0);
    table.setValue(QStringLiteral("MainPort"), 0);
}

const FileSpec* tEcrPrgSam4s7000ReceiptRouting::Spec() const
{
    return &kReceiptRouting;
}

void tEcrPrgSam4s7000ReceiptRouting::FillDefaults(platform::Table& table)
{
    // One row for each of the 32 registers, numbered from 1, since Number is the place key that
    // stands for the register.
    insertRows(table, kRegisters, [&table](int i) {
        table.setValue(QStringLiteral("Number"), i + 1);
        for (int p = 1; p <= 5; ++p)
            table.setValue(QStringLiteral("Printer%1").arg(p), 0);
    });
}
