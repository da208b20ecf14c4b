/*
 * Converts rows of the PLU files into register records and back, for the plain, append,
 * changes-only and dynamic UPC files of two models, which share one column table. The base class
 * moves the fixed 52 bytes that kFields describes; the parts behind them are placed here, at
 * offsets PluParts derives from the register's field sizes and which hold only for sizes
 * CheckFieldSizes accepts. When receiving, DecodeBlock restarts the row count and loads the saved
 * copy at block one, DecodeDataRecords completes each decoded row from it, and MergeSavedCopy
 * drops it.
 */
#include "registers/sharp600/programming/plu.h"

#include "engine/ecrerrors.h"
#include "engine/ecrregistry.h"
#include "engine/plucolumns.h"
#include "engine/plusavedcopy.h"
#include "platform/table/table.h"
#include "registers/sharp/sharpplucode.h"
#include "registers/sharp600/programming/plusale.h"


#include <cmath>
#include <limits>

namespace {

constexpr IndexOptions kDescending = IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive;

// Columns in table order. The fixed part's fields sit at their bytes; the code, the prices,
// names, stock, CVM byte and kitchen texts are placed by the class from the field sizes.
constexpr FieldSpec kFields[] = {
    field::Custom("PLUCode", FieldType::Float, 0, 7),
    field::PcOnly("Type", FieldType::Integer),
    field::PcOnly("PluIndex", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 16),
    field::PcOnly("Price1", FieldType::Currency),
    field::Number("DeptNumber", 7, 1),
    field::Bits("AmtEntryType", 8, 1, 0, 2),
    field::Flag("RepeatRound", 8, 1, 4),
    field::Flag("RecordDelete", 8, 1, 5).inverted(),
    field::Flag("Taxable1", 9, 1, 0),
    field::Flag("Taxable2", 9, 1, 1),
    field::Flag("Taxable3", 9, 1, 2),
    field::Flag("Taxable4", 9, 1, 3),
    field::Flag("FoodStamp", 9, 1, 4),
    field::Bits("Sign", 9, 1, 7, 1),
    field::Number("CommissionGroup", 10, 1),
    field::Bits("ScaleEntry", 11, 1, 4, 2),
    field::Bits("TareTable", 11, 1, 0, 4),
    field::Bits("PriceShift", 13, 1, 4, 2),
    field::Number("CouponPLU", 14, 7).as(FieldType::Float),
    field::Bits("CondimentType", 21, 1, 1, 1),
    field::Bits("CondimentEntry", 21, 1, 0, 1),
    field::Number("CondimentTable", 22, 1),
    field::Bits("LinkPLU", 23, 1, 0, 1),
    field::Bits("ZeroPrice1", 23, 1, 2, 1),
    field::Bits("ZeroPrice2", 23, 1, 3, 1),
    field::Bits("ZeroPrice3", 23, 1, 4, 1),
    field::Bits("ZeroPrice4", 23, 1, 5, 1),
    field::Bits("ZeroPrice5", 23, 1, 6, 1),
    field::Bits("ZeroPrice6", 23, 1, 7, 1),
    field::Number("SetLinkTable", 24, 1),
    field::Number("MixMatchTable", 25, 1),
    field::Number("BaseQuantity", 26, 1),
    field::Number("Group1", 40, 1),
    field::Number("Group2", 41, 1),
    field::Number("Group3", 42, 1),
    field::Number("PriorityGroup", 43, 1),
    field::Flag("ModifiedOutput", 45, 1, 1),
    field::Flag("PrintRecpt", 45, 1, 0),
    field::Bits("OutputKP1", 44, 1, 4, 4),
    field::Bits("OutputKP2", 44, 1, 0, 4),
    field::Bits("OutputKP3", 45, 1, 4, 4),
    field::Flag("GroupDiscount1", 47, 1, 0),
    field::Flag("GroupDiscount2", 47, 1, 1),
    field::Flag("GroupDiscount3", 47, 1, 2),
    field::Number("AgeLimit", 48, 1),
    field::Number("KeyData", 49, 1),
    field::PcOnly("LastModified", FieldType::Integer),
    NORVA_PLU_LEVEL_AND_KITCHEN_COLUMNS,
    NORVA_PLU_STAMP_AND_GROUP_COLUMNS,
    field::PcOnly("OnSale", FieldType::Boolean),
    field::PcOnly("SalePrice", FieldType::Currency),
    field::PcOnly("Changed", FieldType::Boolean),
    field::PcOnly("UserGroup1Desc", FieldType::String, 30),
    field::PcOnly("UserGroup2Desc", FieldType::String, 30),
    field::PcOnly("UserGroup3desc", FieldType::String, 30),
    field::Zeros(12, 1),
    field::Zeros(27, 13),
    field::Zeros(50, 2),
};

// The code alone is not unique: rows may share code and type as long as PluIndex differs.
// DecodeDataRecords relies on this by giving each received row a running number.
constexpr IndexSpec kIndexes[] = {
    {"", "PLUCode;Type;PluIndex", IndexOption::Primary},
    {"UserGroup1", "UserGroup1", kDescending},
    {"UserGroup2", "UserGroup2", kDescending},
    {"UserGroup3", "UserGroup3", kDescending},
};

// Has to match the end of the last fixed field in kFields, the two zero bytes at 50, because the
// sized parts are laid out from here.
constexpr int kFixedBytes = 52;
constexpr int kNameBytes = 16;
constexpr int kKpTextBytes = 12;
constexpr qint64 kMaxPriceCents = 999'999;   // six digits of cents a level

// What the register takes past the digits and bits its fields hold, and the numbers the
// class places itself: a code is a whole number from 1 (its type's digits are checked with
// the type), kitchen printers, commission groups and tares 0 to 9, the scale and price-shift
// settings the three the register has, prices of six digits of cents, the minimum stock
// seven digits and a tenth, the CVM byte.
constexpr tEcrPrgSharp600::NumberLimit kPluLimits[] = {
    {"PLUCode", 1, std::numeric_limits<qint64>::max()},
    {"Type", -1, 4},
    {"Price1", 0, kMaxPriceCents, 2},
    {"Price2", 0, kMaxPriceCents, 2},
    {"Price3", 0, kMaxPriceCents, 2},
    {"Price4", 0, kMaxPriceCents, 2},
    {"Price5", 0, kMaxPriceCents, 2},
    {"Price6", 0, kMaxPriceCents, 2},
    {"SalePrice", 0, kMaxPriceCents, 2},
    {"CommissionGroup", 0, 9},
    {"ScaleEntry", 0, 2},
    {"TareTable", 0, 9},
    {"PriceShift", 0, 2},
    {"CouponPLU", 0, 99'999},
    {"OutputKP1", 0, 9},
    {"OutputKP2", 0, 9},
    {"OutputKP3", 0, 9},
    {"MinimumStock", 0, 99'999'999, 1},
    {"CVMCharacter", 0, 255},
};

// The classes get the same columns, indexes and fixed size, so the positions cached by columns()
// fit each of them. The designated initialisers have to follow the order in which FileSpec
// declares its members.
constexpr FileSpec pluSpec(const char* className, const char* prgName, quint8 fileNumber, quint8 caps, int prgNumber,
                           const char* group = "PLU")
{
    return {.className = className,
            .prgName = prgName,
            .layout = {kFields, kIndexes, kFixedBytes},
            .fileNumber = fileNumber,
            .prgNumber = prgNumber,
            .capabilities = caps,
            .group = group,
            .keepSavedCopy = true};
}

constexpr quint8 kWhole = 63;   // send, save, Maintain page, partial sends, import, export
// Append and changes-only files can be sent, whole or in part, but have no save, Maintain page,
// import or export of their own.
constexpr quint8 kPart = kCapSend | kCapPartialSend;
// prgNumber does not identify a class: the 600's three PLU files have 14, 15 and 16, while the
// 700's three share 14, which both dynamic UPC files use as well.
constexpr FileSpec kPlu600 = pluSpec("tEcrPrgSharp600PLU", "PLU/UPC", 17, kWhole, 14);
constexpr FileSpec kAppend600 = pluSpec("tEcrPrgSharp600PLUAppend", "PLU/UPC Append", 17, kPart, 15);
constexpr FileSpec kChanges600 = pluSpec("tEcrPrgSharp600PluChangesOnly", "PLU/UPC Changes Only", 17, kPart, 16);
constexpr FileSpec kDynUpc600 = pluSpec("tEcrPrgSharp600DynUPC", "Dynamic UPC", 50, kWhole, 14, "");
constexpr FileSpec kPlu700 = pluSpec("tEcrPrgSharp700PLU", "PLU/UPC", 17, kWhole, 14);
constexpr FileSpec kAppend700 = pluSpec("tEcrPrgSharp700PLUAppend", "PLU/UPC Append", 17, kPart, 14);
constexpr FileSpec kChanges700 = pluSpec("tEcrPrgSharp700PluChangesOnly", "PLU/UPC Changes Only", 17, kPart, 14);
constexpr FileSpec kDynUpc700 = pluSpec("tEcrPrgSharp700DynUPC", "Dynamic UPC", 50, kWhole, 14, "");

// A code of type -1 (no prefix the register knows) goes back as 13 digits behind a "0": the
// first digit was never kept.
constexpr sharp::PluCodeType kUntypedCode = {-1, "0", 13};

// Gives nullptr for a type the lookup does not know, which CheckRow turns into a message. Type -1
// has to be caught first, as it stands for a code whose prefix was not recognised on receiving.
const sharp::PluCodeType* codeType(int type)
{
    return type == -1 ? &kUntypedCode : sharp::FindPluCodeType(type);
}

// These spellings have to agree with kFields, since columns() finds the positions of the columns
// by name.
const QString kPluCode = QStringLiteral("PLUCode");
const QString kType = QStringLiteral("Type");
const QString kPluIndex = QStringLiteral("PluIndex");
const QString kDescription = QStringLiteral("Description");
const QString kOnSale = QStringLiteral("OnSale");
const QString kSalePrice = QStringLiteral("SalePrice");
const QString kStock = QStringLiteral("StockQuantity");
const QString kMinimum = QStringLiteral("MinimumStock");
const QString kCvm = QStringLiteral("CVMCharacter");
const QString kDtAdded = QStringLiteral("DtAdded");
// A text the record does not hold comes in empty, as an empty one it holds does (not null).
const QString kNoText = QLatin1String("");

QString priceColumn(int level)
{
    // made once: the row check names the six levels for every row it checks
    static const QStringList kLevels = {QStringLiteral("Price1"), QStringLiteral("Price2"), QStringLiteral("Price3"),
                                        QStringLiteral("Price4"), QStringLiteral("Price5"), QStringLiteral("Price6")};
    // A level outside 1 to 6 gets a name built on the spot instead of reading past the list.
    return level >= 1 && level <= kLevels.size() ? kLevels[level - 1] : QStringLiteral("Price%1").arg(level);
}
QString nameColumn(int index)   // 1: Description
{
    return index == 1 ? kDescription : QStringLiteral("PriceName%1").arg(index);
}
QString kpColumn(int index)
{
    return QStringLiteral("KPText%1").arg(index);
}

// Where the columns the class moves itself sit in the row: looked up once, not a record.
struct PluColumns {
    int code, type, onSale, salePrice, stock, minimum, cvm;
    // Seven slots let a level or text number serve as the index directly. Slot 0 keeps the zero it
    // gets when columns() clears the struct, so using it would address the row's first column.
    int price[7], name[7], kp[7];   // 1 to 6
};

const PluColumns& columns()
{
    // Filled once, on the first call, and shared by all rows and classes. This works because the
    // layout is built from constants and does not depend on the register.
    static const PluColumns c = [] {
        const RecordLayout layout{kFields, kIndexes, kFixedBytes};
        const auto at = [&layout](const QString& column) { return layout.columnIndex(column); };
        PluColumns p{};
        p.code = at(kPluCode);
        p.type = at(kType);
        p.onSale = at(kOnSale);
        p.salePrice = at(kSalePrice);
        p.stock = at(kStock);
        p.minimum = at(kMinimum);
        p.cvm = at(kCvm);
        for (int i = 1; i <= 6; ++i) {
            p.price[i] = at(priceColumn(i));
            p.name[i] = at(nameColumn(i));
            p.kp[i] = at(kpColumn(i));
        }
        return p;
    }();
    return c;
}

// Currency held to four places, in whole cents (fractions of a cent cut off).
qint64 wholeCents(double value)
{
    // Rounding to four places first keeps binary fractions from costing a cent: 0.29 becomes 2900
    // and then 29, where cutting 0.29 * 100 directly could give 28. The integer division then cuts
    // towards zero, so 1.2999 gives 12999 and then 129.
    return std::llround(value * 10000) / 100;
}

qint64 centsOf(const QVariant& value)
{
    // An empty price counts as 0 cents, since a null value converts to 0.0. The saved copy is
    // handed this function as well, so both measure prices the same way.
    return wholeCents(value.toDouble());
}

qint64 rounded(double value)
{
    // Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3; unlike wholeCents, nothing
    // is cut off.
    return std::llround(value);
}

// Where the sized parts lie (bytes from the record's start) and how big they are.
struct PluParts {
    int prices, priceBytes;
    int names, nameBytes, nameWidth, nameCount;
    int stock = -1;   // -1: none
    int cvm;
    int kp, kpBytes;

    // The parts follow each other without gaps, so each offset depends on the sizes before it.
    // With 18 bytes of prices, 96 of names, 8 of stock and 72 of kitchen texts, prices start at
    // 52, names at 70, stock at 166, the CVM byte at 174 and kitchen texts at 175. Without stock,
    // the last two move to 166 and 167.
    explicit PluParts(const tEcrPrgSharp600& prg)
    {
        prices = kFixedBytes;
        priceBytes = prg.FieldBytes(3);
        names = prices + priceBytes;
        nameBytes = prg.FieldBytes(4);
        // 16 bytes are one name of 16 and 96 bytes are six names of 16. A field of no bytes gives
        // width 0, and the next line then avoids dividing by it.
        nameWidth = nameBytes <= kNameBytes ? nameBytes : nameBytes / 6;
        nameCount = nameWidth > 0 ? std::min(6, nameBytes / nameWidth) : 0;
        int at = names + nameBytes;
        // Stock and minimum stock take four bytes each and come as a pair; with any other size
        // stock stays -1, which the encoder and decoder read as no stock.
        if (prg.FieldBytes(6) == 8) {
            stock = at;
            at += 8;
        }
        cvm = at;
        kp = cvm + 1;
        kpBytes = prg.FieldBytes(36);
    }
    int levels() const { return std::min(6, priceBytes / 3); }
    // 12 bytes are one text and 72 are six. Other sizes above zero would count as six too, so the
    // result depends on CheckFieldSizes having refused them.
    int kpTexts() const { return kpBytes == kKpTextBytes ? 1 : kpBytes > 0 ? 6 : 0; }
};

} // namespace

// --- the classes ------------------------------------------------------------------------------

tEcrPrgSharp600PLU::tEcrPrgSharp600PLU() = default;
tEcrPrgSharp600PLU::~tEcrPrgSharp600PLU() = default;

const FileSpec* tEcrPrgSharp600PLU::Spec() const { return &kPlu600; }
const FileSpec* tEcrPrgSharp600DynUPC::Spec() const { return &kDynUpc600; }
const FileSpec* tEcrPrgSharp700PLU::Spec() const { return &kPlu700; }
const FileSpec* tEcrPrgSharp700DynUPC::Spec() const { return &kDynUpc700; }
const FileSpec* tEcrPrgSharp600PLUAppend::Spec() const { return &kAppend600; }
const FileSpec* tEcrPrgSharp600PluChangesOnly::Spec() const { return &kChanges600; }
const FileSpec* tEcrPrgSharp700PLUAppend::Spec() const { return &kAppend700; }
const FileSpec* tEcrPrgSharp700PluChangesOnly::Spec() const { return &kChanges700; }

// Changes-only files return the same code as the plain PLU file; the append files are the ones
// with a code of their own.
QString tEcrPrgSharp600PLU::GetFileCodeText() const { return QStringLiteral("4200"); }
QString tEcrPrgSharp600PLUAppend::GetFileCodeText() const { return QStringLiteral("5200"); }
QString tEcrPrgSharp700PLUAppend::GetFileCodeText() const { return QStringLiteral("5200"); }
QString tEcrPrgSharp600PluChangesOnly::GetFileCodeText() const { return QStringLiteral("4200"); }
QString tEcrPrgSharp700PluChangesOnly::GetFileCodeText() const { return QStringLiteral("4200"); }

// The sale file is chosen by Model(), where 3 means the 700, and gets this object's machine
// context so that both work on the same register. The caller owns the result.
std::unique_ptr<tEcrPrg> tEcrPrgSharp600PLU::CreateSalePrg() const
{
    std::unique_ptr<tEcrPrg> sale;
    if (Model() == 3)
        sale = std::make_unique<tEcrPrgSharp700PluSale>();
    else
        sale = std::make_unique<tEcrPrgSharp600PluSale>();
    sale->SetMachine(Machine());
    return sale;
}

// Zero means that the register has given no field sizes, which CheckFieldSizes tests before it
// looks at single fields.
int tEcrPrgSharp600PLU::RecordBytes() const
{
    int sum = 0;
    for (int i = 0; i <= kFieldCount; ++i)
        sum += FieldBytes(i);
    return sum;
}

int tEcrPrgSharp600PLU::GetRecordsPerBlock() const
{
    const int size = GetRecordSize();
    // Only whole records go into a block of 1000: a size of 247 gives 4 records. The test keeps a
    // size of zero from being divided by.
    return size > 0 ? 1000 / size : 1000;
}

// Returns an empty string when the sizes fit and otherwise the first mismatch as a message. It
// guards PluParts, which computes offsets from any sizes without complaint and would then read or
// write the wrong bytes.
QString tEcrPrgSharp600PLU::CheckFieldSizes(bool received) const
{
    if (RecordBytes() == 0)
        return received ? QStringLiteral("%1: the register's header gives its records no size").arg(GetPrgName())
                        : tEcrPrgSharp600::CheckFieldSizes(received);   // no allocation: said there
    const auto fault = [this](int field, const QString& wanted) {
        return QStringLiteral("%1: the register's field %2 holds %3 bytes; this program places %4")
            .arg(GetPrgName())
            .arg(field)
            .arg(FieldBytes(field))
            .arg(wanted);
    };
    // Only the sum of the three fields matters, because kFields addresses the fixed part by byte
    // offset and not by field number.
    if (FieldBytes(0) + FieldBytes(1) + FieldBytes(2) != kFixedBytes)
        return QStringLiteral("%1: the register's fields 0 to 2 hold %2 bytes; this program places 52")
            .arg(GetPrgName())
            .arg(FieldBytes(0) + FieldBytes(1) + FieldBytes(2));
    const int prices = FieldBytes(3);
    // Each price takes three bytes, so 12 bytes mean four levels, while 10 would leave a price cut
    // off.
    if (prices < 3 || prices > 18 || prices % 3 != 0)
        return fault(3, QStringLiteral("3 to 18 by 3 (one to six prices)"));
    if (FieldBytes(4) != kNameBytes && FieldBytes(4) != 6 * kNameBytes)
        return fault(4, QStringLiteral("16 or 96 (one or six names)"));
    if (FieldBytes(6) != 0 && FieldBytes(6) != 8)
        return fault(6, QStringLiteral("0 or 8 (stock)"));
    if (FieldBytes(21) != 1)
        return fault(21, QStringLiteral("1 (the CVM byte)"));
    const int kp = FieldBytes(36);
    if (kp != 0 && kp != kKpTextBytes && kp != 6 * kKpTextBytes)
        return fault(36, QStringLiteral("0, 12 or 72 (kitchen texts)"));
    // PluParts leaves no room for other fields. One that held bytes between the known parts would
    // shift everything behind it, so the file is refused instead of being misread.
    for (int i = 5; i < kFieldCount; ++i)
        if (i != 6 && i != 21 && i != 36 && FieldBytes(i) != 0)
            return fault(i, QStringLiteral("nothing"));
    return {};
}

// Returns the first fault found, or an empty string for a good row. The type is checked first
// because the code's rules are taken from it.
QString tEcrPrgSharp600PLU::CheckRow(const RecordRow& row) const
{
    const PluColumns& col = columns();
    const QVariant code = row.at(col.code);
    const int type = row.at(col.type).toInt();
    const sharp::PluCodeType* t = codeType(type);
    if (!t)
        return QStringLiteral("Type %1 is no code type (-1 to 4)").arg(type);
    const QString typeName = sharp::PluTypeName(kSharp600PluTypeItems, type);
    // a whole code past its type's digits, in words of the codes the type takes, the code
    // quoted as it is typed into the code's box
    if (!code.isNull() && type != -1 && code.toDouble() == std::floor(code.toDouble())) {
        // Only whole codes get this wording. Empty codes, codes with a fraction and codes of type
        // -1 pass on to PluCodeFault below.
        const qint64 highest = DigitsRange(t->digits, false).second;
        if (code.toDouble() > double(highest))
            return QStringLiteral("PLUCode: \"%1\" is not a code of type %2, which takes 1 to %3")
                .arg(QString::number(code.toDouble(), 'f', 0), typeName)
                .arg(highest);
    }
    if (const QString fault = sharp::PluCodeFault(code, typeName, t); !fault.isEmpty())
        return fault;
    // While an item is on sale, EncodeRecord sends SalePrice in place of Price1, so that is the
    // value tested for level 1 and the one the message names. All six levels are looked at, even
    // if the register holds fewer.
    for (int level = 1; level <= 6; ++level) {
        const bool sale = level == 1 && row.at(col.onSale).toBool();
        const QVariant& price = row.at(sale ? col.salePrice : col.price[level]);
        if (const QString fault = sharp::PluPriceFault(sale ? kSalePrice : priceColumn(level), price, wholeCents);
            !fault.isEmpty())
            return fault;
    }
    // The scale matters here because the same quantity becomes a thousand times larger in the
    // record when stock is kept in thousandths.
    if (const QString fault = sharp::PluStockFault(row.at(col.stock), stockInThousandths(), rounded); !fault.isEmpty())
        return fault;
    // The general check comes last, so the more specific messages above win when both would refuse
    // the row.
    return tEcrPrgSharp600::CheckRow(row);
}

std::span<const tEcrPrgSharp600::NumberLimit> tEcrPrgSharp600PLU::NumberLimits() const
{
    return kPluLimits;
}

bool tEcrPrgSharp600PLU::stockInThousandths() const
{
    // The answer is kept because it is asked for each row and finding it means opening another
    // table. The first block of a send or receive clears it, unless m_thousandthsFixed is set.
    if (!m_thousandths) {
        // the model's own system options; a missing or empty value counts as false both ways
        tMachineContext machine = Machine();
        // Changed on a copy, so looking up the option leaves the context this object holds as it
        // was.
        machine.MayAddPrgRow = false;
        const QString className = Model() == 3 ? QStringLiteral("tEcrPrgSharp700SrvParameters")
                                               : QStringLiteral("tEcrPrgSharp600SrvParameters");
        const std::unique_ptr<platform::Table> options = machine.OpenExistingPrgTable(QStringLiteral("Srv Parameters"), className);
        m_thousandths = options && options->first() && options->value(QStringLiteral("FractionalQuantity")).toBool();
    }
    return *m_thousandths;
}

// --- blocks and records -----------------------------------------------------------------------

void tEcrPrgSharp600PLU::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    // Cleared before the base class starts encoding, so a new send sees an option that was changed
    // since the last one. Later blocks keep the value, and one file does not mix two scales.
    if (blockNo == 0 && !m_thousandthsFixed)
        m_thousandths.reset();
    tEcrPrgSharp600::EncodeBlock(block, blockNo, dataSet, length);
}

