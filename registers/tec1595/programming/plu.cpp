/*
 * Maps the register's 53-byte PLU record to table columns, and gives the send-only changes file
 * the same columns with one more byte. On the way out, CheckRow judges the prices as typed and
 * RegisterRow builds the row to send with the price in force; both count cents through
 * truncatedCents. On the way in, DecodeBlock loads the saved copy at block 1, ReceivedRow applies
 * it to a row, and MergeSavedCopy lets it go. That works only if block 1 is decoded first.
 */
#include "registers/tec1595/programming/plu.h"

#include "engine/ecrregistry.h"
#include "engine/plucolumns.h"
#include "platform/table/table.h"

#include <QDateTime>
#include <cmath>

namespace {

constexpr IndexOptions kPluIndexOptions = IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive;

// The flags share bytes 27 to 29, and the last argument is the bit within the byte; bit 2 of byte
// 28 has no column. PcOnly columns have no offset and take no room in the record. A new register
// field must not overlap these offsets.
constexpr FieldSpec kPluFields[] = {
    field::Number("PLUCode", 0, 7).as(FieldType::Float),
    field::Text("Description", 7, 16),
    field::Number("DeptNumber", 23, 1),
    field::Number("Price1", 24, 3).cents(),
    field::Flag("QtyEntry", 27, 1, 0),
    field::Flag("NetToSI1", 27, 1, 1),
    field::Flag("NetToSI2", 27, 1, 2),
    field::Flag("FoodStamp", 27, 1, 3),
    field::Flag("ScaleEntry", 27, 1, 4),
    field::Flag("HiCone", 27, 1, 5),
    field::Flag("LockStatus", 27, 1, 6),
    field::Flag("DeleteStatus", 27, 1, 7),
    field::Flag("PricePrint", 28, 1, 0),
    field::Flag("Tare3Entry", 28, 1, 1),
    field::Flag("PrintTaxSymbol", 28, 1, 3),
    field::Flag("CanadaNonTaxQty", 28, 1, 4),
    field::Flag("AlcoholAgeLimit", 28, 1, 5),
    field::Flag("CigaretteAgeLimit", 28, 1, 6),
    field::Flag("PresetPrice", 28, 1, 7),
    field::Flag("Tax1", 29, 1, 0),
    field::Flag("Tax2", 29, 1, 1),
    field::Flag("Tax3", 29, 1, 2),
    field::Flag("Tax4", 29, 1, 3),
    field::Number("UnitPrice", 30, 3).cents(),
    field::Number("WholeQty", 33, 1),
    field::Number("GroupNumber", 34, 1),
    field::Number("LinkPLU", 35, 1),
    field::Number("MixMatch", 36, 1),
    field::Number("TareTable", 37, 1),
    field::Number("WeightUnit", 38, 1),
    field::Number("DollarDisc", 39, 1),
    field::Number("Tare2Rate", 40, 3).scaled(2),
    NORVA_PLU_STAMP_AND_GROUP_COLUMNS,
    field::PcOnly("Changed", FieldType::Boolean),
    field::PcOnly("OnSale", FieldType::Boolean),
    field::PcOnly("SalePrice", FieldType::Currency),
    field::PcOnly("UserGroup1Desc", FieldType::String, 16),
    field::PcOnly("UserGroup2Desc", FieldType::String, 16),
    field::PcOnly("UserGroup3Desc", FieldType::String, 16),
    field::Zeros(43, 10),
};

constexpr IndexSpec kPluIndexes[] = {
    {"", "PLUCode", IndexOption::Primary},
    {"Description", "Description", kPluIndexOptions},
    {"DeptNumber", "DeptNumber", kPluIndexOptions},
    {"GroupNumber", "GroupNumber", kPluIndexOptions},
    {"UserGroup1", "UserGroup1", kPluIndexOptions},
    {"UserGroup2", "UserGroup2", kPluIndexOptions},
    {"UserGroup3", "UserGroup3", kPluIndexOptions},
};

// The length 53 is the 43 bytes up to Tare2Rate's end (40 + 3) plus the 10 zeros from offset 43,
// so it must change together with the field list.
constexpr FileSpec kPlu{.className = "tEcrPrgTEC1595PLU",
                        .prgName = "PLU",
                        .layout = {kPluFields, kPluIndexes, 53},
                        .recordsPerBlock = 8,
                        .group = "PLU",
                        .keepSavedCopy = true,
                        .itemProgram = true};

// The same table; the record is followed by one zero byte.
constexpr FileSpec kPluChangesOnly{.className = "tEcrPrgTEC1595PLUChangesOnly",
                                   .prgName = "PLU Changes Only",
                                   .layout = {kPluFields, kPluIndexes, 54},
                                   .recordsPerBlock = 8,
                                   .capabilities = kCapSend | kCapPartialSend,
                                   .group = "PLU",
                                   .itemProgram = true};

const QString kPluPrice1 = QStringLiteral("Price1");
const QString kPluOnSale = QStringLiteral("OnSale");
const QString kPluSalePrice = QStringLiteral("SalePrice");

// A price cut toward zero to whole cents (12.3499 is 12.34), counted from the table's
// ten-thousandths so 0.29 stays 0.29.
qint64 truncatedCents(const QVariant& price)
{
    // 12.3499 becomes 123499, and the whole-number division by 100 leaves 1234. Cutting 0.29 * 100
    // directly would give 28, because the double falls just short of 29; rounding to 2900 first
    // avoids that. A null price would count as 0, so callers test for null beforehand.
    return std::llround(price.toDouble() * 10000) / 100;
}

}  // namespace

