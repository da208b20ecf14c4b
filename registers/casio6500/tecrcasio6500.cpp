/*
 * Supplies the Casio 6500's lists and enters the model in the registry. The lists are constant
 * arrays that Tables() gathers into one structure, which the base class reads to answer questions
 * about names and counts. RegisterCasio6500Model has to run before the model can be created by its
 * number.
 */
#include "registers/casio6500/tecrcasio6500.h"

#include "engine/ecrregistry.h"
#include "registers/casio/casiofamily.h"

#include <iterator>

namespace {

// The list entries are the register software's own and often differ from the file's name
// ("AT Command" is the auto-key file). Department, PLU and PLU Sale (the screen every
// model's sales have) have screens of their own; every other file is shown as its table.
constexpr EcrEntry kPrograms[] = {
    {"AT Command", "tEcrPrgCasio6500AtCommand", "TfrmEcrPrgCasio6500Table"},
    {"Batch X/Z", "tEcrPrgCasio6500BatchXZ", "TfrmEcrPrgCasio6500Table"},
    {"Clerk", "tEcrPrgCasio6500Clerk", "TfrmEcrPrgCasio6500Table"},
    {"Clerk Detail Link", "tEcrPrgCasio6500ClerkDetailLink", "TfrmEcrPrgCasio6500Table"},
    {"Character Key Table", "tEcrPrgCasio6500CharKeyTable", "TfrmEcrPrgCasio6500Table"},
    {"Department", "tEcrPrgCasio6500Dept", "TfrmEcrPrgCasio6500Dept"},
    {"Dept Append", "tEcrPrgCasio6500DeptAppend", "TfrmEcrPrgCasio6500Table"},
    {"Dept Changes Only", "tEcrPrgCasio6500DeptChangesOnly", "TfrmEcrPrgCasio6500Table"},
    {"Fixed Totalizer", "tEcrPrgCasio6500FixedTotalizer", "TfrmEcrPrgCasio6500Table"},
    {"Free Function", "tEcrPrgCasio6500FreeFunction", "TfrmEcrPrgCasio6500Table"},
    {"General PGM", "tEcrPrgCasio6500GeneralPGM", "TfrmEcrPrgCasio6500Table"},
    {"Group", "tEcrPrgCasio6500Group", "TfrmEcrPrgCasio6500Table"},
    {"GT", "tEcrPrgCasio6500GT", "TfrmEcrPrgCasio6500Table"},
    {"Hourly Sales", "tEcrPrgCasio6500HourlySales", "TfrmEcrPrgCasio6500Table"},
    {"IO Printer", "tEcrPrgCasio6500IOPrinter", "TfrmEcrPrgCasio6500Table"},
    {"Key Table", "tEcrPrgCasio6500KeyTable", "TfrmEcrPrgCasio6500Table"},
    {"Online Password", "tEcrPrgCasio6500OnlinePassword", "TfrmEcrPrgCasio6500Table"},
    {"PLU", "tEcrPrgCasio6500Plu", "TfrmEcrPrgCasio6500PLU"},
    {"PLU Append", "tEcrPrgCasio6500PLUAppend", "TfrmEcrPrgCasio6500Table"},
    {"PLU Changes Only", "tEcrPrgCasio6500PluChangesOnly", "TfrmEcrPrgCasio6500Table"},
    {"PLU Sale", "tEcrPrgCasio6500PluSale", "TfrmEcrPrgCasio6500PluSale"},
    {"PLU Template", "tEcrPrgCasio6500PLUTemplate", "TfrmEcrPrgCasio6500Table"},
    {"Printer Definition", "tEcrPrgCasio6500PrinterDef", "TfrmEcrPrgCasio6500Table"},
    {"Receipt Message", "tEcrPrgCasio6500ReceiptMessage", "TfrmEcrPrgCasio6500Table"},
    {"Report Header", "tEcrPrgCasio6500ReportHeader", "TfrmEcrPrgCasio6500Table"},
    {"Set Menu", "tEcrPrgCasio6500SetMenu", "TfrmEcrPrgCasio6500Table"},
    {"Special Character", "tEcrPrgCasio6500SpecialChar", "TfrmEcrPrgCasio6500Table"},
    {"Tax Table", "tEcrPrgCasio6500TaxTable", "TfrmEcrPrgCasio6500Table"},
    {"Terminal Connection Table", "tEcrPrgCasio6500TermConnectTbl", "TfrmEcrPrgCasio6500Table"},
};
// Catches an entry added or dropped without changing the count in the header. It cannot see two
// entries swapped, or one inserted in the middle with the count raised, and either would make
// stored indices point at other files.
static_assert(std::size(kPrograms) == tEcrCasio6500::kPrograms);

// Only the name is given, so the remaining members of each entry keep their empty defaults and no
// class stands behind a report. Indices run across the rows: "Department Group" is 4, "Dept.
// Markdown" 5 and "Hourly" 10.
constexpr EcrEntry kReports[] = {
    {"Customer Sales 1"}, {"Customer Sales 2"}, {"Daily Net"},     {"Department"},      {"Department Group"},
    {"Dept. Markdown"},   {"Dynamic UPC"},      {"Dynamic UPC By Dept"}, {"GLU"},       {"GLU Closed"},
    {"Hourly"},           {"Key Capture"},      {"PLU/UPC"},       {"PLU/UPC By Dept"}, {"PLU/UPC Stock"},
    {"Server"},           {"T-LOG"},            {"Transactions"},
};
static_assert(std::size(kReports) == tEcrCasio6500::kReports);

// The position is the ROM number used at registration, so number 0 is "ROM1" and number 2 is
// "ROM3".
constexpr const char* kRomVersions[] = {"ROM1", "ROM2", "ROM3"};
constexpr const char* kBaudRates[] = {"2400", "4800", "9600", "19200"};

}  // namespace

const EcrModelTables& tEcrCasio6500::Tables() const
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The leading :: is needed because the class has integer constants named
    // kPrograms and kReports, which would otherwise hide the lists.
    static const EcrModelTables tables{{::kPrograms}, {::kReports}, kRomVersions, "", kBaudRates, false};
    return tables;
}

void RegisterCasio6500Model()
{
    // Registers two classes under one model number, the plain model and its Maintain form. The
    // last two arguments are the first and last ROM number, so a fourth entry in kRomVersions
    // would also need the 2 raised to 3.
    EcrModels().addModel<tEcrCasio6500, tEcrMaintCasio6500>(kCasioMfg, tEcrCasio6500::kModel, 0, 2);
}
