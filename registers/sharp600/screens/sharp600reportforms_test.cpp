// The PLU and transaction print windows of the Sharp 600, offscreen to PDF through the
// shipped templates, over small hand-made tables: which name a PLU line of each level prints,
// plain and consolidated, and which amount a grand-total line shows.
#include "registers/sharp600/screens/sharp600reportforms.h"
#include "registers/sharp600/reports/trans.h"

#include "engine/pollcontext.h"
#include "shell/polls/pollstestbed.h"
#include "shell/report/templatecatalog.h"

void RegisterSharp600Screens();
void RegisterSharp600Templates(TemplateCatalog& catalog);

namespace sharp600reportformstest {

using namespace pollstest;

// A stored report as the poll browser reaches it: the class the windows are registered
// under, its table, its template and the lookup table it offers a print.
class StoredReport : public tEcrRpt {
public:
    StoredReport(const char* className, const char* templateName, std::optional<PrintLookup> lookup = {})
        : m_class(QLatin1String(className)), m_template(QLatin1String(templateName)), m_lookup(std::move(lookup))
    {
    }
    QString ClassName() const override { return m_class; }
    QString GetReportName() const override { return m_class; }
    QString GetTemplateName() const override { return m_template; }
    std::optional<PrintLookup> GetPrintLookup(const PollContext&) const override { return m_lookup; }

private:
    QString m_class;
    QString m_template;
    std::optional<PrintLookup> m_lookup;
};

struct Column {
    const char* name;
    FieldType type;
    int size = 0;
};

// The PLU layout's counters past sales, which these tables leave empty.
const QList<Column> kOtherCounters{{"ComboAmount", FieldType::Currency},  {"ComboQuantity", FieldType::Float},
                                   {"Waste", FieldType::Float},           {"WasteAmount", FieldType::Currency},
                                   {"RefundAmount", FieldType::Currency}, {"RefundQuantity", FieldType::Float},
                                   {"CouponAmount", FieldType::Currency}, {"CouponQuantity", FieldType::Float}};

class Sharp600ReportFormTest : public PollsTestBed {
protected:
    void SetUp() override
    {
        PollsTestBed::SetUp();
        RegisterSharp600Screens();
        TemplateCatalog catalog;
        RegisterSharp600Templates(catalog);
        catalog.writeAll(home.filePath("Templates"));
    }

    // A consolidated poll of `className` (the polls it sums are not needed to print it).
    int addConsolidation(const QString& className)
    {
        PollSpec summed;
        summed.info3 = -1;
        return addPoll(summed, className);
    }

    // Table `name` in `folder` with `columns`, holding `rows` (values in column order).
    static void makeTable(const QString& folder, const QString& name, const QList<Column>& columns, const QString& primary,
                          const QList<QVariantList>& rows)
    {
        FieldDefs defs;
        for (const Column& c : columns)
            AddFieldDef(defs.size() + 1, QLatin1String(c.name), c.type, c.size, false, defs);
        IndexDefs indexes;
        AddIndexDef(1, QString(), primary, IndexOption::Primary, indexes);
        ASSERT_TRUE(CreateOrRestructureTable(folder, defs, indexes, name));
        platform::Table t(folder, name);
        t.open();
        for (const QVariantList& row : rows) {
            t.append();
            for (int i = 0; i < columns.size(); ++i)
                t.setValue(QLatin1String(columns[i].name), row.value(i));
            t.post();
        }
    }
};

}  // namespace sharp600reportformstest

using namespace sharp600reportformstest;

