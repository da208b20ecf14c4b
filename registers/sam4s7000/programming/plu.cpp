/*
 * Moves PLU records between the table and the register's blocks. A record is a fixed part,
 * described by the field list, followed by price pairs whose number depends on the memory
 * allocation, so the class reads and writes the pairs by hand after the base has handled the fixed
 * part. On a send, registerRow first turns a table row into what the register is to get, and the
 * checks look at that result as well as the row as typed. On a save, each decoded row takes back
 * values from a saved copy loaded at the first data block. Both directions log one line per PLU,
 * written block by block.
 */
#include "registers/sam4s7000/programming/plu.h"

#include "engine/ecrerrors.h"
#include "engine/logfiles.h"
#include "engine/plucolumns.h"
#include "platform/legacy/bankersround.h"
#include "platform/table/table.h"
#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/programming/memallocation.h"
#include "registers/sam4s7000/programming/plusale.h"

#include <QDateTime>

#include <algorithm>

namespace {

constexpr IndexOptions kDescending = IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive;

// The price pairs are the class's: their number follows the allocation.
constexpr FieldSpec kPluFields[] = {
    field::PcOnly("Number", FieldType::Float),
    field::Number("PLUCode", 0, 7).as(FieldType::Float),
    field::Text("Description", 7, 16),
    field::Number("Group1", 23, 1),
    field::Number("StatusGroup", 24, 2),
    field::Number("LinkWLU", 26, 2),
    field::Number("Count", 28, 2),
    field::Number("RecipeTable", 30, 2),
    field::Flag("Inactive", 32, 1, 6),
    field::Flag("Preset", 32, 1, 5),
    field::Flag("Override", 32, 1, 4),
    NORVA_SAM4S_PLU_PRICE_COLUMNS,
    NORVA_PLU_STAMP_AND_GROUP_COLUMNS,
    field::PcOnly("OnSale", FieldType::Boolean),
    field::PcOnly("SalePrice", FieldType::Currency),
    field::PcOnly("Changed", FieldType::Boolean),
    field::PcOnly("Stock", FieldType::Float),
    field::PcOnly("MinStock", FieldType::Float),
    field::PcOnly("UserGroup1Desc", FieldType::String, 16),
    field::PcOnly("UserGroup2Desc", FieldType::String, 16),
    field::PcOnly("UserGroup3Desc", FieldType::String, 16),
    field::PcOnly("PricePair5", FieldType::String, 10),
};
// The secondary indexes share the descending, case-insensitive options; only the primary key on
// Number goes without them.
constexpr IndexSpec kPluIndexes[] = {
    {"", "Number", IndexOption::Primary},
    {"PLUCode", "PLUCode", kDescending},
    {"Description", "Description", kDescending},
    {"Group1", "Group1", kDescending},
    {"StatusGroup", "StatusGroup", kDescending},
    {"UserGroup1", "UserGroup1", kDescending},
    {"UserGroup2", "UserGroup2", kDescending},
    {"UserGroup3", "UserGroup3", kDescending},
};

// Both PLU files share the fields, the indexes and file number 67. The changes-only one can only
// send, in whole or in part, and keeps no saved copy. The record size given here is the fixed part
// alone; the price pairs come on top of it.
constexpr FileSpec pluSpec(const char* className, bool changesOnly)
{
    return {.className = className,
            .prgName = changesOnly ? "PLU Changes Only" : "PLU",
            .layout = {kPluFields, kPluIndexes, tEcrPrgSam4s7000PLU::kFixedBytes},
            .fileNumber = 67,
            .capabilities = quint8(changesOnly ? kCapSend | kCapPartialSend : 55),
            .group = "PLU",
            .reportTemplate = "tEcrPrgSam4s7000PLU.rtm",
            .keepSavedCopy = !changesOnly};
}

constexpr FileSpec kPlu = pluSpec("tEcrPrgSam4s7000PLU", false);
constexpr FileSpec kPluChangesOnly = pluSpec("tEcrPrgSam4s7000PLUChangesOnly", true);

const QString kNumber = QStringLiteral("Number");
const QString kPluCode = QStringLiteral("PLUCode");
const QString kDescription = QStringLiteral("Description");
const QString kOnSale = QStringLiteral("OnSale");
const QString kSalePrice = QStringLiteral("SalePrice");
const QString kPair5 = QStringLiteral("PricePair5");
// DecodeBlock hands these names to the saved copy. DecodeDataRecords gives the same columns fresh
// values first, and those stand when there is no saved copy.
const QStringList kKeptColumns{QStringLiteral("Stock"), QStringLiteral("MinStock"), QStringLiteral("DtAdded")};

// Pairs are numbered from 1 as in the column names, while the arrays in PluColumns count from 0:
// Price1 is price[0].
QString priceColumn(int pair) { return QStringLiteral("Price%1").arg(pair); }
QString levelColumn(int pair) { return QStringLiteral("PriceLevel%1").arg(pair); }

// Where the columns the class moves by hand stand in a row (found once: a send reads them
// for every PLU).
struct PluColumns {
    int number, code, description, onSale, salePrice, pair5;
    int price[tEcrPrgSam4s7000PLU::kPairColumns], level[tEcrPrgSam4s7000PLU::kPairColumns];
};

const PluColumns& columns()
{
    // A static local is initialised once, on the first call, even with several threads. The layout
    // is built from the same field list both Specs use, so the positions fit the rows of either
    // class; a row with another layout must not be read with them.
    static const PluColumns found = [] {
        const RecordLayout layout{kPluFields, kPluIndexes, tEcrPrgSam4s7000PLU::kFixedBytes};
        PluColumns c{layout.columnIndex(kNumber),  layout.columnIndex(kPluCode),   layout.columnIndex(kDescription),
                     layout.columnIndex(kOnSale),  layout.columnIndex(kSalePrice), layout.columnIndex(kPair5),
                     {},                           {}};
        for (int pair = 1; pair <= tEcrPrgSam4s7000PLU::kPairColumns; ++pair) {
            c.price[pair - 1] = layout.columnIndex(priceColumn(pair));
            c.level[pair - 1] = layout.columnIndex(levelColumn(pair));
        }
        return c;
    }();
    return found;
}

// A price as the register holds it: whole hundredths. pairFault refused a finer one, so only a
// double's own last bits are rounded (1.15 is 115 hundredths, not 114.99...).
qint64 priceCents(const QVariant& price)
{
    return platform::legacy::bankersRound(price.toDouble() * 100);
}

QString numberText(const QVariant& value)
{
    return platform::numberText(value.toDouble());
}

// Why `price` and `level` cannot be pair `pair`'s bytes, or nothing.
QString pairFault(int pair, bool onSale, const QVariant& price, const QVariant& level)
{
    // While a PLU is on sale its first price was taken from SalePrice, so a fault must name that
    // column, the one the user typed into.
    const auto priceName = [&] { return pair == 1 && onSale ? kSalePrice : priceColumn(pair); };
    // 2.345 goes to the register as typed or not at all: never cut to 2.34
    if (QString finer = FinerThan(priceName(), price, 2); !finer.isEmpty())
        return finer;
    // Rounding is done only after the test for finer prices; the other way round 2.345 would
    // become whole hundredths and pass.
    const qint64 cents = priceCents(price);
    if (cents < 0)
        return QStringLiteral("%1: %2 is below 0").arg(priceName(), numberText(price));
    // Four BCD bytes hold eight digits, so 99999999 hundredths (999999.99) is the highest price
    // that fits and 1000000.00 is refused.
    if (!sam4s::fitsBcd(cents, 4, false))
        return QStringLiteral("%1: %2 has more digits than the register's 999999.99").arg(priceName(), numberText(price));
    // The level number has one BCD byte, two digits, hence 0 to 99. An empty level counts as 0.
    const qint64 number = level.toLongLong();
    if (number < 0 || number > 99)
        return QStringLiteral("%1: %2 is no level number of 0 to 99").arg(levelColumn(pair), level.toString());
    return {};
}

}  // namespace

