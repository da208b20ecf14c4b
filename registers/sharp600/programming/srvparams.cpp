/*
 * Holds the register's options as a single row and turns it into a 62-byte record and back.
 * Options whose bits equal their value are declared in kOptionFields and coded by the base class.
 * Those that need a bias, a combined code or a different form per transfer mode are marked PcOnly
 * there, and EncodeRecord and DecodeRecord handle them after the base call. CheckRow turns down
 * values and combinations that have no code before they are written. The encoder, the decoder and
 * the check share the same tables and code functions, so a change to one side has to be matched on
 * the other.
 */
#include "registers/sharp600/programming/srvparams.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

namespace {

// Place of a biased option in the record: the byte offset, the lowest bit used, the number of
// bits, and the base added to values from 1 up. The highest value that fits is 2^bits - 1 - base,
// which is the bound CheckRow reports.
struct BiasedOption {
    const char* column;
    int byte, bit, bits, base;
};

// The value is an int for both kinds of option, so true and false in the table become 1 and 0.
// FillDefaults turns them back into Booleans by looking at the column's field type.
struct OptionDefault {
    const char* column;
    int value;
};

// Generated from the register's option catalogue: one line a field, in field-number order.
constexpr FieldSpec kOptionFields[] = {
    field::PcOnly("TaxSystem", FieldType::Integer),   // 2
    field::PcOnly("RoundingSystem", FieldType::Integer),   // 3
    field::Bits("TabSetting", 1, 1, 0, 2),   // 4
    field::Flag("InLineSystem", 2, 1, 4),   // 5
    field::PcOnly("LCDFormat", FieldType::Integer),   // 6
    field::PcOnly("IRBaudRate", FieldType::Integer),   // 7
    field::PcOnly("ScaleEntrySymbol", FieldType::Integer),   // 8
    field::Flag("TareEntry", 5, 1, 5),   // 9
    field::Bits("UnitWeight", 5, 1, 4, 1),   // 10
    field::Bits("FoodStamp", 5, 1, 0, 2),   // 11
    field::Flag("PrintingOfDate", 6, 1, 6).inverted(),   // 12
    field::Bits("FractionalQtyGas", 6, 1, 4, 2),   // 13
    field::Flag("PrtConsecNum", 6, 1, 2).inverted(),   // 14
    field::Bits("DecimalPosGas", 6, 1, 0, 2),   // 15
    field::Bits("FractionalQtyGasDisc", 7, 1, 4, 2),   // 16
    field::Bits("TabGasPrice", 7, 1, 1, 1),   // 17
    field::Flag("GasFunction", 7, 1, 0),   // 18
    field::Flag("PrtTax4SubttlOnXZ", 8, 1, 6).inverted(),   // 19
    field::Flag("PrtGrossRefundTax4XZ", 8, 1, 5).inverted(),   // 20
    field::Flag("PrtNetTax4OnXZ", 8, 1, 4).inverted(),   // 21
    field::Flag("PrtTaxWhenZeroTaxable", 8, 1, 2),   // 22
    field::Flag("PrtTaxWhenGSTIsVAT", 8, 1, 1).inverted(),   // 23
    field::Flag("PrtTaxWhenTaxIsZero", 8, 1, 0).inverted(),   // 24
    field::Flag("GSTExptOnXZ", 9, 1, 6).inverted(),   // 25
    field::PcOnly("Tax1_2Method", FieldType::Integer),   // 26
    field::PcOnly("Tax3Method", FieldType::Integer),   // 27
    field::PcOnly("Tax4Method", FieldType::Integer),   // 28
    field::Flag("PrtDeptAndPLUCode", 10, 1, 6),   // 29
    field::Bits("EntryMakesPLUStkNeg", 10, 1, 4, 2),   // 30
    field::Flag("BottleReturn", 10, 1, 2),   // 31
    field::Flag("HashDeptSetting", 10, 1, 1),   // 32
    field::Flag("SplitPricing", 11, 1, 6),   // 33
    field::Bits("MultiplicationEntry", 11, 1, 4, 2),   // 34
    field::Flag("PriceLookup", 11, 1, 2).inverted(),   // 35
    field::Flag("PresettingConsecNum", 11, 1, 1).inverted(),   // 36
    field::Flag("FractionalQuantity", 11, 1, 0),   // 37
    field::Flag("UPCJournal", 12, 1, 1).inverted(),   // 38
    field::Flag("UPCReceipt", 12, 1, 0).inverted(),   // 39
    field::Flag("MinusDeptPLU", 13, 1, 4),   // 40
    field::Flag("GT1OnZ", 14, 1, 6).inverted(),   // 41
    field::Flag("GT2OnZ", 14, 1, 5).inverted(),   // 42
    field::Flag("GT3OnZ", 14, 1, 4).inverted(),   // 43
    field::Flag("GT1OnX", 14, 1, 2),   // 44
    field::Flag("GT2OnX", 14, 1, 1),   // 45
    field::Flag("GT3OnX", 14, 1, 0),   // 46
    field::Flag("VoidModeTrnsToHourly", 15, 1, 6),   // 47
    field::Flag("ResetConsecNumInZ1", 15, 1, 4),   // 48
    field::Bits("PrintingXZReport", 15, 1, 2, 1),   // 49
    field::Flag("Z1ResetsGT", 15, 1, 0),   // 50
    field::Flag("PrtTrainGTOnX", 16, 1, 5),   // 51
    field::Flag("PrtTrainGTOnZ", 16, 1, 4).inverted(),   // 52
    field::Flag("PrtDataOnPLUReset", 16, 1, 2).inverted(),   // 53
    field::Flag("PrtVoidTtlsOnZ1", 17, 1, 5).inverted(),   // 54
    field::Flag("PrtVoidTtlsOnZ2", 17, 1, 6).inverted(),   // 55
    field::Flag("DrawerOpenSrvrOnOff", 18, 1, 5),   // 56
    field::Bits("ServerEntrySystem", 19, 1, 5, 1),   // 57
    field::Bits("FractionTreatment", 20, 1, 4, 2),   // 58
    field::Flag("CDCheck", 20, 1, 2),   // 59
    field::Bits("ReceiptSlipHeaderFmt", 21, 1, 1, 2),   // 60
    field::Bits("DataPrintFormat", 22, 1, 4, 2),   // 61
    field::Bits("TimeSystem", 22, 1, 0, 1),   // 62
    field::Bits("AfterTransactionReceipt", 23, 1, 6, 1),   // 63
    field::Flag("CopyReceiptFunction", 23, 1, 5),   // 64
    field::Bits("FooterPrintControl", 23, 1, 4, 1),   // 65
    field::PcOnly("StampLogoMsgControl", FieldType::Integer),   // 66
    field::Bits("TotalVpAmount", 24, 1, 4, 1),   // 67
    field::Flag("PrintingOfSubtotal", 24, 1, 2),   // 68
    field::Flag("PrintingOfMDSESubtotal", 24, 1, 1),   // 69
    field::Flag("EscapeCompulsBillOper", 24, 1, 0),   // 70
    field::Bits("LockErrorBuzzer", 25, 1, 5, 1),   // 71
    field::Flag("BufferedKeyboard", 25, 1, 4).inverted(),   // 72
    field::Flag("DrawerCloseCompulsory", 25, 1, 2),   // 73
    field::Bits("ErrorSystem", 25, 1, 1, 1),   // 74
    field::Flag("KeyTouchSound", 25, 1, 0).inverted(),   // 75
    field::Flag("ReceiptAtNoSale", 26, 1, 6).inverted(),   // 76
    field::Flag("NoSaleKeySeparation", 26, 1, 5).inverted(),   // 77
    field::Flag("TaxDelete", 26, 1, 4),   // 78
    field::Bits("ActionWhenLocked", 27, 1, 6, 1),   // 79
    field::Flag("NoSaleAfterNonAdd", 26, 1, 0),   // 80
    field::Flag("VoidMode", 27, 1, 5).inverted(),   // 81
    field::Flag("NonAddCodeCompulsory", 27, 1, 4),   // 82
    field::Flag("ManualTax", 27, 1, 2).inverted(),   // 83
    field::Flag("CheckCashing", 27, 1, 1),   // 84
    field::Flag("NonAddCodeEntry", 27, 1, 0).inverted(),   // 85
    field::Bits("AmountSymbol", 28, 1, 4, 2),   // 86
    field::Bits("POSystem", 28, 1, 0, 1),   // 87
    field::Flag("PaperNearEndCheck", 29, 1, 6).inverted(),   // 88
    field::Bits("NumOfSbtlDiscPerTrns", 29, 1, 5, 1),   // 89
    field::Bits("RASystem", 29, 1, 4, 1),   // 90
    field::Bits("ActionOnTextOverlap", 30, 1, 4, 1),   // 91
    field::Flag("FinalizeByCharge", 30, 1, 2),   // 92
    field::Flag("FoodstampSubtotal", 30, 1, 0),   // 93
    field::Flag("NegMerchandiseSbtl", 31, 1, 6).inverted(),   // 94
    field::Flag("CompulsSbtlBeforeTend", 31, 1, 5),   // 95
    field::Flag("CompulsSbtlBfrNonTend", 31, 1, 4),   // 96
    field::Flag("PrtCouponPLUOnXZ", 31, 1, 2).inverted(),   // 97
    field::Flag("PrtNetSalesSbtlXZ", 31, 1, 1).inverted(),   // 98
    field::Flag("PrtCheckChangeOnXZ", 31, 1, 0).inverted(),   // 99
    field::Flag("PrtTax1SbtlXZ", 32, 1, 6).inverted(),   // 100
    field::Flag("PrtTax1GrossXZ", 32, 1, 5).inverted(),   // 101
    field::Flag("PrtTax1NetXZ", 32, 1, 4).inverted(),   // 102
    field::Flag("PrtTax2SbtlXZ", 32, 1, 2).inverted(),   // 103
    field::Flag("PrtTax2GrossXZ", 32, 1, 1).inverted(),   // 104
    field::Flag("PrtTax2NetXZ", 32, 1, 0).inverted(),   // 105
    field::Flag("PrtTax3SbtlXZ", 33, 1, 6).inverted(),   // 106
    field::Flag("PrtTax3GrossXZ", 33, 1, 5).inverted(),   // 107
    field::Flag("PrtTax3NetXZ", 33, 1, 4).inverted(),   // 108
    field::Flag("PrtTotalTaxOnXZ", 33, 1, 2).inverted(),   // 109
    field::Flag("PrtGrossManTaxXZ", 33, 1, 1).inverted(),   // 110
    field::Flag("PrtNetManTaxXZ", 33, 1, 0).inverted(),   // 111
    field::Flag("PrtTextForAssocPLU", 34, 1, 6).inverted(),   // 112
    field::Flag("DirectNonTendFinalize", 34, 1, 5),   // 113
    field::Bits("OutputComboMealToKP", 34, 1, 4, 1),   // 114
    field::Flag("PrtRedZeroPLUPrice", 34, 1, 1),   // 115
    field::Flag("FractForNonScalePLU", 34, 1, 0).inverted(),   // 116
    field::Flag("KPRecap", 35, 1, 5).inverted(),   // 117
    field::Flag("PrtPLUOnKPInDbl", 35, 1, 4),   // 118
    field::Flag("TipPaidInclCashTip", 35, 1, 2).inverted(),   // 119
    field::Flag("ClearTipTtlOnServrZ1", 35, 1, 1),   // 120
    field::Flag("PrtTipTtlOnSrvrRpt", 35, 1, 0),   // 121
    field::PcOnly("GLU_PBLUSystem", FieldType::Integer),   // 122
    field::PcOnly("GLU_PBLUCodeEntryCompu", FieldType::Boolean),   // 123
    field::Flag("CheckSrvrNumOnGC", 36, 1, 2).inverted(),   // 124
    field::Bits("GCNumSystem", 36, 1, 0, 1),   // 125
    field::Flag("PBEntryCompulsory", 37, 1, 5),   // 126
    field::Flag("PrtAmtIfZeroPLUPrice", 37, 1, 4),   // 127
    field::Flag("ConversionPrintingSbtl", 37, 1, 2).inverted(),   // 128
    field::Bits("ForeignCurrFormat", 37, 1, 0, 1),   // 129
    field::Flag("BackupMasterExists", 38, 1, 4),   // 131
    field::Flag("SystemReportInBackup", 38, 1, 2),   // 132
    field::PcOnly("BroadcastComm", FieldType::Integer),   // 133
    field::Flag("AutomaticDownload", 39, 1, 6).inverted(),   // 134
    field::Flag("ProgramAtSatelite", 39, 1, 4),   // 135
    field::Bits("RegisterIs", 39, 1, 0, 2),   // 136
    field::Flag("UPCEToUPCA", 40, 1, 6),   // 137
    field::Bits("GLUSystem", 40, 1, 2, 1),   // 138
    field::Flag("BillPrinting", 41, 1, 4).inverted(),   // 139
    field::Flag("TipPaidIsAuto", 41, 1, 2).inverted(),   // 140
    field::Flag("DollarCoins", 42, 1, 0),   // 141
    field::PcOnly("RecordNumTLog", FieldType::Integer),   // 143
    field::Flag("TLogEnabled", 45, 1, 4),   // 144
    field::Bits("PollingCycle", 45, 1, 0, 4),   // 145
    field::Flag("LockAfterDailyNetZ", 47, 1, 1).inverted(),   // 146
    field::Flag("LockAfterTransZ", 47, 1, 0).inverted(),   // 147
    field::Flag("VariousIndivReset", 48, 1, 0),   // 148
    field::Bits("RptPrtWhenConsolDly", 49, 1, 4, 2),   // 149
    field::Flag("ResetIfServerSignedOn", 49, 1, 1),   // 150
    field::Flag("ResetInOpenStore", 49, 1, 0),   // 151
    field::Bits("PrtLastVoidOnKP", 50, 1, 5, 1),   // 152
    field::Bits("PrtPastVoidOnKP", 50, 1, 4, 1),   // 153
    field::Flag("ProgramReset", 50, 1, 2),   // 154
    field::Flag("SendRefundDataToKP", 50, 1, 1).inverted(),   // 155
    field::Flag("OpenCloseStoreStndAlon", 51, 1, 6),   // 157
    field::Flag("SendATWithOpenStore", 51, 1, 5),   // 158
    field::Flag("SendATWithCloseStore", 51, 1, 4),   // 159
    field::Flag("ReverseOnline", 51, 1, 2),   // 160
    field::Flag("PrtSlipLogo", 54, 1, 4),   // 161
    field::Flag("VPOnSlip", 54, 1, 1),   // 162
    field::Flag("HeaderPrtOnReorder", 54, 1, 0).inverted(),   // 163
    field::Flag("PrtPLUOnBillIfZero", 55, 1, 6).inverted(),   // 164
    field::Flag("PrtAssocPLUOnBill", 55, 1, 5).inverted(),   // 165
    field::Flag("PrtPBServiceOnSlip", 55, 1, 2).inverted(),   // 166
    field::Bits("CompulsBillPrtSystem", 55, 1, 0, 2),   // 167
    field::Bits("KPPrtFormatFinal", 56, 1, 4, 1),   // 168
    field::Flag("TransWithOpenGLU", 56, 1, 0),   // 169
    field::Bits("WhenClosedFileFull", 57, 1, 4, 1),   // 170
    field::PcOnly("MethodOfPresentingTax", FieldType::Integer),   // 171
    field::PcOnly("TaxStatusOfPLU_UPC", FieldType::Integer),   // 172
    field::Flag("HashDeptEffectHrlySls", 58, 1, 0),   // 173
};

// What the screen shows for the values of the options that are lists, in the register's
// order: "text<TAB>value" lines (the Boolean SplitPricing stores False and True).
struct OptionChoices {
    const char* column;
    // One string for the whole list: lines are parted by a newline, the text and its stored value
    // by a tab. The value is what the row holds and not what the register receives: "CHECK OUT
    // mode" is 1 in the row and goes out as 5, because LCDFormat has a base of 4.
    const char* choices;
};
// The column names must match those in kOptionFields letter for letter, as ChoicesOf compares them
// exactly. A value offered here must also have a code: the highest TaxSystem choice, 2, becomes 7
// and fills its three bits, so a further choice would be refused by CheckRow.
constexpr OptionChoices kChoices[] = {
    {"TaxSystem", "Auto 1-4 & Man\t0\nCAnadian Tax\t1\nCanadian Tax (11)\t2"},
    {"RoundingSystem", "Normal\t0\nSingapore\t1"},
    {"TabSetting", "0\t0\n0.0\t1\n0.00\t2\n0.000\t3"},
    {"LCDFormat", "GLU mode\t0\nCHECK OUT mode\t1"},
    {"IRBaudRate", "2400\t0\n4800\t1\n9600\t2\n19200\t3\n38400\t4\n57600\t5\n115200\t6"},
    {"ScaleEntrySymbol", "LB\t0\nKG\t1"},
    {"UnitWeight", "2id(3id)+2dd\t0\n1id(2id)+3dd\t1"},
    {"FoodStamp", "No Food Stamps\t0\nTax Not Payable In FS\t1\nTax Payable in FS\t2\nFS Forgiveness\t3"},
    {"FractionalQtyGas", "Round Off\t0\nRound Up\t1\nRound Down\t2"},
    {"DecimalPosGas", "0\t0\n0.0\t1\n0.00\t2\n0.000\t3"},
    {"FractionalQtyGasDisc", "Round Off\t0\nRound Up\t1\nRound Down\t2"},
    {"TabGasPrice", "0.00\t0\n0.000\t1"},
    {"Tax1_2Method", "Tax on Tax\t0\nTax on Base\t1"},
    {"Tax3Method", "VAT\t0\nTax on Tax (PST)\t1\nTax on Base (PST)\t2\nAdd on Tax\t3"},
    {"Tax4Method", "VAT\t0\nAdd On Tax\t1"},
    {"EntryMakesPLUStkNeg", "allow always\t0\nallow if error\t1\ninhibited\t2"},
    {"SplitPricing", "Quantity\tFalse\nPackage\tTrue"},
    {"MultiplicationEntry", "Multiplication\t0\nSuccessive multiplication\t1\nSplit pricing\t2\nFFx (FF sequence + Split pricing)\t3"},
    {"PrintingXZReport", "Receipt & Journal\t0\nJournal only\t1"},
    {"ServerEntrySystem", "Stay Down\t0\nAuto Sign Off\t1"},
    {"FractionTreatment", "Round Off\t0\nRound Up\t1\nRound Down\t2"},
    {"ReceiptSlipHeaderFmt", "Format 1\t0\nFormat 2\t1\nFormat 3\t2"},
    {"DataPrintFormat", "M / D / Y\t0\nD / M / Y\t1\nY / M / D\t2"},
    {"TimeSystem", "12 Hour\t0\n24 Hour\t1"},
    {"AfterTransactionReceipt", "Total only\t0\nDetail\t1"},
    {"FooterPrintControl", "All Receipts\t0\nOn Select Key\t1"},
    {"StampLogoMsgControl", "3 Line Hdr\t0\nStamp Only\t1\nStamp & 3 Line Ftr\t2\n6 Line Hdr\t3\n3 Line Hdr & Ftr\t4"},
    {"TotalVpAmount", "Total amount\t0\nTendered amount\t1"},
    {"LockErrorBuzzer", "For 2 sec\t0\nConstant\t1"},
    {"ErrorSystem", "All Lock Error\t0\nMisoperation\t1"},
    {"ActionWhenLocked", "Unlocked by CL key\t0\nEnforces paper roll replacement\t1"},
    {"AmountSymbol", "$\t0\n*\t1\n(Space)\t2"},
    {"POSystem", "Mixed Entry\t0\nCash Only Entry\t1"},
    {"NumOfSbtlDiscPerTrns", "Any Number\t0\nOnly Once\t1"},
    {"RASystem", "Mixed Entry\t0\nCash Only Entry\t1"},
    {"ActionOnTextOverlap", "Truncate Text\t0\n2-Line Print\t1"},
    {"OutputComboMealToKP", "By Assoc PLU\t0\nCombo's KP\t1"},
    {"GLU_PBLUSystem", "PBLU\t0\nGLU\t1"},
    {"GCNumSystem", "Auto Generation\t0\nManual\t1"},
    {"ForeignCurrFormat", "Dec Dig Printed\t0\nOmit Dig < Tab\t1"},
    {"RegisterIs", "Stand Alone\t0\nSatellite\t1\nMaster\t2\nBack Up Master\t3"},
    {"GLUSystem", "Centralized\t0\nIndividual\t1"},
    {"PollingCycle", "0 Sec\t0\n1 Sec\t1\n2 Sec\t2\n3 Sec\t3\n4 Sec\t4\n5 Sec\t5\n6 Sec\t6\n7 Sec\t7\n8 Sec\t8\n9 Sec\t9"},
    {"RptPrtWhenConsolDly", "Indiv & Consol\t0\nConsolidation\t1\nIndividuals\t2"},
    {"PrtLastVoidOnKP", "Both Printed\t0\nAren't Printed\t1"},
    {"PrtPastVoidOnKP", "Both Printed\t0\nAren't Printed\t1"},
    {"CompulsBillPrtSystem", "Accor To Media\t0\nEvery Entry\t1\nPB Entry\t2"},
    {"KPPrtFormatFinal", "Simple\t0\nDetail\t1"},
    {"WhenClosedFileFull", "Inhibited\t0\nContinue\t1"},
    {"MethodOfPresentingTax", "Total Tax\t0\nEvery Tax\t1"},
    {"TaxStatusOfPLU_UPC", "Assoc. DEPT.\t0\nNon-taxable\t1"},
};

// Options whose register code adds a base to the value (a value below 1 is code 0).
constexpr BiasedOption kBiased[] = {
    {"TaxSystem", 0, 0, 3, 5},
    {"RoundingSystem", 1, 4, 4, 7},
    {"LCDFormat", 3, 4, 4, 4},
    {"IRBaudRate", 4, 4, 4, 2},
    {"ScaleEntrySymbol", 4, 0, 2, 1},
};

// The default row (the Sharp 700 sets LCDFormat and FoodStamp to 0).
constexpr OptionDefault kDefaults[] = {
    {"TaxSystem", 0}, {"RoundingSystem", 0}, {"TabSetting", 2}, {"InLineSystem", false}, {"LCDFormat", 1},
    {"IRBaudRate", 6}, {"ScaleEntrySymbol", 0}, {"TareEntry", false}, {"UnitWeight", 0}, {"FoodStamp", 3},
    {"PrintingOfDate", true}, {"FractionalQtyGas", 0}, {"PrtConsecNum", true}, {"DecimalPosGas", 0},
    {"FractionalQtyGasDisc", 0}, {"TabGasPrice", 0}, {"GasFunction", false}, {"PrtTax4SubttlOnXZ", true},
    {"PrtGrossRefundTax4XZ", true}, {"PrtNetTax4OnXZ", true}, {"PrtTaxWhenZeroTaxable", false},
    {"PrtTaxWhenGSTIsVAT", true}, {"PrtTaxWhenTaxIsZero", true}, {"GSTExptOnXZ", true}, {"Tax1_2Method", 1},
    {"Tax3Method", 2}, {"Tax4Method", 1}, {"PrtDeptAndPLUCode", false}, {"EntryMakesPLUStkNeg", 0},
    {"BottleReturn", false}, {"HashDeptSetting", false}, {"SplitPricing", false}, {"MultiplicationEntry", 3},
    {"PriceLookup", true}, {"PresettingConsecNum", true}, {"FractionalQuantity", false}, {"UPCJournal", true},
    {"UPCReceipt", true}, {"MinusDeptPLU", true}, {"GT1OnZ", true}, {"GT2OnZ", true}, {"GT3OnZ", true},
    {"GT1OnX", false}, {"GT2OnX", false}, {"GT3OnX", false}, {"VoidModeTrnsToHourly", false},
    {"ResetConsecNumInZ1", false}, {"PrintingXZReport", 0}, {"Z1ResetsGT", false}, {"PrtTrainGTOnX", true},
    {"PrtTrainGTOnZ", true}, {"PrtDataOnPLUReset", true}, {"PrtVoidTtlsOnZ1", true}, {"PrtVoidTtlsOnZ2", true},
    {"DrawerOpenSrvrOnOff", false}, {"ServerEntrySystem", 1}, {"FractionTreatment", 0}, {"CDCheck", false},
    {"ReceiptSlipHeaderFmt", 0}, {"DataPrintFormat", 0}, {"TimeSystem", 0}, {"AfterTransactionReceipt", 1},
    {"CopyReceiptFunction", true}, {"FooterPrintControl", 0}, {"StampLogoMsgControl", 1}, {"TotalVpAmount", 0},
    {"PrintingOfSubtotal", false}, {"PrintingOfMDSESubtotal", false}, {"EscapeCompulsBillOper", true},
    {"LockErrorBuzzer", 0}, {"BufferedKeyboard", true}, {"DrawerCloseCompulsory", true}, {"ErrorSystem", 0},
    {"KeyTouchSound", true}, {"ReceiptAtNoSale", true}, {"NoSaleKeySeparation", true}, {"TaxDelete", true},
    {"ActionWhenLocked", 0}, {"NoSaleAfterNonAdd", true}, {"VoidMode", true}, {"NonAddCodeCompulsory", false},
    {"ManualTax", true}, {"CheckCashing", false}, {"NonAddCodeEntry", true}, {"AmountSymbol", 0}, {"POSystem", 0},
    {"PaperNearEndCheck", false}, {"NumOfSbtlDiscPerTrns", 0}, {"RASystem", 0}, {"ActionOnTextOverlap", 1},
    {"FinalizeByCharge", true}, {"FoodstampSubtotal", false}, {"NegMerchandiseSbtl", true},
    {"CompulsSbtlBeforeTend", false}, {"CompulsSbtlBfrNonTend", false}, {"PrtCouponPLUOnXZ", true},
    {"PrtNetSalesSbtlXZ", true}, {"PrtCheckChangeOnXZ", true}, {"PrtTax1SbtlXZ", true}, {"PrtTax1GrossXZ", true},
    {"PrtTax1NetXZ", true}, {"PrtTax2SbtlXZ", true}, {"PrtTax2GrossXZ", true}, {"PrtTax2NetXZ", true},
    {"PrtTax3SbtlXZ", true}, {"PrtTax3GrossXZ", true}, {"PrtTax3NetXZ", true}, {"PrtTotalTaxOnXZ", true},
    {"PrtGrossManTaxXZ", true}, {"PrtNetManTaxXZ", true}, {"PrtTextForAssocPLU", true},
    {"DirectNonTendFinalize", true}, {"OutputComboMealToKP", 0}, {"PrtRedZeroPLUPrice", true},
    {"FractForNonScalePLU", true}, {"KPRecap", false}, {"PrtPLUOnKPInDbl", true}, {"TipPaidInclCashTip", true},
    {"ClearTipTtlOnServrZ1", true}, {"PrtTipTtlOnSrvrRpt", true}, {"GLU_PBLUSystem", 1},
    {"GLU_PBLUCodeEntryCompu", true}, {"CheckSrvrNumOnGC", true}, {"GCNumSystem", 1}, {"PBEntryCompulsory", false},
    {"PrtAmtIfZeroPLUPrice", false}, {"ConversionPrintingSbtl", true}, {"ForeignCurrFormat", 0},
    {"BackupMasterExists", false}, {"SystemReportInBackup", false}, {"BroadcastComm", 0},
    {"AutomaticDownload", false}, {"ProgramAtSatelite", false}, {"RegisterIs", 0}, {"UPCEToUPCA", false},
    {"GLUSystem", 0}, {"BillPrinting", true}, {"TipPaidIsAuto", true}, {"DollarCoins", false}, {"RecordNumTLog", 0},
    {"TLogEnabled", true}, {"PollingCycle", 0}, {"LockAfterDailyNetZ", false}, {"LockAfterTransZ", false},
    {"VariousIndivReset", true}, {"RptPrtWhenConsolDly", 0}, {"ResetIfServerSignedOn", true},
    {"ResetInOpenStore", true}, {"PrtLastVoidOnKP", 0}, {"PrtPastVoidOnKP", 0}, {"ProgramReset", false},
    {"SendRefundDataToKP", true}, {"OpenCloseStoreStndAlon", false}, {"SendATWithOpenStore", false},
    {"SendATWithCloseStore", false}, {"ReverseOnline", false}, {"PrtSlipLogo", true}, {"VPOnSlip", false},
    {"HeaderPrtOnReorder", true}, {"PrtPLUOnBillIfZero", false}, {"PrtAssocPLUOnBill", false},
    {"PrtPBServiceOnSlip", true}, {"CompulsBillPrtSystem", 0}, {"KPPrtFormatFinal", 0}, {"TransWithOpenGLU", false},
    {"WhenClosedFileFull", 0}, {"MethodOfPresentingTax", 0}, {"TaxStatusOfPLU_UPC", 0},
    {"HashDeptEffectHrlySls", false},
};

// No key column: the file is a single row, so there is nothing to tell rows apart by.
constexpr IndexSpec kOptionIndexes[] = {{"", "", IndexOption::Primary}};   // the row order

constexpr FileSpec optionsSpec(const char* className)
{
    // Both models share the whole description apart from the class name. defaultsPerRecord is
    // false because FillDefaults builds the complete row itself, with its own append and post, and
    // does not fill a row that the caller has opened.
    return {.className = className,
            .prgName = "Srv Parameters",
            .layout = {kOptionFields, kOptionIndexes, 62},
            .fileNumber = 193,
            .capabilities = kCapSave | kCapMaintainList,
            .defaultsPerRecord = false};
}
constexpr FileSpec kOptions600 = optionsSpec("tEcrPrgSharp600SrvParameters");
constexpr FileSpec kOptions700 = optionsSpec("tEcrPrgSharp700SrvParameters");

// Register bits the encoders set where no option lies: byte, first bit, bits, value.
constexpr int kFixedBits[][4] = {{19, 0, 4, 4}, {38, 5, 1, 1}, {46, 4, 4, 1}, {46, 0, 4, 4}, {47, 4, 4, 3}, {48, 1, 1, 1}};

// The tax-method code's Tax3Method for codes 0 to 9 (10 to 15 leave it as it is).
constexpr int kTax3OfCode[] = {0, 0, 1, 2, 1, 2, 0, 0, 3, 3};

// These nine columns are PcOnly in kOptionFields, so their place in the record is known to
// EncodeRecord and DecodeRecord alone. The spelling must stay equal to the field table's, since
// rows are read and written by these names.
const QString kTax12 = QStringLiteral("Tax1_2Method");
const QString kTax3 = QStringLiteral("Tax3Method");
const QString kTax4 = QStringLiteral("Tax4Method");
const QString kStamp = QStringLiteral("StampLogoMsgControl");
const QString kGluSystem = QStringLiteral("GLU_PBLUSystem");
const QString kGluCompulsory = QStringLiteral("GLU_PBLUCodeEntryCompu");
const QString kPresenting = QStringLiteral("MethodOfPresentingTax");
const QString kTaxStatus = QStringLiteral("TaxStatusOfPLU_UPC");
const QString kTLog = QStringLiteral("RecordNumTLog");

// The tax-method code of Tax4Method, Tax3Method and Tax1_2Method; -1 for a set it has none for.
int taxMethodCode(int t4, int t3, int t12)
{
    // The Tax1_2Method value matters only in the branches that add it to a code. Where Tax3Method
    // alone settles the code, t12 is not looked at here; CheckRow compares it with the code's
    // lowest bit afterwards.
    const bool t12ok = t12 == 0 || t12 == 1;
    // Codes 0 to 3 stand for Tax4Method 0. With Tax3Method 0 the code is t12 itself, 0 or 1;
    // Tax3Method 1 gives 2 and Tax3Method 2 gives 3.
    if (t4 == 0)
        return t3 == 0 ? (t12ok ? t12 : -1) : t3 == 1 ? 2 : 3;
    // Codes 4 to 9 stand for Tax4Method 1. Tax3Method 1 and 2 give 4 and 5, while 0 and 3 leave
    // room for both t12 values: 6 or 7, and 8 or 9. The even code of each pair is t12 = 0, which
    // lets the decoder read t12 from the lowest bit.
    if (t4 == 1)
        return t3 == 0 ? (t12ok ? 6 + t12 : -1) : t3 == 1 ? 4 : t3 == 2 ? 5 : (t12ok ? 8 + t12 : -1);
    return -1;
}

// The tax-presentation code of MethodOfPresentingTax and TaxStatusOfPLU_UPC (1, 0 writes 2).
int presentationCode(int method, int status)
{
    // Both inputs must be 0 or 1; for anything else -1 tells CheckRow to refuse the row.
    if ((method != 0 && method != 1) || (status != 0 && status != 1))
        return -1;
    // Method 0 sends the status unchanged, so 0 or 1. Method 1 sends 2 for status 0 and 4 for
    // status 1. DecodeRecord tests for these same four codes and has to change along with them.
    return method == 0 ? status : status == 1 ? 4 : 2;
}

} // namespace

