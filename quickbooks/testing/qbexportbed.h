/*
 * Builds a small polled register on disk and holds the export text expected from it, so that a
 * test can compare written files byte for byte. A poll is stored first, its rows are filled in
 * under the poll id that comes back, and a map with matching numbers or names is made beside it.
 * The rows are chosen so that some are exported, some have no map line and some are zero. Tests
 * take the fixtures by inheritance, and the machine has to exist before polls and maps are added.
 */
#pragma once
// A Sam4s ER-7000 (machine REG2, program id 22) with polls stored in the tables its reports
// fill, the QuickBooks item list, and maps of each type, for tests of the IIF files and the
// transfers. The golden files were worked out by hand from the file format, not by our writer.
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/enginecolumns.h"
#include "engine/tableschema.h"
#include "engine/testing/ecrtestbed.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qblistimport.h"
#include "quickbooks/qbmaptables.h"
#include "quickbooks/qbtables.h"
#include "quickbooks/qbwriters.h"

#include <QFile>
#include <QSet>

inline const QByteArray kGoldenCashSale =
    "!TRNS\tTRNSTYPE\tDATE\tACCNT\tAMOUNT\r\n"
    "!SPL\tSPLID\tACCNT\tAMOUNT\tMEMO\tQNTY\tINVITEM\tTAXABLE\tEXTRA\tNAME\tPRICE\r\n"
    "!ENDTRNS\r\n"
    "TRNS\tCASH SALE\t03/07/04\tUndeposited Funds\t18.03\r\n"
    "SPL\t1\tSales\t-12.5\tCoffee Sales\t-10\tCoffee\tY\t\t\t\r\n"
    "SPL\t2\tSales\t-4.5\tBagel Sales\t-3\tBagel\tN\t\t\t\r\n"
    "SPL\t3\tSales\t0\tBagel Waste\t-1\tBagel\tN\t\t\t\r\n"
    "SPL\t4\tSales Tax Payable\t-1.03\tSales Tax\t\tState Tax\tN\tAUTOSTAX\tState Board\t8.25%\r\n"
    "ENDTRNS\r\n";

// Each mapped total becomes a transaction with one split, and the two amounts cancel out. The
// debit account stands on the TRNS line with the amount as polled, so the paid-out of -3.50 gives
// -3.5 there and 3.5 on Checking. The name stands only beside the receivable or tax account:
// Walk-in on the split, State Board on the TRNS line.
inline const QByteArray kGoldenFinancial =
    "!TRNS\tTRNSTYPE\tDATE\tACCNT\tAMOUNT\tMEMO\tCLASS\tNAME\r\n"
    "!SPL\tSPLID\tACCNT\tAMOUNT\tMEMO\tCLASS\tNAME\r\n"
    "!ENDTRNS\r\n"
    "TRNS\tGENERAL JOURNAL\t03/07/04\tUndeposited Funds\t150.25\tFinancial Data From Vantrel\tStore 1\t\r\n"
    "SPL\t1\tAccounts Receivable\t-150.25\tFinancial Data From Vantrel\tStore 1\tWalk-in\r\n"
    "ENDTRNS\r\n"
    "TRNS\tGENERAL JOURNAL\t03/07/04\tSales Tax Payable\t-3.5\tFinancial Data From Vantrel\tStore 1\tState Board\r\n"
    "SPL\t1\tChecking\t3.5\tFinancial Data From Vantrel\tStore 1\t\r\n"
    "ENDTRNS\r\n";

// One transaction covers the whole poll: 100 + 50.50 = 150.50 on the total account, against one
// negative split per group. Group 3 has no map line and group 4 has an amount of 0, so neither
// appears.
inline const QByteArray kGoldenGroup =
    "!TRNS\tTRNSTYPE\tDATE\tACCNT\tAMOUNT\tMEMO\r\n"
    "!SPL\tSPLID\tACCNT\tAMOUNT\tMEMO\tCLASS\r\n"
    "!ENDTRNS\r\n"
    "TRNS\tGENERAL JOURNAL\t03/07/04\tUndeposited Funds\t150.5\tGroup Data From Vantrel\r\n"
    "SPL\t1\tSales\t-100\tFood Sales\tKitchen\r\n"
    "SPL\t2\tSales\t-50.5\tDrinks Sales\tBar\r\n"
    "ENDTRNS\r\n";

