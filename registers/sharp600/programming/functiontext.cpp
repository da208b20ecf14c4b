/*
 * Describes three text files of the register and supplies their default contents: the function
 * texts, the logo lines and the VP lines. The function texts are written down as runs and expanded
 * once into a list, in which a text's place is its function number. That list fills a new table,
 * and it also gives received rows their default text, as the record carries neither number nor
 * default. MergeSavedCopy then puts back the defaults kept in the saved copy. Logo and VP lines
 * share one way of filling, fed by DefaultLines, and carry their line number in the record.
 */
#include "registers/sharp600/programming/functiontext.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

namespace {

// Only Label and Description travel: 2 + 8 make the record's 10 bytes. FunctionNumber and Default
// exist on the PC alone, so NumberReceivedRow has to fill them after a receive.
constexpr FieldSpec kFunctionTextFields[] = {
    field::PcOnly("FunctionNumber", FieldType::Integer).key(),
    field::Hex("Label", 0, 2),
    field::Text("Description", 2, 8),
    field::PcOnly("Default", FieldType::String, 8),
};
constexpr IndexSpec kFunctionTextIndexes[] = {{"", "FunctionNumber", IndexOption::Primary}};

// 144 records a binary block; in text form 992 characters hold 49.
constexpr FileSpec functionTextSpec(const char* className)
{
    // Default is the one column MergeSavedCopy carries over from the saved copy, so the name given
    // here and the column written there have to stay the same.
    return {.className = className,
            .prgName = "Function Text",
            .layout = {kFunctionTextFields, kFunctionTextIndexes, 10},
            .recordsPerBlock = 144,
            .fileNumber = 162,
            .keepSavedCopy = true,
            .defaultsPerRecord = false,
            .mergeColumns = "Default"};
}
// The models share all but the class name.
constexpr FileSpec kFunctionText600 = functionTextSpec("tEcrPrgSharp600FunctionText");
constexpr FileSpec kFunctionText700 = functionTextSpec("tEcrPrgSharp700FunctionText");

// The number is one byte of the record itself, followed by 30 of text, so a received line brings
// its own number. FillDefaults relies on this order: number first, text second.
constexpr FieldSpec kLogoFields[] = {
    field::Number("Number", 0, 1),
    field::Text("Text", 1, 30),
};
constexpr IndexSpec kLogoIndexes[] = {{"", "Number", IndexOption::Primary}};
// Same shape as the logo's, with its own column names, so both can share linesSpec and
// FillDefaults.
constexpr FieldSpec kVPFields[] = {
    field::Number("VPNumber", 0, 1).key(),
    field::Text("VPText", 1, 30),
};
constexpr IndexSpec kVPIndexes[] = {{"", "VPNumber", IndexOption::Primary}};

// 48 lines a binary block, 16 in text form.
constexpr FileSpec linesSpec(const char* className, const char* prgName, std::span<const FieldSpec> fields,
                             std::span<const IndexSpec> indexes, quint8 fileNumber, int prgNumber)
{
    // A record is 1 + 30 = 31 bytes, or 62 characters in text form, of which 16 fill 992 exactly.
    // The spans only point at the field and index arrays, which therefore have to be constants
    // that outlive the spec.
    return {.className = className,
            .prgName = prgName,
            .layout = {fields, indexes, 31},
            .recordsPerBlock = 48,
            .fileNumber = fileNumber,
            .prgNumber = prgNumber,
            .defaultsPerRecord = false};
}
constexpr FileSpec kLogo600 = linesSpec("tEcrPrgSharp600LogoText", "Logo Text", kLogoFields, kLogoIndexes, 161, 12);
constexpr FileSpec kLogo700 = linesSpec("tEcrPrgSharp700LogoText", "Logo Text", kLogoFields, kLogoIndexes, 161, 12);
constexpr FileSpec kVP600 = linesSpec("tEcrPrgSharp600VPText", "VP Text", kVPFields, kVPIndexes, 170, 0);
constexpr FileSpec kVP700 = linesSpec("tEcrPrgSharp700VPText", "VP Text", kVPFields, kVPIndexes, 170, 0);

// A run of the default table: `count` codes from `label` on, their texts `prefix`, the
// run's number (from `first`; none when 0) and `suffix`.
struct FunctionTextRun {
    // The runs' order and counts decide the function numbers: the first six runs make 5 + 5 + 1 +
    // 1 + 3 + 19 = 34 texts, so "TAX1 ST" is function 35. Adding, removing or moving a run
    // renumbers every text behind it.
    int count;
    // The first code; the others follow without gaps. {4, 0x2001, "TAX", 1, " ST"} gives 2001
    // "TAX1 ST" to 2004 "TAX4 ST".
    quint16 label;
    // Prefix, number and suffix together have to fit the eight characters of Description.
    // "GAS(-)19" and "GAS19 ST" use all of them.
    const char* prefix;
    // Need not be 1: the run at 7002 starts with 2 and gives "`CASH2" to "`CASH5", as 7001 is a
    // run of its own without a number.
    int first = 0;
    const char* suffix = "";
};

// clang-format off
constexpr FunctionTextRun kFunctionTextRuns[] = {
    {5, 0x1001, "`%`", 1},        {5, 0x1201, "`(`-`)`", 1},   {1, 0x1400, "CP PLU"},       {1, 0x1700, "V.CP UPC"},
    {3, 0x1901, "GDISC%", 1},     {19, 0x1A01, "GAS(-)", 1},   {4, 0x2001, "TAX", 1, " ST"}, {4, 0x2101, "TAX", 1},
    {4, 0x2201, "GRS TAX", 1},    {4, 0x2301, "RFD TAX", 1},   {1, 0x2400, "M-TAX"},        {1, 0x2500, "GRS MTAX"},
    {1, 0x2600, "RFD MTAX"},      {1, 0x2700, "TTL TAX"},      {3, 0x2801, "FS TX", 1},     {1, 0x2900, "GST EXPT"},
    {1, 0x2A00, "PST TTL"},       {1, 0x2B00, "GST TTL"},      {4, 0x2F01, "TX", 1, " EXPT"}, {1, 0x3000, "`N`E`T"},
    {3, 0x3001, "`N`E`T`", 1},    {1, 0x3300, "HASH TTL"},     {9, 0x3501, "GROUP", 1},     {1, 0x4000, "REFUND"},
    {1, 0x4001, "RETURN"},        {1, 0x4100, "DIR VD"},       {1, 0x4200, "`V`O`I`D"},     {1, 0x4300, "MGR VD"},
    {1, 0x4400, "SBTL VD"},       {1, 0x4500, "HASH RF"},      {1, 0x4501, "HASH RT"},      {1, 0x4600, "HASH VD"},
    {1, 0x4B00, "PAST VD"},       {1, 0x4C00, "HA P.VD"},      {1, 0x5000, "TRANS CT"},     {1, 0x5100, "NO SALE"},
    {1, 0x5300, "VP CNT"},        {1, 0x5400, "DRW CNT"},      {1, 0x5700, "COVER CT"},     {1, 0x5900, "BILL CNT"},
    {1, 0x5A00, "TRAY CNT"},      {1, 0x6000, "***PBAL"},      {1, 0x6100, "SERVICE"},      {1, 0x6200, "TRAN.OUT"},
    {1, 0x6300, "TRAN.IN"},       {1, 0x6500, "DEPOSIT"},      {1, 0x6600, "DPST RF"},      {1, 0x6700, "CH TIP"},
    {1, 0x6701, "CA TIP"},        {1, 0x6900, "TIP PAID"},     {1, 0x7001, "`CASH"},        {4, 0x7002, "`CASH", 2},
    {1, 0x7100, "****CID"},       {1, 0x7200, "CA+CH ID"},     {5, 0x8001, "CHECK", 1},     {1, 0x8200, "CHK/CG"},
    {5, 0x8301, "CA/CHK", 1},     {9, 0x9101, "CHARGE", 1},    {9, 0x9201, "CHARGE", 1, "-"}, {20, 0x9B01, "COMBO", 1},
    {3, 0xA101, "EAT IN ", 1},    {4, 0xB001, "CONV ", 1},     {1, 0xC000, "FS SALE"},      {1, 0xC100, "FS ID"},
    {1, 0xC200, "FS/CG"},         {1, 0xD001, "***RA"},        {1, 0xD002, "***RA2"},       {1, 0xD101, "***PO"},
    {1, 0xD102, "***PO2"},        {1, 0xE000, "GRATUITY"},     {3, 0xF301, "GD", 1, " ST"}, {19, 0xF304, "GAS", 1, " ST"},
    // F317 to F358, one text each
    {1, 0xF317, "*DEPT TL"},      {1, 0xF318, "DEPT(-)"},      {1, 0xF319, "*HASH TL"},     {1, 0xF31A, "HASH(-)"},
    {1, 0xF31B, "*BTTL TL"},      {1, 0xF31C, "BTTL(-)"},      {1, 0xF31D, "*GAS TL"},      {1, 0xF31E, "GAS(-)"},
    {1, 0xF31F, "SUBTOTAL"},      {1, 0xF320, "MDSE ST"},      {1, 0xF321, "***TOTAL"},     {1, 0xF322, "CHANGE"},
    {1, 0xF323, "DUE"},           {1, 0xF324, "TIP DUE"},      {1, 0xF325, "TRAY TL"},      {1, 0xF326, "FS ST"},
    {1, 0xF327, "FS TEND"},       {1, 0xF328, "FS CG"},        {1, 0xF329, "ITEMS"},        {1, 0xF32A, "CHARGE"},
    {1, 0xF32B, "BALANCE"},       {1, 0xF32C, "`C`O`P`Y"},     {1, 0xF32D, "`B`.`T`."},     {1, 0xF32E, "`B`.`S`."},
    {1, 0xF32F, "SLIP PR."},      {1, 0xF330, "FIN.BAL"},      {1, 0xF331, "BAL FWD"},      {1, 0xF332, "CLOSE CK"},
    {1, 0xF333, "OPEN CK"},       {1, 0xF334, "(%)SALES"},     {1, 0xF335, "SEAT#"},        {1, 0xF336, "VAT EXPT"},
    {1, 0xF337, "IND.PAY"},       {1, 0xF338, "TARE WT."},     {1, 0xF339, "RCP S.W."},     {1, 0xF33A, "FREE GLU"},
    {1, 0xF33B, "WASTE"},         {1, 0xF33C, "AVE SALE"},     {1, 0xF33D, "ST(-) TL"},     {1, 0xF33E, "ST % TL"},
    {1, 0xF33F, "(-) TL"},        {1, 0xF340, "% TL"},         {1, 0xF341, "GDISC%TL"},     {1, 0xF342, "GASDISTL"},
    {1, 0xF343, "CASH TL"},       {1, 0xF344, "RA TL"},        {1, 0xF345, "PO TL"},        {1, 0xF346, "CA/CK TL"},
    {1, 0xF347, "CONV TL"},       {1, 0xF348, "CHR TL"},       {1, 0xF349, "CHECK TL"},     {1, 0xF34A, "COMBO"},
    {1, 0xF34B, "WASTE"},         {1, 0xF34C, "RF"},           {1, 0xF34D, "CP"},           {1, 0xF34E, "NET SLS"},
    {1, 0xF34F, "COMBO TL"},      {1, 0xF350, "WASTE TL"},     {1, 0xF351, "RF TL"},        {1, 0xF352, "NET TL"},
    {1, 0xF353, "`T`B`L`#"},      {1, 0xF354, "SIGN-ON"},      {1, 0xF355, "SIGN-OFF"},     {1, 0xF356, "TAX DEL."},
    {1, 0xF357, "PR.CHNG"},       {1, 0xF358, "NEW CODE"},
};
// clang-format on

const QString kFunctionNumberColumn = QStringLiteral("FunctionNumber");
const QString kFunctionDefaultColumn = QStringLiteral("Default");

// The default text of function `number`; empty past the table.
QString functionDefaultText(int number)
{
    // Numbers count from 1 and the list from 0, hence number - 1. Zero and negative numbers get
    // the empty text as well.
    const QList<Sharp600FunctionTextDefault>& all = Sharp600FunctionTextDefaults();
    return number >= 1 && number <= all.size() ? all[number - 1].text : QLatin1String("");
}

// Each line of `lines` as a row numbered from 1, into `column` and `textColumn`.
void insertTextLines(platform::Table& table, const QString& column, const QString& textColumn, const QStringList& lines)
{
    // The place in `lines` becomes the line's number, so blank lines have to be kept in the list
    // to hold the later ones in place.
    for (int i = 0; i < lines.size(); ++i) {
        table.append();
        table.setValue(column, i + 1);
        table.setValue(textColumn, lines[i].isEmpty() ? QLatin1String("") : lines[i]);   // empty, not missing
        table.post();
    }
}

}  // namespace