void tEcrPrgSharp600PLU::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // Blocks are counted from 1 here, but from 0 in EncodeBlock. The saved copy has to be loaded
    // before the base class handles the block, while the table does not yet hold the received
    // rows.
    if (BlockNo == 1) {
        if (!m_thousandthsFixed)
            m_thousandths.reset();
        // DecodeDataRecords goes on counting over the following blocks, so PluIndex starts at 1
        // for each receive and not for each block.
        m_received = 0;
        // What the PC kept comes back by code and type wherever the register moved the
        // record; only between rows of one code does the place decide.
        m_saved = KeepSavedCopy() ? PluSavedCopy::Load(dataSet, {kType, kPluIndex, {kDtAdded}, centsOf}) : nullptr;
    }
    tEcrPrgSharp600::DecodeBlock(dataSet, block);
}

void tEcrPrgSharp600PLU::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // The base call gets offset by reference and may move it on, while the sized parts are
    // addressed from the start of the record.
    const int origin = offset;
    tEcrPrgSharp600::EncodeRecord(buffer, row, offset, recIndex);   // checks the row, the fixed part
    const PluParts parts(*this);
    const PluColumns& col = columns();
    const bool onSale = row.at(col.onSale).toBool();
    const bool thousandths = stockInThousandths();
    try {
        // The lambda takes the codec as auto so that one body serves the binary and the ASCII
        // record. Positions are given in register bytes for both, although ASCII uses two
        // characters a byte.
        WithRecordCodec(origin, [&](auto& codec) {
            // Dereferencing codeType() needs a type CheckRow has accepted, as an unknown one has
            // no entry. Prefix and digits together fill the 14 digits of seven bytes; leading
            // zeros lost in the conversion to a number come back when the field is written.
            const QByteArray code = sharp::TypedPluCode(qint64(row.at(col.code).toDouble()), *codeType(row.at(col.type).toInt()));
            codec.writeNumber(buffer, 0, 7, code.toLongLong(), false);
            // kFields has no entry for byte 46, so its constant has to be written here.
            codec.writeHex(buffer, 46, 1, 0x0E);
            // Only the levels the register holds are written; prices of further levels stay on the
            // PC.
            for (int level = 1; level <= parts.levels(); ++level) {
                const QVariant& price = row.at(level == 1 && onSale ? col.salePrice : col.price[level]);
                // The three bytes are written unsigned, so any sign is dropped: 1.50 goes out as
                // 150. Level 3 lands at byte 52 + 6 = 58.
                codec.writeNumber(buffer, parts.prices + 3 * (level - 1), 3, std::abs(centsOf(price)), false);
            }
            // a name shorter than its field ends with a zero byte where one fits (in ASCII its
            // two characters always do), then blanks
            const int units = Binary() ? parts.nameWidth : 2 * parts.nameWidth;
            for (int i = 1; i <= parts.nameCount; ++i) {
                QString text = row.at(col.name[i]).toString().left(parts.nameWidth);
                // With a width of 16, a binary record adds the zero byte to names of up to 14
                // characters, and a name of 15 is filled with a blank instead. In ASCII the limit
                // is 32, so it is added to any name, but a full one of 16 loses it again when
                // leftJustified cuts to the width.
                if (text.size() + 1 < units)
                    text += QChar(0);
                codec.writeText(buffer, parts.names + parts.nameWidth * (i - 1), parts.nameWidth,
                                text.leftJustified(parts.nameWidth, QLatin1Char(' '), true));
            }
            if (parts.stock >= 0) {
                // Stock is signed and may go below zero. With thousandths 1.5 is written as 1500;
                // without them 12 is written as 12.
                codec.writeNumber(buffer, parts.stock, 4, rounded(row.at(col.stock).toDouble() * (thousandths ? 1000 : 1)), true);
                // The minimum is unsigned and always in tenths, whatever the stock's scale: 12.5
                // becomes 125.
                codec.writeNumber(buffer, parts.stock + 4, 4, rounded(row.at(col.minimum).toDouble() * 10), false);
            }
            codec.writeHex(buffer, parts.cvm, 1, row.at(col.cvm).toLongLong());
            for (int i = 1; i <= parts.kpTexts(); ++i)
                codec.writeText(buffer, parts.kp + kKpTextBytes * (i - 1), kKpTextBytes, row.at(col.kp[i]).toString());
        });
    } catch (const std::exception& e) {
        // An exception from writing the sized parts ends here and is reported with the number of
        // its record.
        RowError(recIndex, QString::fromUtf8(e.what()));
    }
}