const FileSpec* tEcrPrgTEC1595PLU::Spec() const { return &kPlu; }
const FileSpec* tEcrPrgTEC1595PLUChangesOnly::Spec() const { return &kPluChangesOnly; }

std::unique_ptr<tEcrPrg> tEcrPrgTEC1595PLU::CreateSalePrg() const
{
    // Created by class name, so this code needs no include of the sale file, which itself includes
    // plu.h. The result is null while that class is not registered, and callers must allow for it.
    std::unique_ptr<tEcrPrg> sale = EcrPrgClasses().create(QStringLiteral("tEcrPrgTEC1595PLUSale"));
    if (sale)
        sale->SetMachine(Machine());
    return sale;
}

void tEcrPrgTEC1595PLU::FillDefaults(platform::Table& table)
{
    // Comes first so that the department and preset price set below are not emptied again.
    SetRecordColumnsEmpty(table);
    table.setValue("DeptNumber", 1);
    table.setValue("PresetPrice", true);
    // One clock reading serves both stamps, so a new row has equal DtModified and DtAdded.
    const QDateTime now = QDateTime::currentDateTime();
    table.setValue("DtModified", now);
    table.setValue("DtAdded", now);
    for (const char* group : {"UserGroup1", "UserGroup2", "UserGroup3"})
        table.setValue(QLatin1String(group), 0);
}

void tEcrPrgTEC1595PLU::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // Done before the base class decodes, because the first row of block 1 already needs the copy.
    // Assigning in both cases also drops a copy left by a save that never reached its end.
    if (BlockNo == 1)
        m_saved = KeepSavedCopy() ? PluSavedCopy::Load(dataSet) : nullptr;
    tEcrPrgTEC1595::DecodeBlock(dataSet, block);
}

void tEcrPrgTEC1595PLU::ReceivedRow(RecordRow& row)
{
    // Stamped before the saved copy is applied, so whatever the copy writes to the row has the
    // last word.
    row.setValue("DtAdded", QDateTime::currentDateTime());
    if (m_saved)
        m_saved->apply(row);
}

void tEcrPrgTEC1595PLU::MergeSavedCopy(platform::Table&, platform::Table&)
{
    m_saved.reset();
}

RecordRow tEcrPrgTEC1595PLU::RegisterRow(const RecordRow& row) const
{
    // Works on a copy: Price1 in the PC's own row stays the regular price while the sale price
    // goes out in its place.
    RecordRow out = row;
    // With Price1 5.00, SalePrice 4.50 and OnSale set, 4.50 is sent. A row on sale with a null
    // SalePrice sends a null price and does not fall back to Price1.
    const QVariant price = row.value(kPluOnSale).toBool() ? row.value(kPluSalePrice) : row.value(kPluPrice1);
    out.setValue(kPluPrice1, price.isNull() ? QVariant() : QVariant(double(truncatedCents(price)) / 100));
    return out;
}

QString tEcrPrgTEC1595PLU::CheckRow(const RecordRow& row) const
{
    for (const QString& column : {kPluPrice1, kPluSalePrice}) {
        const QVariant price = row.value(column);
        // Price1 is checked even while the row is on sale; SalePrice counts only while OnSale is
        // set.
        if (price.isNull() || (column == kPluSalePrice && !row.value(kPluOnSale).toBool()))
            continue;
        // The cut amount is tested, so 9999.999 passes here as 999999 cents and is left to the
        // finer-than-cents check below, while 10000.00 gives 1000000 and fails.
        if (!tec::TecCodec::fitsNumber(truncatedCents(price), 3, false))
            return QStringLiteral("%1 \"%2\" is not between 0.00 and 9999.99").arg(column, price.toString());
        // 12.345 goes to the register as typed or not at all: never cut to 12.34
        if (QString finer = FinerThan(column, price, 2); !finer.isEmpty())
            return finer;
    }
    return tEcrPrgTEC1595::CheckRow(row);
}
