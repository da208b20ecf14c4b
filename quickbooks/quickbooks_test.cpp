/*
 * Checks the QuickBooks mode from its catalog to its stored data: the class names a model, ROM and
 * map type give, how the bytes of a list file become lists, how wide the tables' text columns are,
 * and what an import, an opening of the tables and a stored password leave behind. Catalog, reader
 * and hash form are tested as plain calls; what needs tables or the program INI runs on
 * QbTablesTest. Import tests write a list file into the test bed's home folder, import it and read
 * the columns back from the module folder.
 */
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbmaptables.h"
#include "quickbooks/qblistimport.h"
#include "quickbooks/qblistreader.h"
#include "quickbooks/qbpassword.h"
#include "quickbooks/qbtables.h"
#include "quickbooks/tdmqb.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/ini/inifile.h"
#include "platform/ini/inifilelock.h"
#include "registers/families.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
#include <sys/wait.h>
#include <unistd.h>

using namespace qb;

namespace {

// The ROM is compared exactly: for the 410, "RCC1A" gives the names without 2A, while an empty,
// newer or lower-case ROM gives the 2A names. An unknown model or a map type past the last one (4)
// gives an empty name, not a neighbouring class.
TEST(QbCatalog, ClassesPerModelRomAndMapType)
{
    // Report and program class are separate lookups: time keeping on the 420 and the 1595 has a
    // report class but an empty program class, so one name must not be derived from the other.
    struct Case {
        const char* model;
        const char* rom;
        int type;
        const char* report;
        const char* program;
    } cases[] = {
        {"410", "RCC1A", PluMap, "tEcrRptSharp410PLU", "tEcrPrgSharp410PLU"},
        {"410", "", PluMap, "tEcrRptSharp410PLU2A", "tEcrPrgSharp410PLU2A"},
        {"410", "RCC2A", GroupMap, "tEcrRptSharp410Dept2A", "tEcrPrgSharp410Dept2A"},
        {"410", "rcc1a", PluMap, "tEcrRptSharp410PLU2A", "tEcrPrgSharp410PLU2A"},   // the ROM name with case
        {"420", "RCC1A", FinancialMap, "tEcrRptSharp420Trans", "tEcrPrgSharp420TransText"},
        {"420", "RCC1A", TimeKeepingMap, "tEcrRptSharp420TimeKeeping", ""},
        {"700", "", PluMap, "tEcrRptSharp600Plu", "tEcrPrgSharp700PLU"},
        {"600", "", FinancialMap, "tEcrRptSharp600Trans", "tEcrPrgSharp600FunctionText"},
        {"1595", "", GroupMap, "tEcrRptTEC1595Group", "tEcrPrgTEC1595Group"},
        {"1595", "", TimeKeepingMap, "tEcrRptTEC1595TimeKeeping", ""},
        {"ER - 7000", "", TimeKeepingMap, "tEcrRptSam4s7000TimeKeeping", "tEcrPrgSam4s7000Employee"},
        {"er - 7000", "", PluMap, "", ""},   // model names with case
        {"CE-8500", "", PluMap, "", ""},
        {"", "", PluMap, "", ""},
        {"600", "", 4, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reportClass(c.model, c.rom, c.type), QLatin1String(c.report)) << c.model << "/" << c.rom << "/" << c.type;
        EXPECT_EQ(programClass(c.model, c.rom, c.type), QLatin1String(c.program)) << c.model << "/" << c.rom << "/" << c.type;
    }
    // Of the models above, the ER - 7000 is the one with a program class for time keeping; here it
    // also has job codes and overtime.
    EXPECT_EQ(jobCodeClass("ER - 7000"), "tEcrPrgSam4s7000JobCode");
    EXPECT_TRUE(jobCodeClass("600").isEmpty());
    EXPECT_TRUE(hasOvertime("ER - 7000"));
    EXPECT_FALSE(hasOvertime("1595"));
    // The two name lists differ at the same index, "Group/Department" against "Group", so neither
    // can be used in place of the other.
    EXPECT_EQ(mapTypeNames().at(2), "Group/Department");
    EXPECT_EQ(transferTypeNames().at(2), "Group");
}

// Reads a file that must be taken. The version index picks the tax vendor's column. A gtest ASSERT
// cannot be used in a function that returns a value, so a refusal is recorded with ADD_FAILURE and
// empty lists are returned; callers therefore use value(0), or assert the size before they index.
QbLists readOk(const QByteArray& bytes, int versionIndex = 5)
{
    auto read = readListFile(bytes, taxVendorColumn(versionIndex));
    if (const auto* error = std::get_if<ListFileError>(&read)) {
        ADD_FAILURE() << qPrintable(error->text());
        return {};
    }
    return std::get<QbLists>(read);
}

// The counterpart of readOk for files that must be refused. A file that is taken records a failure
// and gives a default error, so the remaining cases of the calling loop still run.
ListFileError readError(const QByteArray& bytes)
{
    auto read = readListFile(bytes, 17);
    if (!std::holds_alternative<ListFileError>(read)) {
        ADD_FAILURE() << "the file was taken";
        return {};
    }
    return std::get<ListFileError>(read);
}

// Counting the name as field 1, the type is field 4, the income account 7, the price 12, the tax
// flag 14 (empty here) and the last two, 16 and 17, are two different vendors, so that a reader
// off by one column is seen. The x fields are filler.
const QByteArray kItemLine = "INVITEM\tCoffee\tx\tx\tINVENTORY\tx\tx\tSales\tx\tx\tx\tx\t1.5\tx\t\tx\tOld Vendor\tState Board\r\n";

// Fields are taken by their distance from the keyword, not by the header's column names: the
// !INVITEM header names one column, yet the item is read up to field 17. Header lines add no entry
// of their own.
TEST(QbListReader, AccountsAndItemsByPositionAfterTheKeyword)
{
    const QbLists lists = readOk("!ACCNT\tNAME\tREFNUM\tTIMESTAMP\tACCNTTYPE\r\nACCNT\tSales\t12\t1055\tINC\t0\r\n"
                                 "!INVITEM\tNAME\r\n" + kItemLine);
    ASSERT_EQ(lists.accounts.size(), 1);
    EXPECT_EQ(lists.accounts[0].name, "Sales");
    EXPECT_EQ(lists.accounts[0].type, "INC");
    ASSERT_EQ(lists.items.size(), 1);
    const QbItem& item = lists.items[0];
    EXPECT_EQ(item.name, "Coffee");
    EXPECT_EQ(item.type, "INVENTORY");
    EXPECT_EQ(item.incomeAcct, "Sales");
    EXPECT_EQ(item.price, "1.5");
    EXPECT_TRUE(item.taxable);   // field 14 empty
    EXPECT_EQ(item.taxVend, "State Board");
    // QuickBooks 2000 and 2001 have the tax vendor one column earlier.
    EXPECT_EQ(readOk(kItemLine, 1).items.value(0).taxVend, "Old Vendor");
    // Index 2 is the first with the vendor in field 17; together with index 1 above it pins both
    // sides of the change.
    EXPECT_EQ(readOk(kItemLine, 2).items.value(0).taxVend, "State Board");
    // The search text starts at the price so that just field 14 is hit; an "N" there makes the
    // item not taxable.
    QByteArray notTaxable = kItemLine;
    notTaxable.replace("1.5\tx\t\t", "1.5\tx\tN\t");
    EXPECT_FALSE(readOk(notTaxable).items.value(0).taxable);
}

// Customers carry these cases because a CUST line needs nothing but a name. The accepted lone-CR
// files contain no LF at all; a file that mixes the two is refused, as the test of refused files
// below shows.
TEST(QbListReader, LineEndsQuotesHeadersAndStrayKeywords)
{
    struct Case {
        const char* name;
        QByteArray file;
        QStringList customers;
    } cases[] = {
        {"CR LF", "!CUST\tNAME\r\nCUST\tAnn\r\nCUST\tBob\r\n", {"Ann", "Bob"}},
        {"LF only", "!CUST\tNAME\nCUST\tAnn\nCUST\tBob\n", {"Ann", "Bob"}},
        {"lone CR, last byte CR", "CUST\tAnn\rCUST\tBob\r", {"Ann", "Bob"}},
        {"lone CR before a header and an empty line", "CUST\tAnn\r!CUST\tNAME\r\rCUST\tBob", {"Ann", "Bob"}},
        {"no line end at the end", "CUST\tAnn\r\nCUST\tBob", {"Ann", "Bob"}},
        {"quoted name with a comma", "CUST\t\"Smith, Ann\"\r\nCUST\t\"Say \"\"Hi\"\"\"\r\n", {"Smith, Ann", "Say \"Hi\""}},
        {"a lone quote stays", "CUST\t5\" Pipe Co\r\n", {"5\" Pipe Co"}},
        {"! mid-line drops the rest", "CUST\tAnn\t!x\tCUST\r\nCUST\tBob\r\n", {"Ann", "Bob"}},
        {"keyword in a later column starts nothing", "CUST\tAnn\tx\tCUST\tBogus\r\n", {"Ann"}},
        {"repeats ignoring case", "CUST\tAnn\r\nCUST\tANN\r\nCUST\tBob\r\n", {"Ann", "Bob"}},
        {"keywords with case", "cust\tAnn\r\nCUST\tBob\r\n", {"Bob"}},
        {"Windows-1252", "CUST\tCaf\xe9 \x80\r\n", {QString::fromUtf8("Caf\u00e9 \u20ac")}},
        {"UTF-8", "CUST\tCaf\xc3\xa9\r\n", {QString::fromUtf8("Caf\u00e9")}},
    };
    for (const Case& c : cases) {
        const QbLists lists = readOk(c.file);
        EXPECT_EQ(lists.customers, c.customers) << c.name;
    }
    // The count runs over all lists of the file: one repeated customer and one repeated vendor
    // make 2.
    EXPECT_EQ(readOk("CUST\tAnn\r\nCUST\tANN\r\nVEND\tV\r\nVEND\tv\r\n").repeatsSkipped, 2);
}

// Of the four pay items one is left: Salary is not hourly, Overtime has its type in lower case,
// which does not count as HOURLY, and HOURLY WAGE repeats the first name when case is ignored. The
// spelling that came first is kept.
TEST(QbListReader, EveryListAndHourlyPayItemsOnly)
{
    const QbLists lists = readOk("CLASS\tStore 1\r\nVEND\tState Board\r\nEMP\tJane Doe\r\n"
                                 "PAYITEM\tHourly Wage\tx\tx\tx\tHOURLY\r\nPAYITEM\tSalary\tx\tx\tx\tSALARY\r\n"
                                 "PAYITEM\tOvertime\tx\tx\tx\thourly\r\nPAYITEM\tHOURLY WAGE\tx\tx\tx\tHOURLY\r\n");
    EXPECT_EQ(lists.classes, QStringList{"Store 1"});
    EXPECT_EQ(lists.vendors, QStringList{"State Board"});
    EXPECT_EQ(lists.employees, QStringList{"Jane Doe"});
    EXPECT_EQ(lists.payItems, QStringList{"Hourly Wage"});
}

// A single bad line refuses the whole file, also when the lines before it were good. The line
// number counts from 1; 0 marks a fault of the file as a whole, such as one without any list. The
// lengths tried are one above the limit: 32 for the 31 of ClassName and 63 for the 62 of CustName.
TEST(QbListReader, ALineThatCannotBeTakenRefusesTheFileNamingIt)
{
    struct Case {
        QByteArray file;
        int line;
        const char* reason;
    } cases[] = {
        {"CUST\tAnn\r\nACCNT\t\t12\t1\tINC\r\n", 2, "the account has no name"},
        {"CUST\tAnn\r\nCLASS\t" + QByteArray(32, 'c') + "\r\n", 2,
         "is longer than the 31 characters ClassName holds"},
        {"CUST\t" + QByteArray(63, 'n') + "\r\n", 1, "is longer than the 62 characters CustName holds"},
        {"CUST\tAnn\r\nCUST\tB\0b\r\n", 2, "not a QuickBooks list file"},
        {"!HDR\tNAME\r\nTRNS\tx\r\nhello\r\n", 0, "holds no QuickBooks lists"},
        // A CR alone inside a name: the rest of the name is never dropped without a word.
        {"CUST\tAnn\rBob", 1, "the value \"Ann\\rBob\" holds a carriage return (\\r)"},
        {"CUST\tZoe\nCUST\tAnn\rBob\tx\n", 2, "the value \"Ann\\rBob\" holds a carriage return"},
        {"CUST\tAnn\rCUST\tBob\r\n", 1, "the value \"Ann\\rCUST\" holds a carriage return"},
        {"CUST\tAnn\r\r\nCUST\tBob\r\n", 1, "the value \"Ann\\r\" holds a carriage return"},
        {"CUST\tAnn\rCUST\tBob\rsmith\r", 2, "the value \"Bob\\rsmith\" holds a carriage return"},
    };
    // A QByteArray made from a plain literal ends at the first zero byte, which would leave a good
    // file "CUST B" here. The explicit length of 18 keeps the zero and the b after it and drops
    // the final line end. The index is the position in the table above, so a case inserted before
    // it must move it.
    cases[3].file = QByteArray("CUST\tAnn\r\nCUST\tB\0b\r\n", 18);
    for (const Case& c : cases) {
        const ListFileError error = readError(c.file);
        EXPECT_EQ(error.line, c.line) << c.file.constData();
        EXPECT_TRUE(error.text().contains(QLatin1String(c.reason))) << qPrintable(error.text());
    }
    // Checks the complete wording once, with the line in front; the loop looks for parts of the
    // text.
    EXPECT_EQ(readError("CUST\tAnn\r\nCUST\t\r\n").text(), "Line 2: the customer has no name");
}

// The width a layout gives `column`; 0 for a column it lacks or one of another type than text.
int textWidth(const RecordLayout& layout, const char* column)
{
    // A memo has no fixed width to compare, so it counts as INT_MAX and passes any width. A
    // misspelled column name gives 0 and fails the check, rather than slipping through.
    for (const TSamFieldDef& field : layout.fieldDefs())
        if (field.name == QLatin1String(column))
            return field.type == FieldType::String ? field.size : field.type == FieldType::Memo ? INT_MAX : 0;
    return 0;
}

// Every text column of the mode's tables holds the widest value the program writes into it:
// the class of every report of every family (the poll list names a poll by it, and each
// transfer table keeps it), the report class of every model's map types, machine ids as the
// machine list holds them, map names as the map screens take them, the keys of every kind of
// line written, and the files written (as long as a path). A column too narrow refuses the
// poll, and with it, before, the whole list of polls.
TEST(QbTableWidths, EveryTextColumnHoldsTheWidestValueWrittenIntoIt)
{
    // The loop below takes its names from the class registry, so the families have to be
    // registered before it.
    RegisterFamilies();
    QString widestReport;
    for (const QString& name : EcrRptClasses().names()) {
        const std::unique_ptr<tEcrRpt> report = EcrRptClasses().create(name);
        ASSERT_TRUE(report) << qPrintable(name);
        // Measures the name the object itself reports, which need not be the registry key, since
        // it is ClassName() that the tables have to hold.
        if (report->ClassName().size() > widestReport.size())
            widestReport = report->ClassName();
    }
    // Guards the test itself: if a family were left out of the registry, the widest name could
    // come out too short and narrow columns would pass. This known name has 33 characters.
    ASSERT_GE(widestReport.size(), QStringLiteral("tEcrRptSam4s7000TimePeriodTakeOut").size());
    // Maps name their report through the catalog, so its widest name is found apart from the
    // registry's, over both ROM branches and each map type.
    QString widestMapped;
    for (const char* model : {"1595", "ER - 7000", "410", "420", "600", "700"})
        for (const char* rom : {kFirstRom, ""})
            for (int type = 0; type < kMapTypeCount; ++type)
                if (const QString mapped = reportClass(model, rom, type); mapped.size() > widestMapped.size())
                    widestMapped = mapped;
    // Both widths are read from the columns the values come from, so widening the machine or map
    // table without widening the copies fails here.
    const int machineId = MachineColumns::MachineId.size;
    const int mapName = MapColumns::MapName.size;
    // "Clerk <clerk> Job <job code>", the widest of the line keys, with a clerk of ten digits
    // and a minus; "Total <financial data item>"; "Group <group>".
    const int jobLine = int(QStringLiteral("Clerk -2147483648 Job ").size()) + TimeKeepingMapItemColumns::JobCode.size;
    // "Total " adds 6 characters to the data item and the clerk prefix 22 to the job code. Which
    // key is wider depends on the two column sizes, so the Line row below takes the larger.
    const int totalLine = int(QStringLiteral("Total ").size()) + FinancialMapItemColumns::DataItem.size;
    // A column for a file has to be a memo or a text of at least this many characters.
    const int path = 4096;

    // The layout and the column name decide a check; `what` and `table` only word its failure. A
    // new text column that takes one of these values needs its own row, as nothing here finds it
    // by itself.
    struct Case {
        const char* what;
        const char* table;
        const RecordLayout& layout;
        const char* column;
        qsizetype widest;
    } cases[] = {
        {"report class", "AllPolls", AllPollsColumns::kLayout, "EcrRptClass", widestReport.size()},
        {"report class", kManualTransfer, ManualTransferColumns::kLayout, "ReportClass", widestReport.size()},
        {"report class", kTransferredMaps, TransferredMapsColumns::kLayout, "ReportClass", widestReport.size()},
        {"report class", kTransferredLines, TransferredLinesColumns::kLayout, "ReportClass", widestReport.size()},
        {"report class", kUnmarkedPolls, UnmarkedPollsColumns::kLayout, "ReportClass", widestReport.size()},
        {"report class of a map", kAutoTransfer, AutoTransferColumns::kLayout, "ReportName", widestMapped.size()},
        {"machine id", "AllPolls", AllPollsColumns::kLayout, "MachineId", machineId},
        {"machine id", kAutoTransfer, AutoTransferColumns::kLayout, "MachineId", machineId},
        {"machine id", kManualTransfer, ManualTransferColumns::kLayout, "MachineId", machineId},
        {"machine id", kTransferredMaps, TransferredMapsColumns::kLayout, "MachineId", machineId},
        {"machine id", kTransferredLines, TransferredLinesColumns::kLayout, "MachineId", machineId},
        {"machine id", kUnmarkedPolls, UnmarkedPollsColumns::kLayout, "MachineId", machineId},
        {"map name", kAutoTransfer, AutoTransferColumns::kLayout, "MapName", mapName},
        {"map name", kTransferredMaps, TransferredMapsColumns::kLayout, "MapName", mapName},
        {"map name", kTransferredLines, TransferredLinesColumns::kLayout, "MapName", mapName},
        {"map name", "time-keeping maps", TimeKeepingMapColumns::kLayout, "MapName", mapName},
        {"line", kTransferredLines, TransferredLinesColumns::kLayout, "Line", std::max(jobLine, totalLine)},
        {"file", kTransferredMaps, TransferredMapsColumns::kLayout, "OutFile", path},
        {"file", kTransferredMaps, TransferredMapsColumns::kLayout, "Replaced", path},
        {"file", kTransferredLines, TransferredLinesColumns::kLayout, "OutFile", path},
        {"file", kUnmarkedPolls, UnmarkedPollsColumns::kLayout, "OutFile", path},
    };
    // EXPECT and not ASSERT, so one run lists every column that is too narrow.
    for (const Case& c : cases)
        EXPECT_GE(textWidth(c.layout, c.column), c.widest)
            << c.table << "." << c.column << " is narrower than the widest " << c.what << " (" << c.widest << ")";
}

// Adds list files and short ways to read and fill the mode's tables to EcrTestBed, which supplies
// the home folder, the data, module and report folders and the recorded dialogs.
class QbTablesTest : public EcrTestBed {
protected:
    // Each call takes a new number, so a test can write several files first and import them later,
    // as the tables of bad files do.
    QString writeFile(const QByteArray& bytes)
    {
        const QString path = home.filePath(QStringLiteral("lists%1.iif").arg(++m_files));
        WriteWholeFile(path, bytes);
        return path;
    }

