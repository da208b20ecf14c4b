/*
 * Translates PLU rows between the PC table and the register's fixed-width records, in two formats:
 * the first ROM's with a six-digit code, the second's with fourteen digits that hold code and type
 * together. On the way out a row is checked, turned into the values the register should see
 * (registerRow) and written field by field. On the way in the fields are read, the stock is scaled
 * back and the saved copy is applied to the row. The stock scale and the saved copy live in
 * members that are renewed at the first block of a receive, the scale also at that of a send.
 */
#include "registers/sharp410/programming/plu.h"

#include "engine/ecrregistry.h"
#include "engine/plucolumns.h"
#include "platform/legacy/bankersround.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"
#include "registers/sharp/sharpplucode.h"
#include "registers/sharp410/programming/plusale.h"
#include "registers/sharp410/programming/sharp410fields.h"
#include "registers/sharp410/programming/srvparams.h"

#include <QHash>

#include <cmath>

namespace {

const sharp::SharpCodec kSharp;

constexpr IndexOptions kDescending = IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive;

// Columns in table order; `at` is where the record's second part starts (22 on the first
// ROM, 38 on the second), `ctl` the first status byte (10 / 18).
#define NORVA_PLU_PC_COLUMNS                                                                                 \
    NORVA_PLU_STAMP_AND_GROUP_COLUMNS,                                                                      \
        field::PcOnly("OnSale", FieldType::Boolean), field::PcOnly("SalePrice", FieldType::Currency),      \
        field::PcOnly("Changed", FieldType::Boolean), field::PcOnly("UserGroup1Desc", FieldType::String, 16), \
        field::PcOnly("UserGroup2Desc", FieldType::String, 16), field::PcOnly("UserGroup3Desc", FieldType::String, 16)

// Several columns share one status byte, each with its own bits: tare table 5 and scale entry 1
// give 5 * 4 + 1 = 21 in the byte at 12. The register's fields end before 74; EncodeRecord leaves
// the rest blank.
constexpr FieldSpec kFields1A[] = {
    field::Number("PLUCode", 0, 6).as(FieldType::Float),
    sharp410::BlankText("Description", 34, 32, 16),
    field::Number("DeptNumber", 6, 2),
    field::Number("Price1", 22, 6).cents(),
    field::Number("Price2", 28, 6).cents(),
    // 0 to 3 in bits 0-1; bit 2 stays 0 (the record starts blank) and is not read
    field::Bits("AmtEntryType", 10, 2, 0, 2),
    field::Bits("Sign", 14, 2, 7, 1),
    field::Number("CommissionGroup", 16, 2),
    field::Number("BaseQuantity", 8, 2).as(FieldType::Float),
    field::Signed("StockQuantity", 66, 8).as(FieldType::Float),
    field::Flag("Taxable1", 14, 2, 0),
    field::Flag("Taxable2", 14, 2, 1),
    field::Flag("Taxable3", 14, 2, 2),
    field::Flag("Taxable4", 14, 2, 3),
    field::Flag("FoodStamp", 14, 2, 4),
    field::Bits("ScaleEntry", 12, 2, 0, 2),
    field::Bits("TareTable", 12, 2, 2, 4),
    field::Number("AgeLimit", 18, 2),
    field::Number("MixMatchTable", 20, 2),
    field::Flag("LinkPlu", 10, 2, 3),
    field::Flag("SetPlu", 10, 2, 4),
    NORVA_PLU_PC_COLUMNS,
};

// The code and its type share the first 14 digits; the class moves both.
constexpr FieldSpec kFields2A[] = {
    field::Custom("PLUCode", FieldType::Float, 0, 14),
    field::PcOnly("Type", FieldType::Integer),
    sharp410::BlankText("Description", 50, 32, 16),
    field::Number("DeptNumber", 14, 2),
    field::Number("Price1", 38, 6).cents(),
    field::Number("Price2", 44, 6).cents(),
    field::Bits("AmtEntryType", 18, 2, 0, 2),
    field::Bits("Sign", 22, 2, 7, 1),
    field::Number("CommissionGroup", 24, 2),
    field::Number("BaseQuantity", 16, 2).as(FieldType::Float),
    field::Signed("StockQuantity", 82, 8).as(FieldType::Float),
    field::Flag("Taxable1", 22, 2, 0),
    field::Flag("Taxable2", 22, 2, 1),
    field::Flag("Taxable3", 22, 2, 2),
    field::Flag("Taxable4", 22, 2, 3),
    field::Flag("FoodStamp", 22, 2, 4),
    field::Bits("ScaleEntry", 20, 2, 0, 2),
    field::Bits("TareTable", 20, 2, 2, 4),
    field::Number("AgeLimit", 26, 2),
    field::Number("MixMatchTable", 28, 2),
    field::Flag("LinkPlu", 18, 2, 3),
    field::Flag("RecDelete", 18, 2, 5),
    field::Flag("KP1Print", 30, 2, 0),
    field::Flag("KP2Print", 30, 2, 1),
    field::Flag("Chit", 30, 2, 2),
    field::Flag("SetPlu", 18, 2, 4),
    NORVA_PLU_PC_COLUMNS,
    field::Zeros(32, 6),
    field::Zeros(90, 36),
    field::Zeros(126, 36),
};
#undef NORVA_PLU_PC_COLUMNS

constexpr IndexSpec kIndexes1A[] = {
    {"", "PLUCode", IndexOption::Primary},
    {"DeptNumber", "DeptNumber", kDescending},
    {"Description", "Description", kDescending},
    {"UserGroup1", "UserGroup1", kDescending},
    {"UserGroup2", "UserGroup2", kDescending},
    {"UserGroup3", "UserGroup3", kDescending},
};
// The type belongs to the key because the same number can exist once under each type.
constexpr IndexSpec kIndexes2A[] = {
    {"", "PLUCode;Type", IndexOption::Primary},
    {"DeptNumber", "DeptNumber", kDescending},
    {"Description", "Description", kDescending},
    {"Type", "Type", kDescending},
    {"UserGroup1", "UserGroup1", kDescending},
    {"UserGroup2", "UserGroup2", kDescending},
    {"UserGroup3", "UserGroup3", kDescending},
};

constexpr int kSize1A = 146;
constexpr int kSize2A = 162;
// The groups add up to the record size, 6 + 16 + 12 + 32 + 8 + 36 + 36 = 146, and follow the
// record: the code takes 0 to 5, the prices start at 22, the description at 34 and the stock at
// 66. A change to a group must move the fields behind it.
constexpr qint16 kSections1A[] = {6, 16, 0, 12, 32, 0, 8, 0, 36, 36};
// Sums to 162. The first three groups take 14 + 18 + 6 = 38 characters, which is where the prices
// start.
constexpr qint16 kSections2A[] = {14, 18, 6, 12, 32, 0, 8, 0, 36, 36};

enum class Variant { Full, Append, ChangesOnly };

// Append and ChangesOnly share the layouts and file number of the full PLU but offer sending only
// and keep no saved copy.
constexpr FileSpec pluSpec(const char* className, bool secondRom, Variant variant = Variant::Full)
{
    return {.className = className,
            .prgName = variant == Variant::Append        ? "PLU Append"
                       : variant == Variant::ChangesOnly ? "PLU Changes Only"
                                                         : "PLU",
            .layout = secondRom ? RecordLayout{kFields2A, kIndexes2A, kSize2A} : RecordLayout{kFields1A, kIndexes1A, kSize1A},
            .fileNumber = 17,
            .prgNumber = 15,
            .capabilities = quint8(variant == Variant::Full ? 55 : kCapSend | kCapPartialSend),
            .group = "PLU",
            .reportTemplate = secondRom ? "tEcrPrgSharp410PLU2A.rtm" : "tEcrPrgSharp410PLU.rtm",
            .keepSavedCopy = variant == Variant::Full};
}

// Spec() returns the addresses of these objects, so they need static storage; a spec built inside
// the method would leave a dangling pointer.
constexpr FileSpec kPlu410 = pluSpec("tEcrPrgSharp410PLU", false);
constexpr FileSpec kPlu410_2A = pluSpec("tEcrPrgSharp410PLU2A", true);
constexpr FileSpec kPlu420 = pluSpec("tEcrPrgSharp420PLU", false);
constexpr FileSpec kPlu420_2A = pluSpec("tEcrPrgSharp420PLU2A", true);
constexpr FileSpec kAppend410 = pluSpec("tEcrPrgSharp410PLUAppend", false, Variant::Append);
constexpr FileSpec kChanges410 = pluSpec("tEcrPrgSharp410PLUChangesOnly", false, Variant::ChangesOnly);
constexpr FileSpec kAppend410_2A = pluSpec("tEcrPrgSharp410PLUAppend2A", true, Variant::Append);
constexpr FileSpec kChanges410_2A = pluSpec("tEcrPrgSharp410PLUChangesOnly2A", true, Variant::ChangesOnly);
constexpr FileSpec kAppend420 = pluSpec("tEcrPrgSharp420PLUAppend", false, Variant::Append);
constexpr FileSpec kChanges420 = pluSpec("tEcrPrgSharp420PLUChangesOnly", false, Variant::ChangesOnly);
constexpr FileSpec kAppend420_2A = pluSpec("tEcrPrgSharp420PLUAppend2A", true, Variant::Append);
constexpr FileSpec kChanges420_2A = pluSpec("tEcrPrgSharp420PLUChangesOnly2A", true, Variant::ChangesOnly);

// A type outside 0 to 4 travels as a PLU of up to six digits.
constexpr sharp::PluCodeType kOtherType = {-1, "00000000", 6};

const sharp::PluCodeType& codeType(int type)
{
    // FindPluCodeType gives null for an unknown type. kOtherType has static storage, so the
    // returned reference stays valid then too.
    const sharp::PluCodeType* t = sharp::FindPluCodeType(type);
    return t ? *t : kOtherType;
}

// The code as the register's 14 digits (as text); empty when it does not fit its type.
QByteArray typedCode(qint64 code, int type)
{
    return sharp::TypedPluCode(code, codeType(type));
}

}  // namespace