const FileSpec* tEcrPrgSharp600SrvParameters::Spec() const { return &kOptions600; }

// Finds an option's list by its column name. The result points into constant text, so the caller
// neither frees nor changes it; a column without a list gives nullptr, which the caller must test
// for.
const char* tEcrPrgSharp600SrvParameters::ChoicesOf(QLatin1StringView column)
{
    for (const OptionChoices& c : kChoices)
        if (column == QLatin1StringView(c.column))
            return c.choices;
    return nullptr;
}
const FileSpec* tEcrPrgSharp700SrvParameters::Spec() const { return &kOptions700; }

namespace {

// Whether the three tax methods are sent as a code that is received as the same three.
bool taxMethodsKept(int t4, int t3, int t12)
{
    const int code = taxMethodCode(t4, t3, t12);
    // Repeats what DecodeRecord does with the code and compares all three results. The range test
    // comes first because it guards the table index. For example 1, 3, 0 gives code 8, read back
    // as 1, 3, 0, and is kept; 0, 3, 1 gives code 3, for which the table says Tax3Method 2, and is
    // not.
    return code >= 0 && code <= 9 && (code & 1) == t12 && kTax3OfCode[code] == t3 && (code < 4 ? 0 : 1) == t4;
}

} // namespace

QList<int> tEcrPrgSharp600SrvParameters::Tax12MethodsKept(int tax4, int tax3)
{
    // Tries both Tax1_2Method values and keeps those that survive the round trip, in rising order.
    // For Tax4Method 1, Tax3Method 0 gives codes 6 and 7, so both stay; Tax3Method 1 gives code 4
    // either way, so 0 alone stays. The list is empty when the pair cannot be kept at all, as with
    // Tax4Method 0 and Tax3Method 3.
    QList<int> kept;
    for (int t12 : {0, 1})
        if (taxMethodsKept(tax4, tax3, t12))
            kept << t12;
    return kept;
}