inline const QByteArray kGoldenTime =
    "!TIMEACT\tDATE\tEMP\tPITEM\tDURATION\tNOTE\r\n"
    "TIMEACT\t03/07/04\tJane Doe\tHourly Wage\t07:30\tVantrel Time Keeping Information\r\n"
    "TIMEACT\t03/07/04\tJane Doe\tOvertime\t02:15\tVantrel Time Keeping Information\r\n"
    "TIMEACT\t03/07/04\tJohn Roe\tHourly Wage\t04:45\tVantrel Time Keeping Information\r\n";

// The fixtures, for a test bed that has made machine `machineId` a Sam4s "ER - 7000" register.
class QbExportFixtures {
public:
    using Values = QList<QPair<QString, QVariant>>;

    // Must equal the id given to selectMachineAs, since the map table names and the MachinePrgs
    // rows are built from it.
    QString machineId = QStringLiteral("REG2");
    QString programId = QStringLiteral("22");

    static QString pollingData() { return dataPath("Polling"); }
    static QString pollingReports() { return reportPath("Polling"); }

    // Leaves time keeping out of the MachinePrgs rows, so a test that opens that map on screen
    // registers the employee file itself. The tables made here are ones the helpers below append
    // to without creating them: the QuickBooks lists, AllPolls and AutoTransfer.
    void prepareExport()
    {
        for (int type : {qb::PluMap, qb::FinancialMap, qb::GroupMap}) {
            const auto prg = EcrPrgClasses().create(qb::programClass("ER - 7000", "", type));
            ASSERT_TRUE(prg);
            append(pollingData(), "MachinePrgs", {{"MachineId", machineId}, {"PrgName", prg->GetPrgName()}, {"PrgId", programId}});
        }
        for (const QString& failure : qb::QbListImport::createTables())
            ADD_FAILURE() << qPrintable(failure);
        ASSERT_TRUE(CreateOrRestructureTable(pollingReports(), AllPollsColumns::kLayout.fieldDefs(),
                                             AllPollsColumns::kLayout.indexDefs(), "AllPolls"));
        namespace AT = qb::AutoTransferColumns;
        ASSERT_TRUE(CreateOrRestructureTable(pollingReports(), AT::kLayout.fieldDefs(), AT::kLayout.indexDefs(),
                                             qb::kAutoTransfer));
        // The tax item holds its rate as text with a percent sign and names the vendor; both reach
        // the tax split of kGoldenCashSale unchanged.
        item("State Tax", "Sales Tax Payable", "8.25%", false, "State Board");
        item("Coffee", "Sales", "1.5", true);
        item("Bagel", "Sales", "0.75", false);
    }

    // The table must exist already. Each call opens it anew and posts one record, so a field
    // missing from `values` keeps what a fresh record holds.
    void append(const QString& folder, const QString& table, const Values& values)
    {
        platform::Table t(folder, table);
        t.open();
        t.append();
        for (const auto& [field, value] : values)
            t.setValue(field, value);
        t.post();
    }
    void item(const char* name, const char* account, const char* price, bool taxable, const char* vendor = "")
    {
        append(qb::moduleFolder(), "QBInvItems",
               {{"ItemName", name}, {"ItemType", "INVENTORY"}, {"IncomeAcct", account}, {"Price", price},
                {"Taxable", taxable}, {"TaxVend", vendor}});
    }
    void removeItem(const char* name)
    {
        platform::Table t(qb::moduleFolder(), "QBInvItems");
        t.open();
        // locate also moves the cursor to the row, and remove deletes the row under the cursor.
        // The assertion returns before the delete when the name is not found.
        ASSERT_TRUE(t.locate({"ItemName"}, {name}));
        t.remove();
    }

    // A stored poll of report class `reportClass`, its tables made as the report makes them.
    qint64 addPoll(const QString& reportClass, const QDateTime& date, const char* type, int area)
    {
        const auto report = EcrRptClasses().create(reportClass);
        EXPECT_TRUE(report);
        EXPECT_TRUE(CreateOrRestructureTable(pollingReports(), report->GetFieldDefs(), report->GetIndexDefs(), reportClass));
        const QString detail = report->GetDetailTableName();
        // Only reports that name a detail table get one. The last four characters of the name are
        // cut because tables are created here by name without a file extension.
        if (!detail.isEmpty())
            EXPECT_TRUE(CreateOrRestructureTable(pollingReports(), report->GetDetailFieldDefs(), report->GetDetailIndexDefs(),
                                                 detail.chopped(4)));
        platform::Table polls(pollingReports(), "AllPolls");
        polls.open();
        polls.append();
        polls.setValue("EcrRptClass", reportClass);
        polls.setValue("ReportName", report->GetReportName());
        polls.setValue("PollDate", date);
        polls.setValue("PollType", type);
        polls.setValue("PollArea", area);
        polls.setValue("MachineId", machineId);
        polls.post();
        // PollId is not set above. The table gives it when the record is posted, so it is read
        // after post(); the fill functions need it to tie their rows to the poll.
        return polls.value("PollId").toLongLong();
    }
    // The poll list and the report tables deleted, as "All Report Files" does.
    void deleteAllPolls()
    {
        // The pattern tEcrRpt* takes the detail tables along, as their names start the same way.
        // Only AllPolls is made again, so the report tables are back only after the next addPoll.
        for (const QString& name : QDir(pollingReports()).entryList({"AllPolls.*", "tEcrRpt*"}))
            ASSERT_TRUE(QFile::remove(pollingReports() + "/" + name));
        ASSERT_TRUE(CreateOrRestructureTable(pollingReports(), AllPollsColumns::kLayout.fieldDefs(),
                                             AllPollsColumns::kLayout.indexDefs(), "AllPolls"));
    }

