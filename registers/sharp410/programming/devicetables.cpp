/*
 * Defines two one-row settings tables, the barcode reader port and the kitchen printers, and the
 * lists of codes their columns take. The choice lists serve twice: their captions are shown on the
 * screens, and their lengths give the limits that ColumnRange reports. A code is the position of
 * its caption, so the lists and the default codes must stay in step. The 410 and 420 classes share
 * layout and behaviour and differ in the class name in their specs.
 * RegisterSharp410DeviceTableClasses enters all four in the class registry.
 */
#include "registers/sharp410/programming/devicetables.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"
#include "registers/sharp410/programming/sharp410fields.h"

namespace {

// --- Barcode Reader Table -----------------------------------------------------------------------

constexpr FieldSpec kBarcodeFields[] = {
    field::Number("DataBit", 0, 2),
    field::Number("ParityBit", 2, 2),
    field::Number("StopBit", 4, 2),
    field::Number("BaudRate", 6, 2),
};
// The table holds at most one row, so the key column need not tell rows apart.
constexpr IndexSpec kBarcodeIndexes[] = {{"", "DataBit", IndexOption::Primary}};

constexpr FileSpec barcodeSpec(const char* className)
{
    // With defaultsPerRecord false, FillDefaults inserts the row itself instead of filling in one
    // that is already there.
    return {.className = className,
            .prgName = "Barcode Reader Table",
            .layout = {kBarcodeFields, kBarcodeIndexes, 8},
            .fileNumber = 219,
            .prgNumber = 26,
            .defaultsPerRecord = false};
}

constexpr FileSpec kBarcode410 = barcodeSpec("tEcrPrgSharp410BarcodeTable");
constexpr FileSpec kBarcode420 = barcodeSpec("tEcrPrgSharp420BarcodeTable");

// --- Kitchen Printer Table ----------------------------------------------------------------------

// The flags a printer (at `at`) or the chit prints, bits 0 to 4 of one byte.
#define SHARP410_KP_PRINT_FLAGS(prefix, at)                                                      \
    field::Flag(prefix "AmountPrint", (at), 2, 4), field::Flag(prefix "PricePrint", (at), 2, 3), \
        field::Flag(prefix "CodePrint", (at), 2, 2), field::Flag(prefix "QtyPrint", (at), 2, 1),   \
        field::Flag(prefix "TaxPrint", (at), 2, 0)

// Each printer has a block of 32 characters, so every KP2 position is its KP1 position plus 32;
// the chit's flags follow at 64. Auto cut is bit 1 and logo text bit 0, so both together make 3. A
// name takes 24 characters of the record for its 12.
constexpr FieldSpec kKitchenFields[] = {
    field::Flag("KP1AutoCut", 0, 2, 1),
    field::Flag("KP1LogoText", 0, 2, 0),
    SHARP410_KP_PRINT_FLAGS("KP1", 2),
    field::Number("KP1Printer", 4, 2),
    field::Number("SecondKP1", 6, 2),
    sharp410::PaddedText("KP1Name", 8, 24),
    field::Flag("KP2AutoCut", 32, 2, 1),
    field::Flag("KP2LogoText", 32, 2, 0),
    SHARP410_KP_PRINT_FLAGS("KP2", 34),
    field::Number("KP2Printer", 36, 2),
    field::Number("SecondKP2", 38, 2),
    sharp410::PaddedText("KP2Name", 40, 24),
    SHARP410_KP_PRINT_FLAGS("Cht", 64),
};
#undef SHARP410_KP_PRINT_FLAGS
// As with the barcode table, a single row makes any column good enough as the key.
constexpr IndexSpec kKitchenIndexes[] = {{"", "KP1AutoCut", IndexOption::Primary}};

constexpr FileSpec kitchenSpec(const char* className)
{
    return {.className = className,
            .prgName = "Kitchen Printer Table",
            .layout = {kKitchenFields, kKitchenIndexes, 66},
            .fileNumber = 241,
            .defaultsPerRecord = false};
}

constexpr FileSpec kKitchen410 = kitchenSpec("tEcrPrgSharp410KitchenPrinter");
constexpr FileSpec kKitchen420 = kitchenSpec("tEcrPrgSharp420KitchenPrinter");

// The codes 0 to the last of `column`'s list, when it is one of `choices`.
std::optional<std::pair<qint64, qint64>> codeRange(QLatin1String column, const QList<sharp410::CodeChoice>& choices)
{
    // The upper limit follows from the caption count: BaudRate has three captions, so its codes
    // run from 0 to 2. A column without a list, such as KP1Name, falls through and gets no range.
    for (const sharp410::CodeChoice& c : choices)
        if (column == QLatin1String(c.column))
            return std::pair<qint64, qint64>{0, c.captions.size() - 1};
    return std::nullopt;
}

} // namespace