// The code and type the 14 digits carry; digits no prefix matches read as a PLU.
std::pair<qint64, int> SplitTypedPluCode(qint64 value)
{
    return sharp::SplitTypedPluCode(value, 0);
}

namespace {

const QString kPluCode = QStringLiteral("PLUCode");
const QString kType = QStringLiteral("Type");
const QString kPrice1 = QStringLiteral("Price1");
const QString kOnSale = QStringLiteral("OnSale");
const QString kSalePrice = QStringLiteral("SalePrice");
const QString kStock = QStringLiteral("StockQuantity");

// A price as the file writes it: whole cents, rounded half to even.
qint64 priceCents(double price)
{
    // A half cent goes to the even neighbour: 0.125 gives 12 and 0.375 gives 38.
    return platform::legacy::bankersRound(price * 100);
}

} // namespace

bool PluStockInThousandths(const tEcrPrgSharp410& prg)
{
    tMachineContext machine = prg.Machine();
    // With a negative model or ROM version the context is built anew from the machine id.
    if (machine.Model < 0 || machine.RomVersion < 0)
        machine = tMachineContext::Of(machine.MachineId, false);
    // Set after the context may have been replaced, which would undo it.
    machine.MayAddPrgRow = false;
    return ReadFractionalQuantity(machine);
}