    void addPluRow(qint64 poll, int plu, double quantity, double amount, double waste = 0)
    {
        // The register's text differs from the map's Coffee and Bagel, so a golden memo such as
        // "Coffee Sales" shows that the description comes from the map.
        append(pollingReports(), "tEcrRptSam4s7000PLU",
               {{"PollId", poll}, {"PLUCode", plu}, {"Level", 1}, {"Description", "REG TEXT"}, {"Promo", 0},
                {"Waste", waste}, {"Amount", amount}, {"Quantity", quantity}});
    }
    // PLU 1 sold 10 for 12.50; PLU 2 sold 3 for 4.50 and 1 wasted; PLU 7 (not mapped) 1 for 9.
    void fillPluPoll(qint64 poll)
    {
        addPluRow(poll, 1, 10, 12.5);
        addPluRow(poll, 2, 3, 4.5, 1);
        addPluRow(poll, 7, 1, 9);
    }
    // Cash 150.25; a paid-out of -3.50; a total booked nowhere; one of 0.
    void fillFinancialPoll(qint64 poll)
    {
        // CASH is mapped as "Cash", so the match must not depend on case. Check has no map line,
        // while Charge has one but an amount of 0; both are absent from kGoldenFinancial, for
        // different reasons.
        const Values rows[] = {{{"TotalNum", 1}, {"Description", "CASH"}, {"Amount", 150.25}},
                               {{"TotalNum", 2}, {"Description", "Paid Out"}, {"Amount", -3.5}},
                               {{"TotalNum", 3}, {"Description", "Check"}, {"Amount", 80}},
                               {{"TotalNum", 4}, {"Description", "Charge"}, {"Amount", 0}}};
        for (Values row : rows) {
            row << QPair<QString, QVariant>{"PollId", poll};
            append(pollingReports(), "tEcrRptSam4s7000Financial", row);
        }
    }
    // Groups 1 (100), 2 (50.50), 3 (not mapped) and 4 (0).
    void fillGroupPoll(qint64 poll)
    {
        const std::pair<int, double> rows[] = {{1, 100}, {2, 50.5}, {3, 20}, {4, 0}};
        for (const auto& [group, amount] : rows)
            append(pollingReports(), "tEcrRptSam4s7000Group",
                   {{"PollId", poll}, {"GroupNumber", group}, {"Description", "G"}, {"Amount", amount}, {"Quantity", 1}});
    }
    // Clerk 1 cooked 7.50 hours (hours and hundredths) and 2 h 15 min overtime, then served
    // 0 hours; clerk 2 served 4.75 hours with 1 h 10 min overtime (his map leaves overtime
    // out); clerk 3 is not mapped.
    void fillTimePoll(qint64 poll)
    {
        const char* report = "tEcrRptSam4s7000TimeKeeping";
        for (int clerk : {1, 2, 3})
            append(pollingReports(), report, {{"PollId", poll}, {"Clerk", clerk}, {"EmployeeName", "E"}});
        const QString jobs = QString(report) + "JobInfo";
        // Jobs are stored by name, but a time map refers to them by code, so the two meet through
        // the JobCode table of makeTimeMap. SERVER stands for Server there, which again needs a
        // match without case.
        const Values rows[] = {{{"Clerk", 1}, {"JobNum", 1}, {"Job", "Cook"}, {"RegJob", 7.5}, {"OTJob", 2.15}},
                               {{"Clerk", 1}, {"JobNum", 2}, {"Job", "Server"}, {"RegJob", 0}, {"OTJob", 0}},
                               {{"Clerk", 2}, {"JobNum", 1}, {"Job", "SERVER"}, {"RegJob", 4.75}, {"OTJob", 1.1}},
                               {{"Clerk", 3}, {"JobNum", 1}, {"Job", "Cook"}, {"RegJob", 8}, {"OTJob", 0}}};
        for (Values row : rows) {
            row << QPair<QString, QVariant>{"PollId", poll};
            append(pollingReports(), jobs, row);
        }
    }

