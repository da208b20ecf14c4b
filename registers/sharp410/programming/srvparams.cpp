/*
 * Describes a 128-character options record as a list of bit fields and adds what plain fields
 * cannot express. kOptions pairs each column's place with its default, and four specs, one per
 * model and ROM, are cut from it for the base class to work by. Hooks convert numbers stored with
 * an offset; EncodeRecord then lays the joint tax code and a fixed value over what the base class
 * wrote. CheckRow belongs before encoding, as EncodeRecord leaves the tax bits alone when a
 * combination has no code. ReadFractionalQuantity finds a machine's table by class name and reads
 * one option from it.
 */
#include "registers/sharp410/programming/srvparams.h"

#include "registers/sharp410/programming/optionrecord.h"

#include "platform/table/table.h"

#include <array>

// (named: the family's files are compiled as one unit)
namespace srvlayout {

const sharp::SharpCodec kCodec;
constexpr int kSecondRom = 2;

// The write hooks call this so that a value too large for its bits stops the encoding instead of
// being cut. The bounds are given as column values, not stored codes: "TaxSystem 3 is not between
// 0 and 2".
[[noreturn]] void refuse(const FieldSpec& f, const QVariant& value, qint64 low, qint64 high)
{
    throw sharp::SharpRangeError(
        QStringLiteral("%1 %2 is not between %3 and %4").arg(f.name(), value.toString()).arg(low).arg(high), -1);
}

// A number stored as value + Shift, 0 standing for every value below 1.
template <int Shift>
QVariant readShifted(const QByteArray& b, int pos, const FieldSpec& f)
{
    return int(tEcrPrgSharp410SrvParameters::ReadShiftedBits(b, pos, f.bit, f.bits, Shift));
}

template <int Shift>
void writeShifted(QByteArray& b, int pos, const FieldSpec& f, const QVariant& v)
{
    // The highest stored code less the offset. TaxSystem has 3 bits and offset 5, so 7 - 5 = 2;
    // RoundingSystem has 4 bits and offset 7, so 15 - 7 = 8.
    const qint64 high = (qint64(1) << f.bits) - 1 - Shift;
    // Compared as 64-bit numbers, because the cast to qint16 below could turn a huge value into a
    // small one that seems to fit.
    if (v.toLongLong() < 0 || v.toLongLong() > high)
        refuse(f, v, 0, high);
    tEcrPrgSharp410SrvParameters::WriteShiftedBits(b, pos, f.bit, f.bits, Shift, qint16(v.toInt()));
}

// The IR baud rate: -4 ("Not Used") to 3, stored plus 4.
constexpr int kBaudOffset = 4;

QVariant readBaudRate(const QByteArray& b, int pos, const FieldSpec& f)
{
    // Unlike readShifted, a stored 0 is subtracted from as well: 0 reads as -4 and 5 reads as 1.
    return int(kCodec.readBits(b, pos, f.width, f.bit, f.bits)) - kBaudOffset;
}

void writeBaudRate(QByteArray& b, int pos, const FieldSpec& f, const QVariant& v)
{
    // Three bits hold 0 to 7, so the highest rate is 7 - 4 = 3.
    const qint64 high = (qint64(1) << f.bits) - 1 - kBaudOffset;
    if (v.toLongLong() < -kBaudOffset || v.toLongLong() > high)
        refuse(f, v, -kBaudOffset, high);
    kCodec.writeBits(b, pos, f.width, f.bit, f.bits, v.toLongLong() + kBaudOffset);
}

// Tax methods 3 and 4 come back from the code the three tax method fields are sent as;
// codes 10 to 15 stand for no third method.
QVariant readTax3Method(const QByteArray& b, int pos, const FieldSpec& f)
{
    // The inverse of TaxMethodCode for this column. Tax3Method 2 and 3 are both sent as code 3
    // when Tax4Method is 0, so a 3 sent that way reads back as 2.
    switch (kCodec.readBits(b, pos, f.width, f.bit, f.bits)) {
    case 0: case 1: case 6: case 7: return 0;
    case 2: case 4: return 1;
    case 3: case 5: return 2;
    case 8: case 9: return 3;
    // The invalid QVariant leaves the column empty. CheckRow's range test lets an empty value
    // pass, and EncodeRecord counts it as 0.
    default: return {};
    }
}

QVariant readTax4Method(const QByteArray& b, int pos, const FieldSpec& f)
{
    // TaxMethodCode gives 4 and above just when Tax4Method is 1. Codes 10 to 15 read as 1 too,
    // although Tax3Method is empty for them.
    return kCodec.readBits(b, pos, f.width, f.bit, f.bits) >= 4 ? 1 : 0;
}

// The code takes bits 0 to 3 of this character pair. Bit 6 belongs to GSTExemptOnXZ, so a write
// here has to keep to the low four bits.
constexpr int kTaxCodeAt = 18;
constexpr int kConstantAt = 38;   // bits 0-3 always hold 4
constexpr int kConstant = 4;
// Limits for the two columns whose hooks have no writer; CheckRow applies them.
constexpr int kTax3MethodHigh = 3;
constexpr int kTax4MethodHigh = 1;

using sharpoptions::cleared;
using sharpoptions::flag;
using sharpoptions::Option;

// A pair of characters is one byte in hexadecimal: bits 0 to 3 are the second character, bits 4 to
// 7 the first. RoundingSystem 1, stored as 8, and TabSetting 3 therefore share position 2 as "83".
constexpr FieldSpec number(const char* column, int at, int bit, int bits = 1)
{
    return field::Bits(column, at, 2, bit, bits);
}
// With the offset as a template argument, each offset gets its own pair of plain functions, which
// a constexpr FieldSpec can point to.
template <int Shift>
constexpr FieldSpec shifted(const char* column, int at, int bit, int bits)
{
    return field::BitHook(column, FieldType::Integer, at, 2, bit, bits, readShifted<Shift>, writeShifted<Shift>);
}

// In the order of the table's columns (the register's option numbers 1 to 75, 78 to 121).
constexpr auto kOptions = std::to_array<Option>({
    {shifted<5>("TaxSystem", 0, 0, 3), 0},
    {shifted<7>("RoundingSystem", 2, 4, 4), 0},
    {number("TabSetting", 2, 0, 2), 2},
    {field::BitHook("IRBaudRate", FieldType::Integer, 8, 2, 4, 3, readBaudRate, writeBaudRate), 1},
    {shifted<1>("ScaleSymbol", 8, 0, 2), 0},
    {number("TareEntry", 10, 6), 0},
    {number("ScaleWeightUnit", 10, 4, 2), 0},
    {number("FoodStampSystem", 10, 0, 2), 0},
    {cleared("PrintingOfDate", 12, 6), 1},
    {cleared("PrintingOfConsecNum", 12, 2), 1},
    {cleared("Tax4SubttlPrintOnXZ", 16, 6), 1},
    {cleared("GrossRefundTax4PrintXZ", 16, 5), 1},
    {cleared("NetTax4PrintOnXZ", 16, 4), 1},
    {flag("TaxPrintWhen0Taxable", 16, 2), 0},
    {cleared("TaxPrintWhenGSTIsVAT", 16, 1), 1},
    {cleared("TaxPrintWhenTaxIs0", 16, 0), 1},
    {cleared("GSTExemptOnXZ", 18, 6), 1},
    {number("Tax12Method", kTaxCodeAt, 0), 1},
    {field::BitHook("Tax3Method", FieldType::Integer, kTaxCodeAt, 2, 0, 4, readTax3Method, nullptr), 2},
    {field::BitHook("Tax4Method", FieldType::Integer, kTaxCodeAt, 2, 0, 4, readTax4Method, nullptr), 1},
    {flag("PrintPLUCode", 20, 6), 0},
    {number("NegativeStockPLU", 20, 4, 2), 0},
    {flag("HashDeptSetting", 20, 1), 0},
    {flag("BottleReturn", 20, 2), 0},
    {number("SplitPricing", 22, 6), 0},
    {number("MultiplicationEntry", 22, 4, 2), 2},
    {cleared("PresettingConsecNum", 22, 1), 1},
    {flag("FractionalQuantity", 22, 0), 1},
    {flag("XRptBeforeCCD", 26, 6), 0},
    {flag("MinusDeptPLU", 26, 4), 1},
    {number("CCDCompulsory", 26, 0, 2), 0},
    {cleared("GT1OnZ", 28, 6), 1},
    {cleared("GT2OnZ", 28, 5), 1},
    {cleared("GT3OnZ", 28, 4), 1},
    {flag("GT1OnX", 28, 2), 0},
    {flag("GT2OnX", 28, 1), 0},
    {flag("GT3OnX", 28, 0), 0},
    {flag("VoidModeTrnsToHourly", 30, 6), 0},
    {cleared("Area1InArea2", 30, 5), 1},
    {flag("ResetConsecNumInZ1", 30, 4), 0},
    {number("PrintingOfXZReport", 30, 2), 0},
    {flag("Z1ResetsGT", 30, 0), 0},
    {flag("PrintTrainGTOnX", 32, 5), 1},
    {cleared("PrintTrainGTOnZ", 32, 4), 1},
    {cleared("PrintDataOnPLUReset", 32, 2), 1},
    {cleared("PrintVoidTtlsOnZ1", 34, 5), 1},
    {cleared("PrintVoidTtlsOnZ2", 34, 6), 1},
    {flag("CashierCodeDisplay", 36, 1), 1},
    {number("AutoSignOff", 36, 0), 0},
    {number("FractionalTreatment", 40, 4, 2), 0},
    {number("DatePrintFormat", 44, 4, 2), 0},
    {number("TimeSystem", 44, 0), 0},
    {number("AfterTransactionReceipt", 46, 6), 1},
    {flag("CopyReceiptFunction", 46, 5), 1},
    {number("FooterPrintControl", 46, 4), 0},
    {number("StampLogoMsgControl", 46, 0, 4), 1},
    {number("ContentOfTotalVP", 48, 4), 0},
    {flag("PrintingOfSubtotal", 48, 2), 0},
    {flag("PrintingOfMDSESubtotal", 48, 1), 0},
    {flag("EscapeCompulsBillOper", 48, 0), 1},
    {number("LockErrorBuzzer", 50, 5), 0},
    {cleared("BufferedKeyboard", 50, 4), 1},
    {flag("DrawerCloseCompulsory", 50, 2), 1},
    {number("ErrorSystem", 50, 1), 0},
    {cleared("KeyTouchSound", 50, 0), 1},
    {cleared("ReceiptAtNoSale", 52, 6), 1},
    {cleared("NoSaleKeySeparation", 52, 5), 0},
    {flag("TaxDelete", 52, 4), 1},
    {flag("NoSaleAfterNonAdd", 52, 0), 1},
    {cleared("VoidMode", 54, 5), 1},
    {flag("NonAddCodeCompulsory", 54, 4), 0},
    {cleared("ManualTax", 54, 2), 1},
    {flag("CheckCashing", 54, 1), 0},
    {cleared("NonAddCodeEntry", 54, 0), 1},
    {shifted<1>("STRepeat", 58, 4, 2), 0},
    {number("ActionOnTextOverlap", 60, 4), 1},
    {flag("FinalizeByCharge", 60, 2), 1},
    {flag("FSSbtlBeforeTend", 60, 0), 0},
    {cleared("NegMerchandiseSbtl", 62, 6), 1},
    {flag("CompulsSbtlBeforeTend", 62, 5), 0},
    {flag("CompulsSbtlBeforeNonTend", 62, 4), 0},
    {cleared("PrintCouponPLUOnXZ", 62, 2), 1},
    {cleared("PrintNetSalesSbtlXZ", 62, 1), 1},
    {cleared("PrintCheckChangeOnXZ", 62, 0), 1},
    {cleared("PrintTax1SbtlXZ", 64, 6), 1},
    {cleared("PrintTax1GrossXZ", 64, 5), 1},
    {cleared("PrintTax1NetXZ", 64, 4), 1},
    {cleared("PrintTax2SbtlXZ", 64, 2), 1},
    {cleared("PrintTax2GrossXZ", 64, 1), 1},
    {cleared("PrintTax2NetXZ", 64, 0), 1},
    {cleared("PrintTax3SbtlXZ", 66, 6), 1},
    {cleared("PrintTax3GrossXZ", 66, 5), 1},
    {cleared("PrintTax3NetXZ", 66, 4), 1},
    {cleared("PrintTotalTaxOnXZ", 66, 2), 1},
    {cleared("PrintGrossManTaxXZ", 66, 1), 1},
    {cleared("PrintNetManTaxXZ", 66, 0), 1},
    {cleared("PrintTiedPLU", 68, 6), 1},
    {flag("DirectNonTendFinalize", 68, 5), 1},
    {cleared("FractForNonScalePLU", 68, 0), 1},
    {cleared("CheckSrvrNumOnGC", 72, 2), 0},
    {number("PBLUNumSystem", 72, 0), 0},
    {flag("PBEntryCompulsory", 74, 5), 0},
    {flag("PrintAmtIf0PLUPrice", 74, 4), 0},
    {cleared("ConversionPrintingSbtl", 74, 2), 1},
    {number("ForeignCurrFormat", 74, 0), 0},
    {flag("DispenseDollarCoins", 84, 0), 0},
    {flag("PGMResetInPGM2", 100, 2), 1},
    {flag("PrintSlipLogoText", 108, 4), 0},
    {number("VPMessageOnSlip", 108, 1), 0},
    {cleared("HeaderOnSlip", 108, 0), 1},
    {cleared("PrintPLUOnBillIf0", 110, 6), 1},
    {cleared("PrintTiedPLUOnSlip", 110, 5), 1},
    {cleared("PrintPB/NBALOnSlip", 110, 2), 1},
    {number("CompulsSlipPrintSystem", 110, 0, 2), 0},
    {shifted<1>("TaxStatusIfNewPLU", 114, 0, 2), 0},
    {flag("StockFunctionEnabled", 116, 4), 0},
    {flag("HashEffHourlySalesTTl", 116, 0), 0},
    {flag("RCPTSepFromRCPT_POKey", 118, 1), 0},
    {cleared("PLUPrice2Enabled", 118, 0), 0},
    // the second ROM's (option numbers 122 to 134)
    {cleared("UPCCodeOnJournal", 24, 1), 1},
    {cleared("UPCCodeOnReceipt", 24, 0), 1},
    {flag("OverlappedCashier", 36, 4), 0},
    {flag("UPC_CD_Check", 40, 0), 0},
    {flag("SetPLUToKP", 68, 4), 0},
    {flag("UPCRedKP", 68, 1), 1},
    {cleared("KPRecap", 70, 5), 0},
    {flag("BoldPLUOnKP", 70, 4), 1},
    {cleared("LastVoidOnKP", 100, 6), 1},
    {cleared("PastVoidOnKP", 100, 4), 1},
    {cleared("RefundOnKP", 100, 1), 1},
    {flag("KPFinal", 112, 4), 0},
    {flag("UPCEtoA", 80, 4), 0},
});
// Counts the leading entries of kOptions: numbers 1 to 75 and 78 to 121 make 75 + 44 = 119. An
// option for both ROMs must go in before the second ROM's block and raise this count, or the first
// ROM's spec cuts the list at the wrong place.
constexpr size_t kFirstRomOptions = 119;

// A named constant at namespace scope, because the spans in the specs point into it for as long as
// the program runs.
constexpr auto kFields = sharpoptions::fieldsOf(kOptions);
constexpr IndexSpec kIndexes[] = {{"", "TaxSystem", IndexOption::Primary}};
constexpr int kRecordSize = 128;

// The ROM decides just how many leading fields the span covers, 119 or the whole list; record
// size, index and numbers are shared.
constexpr FileSpec srvSpec(const char* className, bool secondRom)
{
    return {.className = className,
            .prgName = "SRV Parameters",
            .layout = {std::span<const FieldSpec>(kFields.data(), secondRom ? kFields.size() : kFirstRomOptions), kIndexes,
                       kRecordSize},
            .fileNumber = 193,
            .prgNumber = 22,
            .defaultsPerRecord = false};
}

// The 410 and 420 specs differ in class name alone. Their different defaults come from
// FillDefaults.
constexpr FileSpec kSrv410 = srvSpec("tEcrPrgSharp410SrvParameters", false);
constexpr FileSpec kSrv410SecondRom = srvSpec("tEcrPrgSharp410SrvParameters2A", true);
constexpr FileSpec kSrv420 = srvSpec("tEcrPrgSharp420SrvParameters", false);
constexpr FileSpec kSrv420SecondRom = srvSpec("tEcrPrgSharp420SrvParameters2A", true);

} // namespace srvlayout