    // Opens the table anew on each call and so reads what is stored, not what an import object
    // holds. The values come in the order the table gives its rows, and the expected lists depend
    // on that order.
    QStringList column(const char* table, const QString& field)
    {
        QStringList values;
        platform::Table t(moduleFolder(), QLatin1String(table));
        t.open();
        for (bool more = t.first(); more; more = t.next())
            values << t.value(field).toString();
        return values;
    }

    // Sets just the fields the clean-up test needs. The table must exist already, so OpenTables
    // has to run once before the first call.
    void addAutoTransfer(const QString& map, const QString& machine)
    {
        platform::Table t(reportFolder(), QLatin1String(kAutoTransfer));
        t.open();
        t.append();
        t.setValue("MapName", map);
        t.setValue("MapType", 0);
        t.setValue("MachineId", machine);
        t.post();
    }

private:
    int m_files = 0;
};

// Fills three lists; vendors, classes, employees and items are left out, so QBList must not name
// them.
const QByteArray kLists = "!ACCNT\tNAME\tREFNUM\tTIMESTAMP\tACCNTTYPE\r\n"
                          "ACCNT\tSales\t12\t1055\tINC\t0\r\n"
                          "ACCNT\tUndeposited Funds\t13\t1056\tOCASSET\t0\r\n"
                          "CUST\tWalk-in\r\n"
                          "PAYITEM\tHourly Wage\tx\tx\tx\tHOURLY\r\n";

// Two imports in a row show the difference between lists that are replaced and pay items that are
// merged.
TEST_F(QbTablesTest, ImportReplacesTheListsAndKeepsThePayItems)
{
    // The pay item below is added before any import, so the tables have to be created here; an
    // empty result means that no table failed.
    ASSERT_TRUE(QbListImport::createTables().isEmpty());
    {
        // Stands for a pay item entered by hand, which no list file names. It has to outlast both
        // imports. The block ends the table object before the first import opens the tables
        // itself.
        platform::Table pay(moduleFolder(), "QBPayItems");
        pay.open();
        pay.append();
        pay.setValue("PayItemName", "Typed In");
        pay.post();
    }
    ListImportResult result = QbListImport::importFile(writeFile(kLists), 5);
    ASSERT_TRUE(result.ok) << qPrintable(result.message);
    EXPECT_EQ(column("QBAccounts", "AcctName"), (QStringList{"Sales", "Undeposited Funds"}));
    EXPECT_EQ(column("QBList", "ListName"), (QStringList{"Chart Of Accounts", "Customer List", "Pay Item List"}));

    // A second file: accounts and customers replaced, vendors new, pay items only added to.
    result = QbListImport::importFile(writeFile("ACCNT\tCash\t1\t1\tBANK\r\nVEND\tState Board\r\n"
                                                "PAYITEM\thourly wage\tx\tx\tx\tHOURLY\r\n"
                                                "PAYITEM\tOvertime\tx\tx\tx\tHOURLY\r\n"),
                                      5);
    // The second file has no CUST line, and that empties the customers and takes their list out of
    // QBList. "hourly wage" meets the stored "Hourly Wage" without regard to case, so no second
    // row appears and the stored spelling stays; only Overtime is added.
    ASSERT_TRUE(result.ok) << qPrintable(result.message);
    EXPECT_EQ(column("QBAccounts", "AcctName"), QStringList{"Cash"});
    EXPECT_TRUE(column("QBCustomer", "CustName").isEmpty());
    EXPECT_EQ(column("QBPayItems", "PayItemName"), (QStringList{"Hourly Wage", "Overtime", "Typed In"}));
    // In the fixed order, non-empty lists only.
    EXPECT_EQ(column("QBList", "ListName"), (QStringList{"Chart Of Accounts", "Pay Item List", "Vendor List"}));
}

TEST_F(QbTablesTest, AFileThatCannotBeReadChangesNothing)
{
    ASSERT_TRUE(QbListImport::importFile(writeFile(kLists), 5).ok);
    struct Case {
        QString path;
        const char* says;
    } cases[] = {
        {writeFile("ACCNT\tCash\t1\t1\tBANK\r\nCUST\t\r\n"), ", line 2: the customer has no name. Nothing was imported."},
        {writeFile("just some text\n"), "holds no QuickBooks lists"},
        {home.filePath("missing.iif"), "cannot be read"},
    };
    // The lists are compared after each file, so a change is pinned on the import that made it.
    // The message must name the file in each case, also for one that does not exist.
    for (const Case& c : cases) {
        const ListImportResult result = QbListImport::importFile(c.path, 5);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains(QLatin1String(c.says))) << qPrintable(result.message);
        EXPECT_TRUE(result.message.contains(QFileInfo(c.path).fileName())) << qPrintable(result.message);
        EXPECT_EQ(column("QBAccounts", "AcctName"), (QStringList{"Sales", "Undeposited Funds"}));
        EXPECT_EQ(column("QBCustomer", "CustName"), QStringList{"Walk-in"});
    }
}