void tEcrPrgSharp600PLU::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const int origin = offset;
    tEcrPrgSharp600::DecodeRecord(row, buffer, offset, recIndex);   // the fixed part
    const PluParts parts(*this);
    const PluColumns& col = columns();
    const bool thousandths = stockInThousandths();
    WithRecordCodec(origin, [&](auto& codec) {
        // -1 is the type given to a code whose prefix is not recognised; codeType() later leads
        // such a row to kUntypedCode when it is sent back.
        const auto [code, type] = sharp::SplitTypedPluCode(codec.readNumber(buffer, 0, 7, false), -1);
        row[col.code] = double(code);
        row[col.type] = type;
        // Byte 13 starts at character 26 because each byte takes two characters. This replaces the
        // value the base class read from just two bits, so it has to come after that call.
        if (!Binary())   // the ASCII record's price shift is the whole high digit of byte 13
            row.setValue(QStringLiteral("PriceShift"), int(sharp::PrgHexDigitValue(buffer[origin + 26])));
        // Levels the register lacks are set to 0.0 instead of being left null. The others are
        // divided back from cents, so 150 becomes 1.5.
        for (int level = 1; level <= 6; ++level)
            row[col.price[level]] = QVariant(
                level <= parts.levels() ? codec.readNumber(buffer, parts.prices + 3 * (level - 1), 3, false) / 100.0 : 0.0);
        for (int i = 1; i <= 6; ++i) {
            // the register pads a name with blanks after its zero byte
            const QString name = i <= parts.nameCount
                                     ? codec.readText(buffer, parts.names + parts.nameWidth * (i - 1), parts.nameWidth)
                                     : kNoText;
            // Only blanks at the end are removed; those in front or between words belong to the
            // name. A name of nothing but blanks becomes empty.
            qsizetype end = name.size();
            while (end > 0 && name[end - 1] == QLatin1Char(' '))
                --end;
            row[col.name[i]] = name.left(end);
        }
        if (parts.stock >= 0) {
            const qint64 stock = codec.readNumber(buffer, parts.stock, 4, true);
            // Has to mirror the scaling in EncodeRecord: 1500 is 1.5 in thousandths but 1500
            // pieces otherwise.
            row[col.stock] = thousandths ? stock / 1000.0 : double(stock);
            row[col.minimum] = codec.readNumber(buffer, parts.stock + 4, 4, false) / 10.0;
        } else {
            row[col.stock] = 0.0;
            row[col.minimum] = 0.0;
        }
        row[col.cvm] = codec.readHex(buffer, parts.cvm, 1);
        for (int i = 1; i <= 6; ++i)
            row[col.kp[i]] = i <= parts.kpTexts() ? codec.readText(buffer, parts.kp + kKpTextBytes * (i - 1), kKpTextBytes)
                                                  : kNoText;
    });
}