// Expanded at the first call and then shared; the reference stays good for the rest of the run.
const QList<Sharp600FunctionTextDefault>& Sharp600FunctionTextDefaults()
{
    static const QList<Sharp600FunctionTextDefault> all = [] {
        QList<Sharp600FunctionTextDefault> list;
        for (const FunctionTextRun& run : kFunctionTextRuns)
            for (int i = 0; i < run.count; ++i) {
                QString text = QLatin1String(run.prefix);
                // A single text such as "REFUND" has first 0 and gets no digit.
                if (run.first > 0)
                    text += QString::number(run.first + i);
                text += QLatin1String(run.suffix);
                // The list's size before the append gives the next number, so numbers run on
                // across the runs from 1 without gaps. The label is added up as an int and cast
                // back to 16 bits: the 19 codes from F304 end at F316, just ahead of the single
                // texts from F317.
                list.append({int(list.size()) + 1, quint16(run.label + i), text});
            }
        return list;
    }();
    return all;
}

// Each class answers with its own spec, as the class name in it tells the 600's files from the
// 700's.
const FileSpec* tEcrPrgSharp600FunctionText::Spec() const { return &kFunctionText600; }
const FileSpec* tEcrPrgSharp700FunctionText::Spec() const { return &kFunctionText700; }
const FileSpec* tEcrPrgSharp600LogoText::Spec() const { return &kLogo600; }
const FileSpec* tEcrPrgSharp700LogoText::Spec() const { return &kLogo700; }
const FileSpec* tEcrPrgSharp600VPText::Spec() const { return &kVP600; }
const FileSpec* tEcrPrgSharp700VPText::Spec() const { return &kVP700; }