const FileSpec* tEcrPrgSharp410PLU::Spec() const { return &kPlu410; }
const FileSpec* tEcrPrgSharp410PLU2A::Spec() const { return &kPlu410_2A; }
const FileSpec* tEcrPrgSharp420PLU::Spec() const { return &kPlu420; }
const FileSpec* tEcrPrgSharp420PLU2A::Spec() const { return &kPlu420_2A; }
const FileSpec* tEcrPrgSharp410PLUAppend::Spec() const { return &kAppend410; }
const FileSpec* tEcrPrgSharp410PLUChangesOnly::Spec() const { return &kChanges410; }
const FileSpec* tEcrPrgSharp410PLUAppend2A::Spec() const { return &kAppend410_2A; }
const FileSpec* tEcrPrgSharp410PLUChangesOnly2A::Spec() const { return &kChanges410_2A; }
const FileSpec* tEcrPrgSharp420PLUAppend::Spec() const { return &kAppend420; }
const FileSpec* tEcrPrgSharp420PLUChangesOnly::Spec() const { return &kChanges420; }
const FileSpec* tEcrPrgSharp420PLUAppend2A::Spec() const { return &kAppend420_2A; }
const FileSpec* tEcrPrgSharp420PLUChangesOnly2A::Spec() const { return &kChanges420_2A; }