QList<int> tEcrPrgSharp600SrvParameters::Tax3MethodsKept(int tax4)
{
    // A Tax3Method counts as possible when at least one Tax1_2Method goes with it. Tax4Method 0
    // therefore gives 0, 1 and 2, Tax4Method 1 gives 0 to 3, and any other Tax4Method gives an
    // empty list, since taxMethodCode has no code for it.
    QList<int> kept;
    for (int t3 = 0; t3 <= 3; ++t3)
        if (!Tax12MethodsKept(tax4, t3).isEmpty())
            kept << t3;
    return kept;
}

// Returns the first fault as a message, or an empty string when the row is accepted. The options
// coded in this class are tested before the declared ones, which the base class looks at last. An
// empty variant converts to 0 through toInt(), so it is judged as the value 0.
QString tEcrPrgSharp600SrvParameters::CheckRow(const RecordRow& row) const
{
    const int taxCode = taxMethodCode(row.value(kTax4).toInt(), row.value(kTax3).toInt(), row.value(kTax12).toInt());
    if (taxCode < 0)
        return QStringLiteral("Tax4Method %1, Tax3Method %2 and Tax1_2Method %3 have no tax-method code")
            .arg(row.value(kTax4).toInt())
            .arg(row.value(kTax3).toInt())
            .arg(row.value(kTax12).toInt());
    // codes 2 to 5 fix tax 1 and 2's method by their lowest bit: another would come back changed
    if ((taxCode & 1) != row.value(kTax12).toInt())
        return QStringLiteral("Tax1_2Method %1 cannot go with Tax4Method %2 and Tax3Method %3: the register keeps %4")
            .arg(row.value(kTax12).toInt())
            .arg(row.value(kTax4).toInt())
            .arg(row.value(kTax3).toInt())
            .arg(taxCode & 1);
    if (presentationCode(row.value(kPresenting).toInt(), row.value(kTaxStatus).toInt()) < 0)
        return QStringLiteral("MethodOfPresentingTax %1 and TaxStatusOfPLU_UPC %2 have no code")
            .arg(row.value(kPresenting).toInt())
            .arg(row.value(kTaxStatus).toInt());
    // The bound is that of the two decimal digits used on serial lines. It holds in every mode,
    // although the single binary byte could carry more, so a row accepted for one connection is
    // accepted for the other.
    const int tlog = row.value(kTLog).toInt();
    if (tlog < 0 || tlog > 99)
        return QStringLiteral("RecordNumTLog %1 is not between 0 and 99").arg(tlog);
    const int stamp = row.value(kStamp).toInt();
    if (stamp < 0 || stamp > 4)
        return QStringLiteral("StampLogoMsgControl %1 is not between 0 and 4").arg(stamp);
    // TaxSystem has three bits and base 5: value 2 becomes 7 and fits, value 3 would become 8 and
    // is refused as not between 0 and 2. Value 0 needs no test because it is sent as code 0
    // without the base.
    for (const BiasedOption& o : kBiased) {
        const int value = row.value(QLatin1String(o.column)).toInt();
        if (value >= 1 && value + o.base >= (1 << o.bits))
            return QStringLiteral("%1 %2 is not between 0 and %3").arg(QLatin1String(o.column)).arg(value).arg((1 << o.bits) - 1 - o.base);
    }
    // Comes last and covers the declared options; the PcOnly ones have no bits of their own for it
    // to measure.
    return tEcrPrgSharp600::CheckRow(row);
}

