/*
 * Describes six one-record option files as constant tables and hands them to their classes. Each
 * field table gives a column's byte offset and bit or width, `optionFile` wraps it into a
 * `FileSpec` with the settings the six share, and a defaults table lists the values a factory row
 * starts with. `Spec()` and `Defaults()` just return these tables, so encoding, decoding and range
 * checks are left to the inherited code. The tables are namespace constants, which keeps the
 * returned pointers and spans valid for the whole run.
 */
#include "registers/sam4s7000/programming/registeroptions.h"

#include "registers/sam4s7000/programming/codec.h"

#include <QString>

namespace {

// One index serves all six files, so each field table must keep a column called `Number`.
constexpr IndexSpec kOptionIndex[] = {{"", "Number", IndexOption::Primary}};

// `fields` is a view and owns nothing, so pass an array of static storage. `size` is the full
// record length, padding included, and has to equal the end of the closing `Zeros` entry: 5 + 29 =
// 34 for the report options.
constexpr FileSpec optionFile(const char* className, const char* prgName, std::span<const FieldSpec> fields, int size,
                              int fileNumber)
{
    // The explicit `quint8` is needed because braces refuse an implicit narrowing from `int`. Keep
    // file numbers within 0 to 255, as the cast would wrap a larger one.
    return {.className = className,
            .prgName = prgName,
            .layout = {fields, kOptionIndex, size},
            .recordsPerBlock = 1,
            .fileNumber = quint8(fileNumber),
            .defaultsPerRecord = false};
}

// A flag's arguments are name, byte, byte count and bit. `Items` at byte 0, bit 5 is therefore 20
// hex, and `VoidMode` at byte 3, bit 6 is 40 hex. `Number` is kept on the PC and takes no byte.
constexpr FieldSpec kReportOptFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Flag("ProdMix", 0, 1, 6),
    field::Flag("Items", 0, 1, 5),
    field::Flag("CashDec", 0, 1, 4),
    field::Flag("SignOn", 0, 1, 2),
    field::Flag("BeforeZ", 0, 1, 1),
    field::Flag("EntryX", 0, 1, 0),
    field::Flag("ResetItem", 1, 1, 6),
    field::Flag("ResetInv", 1, 1, 5),
    field::Flag("TimeKeep", 1, 1, 4),
    field::Flag("OmitTax", 1, 1, 2),
    field::Flag("OpenChk", 1, 1, 1),
    field::Flag("Confirm", 1, 1, 0),
    field::Flag("Gross", 2, 1, 6),
    field::Flag("Net", 2, 1, 5),
    field::Flag("Negative", 2, 1, 4),
    field::Flag("ZCounter", 2, 1, 2),
    field::Flag("ConsecNum", 2, 1, 1),
    field::Flag("OrderNum", 2, 1, 0),
    field::Flag("VoidMode", 3, 1, 6),
    field::Flag("OpenOrders", 3, 1, 5),
    field::Flag("ZStockRpt", 3, 1, 4),
    field::Flag("Z1TimeKeep", 3, 1, 2),
    field::Flag("ZDisplay", 4, 1, 6),
    field::Zeros(5, 29),
};
constexpr FileSpec kReportOption =
    optionFile("tEcrPrgSam4s7000ReportOption", "Report Option", kReportOptFields, 34, 13);
// Only the options that start on are listed; the others go out as 0. These three give a factory
// record beginning 20 02 00 40 00.
const tEcrPrgSam4s7000OneRecord::Default kReportDefaults[] = {
    {"Items", true}, {"OpenChk", true}, {"VoidMode", true}};