const FileSpec* tEcrPrgSharp410SrvParameters::Spec() const { return &srvlayout::kSrv410; }
const FileSpec* tEcrPrgSharp410SrvParameters2A::Spec() const { return &srvlayout::kSrv410SecondRom; }
const FileSpec* tEcrPrgSharp420SrvParameters::Spec() const { return &srvlayout::kSrv420; }
const FileSpec* tEcrPrgSharp420SrvParameters2A::Spec() const { return &srvlayout::kSrv420SecondRom; }

qint16 tEcrPrgSharp410SrvParameters::ReadShiftedBits(const QByteArray& buffer, int pos, int startBit, int bitCount, int shift)
{
    qint64 v = srvlayout::kCodec.readBits(buffer, pos, 2, startBit, bitCount);
    // With offset 5, a stored 7 reads as 2. Stored 1 to 5 would give -4 to 0, and the max below
    // raises the negative ones to 0.
    if (v > 0)
        v -= shift;
    return qint16(std::max<qint64>(v, 0));
}

void tEcrPrgSharp410SrvParameters::WriteShiftedBits(QByteArray& buffer, int pos, int startBit, int bitCount, int shift,
                                                    qint16 value)
{
    // A 0 is stored without the offset so that it reads back as 0, while 2 with offset 5 becomes
    // 7.
    srvlayout::kCodec.writeBits(buffer, pos, 2, startBit, bitCount, value < 1 ? 0 : value + shift);
}