void tEcrPrgSharp600SrvParameters::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // The base call takes offset by reference, so the record's start is saved for the codec, whose
    // byte numbers count from it.
    const int origin = offset;
    // Must run before the writes below. Its check refuses rows for which taxMethodCode or
    // presentationCode returns -1, so those codes never reach writeBits. It also puts the declared
    // options in place, some of them in bytes that are shared with the bits added here, such as
    // byte 23.
    tEcrPrgSharp600::EncodeRecord(buffer, row, offset, recIndex);   // checks the row, the declared options
    // Faults thrown while these extra bits are written are passed to RowError with the record's
    // index, so the message can be tied to a row. The base call stands outside and reports its
    // own.
    try {
        WithRecordCodec(origin, [&](auto& codec) {
            for (const BiasedOption& o : kBiased) {
                const int value = row.value(QLatin1String(o.column)).toInt();
                // IRBaudRate 6 has base 2 and goes out as 8 in the upper half of byte 4;
                // ScaleEntrySymbol 1 goes out as 2 in the lowest bits of the same byte. Value 0
                // must stay 0 and not become the bare base, because the decoder takes code 0 for
                // value 0.
                codec.writeBits(buffer, o.byte, 1, o.bit, o.bits, value >= 1 ? value + o.base : 0);
            }
            // Constant for every row: byte 46, for instance, gets 1 in its upper and 4 in its
            // lower half, hex 14. Several of these bytes also hold declared options, such as
            // ServerEntrySystem in bit 5 of byte 19, so only the listed bits may be written.
            // DecodeRecord does not read them.
            for (const auto& [byte, bit, bits, value] : kFixedBits)
                codec.writeBits(buffer, byte, 1, bit, bits, value);
            // The three methods share the low half of byte 9. The default row's Tax4Method 1,
            // Tax3Method 2 and Tax1_2Method 1 give code 5.
            codec.writeBits(buffer, 9, 1, 0, 4,
                            taxMethodCode(row.value(kTax4).toInt(), row.value(kTax3).toInt(), row.value(kTax12).toInt()));
            const int stamp = row.value(kStamp).toInt();
            // The codes run 0, 1, 2, 3, 5: the fifth choice skips 4, and the decoder maps 5 back
            // to 4.
            codec.writeBits(buffer, 23, 1, 0, 3, stamp == 4 ? 5 : stamp);
            const bool pblu = row.value(kGluSystem).toInt() == 0;
            // Two options in one three-bit code: 2 for PBLU or 4 for GLU, plus 1 when code entry
            // is compulsory. The default row, GLU with compulsory entry, gives 5; PBLU without it
            // gives 2.
            codec.writeBits(buffer, 36, 1, 4, 3, (pblu ? 2 : 4) + (row.value(kGluCompulsory).toBool() ? 1 : 0));
            codec.writeBits(buffer, 57, 1, 0, 4, presentationCode(row.value(kPresenting).toInt(), row.value(kTaxStatus).toInt()));
            // two decimal digits over serial lines, one byte over TCP/IP
            if (Binary())
                codec.writeHex(buffer, 44, 1, row.value(kTLog).toInt());
            else
                codec.writeNumber(buffer, 44, 1, row.value(kTLog).toInt(), false);
        });
    } catch (const std::exception& e) {
        RowError(recIndex, QString::fromUtf8(e.what()));
    }
}