// A plain print names every line by the row's own Description (the decoder's name of the
// level); only a consolidated print reads the PLU table it links, level 2 by PriceName2,
// and an item the table lacks keeps its own name.
TEST_F(Sharp600ReportFormTest, PluLinesNameTheirLevelPlainByDescriptionConsolidatedByPriceName)
{
    makeTable(dataFolder(), "P1.tEcrPrgSharp600PLU.dat",
              {{"PLUCode", FieldType::Float}, {"Type", FieldType::Integer}, {"Description", FieldType::String, 16},
               {"PriceName2", FieldType::String, 16}},
              "PLUCode;Type", {{1234.0, 0, "COFFEE", "LARGE"}});
    const tEcrRpt::PrintLookup plu{"P1.tEcrPrgSharp600PLU.dat", {"PLUCode"}};
    const struct {
        const char* className;
        const char* templateName;
    } forms[] = {{"tEcrRptSharp600Plu", "Sharp600PLUTermAndEnhance.rtm"},
                 {"tEcrRptSharp600PluByDept", "Sharp600PluByDeptTermandEnhance.rtm"},
                 {"tEcrRptSharp700Plu", "Sharp600PLUTermAndEnhance.rtm"}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.className);
        StoredReport report(form.className, form.templateName, plu);
        PollSpec plain;
        const int single = addPoll(plain, report.ClassName());
        const int cons = addConsolidation(report.ClassName());
        makeTable(reportFolder(), report.GetTableName(),
                  QList<Column>{{"PollId", FieldType::Integer}, {"DeptNumber", FieldType::Integer},
                                {"Department", FieldType::String, 20}, {"Level", FieldType::Integer},
                                {"PLUCode", FieldType::Float}, {"Type", FieldType::String, 6},
                                {"Description", FieldType::String, 16}, {"Amount", FieldType::Currency},
                                {"Quantity", FieldType::Float}}
                      + kOtherCounters,
                  "PollId;PLUCode;Level",
                  {{single, 1, "DRINKS", 1, 1234.0, "PLU", "COFFEE", 10.0, 4.0},
                   {single, 1, "DRINKS", 2, 1234.0, "PLU", "COFFEE BIG", 6.0, 2.0},
                   {cons, 1, "DRINKS", 1, 1234.0, "PLU", "", 20.0, 8.0},
                   {cons, 1, "DRINKS", 2, 1234.0, "PLU", "", 12.0, 4.0},
                   {cons, 1, "DRINKS", 2, 555.0, "PLU", "MYSTERY", 1.0, 1.0}});

        const QString text = print(report, PollContext{single, false, 0, 0});
        EXPECT_TRUE(lineOf(text, "$10.00").contains("COFFEE")) << text.toStdString();
        EXPECT_TRUE(lineOf(text, "$6.00").contains("COFFEE BIG")) << text.toStdString();
        EXPECT_FALSE(text.contains("LARGE")) << "a plain print reads no PLU table\n" << text.toStdString();

        const QString consolidated = print(report, PollContext{cons, false, -1, single});
        EXPECT_TRUE(lineOf(consolidated, "$20.00").contains("COFFEE")) << consolidated.toStdString();
        EXPECT_TRUE(lineOf(consolidated, "$12.00").contains("LARGE")) << consolidated.toStdString();
        EXPECT_TRUE(lineOf(consolidated, "$1.00").contains("MYSTERY")) << consolidated.toStdString();
    }
    EXPECT_EQ(TfrmEcrRptSharp600PLU::LevelNameColumn(1), "");
    EXPECT_EQ(TfrmEcrRptSharp600PLU::LevelNameColumn(6), "PriceName6");
    EXPECT_EQ(TfrmEcrRptSharp600PLU::LevelNameColumn(7), "");
}

// A code and its form name an item: on a consolidated print a PLU 123456 and a UPC-E 123456
// each take their own row's name, and a line of no form keeps its own.
TEST_F(Sharp600ReportFormTest, ConsolidatedPluLinesAreNamedByCodeAndForm)
{
    makeTable(dataFolder(), "P1.tEcrPrgSharp600PLU.dat",
              {{"PLUCode", FieldType::Float}, {"Type", FieldType::Integer}, {"Description", FieldType::String, 16}},
              "PLUCode;Type", {{123456.0, 0, "PLU ITEM"}, {123456.0, 4, "UPC-E ITEM"}});
    StoredReport report("tEcrRptSharp600Plu", "Sharp600PLUTermAndEnhance.rtm",
                        tEcrRpt::PrintLookup{"P1.tEcrPrgSharp600PLU.dat", {"PLUCode"}});
    const int single = addPoll(PollSpec{}, report.ClassName());
    const int cons = addConsolidation(report.ClassName());
    makeTable(reportFolder(), report.GetTableName(),
              QList<Column>{{"PollId", FieldType::Integer}, {"Level", FieldType::Integer}, {"PLUCode", FieldType::Float},
                            {"Type", FieldType::String, 6}, {"Description", FieldType::String, 16},
                            {"Amount", FieldType::Currency}, {"Quantity", FieldType::Float}}
                  + kOtherCounters,
              "PollId;PLUCode;Type;Level",
              {{cons, 1, 123456.0, "UPC_E", "", 3.0, 1.0},
               {cons, 1, 123456.0, "PLU", "", 2.0, 1.0},
               {cons, 1, 123456.0, "", "Undefined", 4.0, 1.0}});

    const QString text = print(report, PollContext{cons, false, -1, single});
    EXPECT_TRUE(lineOf(text, "$2.00").contains("PLU ITEM")) << text.toStdString();
    EXPECT_TRUE(lineOf(text, "$3.00").contains("UPC-E ITEM")) << text.toStdString();
    EXPECT_TRUE(lineOf(text, "$4.00").contains("Undefined")) << text.toStdString();
}