std::optional<platform::NumberRule> tEcrPrgSam4s7000PLU::TypedNumberRule(const QString& column) const
{
    // a sale price goes to the register as the first pair's price
    if (column.compare(kSalePrice, Qt::CaseInsensitive) == 0)
        return TypedNumberRule(priceColumn(1));
    // The pair columns are not part of the field list's fixed bytes, so their rules are given here
    // and must stay in step with the limits in pairFault.
    for (int pair = 1; pair <= kPairColumns; ++pair) {
        // Two decimals, with the range counted in hundredths: 99999999 stands for 999999.99.
        if (column.compare(priceColumn(pair), Qt::CaseInsensitive) == 0)
            return platform::numberRule(2, 0, 99999999);
        if (column.compare(levelColumn(pair), Qt::CaseInsensitive) == 0)
            return platform::numberRule(0, 0, 99);
    }
    return tEcrPrgSam4s7000Allocated::TypedNumberRule(column);
}

namespace {

// The log line of one PLU.
QString pluLine(const RecordRow& row)
{
    // The number and code are right-aligned in 8 places and the description in 20; longer values
    // widen the line and are not cut. Both numbers are made whole first, since a large double
    // could print with an exponent. The description goes in last, so a percent sign and digit in
    // it is not taken for a placeholder.
    return QStringLiteral("%1%2%3")
        .arg(qint64(row.at(columns().number).toDouble()), 8)
        .arg(platform::legacy::bankersRound(row.at(columns().code).toDouble()), 8)
        .arg(row.at(columns().description).toString(), 20);
}

}  // namespace