std::span<const qint16> tEcrPrgSharp410PLU::Sections() const { return kSections1A; }
std::span<const qint16> tEcrPrgSharp410PLU2A::Sections() const { return kSections2A; }

int tEcrPrgSharp410PLU::GetRecordSize() const
{
    return HeaderSectionsSum();
}

std::unique_ptr<tEcrPrg> tEcrPrgSharp410PLU::CreateSalePrg() const
{
    std::unique_ptr<tEcrPrg> sale;
    // The family is told by the class name, so a 420 class must keep those digits in its name or
    // it would get the 410 sale file.
    if (ClassName().contains(QLatin1String("420")))
        sale = std::make_unique<tEcrPrgSharp420PluSale>();
    else
        sale = std::make_unique<tEcrPrgSharp410PluSale>();
    sale->SetMachine(Machine());
    return sale;
}

void tEcrPrgSharp410PLU::FillDefaults(platform::Table& table)
{
    // Fills the current row and neither appends nor posts it. The numbers that are not zero are
    // department 1 and entry type 2.
    const std::pair<const char*, QVariant> defaults[] = {
        {"PLUCode", 0}, {"Description", QStringLiteral("PLU")}, {"Price1", 0}, {"Price2", 0}, {"DeptNumber", 1},
        {"AmtEntryType", 2}, {"SetPlu", false}, {"LinkPlu", false}, {"Taxable1", false}, {"Taxable2", false},
        {"Taxable3", false}, {"Taxable4", false}, {"FoodStamp", false}, {"Sign", 0}, {"TareTable", 0},
        {"ScaleEntry", 0}, {"CommissionGroup", 0}, {"AgeLimit", 0}, {"MixMatchTable", 0}, {"BaseQuantity", 0},
        {"StockQuantity", 0},
    };
    for (const auto& [column, value] : defaults)
        table.setValue(QLatin1String(column), value);
    // The columns below exist only in the second ROM's layout.
    if (!TypedCode())
        return;
    table.setValue(kType, 0);
    for (const char* column : {"RecDelete", "KP1Print", "KP2Print", "Chit"})
        table.setValue(QLatin1String(column), false);
}

bool tEcrPrgSharp410PLU::stockInThousandths() const
{
    // Looked up on first use and then kept, since encoding, decoding and checking a row all ask
    // for it. The answer holds until a first block clears it.
    if (!m_thousandths)
        m_thousandths = PluStockInThousandths(*this);
    return *m_thousandths;
}

void tEcrPrgSharp410PLU::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    // Block 0 starts a send. Clearing the scale before the base class builds the block makes a
    // changed setting count from the first record on.
    if (blockNo == 0)
        m_thousandths.reset();
    tEcrPrgSharp410::EncodeBlock(block, blockNo, dataSet, length);
}

void tEcrPrgSharp410PLU::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // Receiving counts from 1, unlike sending. The saved copy has to be in place before the base
    // class call, because DecodeDataRecords applies it to each row as it is decoded.
    if (BlockNo == 1) {
        m_thousandths.reset();
        loadSavedCopy(dataSet);
    }
    tEcrPrgSharp410::DecodeBlock(dataSet, block);
}