// Without an entry in the INI the index is 0. The value is read from the saved file on each call,
// so a change needs no restart.
TEST_F(QbTablesTest, VersionIndexComesFromTheProgramIni)
{
    EXPECT_EQ(QbListImport::versionIndex(), 0);
    platform::IniFile ini(programIniPath());
    ini.writeInteger("Ledgrin", "Version", 3);
    ini.save();
    EXPECT_EQ(QbListImport::versionIndex(), 3);
}

// The first OpenTables creates the AutoTransfer table the rows are added to; the second finds them
// and cleans up.
TEST_F(QbTablesTest, OpenTablesDropsTheAutoTransferRowsOfDeletedMachines)
{
    TdmQB dm;
    // Building the object is enough to make it the current instance.
    EXPECT_EQ(TdmQB::instance(), &dm);
    ASSERT_TRUE(dm.OpenTables().isEmpty());
    addAutoTransfer("Daily", "REG1");
    addAutoTransfer("Daily", "reg2");   // the id differs only in case: kept
    addAutoTransfer("Daily", "GONE");
    // A second row of the missing machine under another map: the machine alone decides, so both
    // have to go.
    addAutoTransfer("Weekly", "GONE");
    ASSERT_TRUE(dm.OpenTables().isEmpty());
    platform::Table rows(reportFolder(), QLatin1String(kAutoTransfer));
    rows.open();
    QStringList machines;
    for (bool more = rows.first(); more; more = rows.next())
        machines << rows.value("MachineId").toString();
    EXPECT_EQ(machines, (QStringList{"REG1", "reg2"}));
}