const FileSpec* tEcrPrgSam4s7000PLU::Spec() const
{
    return &kPlu;
}

const FileSpec* tEcrPrgSam4s7000PLUChangesOnly::Spec() const
{
    return &kPluChangesOnly;
}

// The caller owns the new object.
std::unique_ptr<tEcrPrg> tEcrPrgSam4s7000PLU::CreateSalePrg() const
{
    return std::make_unique<tEcrPrgSam4s7000PLUSale>();
}

// Only sets values: unlike the FillDefaults of the message files it neither appends nor posts, so
// the table must already have a row open for editing.
void tEcrPrgSam4s7000PLU::FillDefaults(platform::Table& table)
{
    // One above the highest number in the table, so gaps are not filled: with PLUs 1 and 120 the
    // next is 121. An empty table has no highest number, which reads as 0 and gives 1.
    const double number = table.maxOf(kNumber).toDouble() + 1;
    const QDateTime now = QDateTime::currentDateTime();
    const std::pair<const char*, QVariant> defaults[] = {
        {"Number", number}, {"PLUCode", number}, {"Group1", 1}, {"StatusGroup", 1}, {"LinkWLU", 0}, {"Count", 0},
        {"RecipeTable", 0}, {"Inactive", false}, {"Preset", true}, {"Override", false}, {"DtModified", now},
        {"DtAdded", now}, {"UserGroup1", 0}, {"UserGroup2", 0}, {"UserGroup3", 0}, {"Stock", 0}, {"MinStock", 0},
    };
    for (const auto& [column, value] : defaults)
        table.setValue(QLatin1String(column), value);
    // The cast keeps the name whole for big numbers; as a double, 1000000 would come out as
    // PLU1e+06.
    table.setValue(kDescription, QStringLiteral("PLU%1").arg(qint64(number)));
    // Each pair starts with price 0 and its own number as its level, so PriceLevel3 is 3.
    for (int pair = 1; pair <= kPairColumns; ++pair) {
        table.setValue(priceColumn(pair), 0);
        table.setValue(levelColumn(pair), pair);
    }
}

void tEcrPrgSam4s7000PLU::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // The first data block starts a new save, and what an earlier transfer left behind must go:
    // the remembered allocation, the log state and the saved copy. The copy is loaded before the
    // base decodes the block, because DecodeDataRecords applies it to each row.
    if (BlockNo == GetFirstDataBlock()) {
        ForgetAllocatedParts();
        m_freshSaveLog = true;
        m_saved = KeepSavedCopy() ? PluSavedCopy::Load(dataSet, QString(), kKeptColumns) : nullptr;
    }
    tEcrPrgSam4s7000Allocated::DecodeBlock(dataSet, block);
}

