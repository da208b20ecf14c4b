/*
 * Describes three Casio 6500 files as constant tables of columns and character positions, and adds
 * the record handling such tables cannot express. Each class hands its table to the shared base
 * through Spec(), and the base converts the columns that have a fixed place. The server class then
 * patches digits that no column covers, and the tax class converts break points to and from steps
 * whose width depends on Type. The base call comes before that work, because it fills the record
 * to be patched, or the row from which Type and LowerLimit are read.
 */
#include "registers/casio6500/programming/settingfiles.h"

#include "platform/table/table.h"

#include <cmath>

namespace {

using casio::CasioRangeError;

// --- Server ------------------------------------------------------------------------------------

constexpr FieldSpec glu(const char* column, int n)
{
    // n counts from 1, so GLU1 sits at 34, directly after the six characters of Rate, and GLU50 at
    // 230. The last one ends at 234, where the flags begin.
    return field::Number(column, 30 + 4 * n, 4);
}

// The order here is the order of the table's columns, not of the record: Name is second but takes
// the last 16 characters, 240 to 255. Characters 10 to 27 belong to no column and are filled in by
// EncodeRecord. Reg and IndClkZ1 share the two hex characters at 234 as bits 1 and 2, so Reg alone
// reads 02 and IndClkZ1 alone 04. Drawer likewise uses only the low four bits of its two
// characters.
constexpr FieldSpec kServerFields[] = {
    field::Number("CashierNumber", 0, 4),
    field::Text("Name", 240, 16, 16),
    field::Number("Code", 4, 4),
    field::Bits("Drawer", 8, 2, 0, 4),
    field::Number("Rate", 28, 6).scaled(2),
    glu("GLU1", 1),   glu("GLU2", 2),   glu("GLU3", 3),   glu("GLU4", 4),   glu("GLU5", 5),
    glu("GLU6", 6),   glu("GLU7", 7),   glu("GLU8", 8),   glu("GLU9", 9),   glu("GLU10", 10),
    glu("GLU11", 11), glu("GLU12", 12), glu("GLU13", 13), glu("GLU14", 14), glu("GLU15", 15),
    glu("GLU16", 16), glu("GLU17", 17), glu("GLU18", 18), glu("GLU19", 19), glu("GLU20", 20),
    glu("GLU21", 21), glu("GLU22", 22), glu("GLU23", 23), glu("GLU24", 24), glu("GLU25", 25),
    glu("GLU26", 26), glu("GLU27", 27), glu("GLU28", 28), glu("GLU29", 29), glu("GLU30", 30),
    glu("GLU31", 31), glu("GLU32", 32), glu("GLU33", 33), glu("GLU34", 34), glu("GLU35", 35),
    glu("GLU36", 36), glu("GLU37", 37), glu("GLU38", 38), glu("GLU39", 39), glu("GLU40", 40),
    glu("GLU41", 41), glu("GLU42", 42), glu("GLU43", 43), glu("GLU44", 44), glu("GLU45", 45),
    glu("GLU46", 46), glu("GLU47", 47), glu("GLU48", 48), glu("GLU49", 49), glu("GLU50", 50),
    field::Flag("Reg", 234, 2, 1),
    field::Flag("IndClkZ1", 234, 2, 2),
    field::Hex("IRC", 236, 2),
    field::Hex("TerminalNumber", 238, 2),
};
constexpr IndexSpec kServerIndexes[] = {{"", "CashierNumber", IndexOption::Primary}};
// The integer division gives the whole records that fit in 993 characters: 3 of 256 take 768, and
// a fourth would need 1024. A change of the record size has to be made in both places where 256
// stands.
constexpr FileSpec kServer{.className = "tEcrPrgCasio6500SetMenu",
                           .prgName = "Server",
                           .layout = {kServerFields, kServerIndexes, 256},
                           .recordsPerBlock = 993 / 256,
                           .fileNumber = 81,
                           .prgNumber = 7,
                           .capabilities = 4};

// What the register expects at characters 10 to 27 of every server record.
constexpr char kServerFixedDigits[] = "000001000199999999";
// The 18 digits from here end just before character 28, where Rate starts. A longer string would
// run into Rate, and a shorter one would leave part of the gap as the base wrote it.
constexpr int kServerFixedAt = 10;

// --- Srv Parameters: a table only ----------------------------------------------------------------

constexpr FieldSpec kParameterFields[] = {
    field::PcOnly("TaxSystem", FieldType::Integer),
    field::PcOnly("RoundingSystem", FieldType::Integer),
    field::PcOnly("TabSetting", FieldType::Integer),
    field::PcOnly("InLineSystem", FieldType::Boolean),
    field::PcOnly("LCDFormat", FieldType::Integer),
    field::PcOnly("IRBaudRate", FieldType::Integer),
    field::PcOnly("ScaleEntrySymbol", FieldType::Integer),
    field::PcOnly("TareEntry", FieldType::Boolean),
    field::PcOnly("UnitWeight", FieldType::Integer),
    field::PcOnly("FoodStamp", FieldType::Integer),
    field::PcOnly("PrintingOfDate", FieldType::Boolean),
    field::PcOnly("FractionalQtyGas", FieldType::Integer),
    field::PcOnly("PrtConsecNum", FieldType::Boolean),
    field::PcOnly("DecimalPosGas", FieldType::Integer),
    field::PcOnly("FractionalQtyGasDisc", FieldType::Integer),
    field::PcOnly("TabGasPrice", FieldType::Integer),
    field::PcOnly("GasFunction", FieldType::Boolean),
    field::PcOnly("PrtTax4SubttlOnXZ", FieldType::Boolean),
    field::PcOnly("PrtGrossRefundTax4XZ", FieldType::Boolean),
    field::PcOnly("PrtNetTax4OnXZ", FieldType::Boolean),
    field::PcOnly("PrtTaxWhenZeroTaxable", FieldType::Boolean),
    field::PcOnly("PrtTaxWhenGSTIsVAT", FieldType::Boolean),
    field::PcOnly("PrtTaxWhenTaxIsZero", FieldType::Boolean),
    field::PcOnly("GSTExptOnXZ", FieldType::Boolean),
    field::PcOnly("Tax1_2Method", FieldType::Integer),
    field::PcOnly("Tax3Method", FieldType::Integer),
    field::PcOnly("Tax4Method", FieldType::Integer),
    field::PcOnly("PrtDeptAndPLUCode", FieldType::Boolean),
    field::PcOnly("EntryMakesPLUStkNeg", FieldType::Integer),
    field::PcOnly("BottleReturn", FieldType::Boolean),
    field::PcOnly("HashDeptSetting", FieldType::Boolean),
    field::PcOnly("SplitPricing", FieldType::Boolean),
    field::PcOnly("MultiplicationEntry", FieldType::Integer),
    field::PcOnly("PriceLookup", FieldType::Boolean),
    field::PcOnly("PresettingConsecNum", FieldType::Boolean),
    field::PcOnly("FractionalQuantity", FieldType::Boolean),
    field::PcOnly("UPCJournal", FieldType::Boolean),
    field::PcOnly("UPCReceipt", FieldType::Boolean),
    field::PcOnly("MinusDeptPLU", FieldType::Boolean),
    field::PcOnly("GT1OnZ", FieldType::Boolean),
    field::PcOnly("GT2OnZ", FieldType::Boolean),
    field::PcOnly("GT3OnZ", FieldType::Boolean),
    field::PcOnly("GT1OnX", FieldType::Boolean),
    field::PcOnly("GT2OnX", FieldType::Boolean),
    field::PcOnly("GT3OnX", FieldType::Boolean),
    field::PcOnly("VoidModeTrnsToHourly", FieldType::Boolean),
    field::PcOnly("ResetConsecNumInZ1", FieldType::Boolean),
    field::PcOnly("PrintingXZReport", FieldType::Integer),
    field::PcOnly("Z1ResetsGT", FieldType::Boolean),
    field::PcOnly("PrtTrainGTOnX", FieldType::Boolean),
    field::PcOnly("PrtTrainGTOnZ", FieldType::Boolean),
    field::PcOnly("PrtDataOnPLUReset", FieldType::Boolean),
    field::PcOnly("PrtVoidTtlsOnZ1", FieldType::Boolean),
    field::PcOnly("PrtVoidTtlsOnZ2", FieldType::Boolean),
    field::PcOnly("DrawerOpenSrvrOnOff", FieldType::Boolean),
    field::PcOnly("ServerEntrySystem", FieldType::Integer),
    field::PcOnly("FractionTreatment", FieldType::Integer),
    field::PcOnly("CDCheck", FieldType::Boolean),
    field::PcOnly("ReceiptSlipHeaderFmt", FieldType::Integer),
    field::PcOnly("DataPrintFormat", FieldType::Integer),
    field::PcOnly("TimeSystem", FieldType::Integer),
    field::PcOnly("AfterTransactionReceipt", FieldType::Integer),
    field::PcOnly("CopyReceiptFunction", FieldType::Boolean),
    field::PcOnly("FooterPrintControl", FieldType::Integer),
    field::PcOnly("StampLogoMsgControl", FieldType::Integer),
    field::PcOnly("TotalVpAmount", FieldType::Integer),
    field::PcOnly("PrintingOfSubtotal", FieldType::Boolean),
    field::PcOnly("PrintingOfMDSESubtotal", FieldType::Boolean),
    field::PcOnly("EscapeCompulsBillOper", FieldType::Boolean),
    field::PcOnly("LockErrorBuzzer", FieldType::Integer),
    field::PcOnly("BufferedKeyboard", FieldType::Boolean),
    field::PcOnly("DrawerCloseCompulsory", FieldType::Boolean),
    field::PcOnly("ErrorSystem", FieldType::Integer),
    field::PcOnly("KeyTouchSound", FieldType::Boolean),
    field::PcOnly("ReceiptAtNoSale", FieldType::Boolean),
    field::PcOnly("NoSaleKeySeparation", FieldType::Boolean),
    field::PcOnly("TaxDelete", FieldType::Boolean),
    field::PcOnly("ActionWhenLocked", FieldType::Integer),
    field::PcOnly("NoSaleAfterNonAdd", FieldType::Boolean),
    field::PcOnly("VoidMode", FieldType::Boolean),
    field::PcOnly("NonAddCodeCompulsory", FieldType::Boolean),
    field::PcOnly("ManualTax", FieldType::Boolean),
    field::PcOnly("CheckCashing", FieldType::Boolean),
    field::PcOnly("NonAddCodeEntry", FieldType::Boolean),
    field::PcOnly("AmountSymbol", FieldType::Integer),
    field::PcOnly("POSystem", FieldType::Integer),
    field::PcOnly("PaperNearEndCheck", FieldType::Boolean),
    field::PcOnly("NumOfSbtlDiscPerTrns", FieldType::Integer),
    field::PcOnly("RASystem", FieldType::Integer),
    field::PcOnly("ActionOnTextOverlap", FieldType::Integer),
    field::PcOnly("FinalizeByCharge", FieldType::Boolean),
    field::PcOnly("FoodstampSubtotal", FieldType::Boolean),
    field::PcOnly("NegMerchandiseSbtl", FieldType::Boolean),
    field::PcOnly("CompulsSbtlBeforeTend", FieldType::Boolean),
    field::PcOnly("CompulsSbtlBfrNonTend", FieldType::Boolean),
    field::PcOnly("PrtCouponPLUOnXZ", FieldType::Boolean),
    field::PcOnly("PrtNetSalesSbtlXZ", FieldType::Boolean),
    field::PcOnly("PrtCheckChangeOnXZ", FieldType::Boolean),
    field::PcOnly("PrtTax1SbtlXZ", FieldType::Boolean),
    field::PcOnly("PrtTax1GrossXZ", FieldType::Boolean),
    field::PcOnly("PrtTax1NetXZ", FieldType::Boolean),
    field::PcOnly("PrtTax2SbtlXZ", FieldType::Boolean),
    field::PcOnly("PrtTax2GrossXZ", FieldType::Boolean),
    field::PcOnly("PrtTax2NetXZ", FieldType::Boolean),
    field::PcOnly("PrtTax3SbtlXZ", FieldType::Boolean),
    field::PcOnly("PrtTax3GrossXZ", FieldType::Boolean),
    field::PcOnly("PrtTax3NetXZ", FieldType::Boolean),
    field::PcOnly("PrtTotalTaxOnXZ", FieldType::Boolean),
    field::PcOnly("PrtGrossManTaxXZ", FieldType::Boolean),
    field::PcOnly("PrtNetManTaxXZ", FieldType::Boolean),
    field::PcOnly("PrtTextForAssocPLU", FieldType::Boolean),
    field::PcOnly("DirectNonTendFinalize", FieldType::Boolean),
    field::PcOnly("OutputComboMealToKP", FieldType::Integer),
    field::PcOnly("PrtRedZeroPLUPrice", FieldType::Boolean),
    field::PcOnly("FractForNonScalePLU", FieldType::Boolean),
    field::PcOnly("KPRecap", FieldType::Boolean),
    field::PcOnly("PrtPLUOnKPInDbl", FieldType::Boolean),
    field::PcOnly("TipPaidInclCashTip", FieldType::Boolean),
    field::PcOnly("ClearTipTtlOnServrZ1", FieldType::Boolean),
    field::PcOnly("PrtTipTtlOnSrvrRpt", FieldType::Boolean),
    field::PcOnly("GLU_PBLUSystem", FieldType::Integer),
    field::PcOnly("GLU_PBLUCodeEntryCompu", FieldType::Boolean),
    field::PcOnly("CheckSrvrNumOnGC", FieldType::Boolean),
    field::PcOnly("GCNumSystem", FieldType::Integer),
    field::PcOnly("PBEntryCompulsory", FieldType::Boolean),
    field::PcOnly("PrtAmtIfZeroPLUPrice", FieldType::Boolean),
    field::PcOnly("ConversionPrintingSbtl", FieldType::Boolean),
    field::PcOnly("ForeignCurrFormat", FieldType::Integer),
    field::PcOnly("BackupMasterExists", FieldType::Boolean),
    field::PcOnly("SystemReportInBackup", FieldType::Boolean),
    field::PcOnly("BroadcastComm", FieldType::Integer),
    field::PcOnly("AutomaticDownload", FieldType::Boolean),
    field::PcOnly("ProgramAtSatelite", FieldType::Boolean),
    field::PcOnly("RegisterIs", FieldType::Integer),
    field::PcOnly("UPCEToUPCA", FieldType::Boolean),
    field::PcOnly("GLUSystem", FieldType::Integer),
    field::PcOnly("BillPrinting", FieldType::Boolean),
    field::PcOnly("TipPaidIsAuto", FieldType::Boolean),
    field::PcOnly("DollarCoins", FieldType::Boolean),
    field::PcOnly("RecordNumTLog", FieldType::Integer),
    field::PcOnly("TLogEnabled", FieldType::Boolean),
    field::PcOnly("PollingCycle", FieldType::Integer),
    field::PcOnly("LockAfterDailyNetZ", FieldType::Boolean),
    field::PcOnly("LockAfterTransZ", FieldType::Boolean),
    field::PcOnly("VariousIndivReset", FieldType::Boolean),
    field::PcOnly("RptPrtWhenConsolDly", FieldType::Integer),
    field::PcOnly("ResetIfServerSignedOn", FieldType::Boolean),
    field::PcOnly("ResetInOpenStore", FieldType::Boolean),
    field::PcOnly("PrtLastVoidOnKP", FieldType::Integer),
    field::PcOnly("PrtPastVoidOnKP", FieldType::Integer),
    field::PcOnly("ProgramReset", FieldType::Boolean),
    field::PcOnly("SendRefundDataToKP", FieldType::Boolean),
    field::PcOnly("OpenCloseStoreStndAlon", FieldType::Boolean),
    field::PcOnly("SendATWithOpenStore", FieldType::Boolean),
    field::PcOnly("SendATWithCloseStore", FieldType::Boolean),
    field::PcOnly("ReverseOnline", FieldType::Boolean),
    field::PcOnly("PrtSlipLogo", FieldType::Boolean),
    field::PcOnly("VPOnSlip", FieldType::Boolean),
    field::PcOnly("HeaderPrtOnReorder", FieldType::Boolean),
    field::PcOnly("PrtPLUOnBillIfZero", FieldType::Boolean),
    field::PcOnly("PrtAssocPLUOnBill", FieldType::Boolean),
    field::PcOnly("PrtPBServiceOnSlip", FieldType::Boolean),
    field::PcOnly("CompulsBillPrtSystem", FieldType::Integer),
    field::PcOnly("KPPrtFormatFinal", FieldType::Integer),
    field::PcOnly("TransWithOpenGLU", FieldType::Boolean),
    field::PcOnly("WhenClosedFileFull", FieldType::Integer),
    field::PcOnly("MethodOfPresentingTax", FieldType::Integer),
    field::PcOnly("TaxStatusOfPLU_UPC", FieldType::Integer),
    field::PcOnly("HashDeptEffectHrlySls", FieldType::Boolean),
};
constexpr IndexSpec kParameterIndexes[] = {{"", "", IndexOption::Primary}};
// The columns are all PC-only, so none of them has a place within the 124 characters.
// recordsPerBlock is left at its default, which the test expects to be 1.
constexpr FileSpec kParameters{.className = "tEcrPrgCasio6500SpecialChar",
                               .prgName = "Srv Parameters",
                               .layout = {kParameterFields, kParameterIndexes, 124},
                               .fileNumber = 193,
                               .prgNumber = 7,
                               .capabilities = 4};

// --- Tax Table -----------------------------------------------------------------------------------

constexpr FieldSpec breakPoint(const char* column)
{
    // A fixed position cannot describe these columns, because the width of a step follows the
    // record's Type: BreakPoint2 starts at character 34 for type 2 but at 36 for type 3.
    return field::PcOnly(column, FieldType::Integer);   // moved by the tax class's own code
}

// Number is the key but has no characters of its own; DecodeRecord sets it from the record's
// index. The fixed part runs without a gap from 0 to 31, the six zeros included, so the steps can
// start at kFirstStep, 32. The scale of LowerLimit matters beyond its own column: it is the base
// of the first step, and lowerLimitCents relies on it being held with two decimals.
constexpr FieldSpec kTaxFields[] = {
    field::PcOnly("Number", FieldType::Integer).key(),
    field::Number("Type", 0, 2),
    field::Number("Rate", 2, 8).scaled(4),
    field::Number("Cycle", 10, 4).cents(),
    field::Number("LowerLimit", 14, 8).cents(),
    field::Number("InitialTax", 22, 4).cents(),
    field::Zeros(26, 6),
    breakPoint("BreakPoint1"),  breakPoint("BreakPoint2"),  breakPoint("BreakPoint3"),  breakPoint("BreakPoint4"),
    breakPoint("BreakPoint5"),  breakPoint("BreakPoint6"),  breakPoint("BreakPoint7"),  breakPoint("BreakPoint8"),
    breakPoint("BreakPoint9"),  breakPoint("BreakPoint10"), breakPoint("BreakPoint11"), breakPoint("BreakPoint12"),
    breakPoint("BreakPoint13"), breakPoint("BreakPoint14"), breakPoint("BreakPoint15"), breakPoint("BreakPoint16"),
    breakPoint("BreakPoint17"), breakPoint("BreakPoint18"), breakPoint("BreakPoint19"), breakPoint("BreakPoint20"),
    breakPoint("BreakPoint21"), breakPoint("BreakPoint22"), breakPoint("BreakPoint23"), breakPoint("BreakPoint24"),
    breakPoint("BreakPoint25"), breakPoint("BreakPoint26"), breakPoint("BreakPoint27"), breakPoint("BreakPoint28"),
    breakPoint("BreakPoint29"), breakPoint("BreakPoint30"), breakPoint("BreakPoint31"), breakPoint("BreakPoint32"),
    breakPoint("BreakPoint33"), breakPoint("BreakPoint34"), breakPoint("BreakPoint35"), breakPoint("BreakPoint36"),
    breakPoint("BreakPoint37"), breakPoint("BreakPoint38"), breakPoint("BreakPoint39"), breakPoint("BreakPoint40"),
    breakPoint("BreakPoint41"), breakPoint("BreakPoint42"), breakPoint("BreakPoint43"), breakPoint("BreakPoint44"),
    breakPoint("BreakPoint45"), breakPoint("BreakPoint46"), breakPoint("BreakPoint47"), breakPoint("BreakPoint48"),
    breakPoint("BreakPoint49"), breakPoint("BreakPoint50"), breakPoint("BreakPoint51"), breakPoint("BreakPoint52"),
    breakPoint("BreakPoint53"), breakPoint("BreakPoint54"), breakPoint("BreakPoint55"), breakPoint("BreakPoint56"),
    breakPoint("BreakPoint57"), breakPoint("BreakPoint58"), breakPoint("BreakPoint59"), breakPoint("BreakPoint60"),
    breakPoint("BreakPoint61"), breakPoint("BreakPoint62"), breakPoint("BreakPoint63"), breakPoint("BreakPoint64"),
    breakPoint("BreakPoint65"), breakPoint("BreakPoint66"), breakPoint("BreakPoint67"), breakPoint("BreakPoint68"),
    breakPoint("BreakPoint69"), breakPoint("BreakPoint70"), breakPoint("BreakPoint71"), breakPoint("BreakPoint72"),
    breakPoint("BreakPoint73"),
};
constexpr IndexSpec kTaxIndexes[] = {{"", "Number", IndexOption::Primary}};
// The record size comes from the class constant and must hold the 32 fixed characters plus the
// longest list of steps: 32 + 73 * 2 = 178.
constexpr FileSpec kTax{.className = "tEcrPrgCasio6500TaxTable",
                        .prgName = "Tax Table",
                        .layout = {kTaxFields, kTaxIndexes, tEcrPrgCasio6500TaxTable::kRecordSize},
                        .recordsPerBlock = 4,
                        .fileNumber = 214,
                        .prgNumber = 7,
                        .capabilities = 4};

// EncodeRecord and TypedNumberRule share this limit, so typing and writing accept the same types.
// Raising it also needs a case in stepForm, or the new type would be taken as one without break
// points.
constexpr int kLastTaxType = 3;   // 0 and 1 keep no break points, 2 and 3 keep their steps

// Builds the column name for break point n, counted from 1. It has to match the names spelled out
// in kTaxFields, as rows and tables are addressed by this text.
QString breakName(int n)
{
    return QStringLiteral("BreakPoint%1").arg(n);
}

// How a tax type keeps its break points: how many steps of how many digits.
struct StepForm {
    // The number of break points the type has room for. Columns numbered above it must be 0 when a
    // record is written and become 0 when one is read.
    int steps;
    // Characters per step in the record. It also decides the end marker, FF or FFFF, and the
    // largest step, 99 or 9999.
    int digits;
};

// Both directions take the layout from here, so a record is read back with the same widths it was
// written with. A type that is not listed gets no steps instead of an error; EncodeRecord
// therefore checks the range itself, while DecodeRecord accepts such a record and gives it break
// points of 0.
StepForm stepForm(int type)
{
    switch (type) {
    // 73 steps of two characters take 146, exactly what is left after the first 32.
    case 2: return {tEcrPrgCasio6500TaxTable::kBreakPoints, 2};
    // 36 steps of four characters take 144 of the 146 left, and a 37th would run past the end of
    // the record.
    case 3: return {36, 4};
    // With no steps the width is never used to read or write a character; 2 only keeps the
    // arithmetic defined.
    default: return {0, 2};
    }
}

// Gives the starting point for the running sum of steps, in the same hundredths as the break
// points.
qint64 lowerLimitCents(const RecordRow& row)
{
    // Rounding is needed because the product can fall just short of the whole number: 0.29 * 100
    // is slightly below 29 as a double, and a plain cast would give 28 and shift the first step by
    // one.
    return qint64(std::llround(row.value("LowerLimit").toDouble() * 100));
}

}  // namespace