// Walks through the ways to get no program id, in the order GetMapPrgId checks them: no model, no
// program object, no row of the file, a row whose name differs in case.
TEST_F(QbTablesTest, MapProgramIdNeedsAMachineAFileAndTheExactName)
{
    TdmQB dm;
    EXPECT_TRUE(dm.GetMapPrgId().isEmpty());
    dm.state.QBModelName = "CE-8500";
    // The catalog has no program class for this model, so CurrentEcrPrg stays null and the second
    // message follows.
    dm.CreateMapProgram(dm.state.QBModelName, PluMap);
    EXPECT_FALSE(CurrentEcrPrg);
    EXPECT_TRUE(dm.GetMapPrgId().isEmpty());
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{"In order to complete this step, a machine needs to be selected",
                                                   "This option is not supported by the Machine selected"}));

    // CreateMapProgram takes the ROM from the state, so the state is set before the call.
    dm.state.QBMachineId = "REG2";
    dm.state.QBModelName = "410";
    dm.state.QBRomVersion = "RCC1A";
    dm.CreateMapProgram(dm.state.QBModelName, PluMap);
    ASSERT_TRUE(CurrentEcrPrg);
    const QString file = CurrentEcrPrg->GetPrgName();
    EXPECT_TRUE(dm.GetMapPrgId().isEmpty());   // no row, and none is added
    EXPECT_EQ(rowCount(dataFolder(), "MachinePrgs"), 0);
    // REG2 now has a row with another id under the lower-case name. Were case ignored, the lookup
    // would give 77 instead of nothing, and later 77 or 42 depending on the row order.
    appendRow("MachinePrgs", {{"MachineId", "REG2"}, {"PrgName", file.toLower()}, {"PrgId", "77"}});
    EXPECT_TRUE(dm.GetMapPrgId().isEmpty());   // another case is another name
    appendRow("MachinePrgs", {{"MachineId", "REG2"}, {"PrgName", file}, {"PrgId", "42"}});
    EXPECT_EQ(dm.GetMapPrgId(), "42");
    // Still the two messages from above: a file without a row gives an empty id and says nothing.
    EXPECT_EQ(dialogs.messageTexts().size(), 2);
    EXPECT_TRUE(QFile::exists(moduleFolder()));
}

