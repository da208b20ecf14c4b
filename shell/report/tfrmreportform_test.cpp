/*
 * Runs TfrmReportForm on real table and template files in a temporary program folder, with
 * scripted dialogs answering in the user's place. SetUp() writes two polls and their templates;
 * the poll tests describe a print with job() or a report object, and the captured preview document
 * lets them compare printed texts by item name. Tests that reach the printer redirect it to a PDF
 * through Report::setPrinterSetup(), which is shared by all reports, so they reset it before they
 * end.
 */
#include "shell/report/tfrmreportform.h"

#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/tableschema.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/testing/scopedenv.h"
#include "shell/report/defaulttemplates.h"
#include "shell/report/reportpreview.h"
#include "shell/report/templatefile.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A program folder with a report table of two polls, their AllPolls rows and the
// templates "Sales.rtm" and "ConsSales.rtm".
class ReportFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reports = home.filePath("Reports");
        QDir().mkpath(reports);
        QDir().mkpath(home.filePath("Templates"));
        FieldDefs fields;
        AddFieldDef(1, "PollId", FieldType::Integer, 0, false, fields);
        AddFieldDef(2, "Item", FieldType::String, 20, false, fields);
        AddFieldDef(3, "Amount", FieldType::Currency, 0, false, fields);
        AddFieldDef(4, "Quantity", FieldType::Float, 0, false, fields);
        IndexDefs indexes;
        // The primary order is by poll and then by item, and the expected lists in the tests
        // follow it.
        AddIndexDef(1, "", "PollId;Item", IndexOption::Primary, indexes);
        // A failed ASSERT in SetUp() keeps the test body from running, so no test works on
        // half-made tables.
        ASSERT_TRUE(CreateOrRestructureTable(reports, fields, indexes, "tEcrRptFakeSales"));
        ASSERT_TRUE(CreateOrRestructureTable(reports, tEcrAllPolls::FieldDefs(), tEcrAllPolls::IndexDefs(), "AllPolls"));

        platform::Table polls(reports, "AllPolls");
        polls.open();
        // No PollId is set here: the table numbers the records itself, "Front" 1 and "Back" 2, and
        // the report rows below refer to those numbers.
        for (const char* machine : {"Front", "Back"}) {
            polls.append();
            polls.setValue("MachineId", machine);
            polls.post();
        }
        platform::Table rows(reports, "tEcrRptFakeSales");
        rows.open();
        // "Refund" has no amount but a quantity, which tells "all figures are 0" from "some figure
        // is 0"; "Unsold" has neither. "Bread" belongs to poll 2 and would show up in poll 1 if
        // the poll filter failed.
        const struct {
            int poll;
            const char* item;
            double amount, quantity;
        } data[] = {{1, "Apples", 5, 2}, {1, "Refund", 0, 1}, {1, "Unsold", 0, 0}, {2, "Bread", 7, 1}};
        for (const auto& d : data) {
            rows.append();
            rows.setValue("PollId", d.poll);
            rows.setValue("Item", d.item);
            rows.setValue("Amount", d.amount);
            rows.setValue("Quantity", d.quantity);
            rows.post();
        }
        writeTemplate("Sales.rtm", false);
        writeTemplate("ConsSales.rtm", true);
    }

    void writeTemplate(const QString& name, bool consolidated)
    {
        // The consolidated variant is titled "Consolidated Sales", which is how a test sees the
        // template that was used.
        TemplateFile::save(home.filePath("Templates/" + name),
                           DefaultTemplates::pollReport("Sales", {{"Item", "Item", 40}, {"Amount", "Amount", 30,
                                                                  "0.00", TextAlign::Right, true}},
                                                        consolidated));
    }

    TfrmReportForm::PollPrint job(int pollId, int info3 = 0, bool zeroSkip = false) const
    {
        TfrmReportForm::PollPrint j;
        j.tableName = "tEcrRptFakeSales.dat";
        j.templateName = "Sales.rtm";
        j.poll = PollContext{pollId, zeroSkip, info3};
        j.reportFolder = reports;
        return j;
    }

    // The next preview's document goes into `into`.
    void capturePreview(ReportDocument& into)
    {
        // The handler keeps a reference, so `into` has to live until the preview has been shown.
        // Returning Accepted ends the dialog with no user. If another kind of dialog appears,
        // `into` stays empty and the text checks fail.
        dialogs.answerDialog([&into](QDialog& d) {
            if (auto* preview = qobject_cast<ReportPreview*>(&d))
                into = preview->document();
            return int(QDialog::Accepted);
        });
    }

    // Runs the print with the preview scripted; the previewed document, if any.
    ReportDocument previewOf(const TfrmReportForm::PollPrint& j, bool* printed = nullptr)
    {
        ReportDocument shown;
        capturePreview(shown);
        TfrmReportForm form;
        const bool ok = form.printPoll(j);
        if (printed)
            *printed = ok;
        // The Table object outlives the print and only its cursor is closed, so the check is on
        // isOpen() and not on a null pointer.
        EXPECT_FALSE(form.tblToUse && form.tblToUse->isOpen());   // closed in every case
        return shown;
    }

    // The order of these members matters: `env` needs the path of `home`, and `scoped` refers to
    // `dialogs`. Destruction runs in reverse, so the environment entry goes before the folder
    // does.
    QTemporaryDir home;
    platform::ScopedEnv env{"NORVAPOLL_HOME", home.path()};
    QString reports;
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService scoped{dialogs};
};

}  // namespace