// The three descriptions are constants with static storage, so the pointers handed out stay valid
// and no one has to free them.
const FileSpec* tEcrPrgCasio6500SetMenu::Spec() const { return &kServer; }
const FileSpec* tEcrPrgCasio6500SpecialChar::Spec() const { return &kParameters; }
const FileSpec* tEcrPrgCasio6500TaxTable::Spec() const { return &kTax; }

// Lets the base write the columns, then puts the fixed digits into the gap between Drawer and
// Rate. They are not taken from the row, and decoding does not read them, so a record that came in
// with other digits there is written back with these.
void tEcrPrgCasio6500SetMenu::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // Kept before the base call because offset is passed by reference and may have moved on
    // afterwards; the patch has to be counted from the start of this record.
    const int start = offset;
    tEcrPrgCasio6500::EncodeRecord(buffer, row, offset, recIndex);
    // sizeof counts the terminating zero as well, hence 19 - 1 = 18. As many characters go in as
    // come out, so the characters behind them do not shift.
    buffer.replace(start + kServerFixedAt, int(sizeof kServerFixedDigits) - 1, kServerFixedDigits);
}

// Adds up the steps, starting at the lower limit. With type 2, a LowerLimit of 0.10 and the steps
// 05, 99, FF, the sum goes from 10 to 15 to 114, and BreakPoint3 and all later ones become 0.
void tEcrPrgCasio6500TaxTable::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const int start = offset;
    // Has to come first: the code below reads Type and LowerLimit from the row, and they are there
    // only once the base has decoded them.
    tEcrPrgCasio6500::DecodeRecord(row, buffer, offset, recIndex);
    row.setValue("Number", recIndex);
    const StepForm form = stepForm(row.value("Type").toInt());
    // The marker cannot be mistaken for a step, since steps are written in decimal digits and
    // reach 99 or 9999 at most.
    const qint64 end = form.digits == 2 ? 0xFF : 0xFFFF;
    qint64 previous = lowerLimitCents(row);
    // Types without steps start out as ended, so their characters are not looked at.
    bool ended = form.steps == 0;
    // Runs over all 73 columns whatever the type, so that the columns without a step are set as
    // well and no older value stays in the row.
    for (int n = 1; n <= kBreakPoints; ++n) {
        const int pos = start + kFirstStep + form.digits * (n - 1);
        // The order of the tests matters. Once the list has ended it stays ended, even if digits
        // follow the marker, and the check against form.steps comes before the read: for type 3, n
        // = 73 would give position 320 in a record of 178 characters.
        ended = ended || n > form.steps || casio::readHex(buffer, pos, form.digits) == end;
        if (ended) {
            row.setValue(breakName(n), 0);
            continue;
        }
        // A step of zero is valid and repeats the point before it.
        previous += casio::readNumber(buffer, pos, form.digits, false);
        row.setValue(breakName(n), previous);
    }
}