RecordRow tEcrPrgSharp410PLU::registerRow(const RecordRow& row) const
{
    // Changes a copy, so the PC's row keeps its normal price. With Price1 5.00 and a sale price of
    // 3.99, the register gets 3.99 as Price1 while OnSale is set. The result must not be passed
    // through here again: its stock is already scaled, and 2500 would become 2500000.
    RecordRow out = row;
    if (row.value(kOnSale).toBool())
        out.setValue(kPrice1, row.value(kSalePrice));
    const QVariant base = row.value(QStringLiteral("BaseQuantity"));
    if (!base.isNull())
        out.setValue(QStringLiteral("BaseQuantity"), platform::legacy::bankersRound(base.toDouble()));
    const QVariant stock = row.value(kStock);
    // A stock of 2.5 becomes 2500 where the register counts thousandths; otherwise it is rounded
    // to the even 2. An empty one stays empty.
    if (!stock.isNull())
        out.setValue(kStock, platform::legacy::bankersRound(stock.toDouble() * (stockInThousandths() ? 1000 : 1)));
    return out;
}

QString tEcrPrgSharp410PLU::CheckRow(const RecordRow& row) const
{
    // The first ROM has no Type column; its codes are checked as type 0, with a null pointer in
    // place of the code type.
    const int type = TypedCode() ? row.value(kType).toInt() : 0;
    if (const QString fault = sharp::PluCodeFault(row.value(kPluCode), sharp::PluTypeName(kSharp410PluTypeItems, type),
                                                 TypedCode() ? &codeType(type) : nullptr);
        !fault.isEmpty())
        return fault;
    if (const QString fault = sharp::PluStockFault(row.value(kStock), stockInThousandths(), platform::legacy::bankersRound);
        !fault.isEmpty())
        return fault;
    // the record's base quantity is whole: 1.5 would go out as another quantity
    if (QString finer = FinerThan(QStringLiteral("BaseQuantity"), row.value(QStringLiteral("BaseQuantity")), 0); !finer.isEmpty())
        return finer;
    const bool onSale = row.value(kOnSale).toBool();
    for (const QString& price : {kPrice1, QStringLiteral("Price2"), kSalePrice}) {
        // The sale price reaches the register only during a sale, so a leftover value outside one
        // does not block the row.
        if (price == kSalePrice && !onSale)
            continue;
        if (const QString fault = sharp::PluPriceFault(price, row.value(price), priceCents); !fault.isEmpty())
            return fault;
    }
    // The base class checks the converted row, because those are the digits that must fit. A stock
    // of 100000 in thousandths is 100000000, nine digits for eight characters.
    return tEcrPrgSharp410::CheckRow(registerRow(row));
}

void tEcrPrgSharp410PLU::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    if (const QString fault = CheckRow(row); !fault.isEmpty())
        RowError(recIndex, fault);
    const RecordRow out = registerRow(row);
    const RecordLayout& layout = *row.layout();
    // The first ROM's fields leave characters 74 to 145 and some flag bits uncovered, so the whole
    // record is set to blanks first. The second ROM's layout covers all its 162 characters, the
    // gaps with Zeros fields.
    if (!TypedCode())
        buffer.replace(offset, layout.size, QByteArray(layout.size, ' '));
    try {
        EncodeFields(layout, kSharp, out, buffer, offset);
        if (TypedCode()) {
            // The field list marks the code as custom, so it is joined with its type and written
            // here. The column is a Float, and a double holds whole numbers of 14 digits exactly.
            const QByteArray code = typedCode(qint64(out.value(kPluCode).toDouble()), out.value(kType).toInt());
            kSharp.writeNumber(buffer, offset, 14, code.toLongLong(), false);
        }
    } catch (const std::exception& e) {
        RowError(recIndex, QString::fromUtf8(e.what()));
    }
    offset += layout.size;
}