// Storing writes two entries, PW1 and PW2, each with a hash of the same password. Storing an empty
// password takes the password away instead of hashing it.
TEST_F(QbTablesTest, PasswordIsKeptOnlyAsASaltedHash)
{
    QbPassword password;
    EXPECT_FALSE(password.isSet());
    password.store("Secret1");
    EXPECT_TRUE(password.isSet());
    EXPECT_TRUE(password.matches("Secret1"));
    EXPECT_FALSE(password.matches("secret1"));
    EXPECT_FALSE(password.matches(""));
    const QByteArray ini = ReadWholeFile(programIniPath());
    EXPECT_FALSE(ini.contains("Secret1"));
    platform::IniFile file(programIniPath());
    const QString pw1 = file.readString("QB", "PW1");
    const QString pw2 = file.readString("QB", "PW2");
    // The stored form starts with the scheme and the number of rounds, which verify needs to
    // repeat the derivation. A change of the rounds in store() has to be made here too.
    EXPECT_TRUE(pw1.startsWith("pbkdf2-sha256$100000$"));
    EXPECT_NE(pw1, pw2);   // salted each
    EXPECT_TRUE(QbPassword::verify(pw2, "Secret1"));

    password.store("Other");
    EXPECT_FALSE(password.matches("Secret1"));
    EXPECT_TRUE(password.matches("Other"));
    password.store("");
    EXPECT_FALSE(password.isSet());
}