void tEcrPrgSharp600SrvParameters::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const int origin = offset;
    // Runs first and fills the declared options from the same record. The PcOnly columns are then
    // set below from origin, as offset has been handed to the base class by reference.
    tEcrPrgSharp600::DecodeRecord(row, buffer, offset, recIndex);   // the declared options
    WithRecordCodec(origin, [&](auto& codec) {
        for (const BiasedOption& o : kBiased) {
            const qint64 code = codec.readBits(buffer, o.byte, 1, o.bit, o.bits);
            // Takes the base off again: LCDFormat code 5 becomes 1. Code 0 is kept apart because
            // it was sent without a base; subtracting there would turn LCDFormat 0 into -4.
            row.setValue(QLatin1String(o.column), code > 0 ? code - o.base : 0);
        }
        // Undoes taxMethodCode. The lowest bit is Tax1_2Method, codes below 4 mean Tax4Method 0,
        // and the table supplies Tax3Method. Code 5 reads as 1, 1 and 2 for Tax1_2Method,
        // Tax4Method and Tax3Method; code 8 reads as 0, 1 and 3. The test against 10 keeps the
        // index inside the ten entries, as four bits can hold up to 15.
        const int tax = int(codec.readBits(buffer, 9, 1, 0, 4));
        row.setValue(kTax12, tax & 1);
        row.setValue(kTax4, tax < 4 ? 0 : 1);
        if (tax < 10)
            row.setValue(kTax3, kTax3OfCode[tax]);
        const int stamp = int(codec.readBits(buffer, 23, 1, 0, 3));
        row.setValue(kStamp, stamp == 5 ? 4 : stamp);
        // Codes 2 and 3 are PBLU and other codes count as GLU; entry is compulsory unless the code
        // is exactly 2 or 4. Code 5 therefore gives GLU with compulsory entry, and code 2 PBLU
        // without.
        const int glu = int(codec.readBits(buffer, 36, 1, 4, 3));
        row.setValue(kGluSystem, glu == 2 || glu == 3 ? 0 : 1);
        row.setValue(kGluCompulsory, !(glu == 2 || glu == 4));
        // Separates the two options again: 0 and 1 are method 0 with status 0 and 1, 2 is method 1
        // with status 0, and 4 is method 1 with status 1.
        const int presentation = int(codec.readBits(buffer, 57, 1, 0, 4));
        row.setValue(kTaxStatus, presentation == 0 || presentation == 2 ? 0 : 1);
        // code 2 is what the encoder writes for "Every Tax" with "Assoc. DEPT.": read back so
        row.setValue(kPresenting, presentation >= 4 || presentation == 2 ? 1 : 0);
        // The choice must mirror the encoder's. The value 25 is the byte hex 19 in binary mode,
        // and reading that as decimal digits would give 19.
        row.setValue(kTLog, Binary() ? codec.readHex(buffer, 44, 1) : codec.readNumber(buffer, 44, 1, false));
    });
}

