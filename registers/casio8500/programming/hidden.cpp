#include "registers/casio8500/programming/hidden.h"

#include "engine/ecrregistry.h"

namespace {

// A number as decimal digit characters, zero-padded (the value x 10^decimals).
void writeDigitCharacters(QByteArray& buffer, int pos, const FieldSpec& f, const QVariant& value)
{
    casio::writeNumber(buffer, pos, f.width, false, recordcodec::rawValue(value, f));
}

constexpr FieldSpec DigitCharacters(const char* column, int offset, int width)
{
    return field::Hook(column, FieldType::Integer, offset, width, nullptr, writeDigitCharacters);
}

constexpr IndexSpec primaryOn(const char* column) { return {"", column, IndexOption::Primary}; }

// Three of them keep a table, though nothing offers them: the PLU 2nd @ items, the scale
// table and the VP texts. Their records are written only (the register's layouts of them are
// not known, so nothing is read), the scale table and VP texts as digit characters and text.
constexpr FieldSpec kPlu2ndAtFields[] = {
    field::PcOnly("PLU2ndCode", FieldType::Float),
    field::PcOnly("Description", FieldType::String, 16),
    field::PcOnly("Quantity", FieldType::Float),
    field::PcOnly("DeptNumber", FieldType::Integer),
    field::PcOnly("SubDept", FieldType::Integer),
    field::PcOnly("Group1", FieldType::Integer),
    field::PcOnly("Price1", FieldType::Currency),
    field::PcOnly("ZeroPrice1", FieldType::Boolean),
    field::PcOnly("Stock", FieldType::Integer),
    field::PcOnly("TaxStatus", FieldType::Integer),
    field::PcOnly("Scalable", FieldType::Boolean),
};
constexpr IndexSpec kPlu2ndAtIndexes[] = {primaryOn("PLU2ndCode")};
constexpr quint8 kPlu2ndAtDescriptor[] = {0x00};

constexpr FieldSpec kScaleTableFields[] = {
    DigitCharacters("TareNumber", 0, 2),
    field::PcOnly("Description", FieldType::String, 15),
    DigitCharacters("Tare", 2, 4).scaled(2),
};
constexpr IndexSpec kScaleTableIndexes[] = {primaryOn("TareNumber")};

constexpr FieldSpec kVpTextFields[] = {
    DigitCharacters("VPNumber", 0, 2).key(),
    field::Text("VPText", 2, 60, 30).sendOnly(),
};
constexpr IndexSpec kVpTextIndexes[] = {primaryOn("VPNumber")};

constexpr Casio8500FileSpec hidden(const char* className, const char* prgName, int prgNumber = 0)
{
    return {.file = {.className = className, .prgName = prgName, .layout = {}, .prgNumber = prgNumber, .capabilities = 0},
            .descriptor = {},
            .sends = false};
}

constexpr Casio8500FileSpec withTable(const char* className, const char* prgName, int prgNumber,
                                      RecordLayout layout, int headerSize = 61,
                                      std::span<const quint8> descriptor = {})
{
    Casio8500FileSpec spec = hidden(className, prgName, prgNumber);
    spec.file.layout = layout;
    spec.headerSize = headerSize;
    spec.descriptor = descriptor;
    return spec;
}

// The names a file gives where the register software gave one ("Scale Table" for the report
// header, "VP Text" for the terminal connection table: the keys of stored program rows),
// otherwise the list's own entry.
constexpr Casio8500FileSpec kHidden[] = {
    hidden("tEcrPrgCasio8500AutoPGM", "Auto PGM"),
    hidden("tEcrPrgCasio8500BatchXZ", "Batch X/Z File"),
    hidden("tEcrPrgCasio8500CashierDetailLink", "Cashier Detail"),
    hidden("tEcrPrgCasio8500CashierProgram", "Cashier Program"),
    hidden("tEcrPrgCasio8500CheckAnalysis", "Check Analysis"),
    hidden("tEcrPrgCasio8500CheckEndorsmentMsg", "Check Endorsment Msg"),
    hidden("tEcrPrgCasio8500CheckPrint", "Check Print"),
    hidden("tEcrPrgCasio8500ClerkKeyId", "Clerk Key Id"),
    hidden("tEcrPrgCasio8500Euro", "Euro"),
    hidden("tEcrPrgCasio8500FreeFunction", "Free Function"),
    hidden("tEcrPrgCasio8500GT", "Grand Total"),
    hidden("tEcrPrgCasio8500GraphicLogo", "Graphic Logo"),
    hidden("tEcrPrgCasio8500HourlyItemLink", "Hourly Item Link"),
    hidden("tEcrPrgCasio8500IDCLink", "IDC Link"),
    hidden("tEcrPrgCasio8500KeyTable", "Key Table"),
    hidden("tEcrPrgCasio8500LcdColor", "LCD Color"),
    withTable("tEcrPrgCasio8500Plu2ndAt", "PLU 2nd @", 0, {kPlu2ndAtFields, kPlu2ndAtIndexes, 43}, 64,
              kPlu2ndAtDescriptor),
    withTable("tEcrPrgCasio8500ReportHeader", "Scale Table", 28, {kScaleTableFields, kScaleTableIndexes, 6}),
    hidden("tEcrPrgCasio8500ReceiptMessage", "", 27),
    hidden("tEcrPrgCasio8500ScanPluLink", "Scanning PLU Link"),
    hidden("tEcrPrgCasio8500SchedulerFile", "Scheduler File"),
    hidden("tEcrPrgCasio8500ShiftPlu", "Shift PLU"),
    hidden("tEcrPrgCasio8500SpecialChar", "", 7),
    withTable("tEcrPrgCasio8500TermConnectTbl", "VP Text", 7, {kVpTextFields, kVpTextIndexes, 62}),
    hidden("tEcrPrgCasio8500TextRecall", "Text Recall"),
    hidden("tEcrPrgCasio8500TimeZone", "Time Zone"),
    hidden("tEcrPrgCasio8500VoidTable", "Void Table"),
};

}  // namespace

void RegisterCasio8500HiddenFiles()
{
    for (const Casio8500FileSpec& spec : kHidden)
        EcrPrgClasses().add(QLatin1String(spec.file.className),
                            [&spec] { return std::make_unique<tEcrPrgCasio8500Hidden>(spec); });
}