// Folds three columns into one code from 0 to 9. Tax4Method splits the range into 0 to 3 and 4 to
// 9; Tax3Method picks the group within it, and Tax12Method the odd or even code where the group
// has two.
int tEcrPrgSharp410SrvParameters::TaxMethodCode(int tax4Method, int tax3Method, int tax12Method)
{
    const bool tax12Known = tax12Method == 0 || tax12Method == 1;
    if (tax4Method == 0) {
        if (tax3Method == 0)
            return tax12Known ? tax12Method : -1;
        // Tax12Method has no share in these codes. On a read its column takes the code's lowest
        // bit, so it comes back as 0 from code 2 and as 1 from code 3.
        return tax3Method == 1 ? 2 : 3;
    }
    if (tax4Method == 1) {
        // 1 becomes 4 and 2 becomes 5, again without regard to Tax12Method.
        if (tax3Method == 1 || tax3Method == 2)
            return tax3Method + 3;
        if (!tax12Known)
            return -1;
        // Tax3Method 3 with Tax12Method 1 gives 8 + 1 = 9, the highest code.
        return (tax3Method == 0 ? 6 : 8) + tax12Method;
    }
    return -1;
}

void tEcrPrgSharp410SrvParameters::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // Kept because the base call takes offset by reference and moves it, while the two writes
    // below count from the record's start.
    const int start = offset;
    tEcrPrgSharp410::EncodeRecord(buffer, row, offset, recIndex);
    // the code overwrites the bit Tax12Method wrote; CheckRow let only combinations with a code through
    const int code = TaxMethodCode(row.value("Tax4Method").toInt(), row.value("Tax3Method").toInt(),
                                   row.value("Tax12Method").toInt());
    // Offset 0 makes WriteShiftedBits store the code unchanged. An empty row counts as three zeros
    // and gets code 0.
    if (code >= 0)
        WriteShiftedBits(buffer, start + srvlayout::kTaxCodeAt, 0, 4, 0, qint16(code));
    // No column covers these bits, so the base class has nothing to put there. Written for each
    // record, whatever the row holds.
    WriteBits(buffer, start + srvlayout::kConstantAt, 0, 4, srvlayout::kConstant);
}

