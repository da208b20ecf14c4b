/*
 * Lays out small reports and checks the resulting document: which component printed which text, on
 * which page and where. Most tests take a template from the fixture or build a bare one, register
 * an in-memory or table data source and run the engine. Together they cover groups, page breaks,
 * sums, hooks, check boxes, stretching memos, sub-reports, template errors and number formats. No
 * printer or preview is involved, since the document itself holds what would be drawn.
 */
#include "shell/report/reportengine.h"

#include "shell/report/defaulttemplates.h"
#include "shell/report/reportdatasource.h"
#include "shell/report/reporterror.h"
#include "shell/report/salesreportfixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace salesfixture;

namespace {

// The departments add up to 25.25, 1,009.00 and 7.75, in all 1,042.00 over 8 rows. Rows of one
// department stand together, because a group ends as soon as its field changes. The amounts
// include a negative one and one that needs a thousands separator, to exercise the format.
const std::vector<Sale> kSales = {
    {1, "A", 10.00}, {1, "B", 20.50}, {1, "C", -5.25},
    {2, "D", 1000.00}, {2, "E", 2.00}, {2, "F", 3.00}, {2, "G", 4.00},
    {3, "H", 7.75},
};

// The same rows without a table on disk. Ids count from 1, and the values must stay in the order
// of the field names below.
RowsDataSource rowsOf(const std::vector<Sale>& sales)
{
    QList<QVariantList> rows;
    int id = 0;
    for (const Sale& s : sales)
        rows.append({++id, s.dept, s.item, s.amount});
    return RowsDataSource({"Id", "Dept", "Item", "Amount"}, rows);
}

// The engine does not own the source, so `data` has to live until run() returns; the document can
// be read after that.
ReportDocument layout(ReportEngine& engine, ReportDataSource& data)
{
    engine.setPipeline("DBPipeline", &data);
    return engine.run();
}

}  // namespace