// The password is stored under the program INI's lock from the file's reading on: the
// scheduler's calendar switch, turned on meanwhile under the lock, stays.
TEST_F(QbTablesTest, StoringThePasswordKeepsWhatTheSchedulerWritesMeanwhile)
{
    // The child reports through this pipe that it is inside the INI update; without it the parent
    // might store the password before the lock is taken, and the test would show nothing.
    int locked[2];
    ASSERT_EQ(::pipe(locked), 0);
    const pid_t scheduler = ::fork();
    if (scheduler == 0) {
        // The byte is sent from inside the callback, so the lock is held by then. The sleep leaves
        // the parent time to start storing before the calendar switch is set and the file written.
        platform::updateIniFile(programIniPath(), [&locked](platform::IniFile& ini) {
            (void)!::write(locked[1], "x", 1);
            ::usleep(300 * 1000);   // the password is being stored meanwhile
            // A store that had read the file before it waited for the lock would write back a copy
            // without this switch.
            ini.writeBool("Calendar", "On", true);
        });
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child holds the lock.
    ASSERT_EQ(::read(locked[0], &byte, 1), 1);
    QbPassword().store("Secret1");
    int status = 0;
    // The child has finished its write once this returns, so the checks below read the final file.
    ASSERT_EQ(::waitpid(scheduler, &status, 0), scheduler);
    ::close(locked[0]);
    ::close(locked[1]);
    EXPECT_TRUE(platform::IniFile(programIniPath()).readBool("Calendar", "On", false));
    EXPECT_TRUE(QbPassword().matches("Secret1"));
}

// A given salt and number of rounds make the stored text the same on each run, so single parts of
// it can be changed.
TEST(QbPassword, StoredFormIsCheckedWhole)
{
    const QByteArray salt = "0123456789abcdef";
    const QString stored = QbPassword::hash("pw", salt, 1000);
    EXPECT_TRUE(QbPassword::verify(stored, "pw"));
    // An empty password has no stored form, which agrees with store("") leaving no password set.
    EXPECT_TRUE(QbPassword::hash("", salt, 1000).isEmpty());
    QString tampered = stored;
    // One round more gives another derived key, so the stored one no longer fits even though the
    // text is well formed.
    tampered.replace("$1000$", "$1001$");
    // The other bad forms are the bare password, an empty text, the first three fields without the
    // key, another scheme name and a round count of 10. None may verify, though "pw" is the right
    // password.
    for (const QString& bad : {QString("pw"), QString(), tampered, stored.section('$', 0, 2), QString(stored).replace(
                                   "pbkdf2-sha256", "plain"), QString(stored).replace("$1000$", "$10$")})
        EXPECT_FALSE(QbPassword::verify(bad, "pw")) << qPrintable(bad);
}

}  // namespace