// Grand totals are running totals: a consolidated print shows each "CONS." total of the last
// poll it summed, and its own where that poll has none; a plain print always its own, whatever
// consolidation ran last. Other lines (the "CUR." totals too) show their own amounts.
TEST_F(Sharp600ReportFormTest, ConsolidatedGrandTotalsAreTheLastPollsOthersTheirOwn)
{
    StoredReport trans("tEcrRptSharp600Trans", "Sharp600Trans.rtm");
    const int earlier = addPoll(PollSpec{}, trans.ClassName());
    const int last = addPoll(PollSpec{}, trans.ClassName());
    const int cons = addConsolidation(trans.ClassName());
    makeTable(reportFolder(), trans.GetTableName(),
              {{"PollId", FieldType::Integer}, {"Label", FieldType::Integer}, {"Function", FieldType::Integer},
               {"Description", FieldType::String, 16}, {"Amount", FieldType::Currency}, {"Quantity", FieldType::Float}},
              "PollId;Label",
              {{earlier, 1, 996, "CONS. GT 1", 1000.0, 0.0},
               {last, 1, 996, "CONS. GT 1", 2000.0, 0.0},
               {last, 2, 997, "CONS. GT 2", 500.0, 0.0},
               {last, 0x3000, 1, "NET", 20.0, 3.0},
               {cons, 1, 996, "CONS. GT 1", 3000.0, 0.0},
               {cons, 2, 997, "CONS. GT 2", 2500.0, 0.0},
               {cons, 3, 998, "CONS. GT 3", 77.0, 0.0},
               {cons, 5, 999, "CUR. GT 1", 111.0, 0.0},
               {cons, 0x3000, 1, "NET", 30.0, 5.0}});

    const QString consolidated = print(trans, PollContext{cons, false, -1, last});
    const struct {
        const char* line;
        const char* amount;
    } expected[] = {{"CONS. GT 1", "$2,000.00"}, {"CONS. GT 2", "$500.00"}, {"CONS. GT 3", "$77.00"},
                    {"CUR. GT 1", "$111.00"}, {"NET", "$30.00"}};
    for (const auto& e : expected)
        EXPECT_TRUE(lineOf(consolidated, e.line).contains(e.amount)) << e.line << "\n" << consolidated.toStdString();
    EXPECT_FALSE(consolidated.contains("$3,000.00")) << consolidated.toStdString();

    const QString plain = print(trans, PollContext{earlier, false, 0, last});
    EXPECT_TRUE(lineOf(plain, "CONS. GT 1").contains("$1,000.00")) << plain.toStdString();
    EXPECT_FALSE(plain.contains("$2,000.00")) << plain.toStdString();
}

// The Transactions report itself (its table, template and window): a plain poll prints its
// lines by name and its grand totals as the save after the poll wrote them.
TEST_F(Sharp600ReportFormTest, AStoredTransactionsPollPrintsItsLinesAndGrandTotals)
{
    tEcrRptSharp600Trans trans;
    const auto descriptions = tEcrRptSharp600Trans::GrandTotalDescriptions(false);
    const int id = storeRows(trans, {"Label", "Function", "Description", "Amount"},
                             {{1, 996, descriptions[0], 1234.56},
                              {2, 997, descriptions[1], -5.0},
                              {3, 998, descriptions[2], 0.0},
                              {4, 999, descriptions[3], 10.0},
                              {0x3000, 1, "NET SALES", 98.76}});
    const QString text = print(trans, PollContext{id, false, 0, 0});
    EXPECT_TRUE(lineOf(text, "CUR. GT 1").contains("$1,234.56")) << text.toStdString();
    EXPECT_TRUE(lineOf(text, "CUR. TRAIN GT").contains("$10.00")) << text.toStdString();
    EXPECT_TRUE(lineOf(text, "NET SALES").contains("$98.76")) << text.toStdString();
}