TEST(ReportEngine, GroupsSumsAndPageNumbersOverATable)
{
    // Declared before the table, so it is destroyed after it and the files are no longer in use
    // when the directory is removed.
    QTemporaryDir dir;
    createTable(dir.path(), kSales);
    platform::Table table(dir.path(), "Sales");
    table.open();
    TableDataSource data(table);
    ReportEngine engine(reportTemplate());
    const ReportDocument doc = layout(engine, data);

    struct PageCase {
        QStringList items;
        QString pageTotal;
    };
    // The page totals show that a row counts where it prints: D's 1,000.00 belongs to page 2,
    // although its group header is already on page 1.
    const std::vector<PageCase> pages = {
        {{"A", "B", "C"}, "25.25"},            // D's group header still fits, D does not
        {{"D", "E", "F", "G"}, "1,009.00"},
        {{"H"}, "7.75"},
    };
    ASSERT_EQ(doc.pageCount(), int(pages.size()));
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        QStringList items;
        for (const DrawOp& op : doc.pages[p].ops)
            if (op.component == "txtItem")
                items.append(op.text);
        EXPECT_EQ(items, pages[size_t(p)].items);
        // Stops the test when the item is missing, as the next line dereferences the pointer.
        ASSERT_NE(doc.find(p, "calcPageTotal"), nullptr);
        EXPECT_EQ(doc.find(p, "calcPageTotal")->text, pages[size_t(p)].pageTotal);
        EXPECT_EQ(doc.find(p, "sysPageNo")->text, QString("Page %1").arg(p + 1));
        // This text is filled in after the last page, so the first page already has to name all 3.
        EXPECT_EQ(doc.find(p, "sysPages")->text, QString("Page %1 of 3").arg(p + 1));
        // The footer sits at the bottom of the paper whatever the page holds.
        EXPECT_DOUBLE_EQ(doc.find(p, "sysPageNo")->rect.top(), 60 - 5 - 6);
    }
    EXPECT_EQ(doc.textsOf("txtDept"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(doc.textsOf("calcDeptTotal"), QStringList({"25.25", "1,009.00", "7.75"}));
    // The third row is C with -5.25, which the item's format prints in parentheses.
    EXPECT_EQ(doc.textsOf("txtAmount").at(2), "(5.25)");
    EXPECT_EQ(doc.textsOf("calcGrandTotal"), QStringList({"1,042.00"}));
    EXPECT_EQ(doc.textsOf("calcCount"), QStringList({"8"}));
    // The summary follows the last group footer on the last page.
    EXPECT_GT(doc.find(2, "calcGrandTotal")->rect.top(), doc.find(2, "calcDeptTotal")->rect.top());
}

TEST(ReportEngine, NamedHooksChangeComponentsBeforeTheirBandPrints)
{
    RowsDataSource data = rowsOf(kSales);
    ReportEngine engine(reportTemplate());
    // Negative amounts are not shown; the item text is upper-cased; the page header
    // disappears from page 2 on, and that lasts.
    engine.hooks().onBeforePrint("ppDetailBand1BeforePrint", [](ReportEngine& e) {
        // Sets the flag both ways on each row. The template keeps a change, so setting only false
        // would also hide the amounts after the negative one.
        e.component("txtAmount")->visible = e.value("Amount").toDouble() >= 0;
    });
    engine.hooks().onGetText("txtItemGetText", [](ReportEngine&, QString& text) { text = text.toLower() + "!"; });
    engine.hooks().onBeforePrint("ppHeaderBand1BeforePrint", [](ReportEngine& e) {
        // The hook acts on page 2 alone, yet the title is missing on page 3 as well, which leaves
        // one title in the document.
        if (e.pageNo() == 2)
            e.component("lblTitle")->visible = false;
    });
    const ReportDocument doc = layout(engine, data);

    const QStringList amounts = doc.textsOf("txtAmount");
    // Eight rows less the hidden amount of C.
    EXPECT_EQ(amounts.size(), 7);
    EXPECT_FALSE(amounts.contains("(5.25)"));
    // The hook receives the item's text and what it leaves there is printed, so "A" becomes "a!".
    EXPECT_EQ(doc.textsOf("txtItem").first(), "a!");
    EXPECT_EQ(doc.textsOf("lblTitle").size(), 1);
    // Hiding a component does not stop the sums.
    EXPECT_EQ(doc.textsOf("calcGrandTotal"), QStringList({"1,042.00"}));
}

TEST(ReportEngine, CalcHookKeepsItsOwnTotal)
{
    // A variable that adds only the rows flagged for the total.
    RowsDataSource data({"Amount", "AddToTotal"}, {{10.0, true}, {5.0, false}, {2.5, true}});
    ReportTemplate t;
    // There is no detail band at all; the rows still reach the hook, because the engine steps the
    // calcs for a row even when no detail prints.
    t.summary = band(BandKind::Summary, "ppSummaryBand1", 6, {sum("ppVariable1", 0, CalcReset::Report)});
    // Without a function the engine adds nothing itself, so the result is the hook's work alone.
    // The field is cleared to show that such an item needs none.
    t.summary.items[0].function = CalcFunction::None;
    t.summary.items[0].field.clear();
    ReportEngine engine(t);
    engine.hooks().onCalc("ppVariable1Calc", [](ReportEngine& e, QVariant& value) {
        // The value is invalid before the first flagged row and reads as 0. Then 10.0 is added,
        // 5.0 is skipped and 2.5 is added, giving 12.50.
        if (e.value("AddToTotal").toBool())
            value = value.toDouble() + e.value("Amount").toDouble();
    });
    EXPECT_EQ(layout(engine, data).textsOf("ppVariable1"), QStringList({"12.50"}));
}

// A check box prints a square on every row and a tick (two strokes) in it where the
// field is true; no text.
TEST(ReportEngine, ACheckBoxIsTickedWhereItsFieldIsTrue)
{
    // The third row has no value in the field, which must print like false: a square without a
    // tick.
    RowsDataSource data({"Amount", "AddToTotal"}, {{10.0, true}, {5.0, false}, {2.5, QVariant()}});
    ReportTemplate t;
    t.detail = band(BandKind::Detail, "ppDetailBand1", 5, {text(ItemKind::CheckBox, "chkAdd", 20, 10, "AddToTotal")});
    ReportEngine engine(t);
    const ReportDocument doc = layout(engine, data);
    ASSERT_EQ(doc.pageCount(), 1);
    QList<int> strokes;
    QList<QRectF> boxes;
    for (const DrawOp& op : doc.pages[0].ops) {
        if (op.component != "chkAdd")
            continue;
        EXPECT_NE(op.kind, DrawOp::Kind::Text);
        // Each square opens a new entry and the lines after it count towards it. This relies on
        // the engine adding the square before its strokes.
        if (op.kind == DrawOp::Kind::Rect) {
            boxes << op.rect;
            strokes << 0;
        } else if (op.kind == DrawOp::Kind::Line) {
            ASSERT_FALSE(strokes.isEmpty());
            ++strokes.last();
            // Each stroke has to begin inside its own square; the margin of 0.01 mm absorbs
            // rounding on the edge.
            EXPECT_TRUE(boxes.last().adjusted(-0.01, -0.01, 0.01, 0.01).contains(op.rect.topLeft()));
        }
    }
    EXPECT_EQ(strokes, (QList<int>{2, 0, 0}));
    for (const QRectF& box : boxes)
        EXPECT_DOUBLE_EQ(box.width(), box.height());
}

TEST(ReportEngine, NoRowsGiveABlankReportWithHeadersAndSummary)
{
    RowsDataSource data = rowsOf({});
    ReportEngine engine(reportTemplate());
    const ReportDocument doc = layout(engine, data);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.textsOf("lblTitle").size(), 1);
    // No group starts without a row, so neither the group header nor its footer prints, while the
    // count and total show their starting values.
    EXPECT_TRUE(doc.textsOf("txtDept").isEmpty());
    EXPECT_TRUE(doc.textsOf("calcDeptTotal").isEmpty());
    EXPECT_EQ(doc.textsOf("calcCount"), QStringList({"0"}));
    EXPECT_EQ(doc.textsOf("calcGrandTotal"), QStringList({"0.00"}));
}