// --- function texts ----------------------------------------------------------------------------

void tEcrPrgSharp600FunctionText::FillDefaults(platform::Table& table)
{
    // Description and Default start out alike. Description is the text that goes to the register,
    // while Default stays on the PC to show what the function was called at first.
    for (const Sharp600FunctionTextDefault& d : Sharp600FunctionTextDefaults()) {
        table.append();
        table.setValue(kFunctionNumberColumn, d.number);
        // As an int the high codes stay positive: F358 goes in as 62296.
        table.setValue(QStringLiteral("Label"), int(d.label));
        table.setValue(QStringLiteral("Description"), d.text);
        table.setValue(kFunctionDefaultColumn, d.text);
        table.post();
    }
}

// Goes by the row's place alone and does not look at the received Label. Place 35 gets "TAX1 ST"
// whatever code the row holds, so the runs have to stand in the order of the register's file. A
// row past the list keeps its number and gets an empty Default.
void tEcrPrgSharp600FunctionText::NumberReceivedRow(RecordRow& row, int place) const
{
    row.setValue(kFunctionNumberColumn, place);
    row.setValue(kFunctionDefaultColumn, functionDefaultText(place));
}

// Changes `table` only, and in it only Default; received labels and descriptions stay as they are.
// Saved rows whose number is not in `table` are passed over.
void tEcrPrgSharp600FunctionText::MergeSavedCopy(platform::Table& savedTable, platform::Table& table)
{
    // first() answers false for an empty table, and nothing is done.
    for (bool more = table.first(); more; more = table.next()) {
        // A hit also places savedTable on the row found, which is where the next read takes its
        // value from.
        if (!savedTable.findKey({table.value(kFunctionNumberColumn)}))
            continue;
        const QVariant kept = savedTable.value(kFunctionDefaultColumn);
        // An empty saved default must not wipe out the text the row already has, and an equal one
        // needs no write.
        if (kept.isNull() || kept.toString().isEmpty() || kept == table.value(kFunctionDefaultColumn))
            continue;
        table.edit();
        // Not the column the table is indexed by, so the row keeps its place and the loop goes on
        // from it.
        table.setValue(kFunctionDefaultColumn, kept);
        table.post();
    }
}