// Fifteen flags fill bytes 0 to 2 and zeros take the other 29, which makes the 32 bytes passed
// below.
constexpr FieldSpec kReportPrintOptFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Flag("Financial", 0, 1, 6),
    field::Flag("PLU", 0, 1, 5),
    field::Flag("Employee", 0, 1, 4),
    field::Flag("Group", 0, 1, 2),
    field::Flag("TimePeriod", 0, 1, 1),
    field::Flag("AllOther", 0, 1, 0),
    field::Flag("Sales", 1, 1, 6),
    field::Flag("LnkGrp", 1, 1, 5),
    field::Flag("Promo", 1, 1, 4),
    field::Flag("IndieItem", 1, 1, 2),
    field::Flag("Count", 1, 1, 1),
    field::Flag("FnctKey", 1, 1, 0),
    field::Flag("MinStock", 2, 1, 6),
    field::Flag("GrandTtl", 2, 1, 5),
    field::Flag("GroupsPrnt", 2, 1, 4),
    field::Zeros(3, 29),
};
constexpr FileSpec kReportPrintOption =
    optionFile("tEcrPrgSam4s7000ReportPrintOption", "Report Print Option", kReportPrintOptFields, 32, 12);
// Traced to bytes, the six options of byte 0 give 77, `Sales` and `LnkGrp` give 60 and `GrandTtl`
// gives 20.
const tEcrPrgSam4s7000OneRecord::Default kReportPrintDefaults[] = {
    {"Financial", true}, {"PLU", true},   {"Employee", true}, {"Group", true},   {"TimePeriod", true},
    {"AllOther", true},  {"Sales", true}, {"LnkGrp", true},   {"GrandTtl", true}};

// The numbers are packed two decimal digits to a byte. `Hours` has two bytes and tops out at 9999,
// `Tip` has three bytes with four decimals and tops out at 99.9999, and `OTFactor` has one byte in
// tenths and tops out at 9.9.
constexpr FieldSpec kTKOptFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Flag("Out", 0, 1, 6),
    field::Flag("XOpen", 0, 1, 5),
    field::Flag("ZOpen", 0, 1, 4),
    field::Flag("ClerkTime", 0, 1, 2),
    field::Flag("OverTime", 0, 1, 1),
    field::Number("Hours", 1, 2),
    field::Number("Tip", 3, 3).scaled(4),
    // x 10, cut through its decimal digits: 2.3 is 23, not the 22 its binary product would cut to
    field::Hook("OTFactor", FieldType::Float, 6, 1, sam4s::readScaled<1>, sam4s::writeScaled<1>),
    field::Zeros(7, 30),
};
constexpr FileSpec kTKOption =
    optionFile("tEcrPrgSam4s7000TKOption", "Time Keeping Option", kTKOptFields, 37, 14);
// As bytes this is 40, then 00 08 for the hours, 15 00 00 for a tip of 15.0 and 15 for a factor of
// 1.5.
const tEcrPrgSam4s7000OneRecord::Default kTKDefaults[] = {
    {"Out", true}, {"Hours", 8}, {"Tip", 15.0}, {"OTFactor", 1.5}};

// Entries are grouped by check 1 to 4, not by position: the four start numbers lie together at
// bytes 4 to 23 and the four limits at 24 to 43. Each takes five bytes, so ten digits, and
// 9999999999 is beyond a 32-bit column, hence `LargeInt`. `Bits` takes the lowest bit and then the
// width: `ResetChk2` set to 1 is 20 hex and `ResetChk3` set to 2 is 04, sharing byte 2 as 24.
constexpr FieldSpec kTrackingOptFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Flag("Automatic", 0, 1, 5),
    field::Flag("Transfer", 0, 1, 4),
    field::Flag("Stub", 0, 1, 2),
    field::Flag("GuestChk", 0, 1, 1),
    field::Flag("Recall", 0, 1, 0),
    field::Flag("Warn", 1, 1, 6),
    field::Flag("Track2", 1, 1, 5),
    field::Flag("Track4", 1, 1, 4),
    field::Bits("ResetChk1", 1, 1, 1, 2),
    field::Number("StartChk1", 4, 5).as(FieldType::LargeInt),
    field::Number("Limit1", 24, 5).as(FieldType::LargeInt),
    field::Bits("ResetChk2", 2, 1, 5, 2),
    field::Number("StartChk2", 9, 5).as(FieldType::LargeInt),
    field::Number("Limit2", 29, 5).as(FieldType::LargeInt),
    field::Bits("ResetChk3", 2, 1, 1, 2),
    field::Number("StartChk3", 14, 5).as(FieldType::LargeInt),
    field::Number("Limit3", 34, 5).as(FieldType::LargeInt),
    field::Bits("ResetChk4", 3, 1, 5, 2),
    field::Number("StartChk4", 19, 5).as(FieldType::LargeInt),
    field::Number("Limit4", 39, 5).as(FieldType::LargeInt),
    field::Zeros(44, 30),
};
constexpr FileSpec kTrackingFileOption =
    optionFile("tEcrPrgSam4s7000TrackingFileOption", "Tracking File Option", kTrackingOptFields, 74, 8);