// Every row numbered by its place in this save, stamped a minute before now (to the minute),
// and given back what the PC kept for its code.
void tEcrPrgSharp600PLU::DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count)
{
    // Taken once per call, so the rows of one block carry the same time.
    const QDateTime stamp = ReceiveStamp();
    for (int i = 0; i < count; ++i) {
        RecordRow row = NewRow();
        DecodeRecord(row, block, offset, i);
        // Keeps rows of equal code and type apart in the primary index. It has to be set before
        // the saved copy is applied, which uses PluIndex to choose between rows of one code.
        row.setValue(kPluIndex, ++m_received);
        row.setValue(QStringLiteral("DtModified"), stamp);
        row.setValue(kDtAdded, stamp);
        // Comes after the stamps so that values kept on the PC replace the fresh ones. There is no
        // copy when KeepSavedCopy() is false, and the row then stays as received.
        if (m_saved)
            m_saved->apply(row);
        AppendRow(table, row);
    }
}

// --- defaults ---------------------------------------------------------------------------------

void tEcrPrgSharp600PLU::FillDefaults(platform::Table& table)
{
    // after the highest code in use, asked of the table's index: a batch of new rows (an
    // import, Mass Create) reads no row for it
    const qint64 code = std::max<qint64>(1, qint64(table.maxOf(kPluCode).toDouble()) + 1);
    // Gives the record's own fields a zero or false so that none is left null. Zero-filled gaps
    // have no column and are skipped, as are the PC-only columns. The loop may also zero fields
    // with a real default, so those are set after it.
    for (const FieldSpec& f : Spec()->layout.fields) {
        if (!f.column || !f.inRecord())
            continue;
        table.setValue(QLatin1String(f.column), f.type == FieldType::Boolean ? QVariant(false) : QVariant(0));
    }
    for (int level = 1; level <= 6; ++level)
        table.setValue(priceColumn(level), 0);
    // Starts at 2 because the first name and the first kitchen text get defaults made from the
    // code further down.
    for (int i = 2; i <= 6; ++i) {
        table.setValue(nameColumn(i), QString());
        table.setValue(kpColumn(i), QString());
    }
    table.setValue(kPluCode, double(code));
    table.setValue(kType, 0);
    // 1 cannot clash with another row, as the code is one above the highest in the table.
    table.setValue(kPluIndex, 1);
    table.setValue(kDescription, DefaultPluDescription(code));
    table.setValue(QStringLiteral("DeptNumber"), 1);
    table.setValue(QStringLiteral("AmtEntryType"), 2);
    table.setValue(QStringLiteral("ZeroPrice1"), 1);
    table.setValue(kpColumn(1), DefaultPluKpText(code));
    table.setValue(kStock, 0);
    table.setValue(kMinimum, 0);
    table.setValue(kCvm, 0);
    table.setValue(QStringLiteral("LastModified"), 0);
    // Left null otherwise. Encoding treats null and false alike, since both convert to false and
    // Price1 is sent.
    if (!DefaultOnSaleEmpty())
        table.setValue(kOnSale, false);
}