// --- logo and VP texts -------------------------------------------------------------------------

void tEcrPrgSharp600TextLines::FillDefaults(platform::Table& table)
{
    // The column names come from the spec, which lets one body serve "Number" and "Text" as well
    // as "VPNumber" and "VPText".
    const auto& fields = Spec()->layout.fields;
    insertTextLines(table, QLatin1String(fields[0].column), QLatin1String(fields[1].column), DefaultLines());
}

// The leading blanks centre the lines and are part of the stored text. Only the third line depends
// on the model.
QStringList tEcrPrgSharp600LogoText::DefaultLines() const
{
    const QString sharp = QStringLiteral("         `S`H`A`R`P");
    QStringList lines{sharp,
                      QStringLiteral("        PRESENTS THE"),
                      Model() == 3 ? QStringLiteral("        `U`P`-`7`0`0") : QStringLiteral("        `U`P`-`6`0`0"),
                      sharp,
                      QStringLiteral("        `I`S `T`H`E"),
                      QStringLiteral("          `B`E`S`T")};
    // The six lines above are followed by nine blank ones, so rows 7 to 15 exist too. These are
    // null strings here, which insertTextLines stores as empty text.
    while (lines.size() < 15)
        lines << QString();
    return lines;
}

QStringList tEcrPrgSharp600VPText::DefaultLines() const
{
    // The two blank lines put the text at VPNumber 3.
    return {QString(), QString(), QStringLiteral("FOR DEPOSIT ONLY")};
}

// Adds the six classes that have a spec here. The shared tEcrPrgSharp600TextLines is not among
// them, and a further model or text file needs its own line.
void RegisterSharp600FunctionTextClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600FunctionText>();
    EcrPrgClasses().add<tEcrPrgSharp700FunctionText>();
    EcrPrgClasses().add<tEcrPrgSharp600LogoText>();
    EcrPrgClasses().add<tEcrPrgSharp700LogoText>();
    EcrPrgClasses().add<tEcrPrgSharp600VPText>();
    EcrPrgClasses().add<tEcrPrgSharp700VPText>();
}