const tEcrPrgSam4s7000OneRecord::Default kTrackingDefaults[] = {
    {"GuestChk", true},  {"Recall", true},    {"Warn", true},      {"StartChk1", 1},
    {"StartChk2", 1},    {"StartChk3", 1},    {"StartChk4", 1}};

// `Password` and `FileNum` have two bytes each, so both run from 0 to 9999.
constexpr FieldSpec kTrainingOptFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Flag("OpenDrawer", 0, 1, 6),
    field::Flag("RearDisp", 0, 1, 5),
    field::Flag("SendOrders", 0, 1, 4),
    field::Flag("TrainJrnl", 0, 1, 2),
    field::Flag("Receipt", 0, 1, 1),
    field::Flag("Training", 0, 1, 0),
    field::Number("Password", 1, 2).secret(),
    field::Number("FileNum", 3, 2),
    field::Zeros(5, 30),
};
constexpr FileSpec kTrainingOptions =
    optionFile("tEcrPrgSam4s7000TrainingOptions", "Training Mode Option", kTrainingOptFields, 35, 6);
const tEcrPrgSam4s7000OneRecord::Default kTrainingDefaults[] = {{"Training", true}};

// `Port` uses bits 4 to 6 of byte 1 and holds 0 to 7, right beside `RunningTtl` at bit 2. Port 5
// with the running total on is 50 + 04 = 54 hex.
constexpr FieldSpec kValidOptFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Flag("ValidAmt", 0, 1, 6),
    field::Flag("ChkValidAmt", 0, 1, 5),
    field::Flag("Sensor", 0, 1, 4),
    field::Flag("MultiValid", 0, 1, 2),
    field::Flag("Message", 0, 1, 1),
    field::Flag("Subtotal", 0, 1, 0),
    field::Bits("Port", 1, 1, 4, 3),
    field::Flag("RunningTtl", 1, 1, 2),
    field::Zeros(2, 30),
};
constexpr FileSpec kValidOptions =
    optionFile("tEcrPrgSam4s7000ValidOptions", "Valid/Subttl Print Option", kValidOptFields, 32, 10);
const tEcrPrgSam4s7000OneRecord::Default kValidDefaults[] = {{"MultiValid", true}, {"Message", true}};

}  // namespace

// Each pair below must return the two tables of the same file, because the default values are
// matched to the columns by name.
const FileSpec* tEcrPrgSam4s7000ReportOption::Spec() const { return &kReportOption; }
auto tEcrPrgSam4s7000ReportOption::Defaults() const -> std::span<const Default> { return kReportDefaults; }

const FileSpec* tEcrPrgSam4s7000ReportPrintOption::Spec() const { return &kReportPrintOption; }
auto tEcrPrgSam4s7000ReportPrintOption::Defaults() const -> std::span<const Default> { return kReportPrintDefaults; }

const FileSpec* tEcrPrgSam4s7000TKOption::Spec() const { return &kTKOption; }
auto tEcrPrgSam4s7000TKOption::Defaults() const -> std::span<const Default> { return kTKDefaults; }

const FileSpec* tEcrPrgSam4s7000TrackingFileOption::Spec() const { return &kTrackingFileOption; }
auto tEcrPrgSam4s7000TrackingFileOption::Defaults() const -> std::span<const Default> { return kTrackingDefaults; }

const FileSpec* tEcrPrgSam4s7000TrainingOptions::Spec() const { return &kTrainingOptions; }
auto tEcrPrgSam4s7000TrainingOptions::Defaults() const -> std::span<const Default> { return kTrainingDefaults; }

const FileSpec* tEcrPrgSam4s7000ValidOptions::Spec() const { return &kValidOptions; }
auto tEcrPrgSam4s7000ValidOptions::Defaults() const -> std::span<const Default> { return kValidDefaults; }