// Turns the break points back into steps and throws CasioRangeError, naming the column and its
// value, for whatever the steps could not give back on reading. The base has already written its
// part of the record when a break point is refused.
void tEcrPrgCasio6500TaxTable::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const int start = offset;
    const int type = row.value("Type").toInt();
    // Checked before anything is written. Without it stepForm would treat a type such as 4 as one
    // that keeps no break points. The error points at the start of the record, which is where Type
    // stands.
    if (type < 0 || type > kLastTaxType)
        throw CasioRangeError(QStringLiteral("Type \"%1\" is no tax type: it takes 0 to %2").arg(type).arg(kLastTaxType), start);
    tEcrPrgCasio6500::EncodeRecord(buffer, row, offset, recIndex);
    const StepForm form = stepForm(type);
    // Two or four decimal digits, which also keeps every step below the FF or FFFF that ends the
    // list.
    const qint64 largest = form.digits == 2 ? 99 : 9999;
    qint64 previous = lowerLimitCents(row);
    int endedAt = 0;   // the first break point of 0
    // Goes through all 73 columns, not just those the type keeps, so that a value in a column
    // without room is reported and not silently dropped.
    for (int n = 1; n <= kBreakPoints; ++n) {
        const qint64 point = row.value(breakName(n)).toLongLong();
        const QString typed = QStringLiteral("%1 \"%2\"").arg(breakName(n)).arg(point);
        // Tested before the check for an ended list, so a lone BreakPoint37 of type 3 is reported
        // as one the type does not keep, although the list already ended at BreakPoint1. There is
        // no step position for such a column, so the error carries the start of the record.
        if (point != 0 && n > form.steps)
            throw CasioRangeError(typed + (form.steps == 0 ? QStringLiteral(" is not kept: Type \"%1\" keeps no break points "
                                                                            "(only a Type of 2 keeps them, up to %2, or of "
                                                                            "3, up to %3)")
                                                                 .arg(type)
                                                                 .arg(stepForm(2).steps)
                                                                 .arg(stepForm(3).steps)
                                                           : QStringLiteral(" is not kept: Type \"%1\" keeps up to %2 break "
                                                                            "points (only a Type of 2 keeps up to %3)")
                                                                 .arg(type)
                                                                 .arg(form.steps)
                                                                 .arg(stepForm(2).steps)),
                                  start);
        // Reading stops at the first marker, so a later value could not come back. With the points
        // 1, 2, 0, 3 the list ends at BreakPoint3 and BreakPoint4 is refused.
        if (point != 0 && endedAt)
            throw CasioRangeError(typed + QStringLiteral(" would be lost: the break points end at the first one of 0, and "
                                                         "only those before it are kept"),
                                  start);
        // Only zeros get this far for such columns, and they have no characters. Going on would
        // write past the record: for type 3, n = 37 starts at 176 and needs four characters where
        // two are left.
        if (n > form.steps)
            continue;
        const int pos = start + kFirstStep + form.digits * (n - 1);
        // Each remaining step gets the marker, not only the first one, so the rest of the list is
        // FF or FFFF up to the last step the type has.
        if (point == 0) {
            // Keeps the first place where the list ended. Since n starts at 1, 0 can stand for a
            // list that is still open.
            endedAt = endedAt ? endedAt : n;
            casio::writeHex(buffer, pos, form.digits, form.digits == 2 ? 0xFF : 0xFFFF);
            continue;
        }
        // Both values are whole hundredths, so the difference is exact.
        const qint64 step = point - previous;
        // the first break point steps from the lower limit, the others from the one before
        const QString before = n == 1 ? QStringLiteral("LowerLimit \"%1\"").arg(ShownValue(row.value("LowerLimit")))
                                      : QStringLiteral("the one before it");
        // Equal neighbours pass with a step of 0; only a decrease is refused, as the digits hold
        // no sign. BreakPoint1 at 50 and BreakPoint2 at 40 would need a step of -10.
        if (step < 0)
            throw CasioRangeError(typed + QStringLiteral(" is below %1 (%2 hundredths): each break point is at least the "
                                                         "one before")
                                              .arg(before)
                                              .arg(previous),
                                  pos);
        // For type 2 with a LowerLimit of 0.10, BreakPoint1 may go up to 10 + 99 = 109; 110 needs
        // a step of 100, which takes three digits.
        if (step > largest)
            throw CasioRangeError(typed + QStringLiteral(" is more than %1 hundredths above %2 (%3): a Type of %4 steps by "
                                                         "at most %1")
                                              .arg(largest)
                                              .arg(before)
                                              .arg(previous)
                                              .arg(type),
                                  pos);
        casio::writeNumber(buffer, pos, form.digits, false, step);
        // The next step counts from the point itself, just as DecodeRecord adds to its running
        // sum.
        previous = point;
    }
    // the characters no step takes (all of them for types 0 and 1, the last two for type 3)
    // stay the zeros the base wrote
}