TEST_F(ReportFormTest, PrintsThePollsRowsWithItsAllPollsRow)
{
    struct Case {
        int pollId;
        bool zeroSkip;
        QStringList items;
        QString machine;
    };
    const Case cases[] = {
        {1, false, {"Apples", "Refund", "Unsold"}, "Front"},
        {1, true, {"Apples", "Refund"}, "Front"},   // a row is left out only when amount and quantity are 0
        {2, false, {"Bread"}, "Back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pollId);
        const ReportDocument doc = previewOf(job(c.pollId, 0, c.zeroSkip));
        EXPECT_EQ(doc.textsOf("txtItem"), c.items);
        // One text although poll 1 prints up to three rows: the AllPolls row is shown once per
        // report, not once per line.
        EXPECT_EQ(doc.textsOf("txtPollMachineId"), QStringList({c.machine}));
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.dialogTitles.first(), TfrmReportForm::kCaption);
}

// A report that names its lines from a lookup table prints on a machine that has not saved
// that table: the looked-up column is empty, the rest as always.
TEST_F(ReportFormTest, ALookupTheMachineHasNotSavedPrintsEmpty)
{
    ReportTemplate priced = DefaultTemplates::pollReport("Sales", {{"Item", "Item", 40}, {"Price", "Price", 30}});
    // The generated template is altered so that the price column reads "Price1" from the lookup
    // pipeline. The item keeps its name, so its texts are still found under "txtPrice".
    for (ReportItem& item : priced.detail.items)
        if (item.field == "Price") {
            item.pipeline = "DBPipeline2";
            item.field = "Price1";
        }
    TemplateFile::save(home.filePath("Templates/Priced.rtm"), priced);
    TfrmReportForm::PollPrint j = job(1);
    j.templateName = "Priced.rtm";
    // This table is never created in the temporary folder, so bindLookup() leaves `tblToUse3` null
    // and runPoll() attaches the absent source.
    j.lookup = tEcrRpt::PrintLookup{"P9.tEcrPrgFakePLU.dat", {"Item"}};
    const ReportDocument doc = previewOf(j);
    EXPECT_EQ(doc.textsOf("txtItem"), (QStringList{"Apples", "Refund", "Unsold"}));
    // Three empty texts, one per row: the item is printed without a value, not dropped.
    EXPECT_EQ(doc.textsOf("txtPrice"), (QStringList{"", "", ""}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(ReportFormTest, ConsolidatedPollTakesTheConsTemplate)
{
    // The value 5 shows that a non-zero `info3` alone does not make a poll consolidated, while -1
    // does.
    const struct {
        int info3;
        const char* title;
    } cases[] = {{0, "Sales"}, {5, "Sales"}, {-1, "Consolidated Sales"}};
    for (const auto& c : cases)
        EXPECT_EQ(previewOf(job(1, c.info3)).title, c.title) << c.info3;
    EXPECT_EQ(TfrmReportForm::templatePath("Sales.rtm", true), home.path() + "/Templates/ConsSales.rtm");
}

TEST_F(ReportFormTest, TemplateProblemsGiveTheTemplateMessageOtherFailuresTheirOwn)
{
    // The temporary QFile is destroyed at the end of the statement, which closes it and leaves a
    // file of zero bytes.
    QFile(home.filePath("Templates/Broken.rtm")).open(QIODevice::WriteOnly);   // empty: not a template
    // With its template gone a consolidated job has to fail, not fall back to "Sales.rtm".
    QFile::remove(home.filePath("Templates/ConsSales.rtm"));
    struct Case {
        const char* what;
        std::function<void(TfrmReportForm::PollPrint&)> change;
        bool templateMessage;
    };
    // The first three jobs have their table and fail at the template. The last has a good template
    // and fails earlier, when its table is opened, so it shows the table's own text.
    const Case cases[] = {
        {"missing", [](auto& j) { j.templateName = "Nope.rtm"; }, true},
        {"unreadable", [](auto& j) { j.templateName = "Broken.rtm"; }, true},
        {"no Cons twin", [](auto& j) { j.poll.info3 = -1; }, true},
        {"no report table", [](auto& j) { j.tableName = "tEcrRptNeverPolled"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        TfrmReportForm::PollPrint j = job(1);
        c.change(j);
        // Starts as true, so the false checked below can only come from printPoll().
        bool printed = true;
        previewOf(j, &printed);
        EXPECT_FALSE(printed);
        // One message per failure. ASSERT stops here on an empty list, before messages[0] is read.
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].text == TfrmReportForm::kTemplateError, c.templateMessage)
            << dialogs.messages[0].text.toStdString();
    }
    EXPECT_EQ(TfrmReportForm::kTemplateError,
              "There was an error loading the report template. Please check \r\nthat it exists.");
}

TEST_F(ReportFormTest, DestinationOnePrintsWithoutTheDialog)
{
    const QString pdf = home.filePath("printed.pdf");
    // Sends the output to a file, so the test needs no printer. The lambda refers to the local
    // `pdf`, one more reason to reset the setup before the test returns.
    Report::setPrinterSetup([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    TfrmReportForm::PollPrint j = job(1);
    j.destination = 1;
    TfrmReportForm form;
    EXPECT_TRUE(form.printPoll(j));
    Report::setPrinterSetup({});
    EXPECT_TRUE(dialogs.dialogTitles.isEmpty());   // no preview
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(ReportFormTest, ReportObjectPrintsThroughItsTableAndTemplate)
{
    // GetTableName() is not overridden: the base class has to come up with the name of the table
    // SetUp() made.
    class FakeSales : public tEcrRpt {
    public:
        QString ClassName() const override { return "tEcrRptFakeSales"; }
        QString GetReportName() const override { return "Fake Sales"; }
        QString GetTemplateName() const override { return "Sales.rtm"; }
    } report;
    // The report's table lies in the Polling report folder of the program folder.
    ASSERT_EQ(QFileInfo(reportPath("Polling")).canonicalFilePath(), QFileInfo(reports).canonicalFilePath());
    // jobFor() leaves the report folder empty, so this print finds its rows only if the Polling
    // report folder is the one SetUp() filled, as checked above.
    ReportDocument shown;
    capturePreview(shown);
    TfrmReportForm form;
    EXPECT_TRUE(form.printReport(report, PollContext{2, false, 0}, 0));
    EXPECT_EQ(shown.textsOf("txtItem"), QStringList({"Bread"}));
}

TEST_F(ReportFormTest, ListingPreviewsTheTableOrPrintsTheScreenWithoutAWordOnTheListing)
{
    // The copy lies in the program folder under another name, so the listing has to take folder
    // and name from the table it is given.
    ASSERT_TRUE(QFile::copy(reports + "/tEcrRptFakeSales.dat", home.filePath("Listing.dat")));
    platform::Table table(home.path(), "Listing");
    table.open();
    // Parks the cursor on "Bread", the last row. Had the listing read through this cursor, the
    // value checked after the preview could differ.
    table.last();
    const QString pdf = home.filePath("screen.pdf");
    Report::setPrinterSetup([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    TemplateFile::save(home.filePath("Templates/Listing.rtm"),
                       DefaultTemplates::listing("Listing", {{"Item", "Item", 40}}));
    QWidget screen;
    screen.resize(300, 200);

    ReportDocument shown;
    capturePreview(shown);
    EXPECT_TRUE(TfrmReportForm::printListing(&screen, table, "Listing.rtm"));
    // All four rows of both polls: a listing sets no poll filter.
    EXPECT_EQ(shown.textsOf("txtItem"), QStringList({"Apples", "Refund", "Unsold", "Bread"}));
    EXPECT_EQ(table.value("Item").toString(), "Bread");   // the screen's cursor did not move
    // The preview alone sends nothing to the printer.
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // the picture goes through the print dialog, as every print does
    for (const char* missing : {"NoSuch.rtm", ""}) {
        // Without this, the file of the earlier pass would satisfy the size check. "NoSuch.rtm"
        // fails when the template is loaded, the empty name before a table is bound.
        QFile::remove(pdf);
        dialogs.answerPrint(true);
        EXPECT_FALSE(TfrmReportForm::printListing(&screen, table, missing));
        EXPECT_GT(QFileInfo(pdf).size(), 0) << missing;
    }

    // named after its screen, on the reports' Letter paper, saying it shows the screen only,
    // and then its grid whole: the 40 rows and the columns out of view on the screen too
    QStandardItemModel items(40, 6);
    items.setHorizontalHeaderLabels({"PLU Code", "Description", "Price", "Taxable 1", "Taxable 2", "Taxable 3"});
    // Row r holds code 1001 + r, "ITEM" r + 1 and price r.25, so the last one, r = 39, reads 1040,
    // ITEM 40, $39.25.
    for (int r = 0; r < 40; ++r) {
        items.setItem(r, 0, new QStandardItem(QString::number(1001 + r)));
        items.setItem(r, 1, new QStandardItem(QStringLiteral("ITEM %1").arg(r + 1)));
        items.setItem(r, 2, new QStandardItem(QStringLiteral("$%1.25").arg(r)));
        for (int c = 3; c < 6; ++c) {
            auto* tick = new QStandardItem;
            // Ticks only the last column of odd rows. Row 39 is odd, so its line ends in a tick,
            // while row 0 has none.
            tick->setData(r % 2 && c == 5 ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
            items.setItem(r, c, tick);
        }
    }
    // Declared after the screen and the model so that it is destroyed before them: a child on the
    // stack has to go before its parent, which would otherwise delete it.
    QTableView grid(&screen);
    grid.setModel(&items);
    // Far too small for 40 rows and six columns, so the rows and columns looked for below cannot
    // all come from the picture.
    grid.resize(280, 150);
    screen.show();
    QString offered;
    QPageSize::PageSizeId paper = QPageSize::Custom;
    QFile::remove(pdf);
    // Runs when the print dialog would appear, so name and paper are read as the user would be
    // offered them. Returning true lets the print go on.
    dialogs.answerPrint([&](QPrinter& printer) {
        offered = printer.docName();
        paper = printer.pageLayout().pageSize().id();
        return true;
    });
    EXPECT_FALSE(TfrmReportForm::printListing(&screen, table, "", "PLU/UPC"));
    EXPECT_EQ(offered, "PLU/UPC");
    EXPECT_EQ(paper, QPageSize::Letter);
    QProcess text;
    // Needs pdftotext on the machine. With -layout the cells of a grid row stay on one line, and
    // simplified() shrinks the gaps between them to single spaces, which makes "1001 ITEM 1 $0.25"
    // searchable.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(printed.contains("PLU/UPC: this print shows the screen only (there is no listing of it)"))
        << printed.toStdString();
    // The last heading, the first row and the last row together show that the grid was printed to
    // its ends in both directions.
    for (const char* whole : {"Taxable 3", "1001 ITEM 1 $0.25", "1040 ITEM 40 $39.25 \u2713"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(whole))) << whole << " in\n" << printed.toStdString();
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    // Letter is 8.5 by 11 inches; at 72 points to the inch that makes 612 by 792.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains("612 x 792 pts")) << "Letter";
    Report::setPrinterSetup({});
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The listings closed their own cursors and left the one the screen holds open.
    EXPECT_TRUE(table.isOpen());
}