namespace sharp410 {

// The order of the captions is the meaning of the codes: inserting one in the middle would change
// what stored rows and registers mean by the codes after it. New captions belong at the end, which
// also widens the accepted range.
const QList<CodeChoice>& BarcodeChoices()
{
    static const QList<CodeChoice> choices{
        {"DataBit", {QStringLiteral("8 bit"), QStringLiteral("7 bit")}},
        {"ParityBit", {QStringLiteral("Even"), QStringLiteral("Odd"), QStringLiteral("Non")}},
        {"StopBit", {QStringLiteral("2 bit"), QStringLiteral("1 bit")}},
        {"BaudRate", {QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200")}},
    };
    return choices;
}

const QList<CodeChoice>& KitchenPrinterChoices()
{
    const QStringList backups{QStringLiteral("Nothing"), QStringLiteral("KP 1"), QStringLiteral("KP 2")};
    // The two printer model lists differ at code 1, so they cannot be merged, while both backup
    // columns take the same three codes with 0 for none. The list is built on the first call and
    // lives until the program ends, so callers may keep the reference.
    static const QList<CodeChoice> choices{
        {"KP1Printer",
         {QStringLiteral("TM-U200"), QStringLiteral("TM-U230"), QStringLiteral("TM-T88 (3)"), QStringLiteral("TM-T88 (3) + Logo")}},
        {"SecondKP1", backups},
        {"KP2Printer",
         {QStringLiteral("TM-U200"), QStringLiteral("TM-U300"), QStringLiteral("TM-T88 (3)"), QStringLiteral("TM-T88 (3) + Logo")}},
        {"SecondKP2", backups},
    };
    return choices;
}

} // namespace sharp410

const FileSpec* tEcrPrgSharp410BarcodeTable::Spec() const { return &kBarcode410; }
const FileSpec* tEcrPrgSharp420BarcodeTable::Spec() const { return &kBarcode420; }

void tEcrPrgSharp410BarcodeTable::FillDefaults(platform::Table& table)
{
    // The values are positions in BarcodeChoices: 1, 1, 1 and 0 pick "7 bit", "Odd", "1 bit" and
    // "4800".
    InsertDefaultTable(table, 1, [](RecordRow& row, int) {
        row.setValue("DataBit", 1);
        row.setValue("ParityBit", 1);
        row.setValue("StopBit", 1);
        row.setValue("BaudRate", 0);
    });
}

std::optional<std::pair<qint64, qint64>> tEcrPrgSharp410BarcodeTable::ColumnRange(QLatin1String column) const
{
    return codeRange(column, sharp410::BarcodeChoices());
}

const FileSpec* tEcrPrgSharp410KitchenPrinter::Spec() const { return &kKitchen410; }
const FileSpec* tEcrPrgSharp420KitchenPrinter::Spec() const { return &kKitchen420; }

void tEcrPrgSharp410KitchenPrinter::FillDefaults(platform::Table& table)
{
    // Only the names are set here; the flags and codes stay as the new row brings them.
    InsertDefaultTable(table, 1, [](RecordRow& row, int) {
        row.setValue("KP1Name", QString());
        row.setValue("KP2Name", QString());
    });
}

std::optional<std::pair<qint64, qint64>> tEcrPrgSharp410KitchenPrinter::ColumnRange(QLatin1String column) const
{
    // Only the two model and two backup columns have lists; flags and names get no range from
    // here.
    return codeRange(column, sharp410::KitchenPrinterChoices());
}

// A class added to this file needs its own line here, a 420 twin included, since each is
// registered by its own type.
void RegisterSharp410DeviceTableClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp410BarcodeTable>();
    EcrPrgClasses().add<tEcrPrgSharp420BarcodeTable>();
    EcrPrgClasses().add<tEcrPrgSharp410KitchenPrinter>();
    EcrPrgClasses().add<tEcrPrgSharp420KitchenPrinter>();
}