// Limits what can be typed into Type to the range EncodeRecord accepts, so a wrong type is met at
// entry and not first when the record is written. Other columns keep the rule of the base.
std::optional<platform::NumberRule> tEcrPrgCasio6500TaxTable::TypedNumberRule(const QString& column) const
{
    // The column name is compared without regard to case, so a caller's spelling such as "type"
    // gets the same rule.
    if (column.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0)
        return platform::numberRule(0, 0, kLastTaxType);
    return tEcrPrgCasio6500::TypedNumberRule(column);
}

// Fills the row the table is currently adding; appending it and posting it are left to the caller,
// as the test shows.
void tEcrPrgCasio6500TaxTable::FillDefaults(platform::Table& table)
{
    table.setValue(QStringLiteral("Number"), NextNumber(table, QStringLiteral("Number")));
    // Type 0 goes with the zeros below: it keeps no break points, so EncodeRecord does not refuse
    // any of them in an untouched new row.
    table.setValue(QStringLiteral("Type"), 0);
    table.setValue(QStringLiteral("Rate"), 0.0);
    for (const char* f : {"Cycle", "LowerLimit", "InitialTax"})
        table.setValue(QLatin1String(f), 0);
    // Sets 0 explicitly so that the columns hold a value instead of staying null.
    for (int n = 1; n <= kBreakPoints; ++n)
        table.setValue(breakName(n), 0);
}