namespace {

// The sample list file of the user's guide, imported as the guide's steps say.
TEST_F(QbTablesTest, TheGuideSampleImportsAsTheGuideSays)
{
    // The counts come in the fixed order of the lists, so this text changes when the sample, the
    // order or a list's name does; the guide then has to follow.
    ListImportResult result = QbListImport::importFile(NORVA_SOURCE_DIR "/docs/guide/samples/QBExportInfo.iif", 4);
    EXPECT_EQ(result.message, "The QuickBooks lists have been imported (Chart Of Accounts: 5, Item List: 2, Class List: 1, "
                              "Customer List: 2, Vendor List: 1, Pay Item List: 1, Employee List: 1).");
    EXPECT_EQ(column("QBCustomer", "CustName"), (QStringList{"Smith, Ann", "Walk-in"}));
    EXPECT_EQ(column("QBInvItems", "TaxVend"), (QStringList{"State Board", "State Board"}));
    // Prices are kept as the text of the file: "1.50" keeps its zero, and a percentage is allowed.
    EXPECT_EQ(column("QBInvItems", "Price"), (QStringList{"1.50", "8.25%"}));

    const QString bad = writeFile("CUST\tAnn\r\nCLASS\t" + QByteArray(40, '0') + "\r\n");
    result = QbListImport::importFile(bad, 4);
    EXPECT_EQ(result.message, QFileInfo(bad).fileName() + ", line 2: the class \"" + QString(40, '0') +
                                  "\" is longer than the 31 characters ClassName holds. Nothing was imported.");
    EXPECT_EQ(column("QBCustomer", "CustName"), (QStringList{"Smith, Ann", "Walk-in"}));
}

}  // namespace