TEST(ReportEngine, GroupOnNewPageAndStretchingMemo)
{
    ReportTemplate t = reportTemplate();
    // Two departments give two pages, not three: the first group does not break the page, as no
    // row has been printed before it.
    t.groups[0].newPage = true;
    ReportItem memo = text(ItemKind::Memo, "memoNote", 0, 20);
    memo.text = QString("word ").repeated(8);
    memo.wordWrap = memo.stretch = true;
    // Placed in the footer to check that a band other than the detail is measured and grown for
    // its memo.
    t.groups[0].footer.items.append(memo);
    RowsDataSource data = rowsOf({{1, "A", 1}, {2, "B", 2}});
    ReportEngine engine(t);
    const ReportDocument doc = layout(engine, data);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.textsOf("txtDept"), QStringList({"1", "2"}));
    const DrawOp* note = doc.find(0, "memoNote");
    ASSERT_NE(note, nullptr);
    EXPECT_GT(note->rect.height(), 7);   // eight words take several 20 mm lines
    EXPECT_TRUE(note->flags & Qt::TextWordWrap);
}

// Each case spoils one thing in a fresh copy of the template. The engine finds all of them while
// preparing the run, before it lays out a page, and reports them as TemplateInvalid.
TEST(ReportEngine, DataTheTemplateNamesMustExist)
{
    struct Case {
        const char* what;
        std::function<void(ReportTemplate&)> change;
    };
    const std::vector<Case> cases = {
        {"unknown field", [](ReportTemplate& t) { t.detail.items[0].field = "Nope"; }},
        {"unknown pipeline", [](ReportTemplate& t) { t.detail.items[0].pipeline = "DBPipeline7"; }},
        {"unknown group field", [](ReportTemplate& t) { t.groups[0].field = "Nope"; }},
        {"unknown reset group", [](ReportTemplate& t) {
             // Naming an unknown group matters only for a sum that restarts with a group, so the
             // reset is changed along with the name.
             t.summary.items[2].reset = CalcReset::Group;
             t.summary.items[2].resetGroup = "grpNope";
         }},
        {"unreadable picture", [](ReportTemplate& t) {
             ReportItem pic;
             pic.kind = ItemKind::Image;
             // Bytes that no image format recognises, so decoding fails.
             pic.imageData = "not a picture";
             t.titleBand = band(BandKind::Title, "ppTitleBand1", 10, {pic});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportTemplate t = reportTemplate();
        c.change(t);
        RowsDataSource data = rowsOf(kSales);
        ReportEngine engine(t);
        engine.setPipeline("DBPipeline", &data);
        try {
            engine.run();
            // Reached only when run() did not throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.kind(), ReportError::Kind::TemplateInvalid) << e.message().toStdString();
        }
    }
}

// A right-aligned column followed by a left-aligned one: Daily Net's day 1 and its date 12/1/2026
// stay apart on the page (glued they read "112/1/2026"); so do the titles and totals.
TEST(ReportEngine, AdjacentColumnsOfADefaultTemplateKeepAGap)
{
    using DefaultTemplates::Column;
    ReportEngine engine(DefaultTemplates::pollReport(
        "Daily Net Sales",
        {Column("Day", "Day", 15, {}, TextAlign::Right), Column("Date", "Date", 30),
         Column("Amount", "Net Amount", 35, "$#,##0.00", TextAlign::Right, true),
         Column("Quantity", "Count", 25, "#,##0", TextAlign::Right, true)},
        false));
    RowsDataSource days({"Day", "Date", "Amount", "Quantity"}, {{1, QDate(2026, 12, 1), 150.0, 3.0}});
    RowsDataSource poll({"MachineId", "StoreNumber", "PollDate", "ZCounter"},
                        {{"TILL 4", 1, QDateTime(QDate(2026, 12, 2), QTime(21, 5)), 7}});
    // The poll data comes from a second pipeline beside the main one, so this test also prints
    // items that read different sources.
    engine.setPipeline("DBPipeline1", &poll);
    const ReportDocument doc = layout(engine, days);
    ASSERT_NE(doc.find(0, "txtDate"), nullptr);
    EXPECT_EQ(doc.find(0, "txtDay")->text, "1");
    EXPECT_EQ(doc.find(0, "txtDate")->text, "12/1/2026");
    EXPECT_EQ(doc.find(0, "txtPollPollDate")->text, "12/2/2026 9:05 PM");
    // One pair each from the detail row, the column titles and the totals, since these are
    // separate items and could be placed differently.
    const std::pair<const char*, const char*> neighbours[] = {
        {"txtDay", "txtDate"}, {"lblDay", "lblDate"}, {"calcTotalAmount", "calcTotalQuantity"}};
    for (const auto& [left, right] : neighbours) {
        SCOPED_TRACE(left);
        ASSERT_NE(doc.find(0, left), nullptr);
        ASSERT_NE(doc.find(0, right), nullptr);
        // Compares the edges of the boxes, not the widths of the texts. A right-aligned text ends
        // at its box's right edge and a left-aligned one starts at its left, so this distance is
        // the gap on paper.
        EXPECT_GE(doc.find(0, right)->rect.left() - doc.find(0, left)->rect.right(), 1.0);
    }
}

TEST(ReportEngine, ASubReportPrintsTheLinkedRowsOfEachMainRowUnderItsHeader)
{
    QTemporaryDir dir;
    createTable(dir.path(), kSales);
    platform::TableSchema depts;
    depts.fields = {{"Dept", platform::FieldType::Integer}, {"Name", platform::FieldType::String, 20}};
    // The primary index on Dept sets the order of reading: departments entered as 1, 4, 3 print as
    // 1, 3, 4, which is why EMPTY comes last below.
    depts.indexes = {{"", {"Dept"}, platform::IndexOption::Primary, {}}};
    platform::createOrRestructure(dir.path(), "Depts", depts);
    platform::Table main(dir.path(), "Depts");
    main.open();
    for (const auto& [dept, name] : {std::pair{1, "FOOD"}, std::pair{4, "EMPTY"}, std::pair{3, "TOYS"}}) {
        main.append();
        main.setValue("Dept", dept);
        main.setValue("Name", QString::fromLatin1(name));
        main.post();
    }
    platform::Table sales(dir.path(), "Sales");
    sales.open();
    // The link limits the sales to the department the main table stands on. The engine knows
    // nothing of it and just rewinds the sub-report's source for each main row.
    sales.setMasterLink(&main, {"Dept"});

    ReportTemplate t;
    t.detail = band(BandKind::Detail, "ppDetailBand1", 5, {text(ItemKind::DBText, "txtName", 0, 30, "Name")});
    ReportSubReport sub;
    sub.name = "ppSubReport1";
    sub.pipeline = "DBPipeline2";
    sub.header = band(BandKind::GroupHeader, "ppSubHeader1", 5, {label("lblItems", 0, 20, "Items")});
    sub.detail = band(BandKind::Detail, "ppSubDetail1", 5,
                      {text(ItemKind::DBText, "txtItem", 0, 20, "Item"), text(ItemKind::DBText, "txtDept", 20, 20, "Name", "")});
    sub.detail.items[1].pipeline = "DBPipeline";   // an item naming another pipeline keeps it
    t.subReports.append(sub);
    // High enough for all bands to land on one page, as the check below reads only the first.
    t.page.height = 500;

    TableDataSource mainData(main);
    TableDataSource salesData(sales);
    ReportEngine engine(t);
    engine.setPipeline("DBPipeline2", &salesData);
    const ReportDocument doc = layout(engine, mainData);

    QStringList printed;
    for (const DrawOp& op : doc.pages[0].ops)
        if (!op.text.isEmpty())
            printed << op.text;
    // Each item is followed by its department's name, read from the main pipeline while the
    // sub-report's rows advance. The sales of department 2 do not appear, since Depts has no such
    // row.
    EXPECT_EQ(printed, (QStringList{"FOOD", "Items", "A", "FOOD", "B", "FOOD", "C", "FOOD", "TOYS", "Items", "H", "TOYS",
                                    "EMPTY"}))
        << "no header for a row without linked rows";
}

// A code printed with no picture shows every digit as it was typed and stored in its Float
// column, however long (never "1.23456789012346E15"); the figures beside it print as they
// always have: a price through its picture, a plain quantity and its plain total to 15
// significant digits.
TEST(ReportEngine, ACodeOfAnyLengthPrintsWholeBesideItsFiguresAsBefore)
{
    QTemporaryDir dir;
    platform::TableSchema items;
    items.fields = {{"Id", platform::FieldType::Integer},
                    {"PLUCode", platform::FieldType::Float},
                    {"Price", platform::FieldType::Currency},
                    {"Quantity", platform::FieldType::Float}};
    items.indexes = {{"", {"Id"}, platform::IndexOption::Primary, {}}};
    platform::createOrRestructure(dir.path(), "Items", items);
    platform::Table table(dir.path(), "Items");
    table.open();
    const struct {
        double code, price, quantity;
    } rows[] = {
        {1234567890123456.0, 2.5, 1.5},
        {12345678901234560000.0, 1234.5, 0.1 + 0.2},
        {10000000000000000000.0, 0.99, 2.0 / 3},
        {4011, -12.5, -3},
    };
    int id = 0;
    for (const auto& r : rows) {
        table.append();
        table.setValue("Id", ++id);
        table.setValue("PLUCode", r.code);
        table.setValue("Price", r.price);
        table.setValue("Quantity", r.quantity);
        table.post();
    }
    ReportTemplate t;
    t.page.height = 500;
    t.detail = band(BandKind::Detail, "ppDetailBand1", 5,
                    {text(ItemKind::DBText, "txtCode", 0, 40, "PLUCode"),
                     text(ItemKind::DBText, "txtPrice", 40, 25, "Price", "$#,##0.00"),
                     text(ItemKind::DBText, "txtQuantity", 65, 30, "Quantity")});
    ReportItem total = sum("calcQuantity", 65, CalcReset::Report, "Quantity");
    // Takes away the picture that sum() gives its item, so that the total prints as a plain number
    // like the quantities above it.
    total.format.clear();
    t.summary = band(BandKind::Summary, "ppSummaryBand1", 5, {total});
    TableDataSource data(table);
    ReportEngine engine(t);
    const ReportDocument doc = layout(engine, data);
    EXPECT_EQ(doc.textsOf("txtCode"),
              QStringList({"1234567890123456", "12345678901234560000", "10000000000000000000", "4011"}));
    EXPECT_EQ(doc.textsOf("txtPrice"), QStringList({"$2.50", "$1,234.50", "$0.99", "-$12.50"}));
    EXPECT_EQ(doc.textsOf("txtQuantity"), QStringList({"1.5", "0.3", "0.666666666666667", "-3"}));
    EXPECT_EQ(doc.textsOf("calcQuantity"), QStringList({"-0.533333333333333"}));   // 1.5 + 0.3 + 2/3 - 3
}