QString DefaultPluDescription(qint64 code)
{
    // Pads to four digits but does not cut: 7 gives "PLU0007" and 12345 gives "PLU12345". A code
    // of 13 digits just fills the 16 characters of the column.
    return QStringLiteral("PLU") + QString::number(code).rightJustified(4, QLatin1Char('0'));
}

QString DefaultPluKpText(qint64 code)
{
    // Unlike the description, this is cut to seven characters: 7 gives "PL00007", while 123456
    // gives "PL12345".
    return (QStringLiteral("PL") + QString::number(code).rightJustified(5, QLatin1Char('0'))).left(7);
}

// Nothing is left to merge, because DecodeDataRecords has already applied the saved copy row by
// row; it only has to be released.
void tEcrPrgSharp600PLU::MergeSavedCopy(platform::Table&, platform::Table&)
{
    m_saved.reset();
}

// Both models' classes are registered together, so one call makes the four files of each
// available.
void RegisterSharp600PluClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600PLU>();
    EcrPrgClasses().add<tEcrPrgSharp600PLUAppend>();
    EcrPrgClasses().add<tEcrPrgSharp600PluChangesOnly>();
    EcrPrgClasses().add<tEcrPrgSharp600DynUPC>();
    EcrPrgClasses().add<tEcrPrgSharp700PLU>();
    EcrPrgClasses().add<tEcrPrgSharp700PLUAppend>();
    EcrPrgClasses().add<tEcrPrgSharp700PluChangesOnly>();
    EcrPrgClasses().add<tEcrPrgSharp700DynUPC>();
}