void tEcrPrgSam4s7000PLU::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    // At the start of a send blockNo still stands one before the first data block, where
    // DecodeBlock compares with the first block's own number.
    if (blockNo == GetFirstDataBlock() - 1) {
        ForgetAllocatedParts();
        m_freshSendLog = true;
    }
    // Drops lines left by records encoded outside a block or by a block that failed midway.
    // EncodeRecord then adds a line for each record it writes, and they are logged once the base
    // has returned.
    m_sendLines.clear();
    tEcrPrgSam4s7000Allocated::EncodeBlock(block, blockNo, dataSet, length);
    writeLogLines(QStringLiteral("\\SendPlu.txt"), m_sendLines, m_freshSendLog);
}

// A block's lines in one write.
void tEcrPrgSam4s7000PLU::writeLogLines(const QString& name, QStringList& lines, bool& fresh)
{
    // With no lines there is no write and the fresh mark stays set for the next block that has
    // some.
    if (!lines.isEmpty())
        AppendLogLine(name, lines.join(QLatin1Char('\n')), fresh);
    lines.clear();
}

void tEcrPrgSam4s7000PLU::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // The base call below moves offset, so the pairs are located from the start kept here.
    const int start = offset;
    const int levels = priceLevels();
    // Comes before any read, so that a block cut short is dealt with before bytes are taken from
    // it.
    RequireWholeRecord(buffer, start, recIndex);
    tEcrPrgSam4s7000Allocated::DecodeRecord(row, buffer, offset, recIndex);
    const PluColumns& c = columns();
    // The record has no field for Number; it follows from the record's place in the file.
    row[c.number] = RowNumber(recIndex);
    for (int pair = 1; pair <= kPairColumns; ++pair) {
        const int pos = start + kFixedBytes + kPairBytes * (pair - 1);
        // The allocation may give fewer pairs than the table has columns. The pairs beyond it get
        // 0 for price and level and are not read, as those bytes belong to the next record.
        const bool held = pair <= levels;
        // The price is four BCD bytes of hundredths, 115 becoming 1.15, and the level is the one
        // byte after them.
        row[c.price[pair - 1]] = held ? double(sam4s::readBcd(buffer, pos, 4, false)) / 100 : 0.0;
        row[c.level[pair - 1]] = held ? sam4s::readBcd(buffer, pos + 4, 1, false) : qint64(0);
    }
    // The pair after the last pair of columns is kept as raw hex in PricePair5, five bytes as ten
    // characters, so it can go back to the register unchanged.
    if (levels > kPairColumns)
        row[c.pair5] =
            QVariant(QString::fromLatin1(buffer.mid(start + kFixedBytes + kPairBytes * kPairColumns, kPairBytes).toHex()));
    // Set from the start and the full record length, whatever the base left in offset, so the next
    // record is found after all the allocated pairs.
    offset = start + kFixedBytes + kPairBytes * levels;
}

// Works on a copy, so the table's own row keeps its values. With Price1 2.49, SalePrice 0.99 and
// OnSale set, the copy carries 0.99 as Price1 while the row still holds 2.49.
RecordRow tEcrPrgSam4s7000PLU::registerRow(const RecordRow& row) const
{
    const PluColumns& c = columns();
    RecordRow out = row;
    // A missing code stays null; rounding it would make it 0, a value nobody entered.
    if (!row.at(c.code).isNull())
        out[c.code] = platform::legacy::bankersRound(row.at(c.code).toDouble());
    if (row.at(c.onSale).toBool())
        out[c.price[0]] = row.at(c.salePrice);
    return out;
}

// Takes both rows: prices and levels come from the one meant for the register, but the sale flag
// and PricePair5 from the row as typed.
QString tEcrPrgSam4s7000PLU::pairsFault(const RecordRow& row, const RecordRow& out) const
{
    const PluColumns& c = columns();
    const bool onSale = row.at(c.onSale).toBool();
    for (int pair = 1; pair <= kPairColumns; ++pair)
        if (const QString fault = pairFault(pair, onSale, out.at(c.price[pair - 1]), out.at(c.level[pair - 1]));
            !fault.isEmpty())
            return fault;
    // fromHex skips characters that are not hex digits, so turning the text to bytes and back
    // shows whether there were any: 12zz comes back as 12 and is refused. Capital letters are
    // accepted, and an empty column is no fault.
    if (const QString pair5 = row.at(c.pair5).toString();
        !pair5.isEmpty() && QByteArray::fromHex(pair5.toLatin1()).toHex() != pair5.toLatin1().toLower())
        return QStringLiteral("PricePair5: %1 is not the pair's five bytes in hex").arg(pair5);
    return {};
}