QString tEcrPrgSharp410SrvParameters::CheckRow(const RecordRow& row) const
{
    if (QString fault = tEcrPrgSharp410::CheckRow(row); !fault.isEmpty())
        return fault;
    const struct {
        const char* column;
        int high;
    } methods[] = {{"Tax3Method", srvlayout::kTax3MethodHigh}, {"Tax4Method", srvlayout::kTax4MethodHigh}};
    // Neither column has a write hook that could refuse a bad value, so the range is tested here.
    // Within these limits, and with Tax12Method 0 or 1, TaxMethodCode finds a code for every
    // combination.
    for (const auto& m : methods) {
        const QVariant v = row.value(m.column);
        if (!v.isNull() && (v.toLongLong() < 0 || v.toLongLong() > m.high))
            return QStringLiteral("%1 %2 is not between 0 and %3").arg(QLatin1String(m.column), v.toString()).arg(m.high);
    }
    return {};
}

void tEcrPrgSharp410SrvParameters::FillDefaults(platform::Table& table)
{
    // A table that has a row is left alone, so a second call neither adds a row nor overwrites the
    // user's settings.
    if (table.recordCount() > 0)
        return;
    RecordRow row = sharpoptions::DefaultRow(*this, srvlayout::kOptions);
    // Three options differ from kOptions. The last two are stored reversed, so setting them to
    // true clears a bit: characters 52-53 go from 31 to 11 and 118-119 from 01 to 00.
    if (Sharp420Defaults()) {
        row.setValue("StampLogoMsgControl", 0);
        row.setValue("NoSaleKeySeparation", true);
        row.setValue("PLUPrice2Enabled", true);
    }
    AppendRow(table, row);
}

// A model other than 1 counts as a 410, and a ROM other than 2 gets no suffix. The four results
// must equal the class names in the specs, or ReadFractionalQuantity looks for the wrong table.
QString SrvParametersClassName(int model, int rom)
{
    const QString name = model == 1 ? QStringLiteral("tEcrPrgSharp420SrvParameters") : QStringLiteral("tEcrPrgSharp410SrvParameters");
    return rom == srvlayout::kSecondRom ? name + QStringLiteral("2A") : name;
}

bool ReadFractionalQuantity(const tMachineContext& machine)
{
    // The title has to match prgName in srvSpec, as the table is looked up by both names.
    const std::unique_ptr<platform::Table> table = machine.OpenExistingPrgTable(
        QStringLiteral("SRV Parameters"), SrvParametersClassName(machine.Model, machine.RomVersion));
    // Each test guards the next: no table, then no row, ends in false before the value is read,
    // and an empty value converts to false.
    return table && table->first() && table->value(QStringLiteral("FractionalQuantity")).toBool();
}