    QString programClassOf(int type) const
    {
        return type == qb::TimeKeepingMap ? QStringLiteral("tEcrPrgSam4s7000Employee")
                                          : qb::programClass("ER - 7000", "", type);
    }
    qb::MapChoice mapChoice(int type, const QString& name) const
    {
        return {type, machineId, "ER - 7000", QString(), name, programClassOf(type), programId};
    }
    QByteArray blockText(int type, const QString& name, qint64 poll)
    {
        // The date is fixed and not read from AllPolls: 7 March 2004 is the 03/07/04 of the golden
        // texts, whatever date addPoll was given.
        const qb::iif::Block block = qb::buildPollBlock(mapChoice(type, name), {poll, QDateTime(QDate(2004, 3, 7), QTime(21, 15))});
        EXPECT_NE(block.outcome, qb::iif::Block::Refused) << qPrintable(block.message);
        return qb::iif::encode(block.lines);
    }

    // Map `mapNum` named `name` of `type`, with its settings row and lines.
    void makeMap(int type, const QString& name, const RecordLayout& items, const Values& settings,
                 const QList<Values>& lines, int mapNum = 1)
    {
        const QString cls = programClassOf(type);
        const QString folder = qb::moduleFolder();
        const RecordLayout& maps = *qb::mapKind(type)->maps;
        ASSERT_TRUE(CreateOrRestructureTable(folder, maps.fieldDefs(), maps.indexDefs(), qb::mapsTableName(machineId, cls)));
        append(folder, qb::mapsTableName(machineId, cls), {{"MapNum", mapNum}, {"MapName", name}});
        ASSERT_TRUE(CreateOrRestructureTable(folder, items.fieldDefs(), items.indexDefs(), qb::mapItemsTableName(machineId, cls)));
        // MapNum ties the lines and the settings row to the map. The makers below keep the default
        // of 1, so a second map of the same type needs its own number through makeMap.
        for (Values line : lines) {
            line << QPair<QString, QVariant>{"MapNum", mapNum};
            append(folder, qb::mapItemsTableName(machineId, cls), line);
        }
        // A kind without a settings layout gets no settings table, and `settings` is then ignored.
        if (const qb::MapKind* kind = qb::mapKind(type); kind && kind->settings) {
            const QString table = qb::mapSettingsTableName(machineId, cls, *kind);
            ASSERT_TRUE(CreateOrRestructureTable(folder, kind->settings->fieldDefs(), kind->settings->indexDefs(), table));
            Values row = settings;
            row << QPair<QString, QVariant>{"MapNum", mapNum};
            append(folder, table, row);
        }
    }
    void makePluMap(const QString& name)
    {
        // TaxAcct holds the name of the tax item, not of an account; the account, rate and vendor
        // come from that item's row.
        makeMap(qb::PluMap, name, qb::PluMapItemColumns::kLayout, {{"DepAcct", "Undeposited Funds"}, {"TaxAcct", "State Tax"}},
                {{{"PLUCode", 1}, {"Description", "Coffee"}, {"QBItem", "Coffee"}},
                 {{"PLUCode", 2}, {"Description", "Bagel"}, {"QBItem", "Bagel"}}});
    }
    void makeFinancialMap(const QString& name)
    {
        makeMap(qb::FinancialMap, name, qb::FinancialMapItemColumns::kLayout, {{"ClassName", "Store 1"}},
                {{{"DataItem", "Cash"}, {"DebitAcct", "Undeposited Funds"}, {"CreditAcct", "Accounts Receivable"},
                  {"VendCustName", "Walk-in"}},
                 {{"DataItem", "Paid Out"}, {"DebitAcct", "Sales Tax Payable"}, {"CreditAcct", "Checking"},
                  {"VendCustName", "State Board"}},
                 {{"DataItem", "Charge"}, {"DebitAcct", "Accounts Receivable"}, {"CreditAcct", "Sales"},
                  {"VendCustName", "House"}}});
    }
    void makeGroupMap(const QString& name)
    {
        makeMap(qb::GroupMap, name, qb::GroupMapItemColumns::kLayout, {{"IncAcct", "Sales"}, {"TotalAcct", "Undeposited Funds"}},
                {{{"GroupNum", 1}, {"GroupName", "Food"}, {"ClassName", "Kitchen"}},
                 {{"GroupNum", 2}, {"GroupName", "Drinks"}, {"ClassName", "Bar"}},
                 {{"GroupNum", 4}, {"GroupName", "Other"}, {"ClassName", ""}}});
    }
    // The register's job codes Cook (3) and Server (5), and a map of clerks 1 and 2.
    void makeTimeMap(const QString& name)
    {
        static constexpr FieldSpec kJobFields[] = {field::PcOnly("JobCode", FieldType::Integer),
                                                   field::PcOnly("Description", FieldType::String, 12)};
        static constexpr IndexSpec kJobIndexes[] = {{"", "JobCode", IndexOption::Primary}};
        static constexpr RecordLayout kJobs{kJobFields, kJobIndexes};
        ASSERT_TRUE(CreateOrRestructureTable(pollingData(), kJobs.fieldDefs(), kJobs.indexDefs(), programId + ".tEcrPrgSam4s7000JobCode"));
        append(pollingData(), programId + ".tEcrPrgSam4s7000JobCode", {{"JobCode", 3}, {"Description", "Cook"}});
        append(pollingData(), programId + ".tEcrPrgSam4s7000JobCode", {{"JobCode", 5}, {"Description", "Server"}});
        // Clerk 1 as a server has a pay item but 0 hours, so Tips Wage does not reach the file.
        // Clerk 2 has an overtime item with IncludeOT off, which shows that the switch decides and
        // not the item.
        makeMap(qb::TimeKeepingMap, name, qb::TimeKeepingMapItemColumns::kLayout, {},
                {{{"EmployeeNum", 1}, {"JobCode", "3"}, {"IncludeOT", true}, {"QBPayItem", "Hourly Wage"},
                  {"QBEmployee", "Jane Doe"}, {"OTPayItem", "Overtime"}},
                 {{"EmployeeNum", 1}, {"JobCode", "5"}, {"IncludeOT", true}, {"QBPayItem", "Tips Wage"},
                  {"QBEmployee", "Jane Doe"}, {"OTPayItem", "Overtime"}},
                 {{"EmployeeNum", 2}, {"JobCode", "5"}, {"IncludeOT", false}, {"QBPayItem", "Hourly Wage"},
                  {"QBEmployee", "John Roe"}, {"OTPayItem", "Overtime"}}});
    }