QString tEcrPrgSam4s7000PLU::CheckRow(const RecordRow& row) const
{
    // the code goes to the register as it was typed or not at all: 1.5 is no PLU 2
    if (const QString fault = FractionInWholeField(row); !fault.isEmpty())
        return fault;
    // Made only after the test for fractions, because registerRow rounds the code and would hide a
    // 1.5.
    const RecordRow out = registerRow(row);
    if (const QString fault = tEcrPrgSam4s7000Allocated::CheckRow(out); !fault.isEmpty())
        return fault;
    return pairsFault(row, out);
}

void tEcrPrgSam4s7000PLU::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const int levels = priceLevels();
    const int size = kFixedBytes + kPairBytes * levels;
    // the record's own fields are checked as they are written (tEcrPrgSam4s::EncodeRecord)
    const RecordRow out = registerRow(row);
    // The fraction is looked for in the row as typed, for the same reason as in CheckRow, and is
    // reported ahead of a fault in the pairs. The result is handed over before the buffer is
    // changed.
    const QString codeRefused = FractionInWholeField(row);
    RequireWritableRecord(buffer, offset, recIndex, codeRefused.isEmpty() ? pairsFault(row, out) : codeRefused);
    const int start = offset;
    // Zeros the whole record first, so bits no field covers and a fifth pair without a value go
    // out as 0 and not as whatever the buffer held.
    buffer.replace(start, size, QByteArray(size, '\0'));
    tEcrPrgSam4s7000Allocated::EncodeRecord(buffer, out, offset, recIndex);
    // Only pairs that both the allocation and the table have are written: with two levels
    // allocated, Price3 and later columns stay behind.
    for (int pair = 1; pair <= std::min(levels, int(kPairColumns)); ++pair) {
        const int pos = start + kFixedBytes + kPairBytes * (pair - 1);
        // Reads from the copy made by registerRow, which is how a sale price reaches the first
        // pair.
        sam4s::writeBcd(buffer, pos, 4, priceCents(out.at(columns().price[pair - 1])), false);
        sam4s::writeBcd(buffer, pos + 4, 1, out.at(columns().level[pair - 1]).toLongLong(), false);
    }
    if (levels > kPairColumns) {
        const QByteArray pair5 = QByteArray::fromHex(row.at(columns().pair5).toString().toLatin1());
        // Replacing five bytes by five keeps the length of the buffer; an empty PricePair5 leaves
        // the zeros in place.
        if (pair5.size() == kPairBytes)
            buffer.replace(start + kFixedBytes + kPairBytes * kPairColumns, kPairBytes, pair5);
    }
    offset = start + size;
    // The line is added after the record is written, so a refused PLU does not show in the log.
    m_sendLines << pluLine(row);
}

void tEcrPrgSam4s7000PLU::DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count)
{
    const QDateTime now = QDateTime::currentDateTime();
    QStringList lines;
    // DecodeRecord moves offset on by one whole record, so each turn starts where the last one
    // ended; i only tells the record's place in the block.
    for (int i = 0; i < count; ++i) {
        RecordRow row = NewRow();
        DecodeRecord(row, block, offset, i);
        row.setValue(QStringLiteral("DtAdded"), now);
        row.setValue(QStringLiteral("DtModified"), now);
        row.setValue(QStringLiteral("Stock"), 0);
        row.setValue(QStringLiteral("MinStock"), 0);
        // Must follow the fresh dates and zero stocks set above: applied earlier, the saved values
        // would be overwritten by them.
        if (m_saved)
            m_saved->apply(row);
        AppendRow(table, row);
        lines << pluLine(row);
    }
    writeLogLines(QStringLiteral("\\SavePlu.txt"), lines, m_freshSaveLog);
}

// The tables are not used, since DecodeDataRecords has already put the saved values into each row;
// all that remains is to free the copy.
void tEcrPrgSam4s7000PLU::MergeSavedCopy(platform::Table&, platform::Table&)
{
    m_saved.reset();
}