void tEcrPrgSharp600SrvParameters::FillDefaults(platform::Table& table)
{
    // The file has one row, so defaults are written only into an empty table. A row that was
    // received or edited before is left alone, and a second call adds nothing.
    if (table.recordCount() > 0)
        return;
    table.append();
    for (const OptionDefault& d : kDefaults) {
        // The field is looked up for its type, so that a Boolean column gets true or false and not
        // 1 or 0. The index is used without a test, so each name in kDefaults must also exist in
        // kOptionFields.
        const FieldSpec& f = Spec()->layout.fields[size_t(Spec()->layout.columnIndex(QLatin1String(d.column)))];
        table.setValue(QLatin1String(d.column), f.type == FieldType::Boolean ? QVariant(d.value != 0) : QVariant(d.value));
    }
    // Replaces two values of the row still being filled, so it has to stand after the loop and
    // before post(): LCDFormat goes from 1 to 0 and FoodStamp from 3 to 0.
    if (Model() == 3) {
        table.setValue(QStringLiteral("LCDFormat"), 0);
        table.setValue(QStringLiteral("FoodStamp"), 0);
    }
    table.post();
}

void RegisterSharp600SrvParameterClasses()
{
    // The two models are registered as separate classes, each with a spec that carries its own
    // class name.
    EcrPrgClasses().add<tEcrPrgSharp600SrvParameters>();
    EcrPrgClasses().add<tEcrPrgSharp700SrvParameters>();
}