    // The map's row of AutoTransfer, included.
    void includeMap(const QString& name, int type)
    {
        // Needs the table made by prepareExport. Include is on here, while a map posted on its
        // screen starts with it off.
        append(pollingReports(), qb::kAutoTransfer,
               {{"MapName", name}, {"MapType", type}, {"MachineId", machineId}, {"ModelName", "ER - 7000"},
                {"ReportName", qb::reportClass("ER - 7000", "", type)}, {"Include", true}});
    }

    QSet<qint64> transferred()
    {
        QSet<qint64> ids;
        platform::Table t(qb::moduleFolder(), qb::kManualTransfer);
        t.open();
        for (bool more = t.first(); more; more = t.next())
            if (t.value("Transferred").toBool())
                ids.insert(t.value("PollId").toLongLong());
        return ids;
    }
    // Every poll as if never transferred: unmarked, and no map or line recorded for it.
    void resetTransferred()
    {
        platform::Table t(qb::moduleFolder(), qb::kManualTransfer);
        t.open();
        for (bool more = t.first(); more; more = t.next()) {
            t.edit();
            t.setValue("Transferred", false);
            t.post();
        }
        for (const char* record : {qb::kTransferredMaps, qb::kTransferredLines}) {
            // The records of transferred maps and lines may not have been made yet, and then there
            // is nothing to clear.
            if (!QFile::exists(qb::moduleFolder() + "/" + record + ".dat"))
                continue;
            platform::Table rows(qb::moduleFolder(), record);
            rows.open();
            // Starts from the first row again after each removal, so no row is skipped; the loop
            // ends when first() finds none.
            while (rows.first())
                rows.remove();
        }
    }
};

// Joins the bed, which sets up the machine, with the fixtures, which write its tables. The order
// in SetUp matters: the bed first, then the machine under the id the fixtures use, then
// prepareExport, whose rows belong to that machine.
class QbExportBed : public EcrTestBed, public QbExportFixtures {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        selectMachineAs("REG2", 1, 0, 0);   // Sam4s "ER - 7000"
        prepareExport();
    }
};