void tEcrPrgSharp410PLU::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // Kept because the base class call moves offset on, and the code is read from the start of the
    // record.
    const int start = offset;
    tEcrPrgSharp410::DecodeRecord(row, buffer, offset, recIndex);
    if (TypedCode()) {
        const auto [code, type] = SplitTypedPluCode(kSharp.readNumber(buffer, start, 14, false));
        row.setValue(kPluCode, code);
        row.setValue(kType, type);
    }
    // Undoes the scaling of registerRow: 2500 comes back as 2.5. An empty stock is left empty.
    if (stockInThousandths() && !row.value(kStock).isNull())
        row.setValue(kStock, row.value(kStock).toDouble() / 1000);
    // A short description comes back NUL-padded as it was sent; the table keeps the text.
    const QString description = row.value(QStringLiteral("Description")).toString();
    // Cola followed by twelve NULs becomes Cola; a text that starts with a NUL becomes empty.
    if (const qsizetype end = description.indexOf(QChar(0)); end >= 0)
        row.setValue(QStringLiteral("Description"), description.left(end));
}

// Every column the record gave goes into the table (the code and type of the second ROM
// too); the first ROM's rows are stamped as added now.
void tEcrPrgSharp410PLU::DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count)
{
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < count; ++i) {
        RecordRow row = NewRow();
        DecodeRecord(row, block, offset, i);
        if (!TypedCode())
            row.setValue(QStringLiteral("DtAdded"), now);
        // Comes after DecodeRecord, which supplies the code and type the saved row is found by.
        applySavedCopy(row);
        table.append();
        // Empty columns are skipped, so they keep what append gave them.
        for (int c = 0; c < row.size(); ++c)
            if (!row.at(c).isNull())
                table.setValue(QLatin1String(row.layout()->fields[size_t(c)].column), row.at(c));
        table.post();
    }
}

// The saved copy read once (engine/plusavedcopy.h), by code and type on the second ROM.
void tEcrPrgSharp410PLU::loadSavedCopy(const platform::Table& table)
{
    // Null for the Append and ChangesOnly classes, whose specs keep no copy; applySavedCopy then
    // leaves the rows alone.
    m_saved = KeepSavedCopy() ? PluSavedCopy::Load(table, TypedCode() ? kType : QString()) : nullptr;
}

void tEcrPrgSharp410PLU::applySavedCopy(RecordRow& row) const
{
    if (m_saved)
        m_saved->apply(row);
}

// The classes came back while the rows were decoded (applySavedCopy).
void tEcrPrgSharp410PLU::MergeSavedCopy(platform::Table&, platform::Table&)
{
    // Nothing is left to merge, so this only lets go of the copy; the next receive loads its own
    // at block 1.
    m_saved.reset();
}

void RegisterSharp410PluClasses()
{
    // Classes are added one by one, so a new variant needs a line here besides its spec and Spec()
    // method.
    EcrPrgClasses().add<tEcrPrgSharp410PLU>();
    EcrPrgClasses().add<tEcrPrgSharp410PLU2A>();
    EcrPrgClasses().add<tEcrPrgSharp420PLU>();
    EcrPrgClasses().add<tEcrPrgSharp420PLU2A>();
    EcrPrgClasses().add<tEcrPrgSharp410PLUAppend>();
    EcrPrgClasses().add<tEcrPrgSharp410PLUChangesOnly>();
    EcrPrgClasses().add<tEcrPrgSharp410PLUAppend2A>();
    EcrPrgClasses().add<tEcrPrgSharp410PLUChangesOnly2A>();
    EcrPrgClasses().add<tEcrPrgSharp420PLUAppend>();
    EcrPrgClasses().add<tEcrPrgSharp420PLUChangesOnly>();
    EcrPrgClasses().add<tEcrPrgSharp420PLUAppend2A>();
    EcrPrgClasses().add<tEcrPrgSharp420PLUChangesOnly2A>();
}
