// The poll browser on screen (offscreen): printing to PDF, the graph, delete and the whole
// consolidation with its dialog.
#include "shell/polls/tfrmallpolls.h"

#include "platform/ini/inifile.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/testing/typedboxes.h"
#include "platform/table/tablefiles.h"
#include "platform/testing/filesizelimit.h"
#include "platform/testing/readonlyfolder.h"
#include "shell/polls/pollstestbed.h"
#include "shell/polls/tfrmbaseconsoptions.h"
#include "shell/report/reportpreview.h"
#include "shell/report/tfrmbasegraph.h"
#include "shell/report/tfrmreportform.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QToolButton>

using namespace pollstest;

namespace {

class AllPollsTest : public PollsTestBed {
protected:
    void SetUp() override
    {
        PollsTestBed::SetUp();
        first = addPoll({.rows = {{10, 500}, {11, 0}, {12, 7}}});
        second = addPoll({.machineNumber = 2, .rows = {{10, 1}}});
        browser = std::make_unique<TfrmAllPolls>(nullptr, nullptr);
        browser->show();
    }

    void TearDown() override
    {
        browser.reset();
        PollsTestBed::TearDown();
    }

    void select(const QList<int>& pollIds)
    {
        browser->grdData->unselectAll();
        kit::DbTableModel* model = browser->grdData->tableModel();
        model->totalRows();
        for (int id : pollIds)
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->value(row, "PollId").toInt() == id)
                    browser->grdData->selectionModel()->select(model->index(row, 0), QItemSelectionModel::Select
                                                                                         | QItemSelectionModel::Rows);
    }

    // Every text of the next preview, page after page.
    void capturePreview(QStringList& into)
    {
        dialogs.answerDialog([&into](QDialog& d) {
            if (auto* preview = qobject_cast<ReportPreview*>(&d))
                for (int p = 0; p < preview->document().pageCount(); ++p)
                    into << preview->document().texts(p);
            return int(QDialog::Accepted);
        });
    }

    // Answers the consolidation dialog with these ranges.
    void answerConsolidation(const QString& fromReg, const QString& toReg, bool exportToFile = false,
                             const QString& type = "ALL")
    {
        dialogs.answerDialog([=](QDialog& d) {
            auto& c = static_cast<TfrmBaseConsOptions&>(d);
            c.dtStart->setDate(QDate(2026, 12, 1));
            c.dtEnd->setDate(QDate(2026, 12, 1));
            c.edtFromReg->setText(fromReg);
            c.edtToReg->setText(toReg);
            c.edtFromStore->setText("1");
            c.edtToStore->setText("1");
            c.cboType->setCurrentText(type);
            c.chkExport->setChecked(exportToFile);
            c.btnOKClick();
            return c.result();
        });
    }

    int first = 0, second = 0;
    std::unique_ptr<TfrmAllPolls> browser;
};

TEST_F(AllPollsTest, OpensOnTheNewestPollWithZeroSkipFromTheSettings)
{
    EXPECT_EQ(browser->currentPoll().pollId, second);
    EXPECT_TRUE(browser->chkZeroSkip->isChecked());
    EXPECT_FALSE(browser->btnImport->isVisible());
    browser->chkZeroSkip->setChecked(false);
    browser->close();
    EXPECT_FALSE(platform::IniFile(programIniPath()).readBool("ReportOptions", "ZeroSkip", true));
}

// A poll index damaged past reading is repaired when the browser opens: the user is told
// which table it was and what was kept, not left with an empty list and a log line.
TEST_F(AllPollsTest, ADamagedPollIndexIsRepairedAndTheUserToldWhatWasKept)
{
    browser.reset();
    const QString file = QDir(reportFolder()).filePath("AllPolls.dat");
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        damaged.write(QByteArray(100, 'x'));   // the header gone
    }
    dialogs.messages.clear();
    browser = std::make_unique<TfrmAllPolls>(nullptr, nullptr);
    browser->show();
    const QStringList shown = dialogs.messageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_TRUE(shown[0].startsWith("Table 'AllPolls.dat' was damaged")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("0 rows recovered")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("AllPolls.dat.bad")) << shown[0].toStdString();
}

TEST_F(AllPollsTest, PrintsTheSelectedPollsToPdfAndZeroSkipDropsZeroRows)
{
    for (bool zeroSkip : {true, false}) {
        SCOPED_TRACE(zeroSkip);
        QFile::remove(pdf);
        browser->chkZeroSkip->setChecked(zeroSkip);
        select({first});
        browser->btnPrintClick();
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains("500")) << text.toStdString();
        // Row code 11 at the start of a line (the page header's clock may show an 11 too).
        EXPECT_EQ(text.contains(QRegularExpression("^11\\b", QRegularExpression::MultilineOption)), !zeroSkip)
            << text.toStdString();
    }
    QFile::remove(pdf);
    browser->grdData->unselectAll();
    browser->btnPrintClick();   // nothing selected: the current poll, the second
    const QString current = pdfText(pdf);
    EXPECT_FALSE(current.contains("500")) << current.toStdString();
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
}

// The browser opens with its newest poll marked and none selected, the state Show Report
// works in: Print clicked then prints that poll.
TEST_F(AllPollsTest, PrintInABrowserJustOpenedPrintsTheMarkedPoll)
{
    addPoll({.machineNumber = 3, .rows = {{10, 4321}}});
    browser = std::make_unique<TfrmAllPolls>(nullptr, nullptr);
    browser->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.get()));
    ASSERT_TRUE(browser->grdData->selectedRowList().isEmpty());
    QFile::remove(pdf);
    QAbstractButton* print = browser->btnPrint;
    QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs.messageTexts().join('|').toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("4321")) << text.toStdString();
    EXPECT_FALSE(text.contains("500")) << text.toStdString();
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
}

// With no printer installed (Qt then prints to a PDF file with no name), a poll clicked and
// Print clicked says so, once, and prints nothing.
TEST_F(AllPollsTest, PrintWithNoPrinterSaysNoPrinterIsInstalled)
{
    Report::setPrinterSetup([](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName({});
    });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.get()));
    kit::DbGrid* grid = browser->grdData;
    const QModelIndex cell = grid->tableModel()->index(0, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    ASSERT_EQ(grid->selectedRowList().size(), 1);
    QAbstractButton* print = browser->btnPrint;
    QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts().first().startsWith("No printer is installed: the report was not printed."))
        << dialogs.messageTexts().first().toStdString();
}

TEST_F(AllPollsTest, PreviewAndGraphUseTheCurrentPollAndNameWhatIsMissing)
{
    QStringList shown;
    capturePreview(shown);
    browser->btnPreviewClick();
    EXPECT_TRUE(shown.contains("Sales"));

    tEcrRptTestSales report;
    std::unique_ptr<TfrmBaseGraph> graph(PollReportWindows::makeGraph(report, PollContext{first}));
    ASSERT_TRUE(graph);
    graph->resize(400, 300);
    EXPECT_FALSE(graph->grab().isNull());
    EXPECT_EQ(graph->chart()->series().size(), 1);

    addPoll({.machineId = "GONE"});
    browser->tblToUse.refresh();
    browser->tblToUse.first();   // the newest poll
    browser->btnPreviewClick();
    browser->btnGraphClick();
    EXPECT_EQ(dialogs.messageTexts(), QStringList(2, TfrmAllPolls::kNoMachine));

    // A poll whose rows cannot be read: the preview and the graph say why.
    ASSERT_TRUE(QFile::remove(platform::tablefiles::filePath(reportFolder(), "tEcrRptTestSales")));
    browser->tblToUse.locate({"PollId"}, {first});
    browser->btnPreviewClick();
    browser->btnGraphClick();
    const QStringList told = dialogs.messageTexts().mid(2);
    ASSERT_EQ(told.size(), 2);
    for (const QString& text : told)
        EXPECT_TRUE(text.contains("tEcrRptTestSales")) << text.toStdString();
}

TEST_F(AllPollsTest, DeleteAsksFirstAndRemovesTheSelectedPolls)
{
    browser->grdData->unselectAll();
    browser->btnDeleteClick();
    select({first});
    dialogs.answerMessage(platform::MessageButton::No);
    browser->btnDeleteClick();
    EXPECT_EQ(rowsOf("AllPolls", first), 1);
    select({first});
    dialogs.answerMessage(platform::MessageButton::Yes);
    browser->btnDeleteClick();
    EXPECT_EQ(rowsOf("AllPolls", first) + rowsOf("tEcrRptTestSales", first), 0);
    EXPECT_EQ(rowsOf("AllPolls", second), 1);
    EXPECT_EQ(dialogs.messageTexts().value(0), "No Reports Selected");
    EXPECT_EQ(browser->tblToUse.recordCount(), 1);
}

// Export on a disk that fills up: whether the report appends (0) or overwrites (1), the old
// export stays whole and the message names the file and the cause. The size limit stands in
// for a full disk: the write is cut short the same way.
TEST_F(AllPollsTest, ExportOnAFullDiskKeepsTheOldFileAndNamesTheCause)
{
    const QString target = home.filePath("sales.txt");
    QByteArray old;
    for (int i = 0; i < 30; ++i)
        old += "1,OLDROW" + QByteArray::number(i) + ",2.5\r\n";
    const struct {
        int option;
        rlim_t limit;   // room for none of the new rows
    } cases[] = {{0, rlim_t(old.size()) + 10}, {1, 20}};
    for (const auto& [option, room] : cases) {
        SCOPED_TRACE(option);
        platform::IniFile(programIniPath()).writeInteger("tEcrRptTestSales", "ExpFileOptions", option);
        WriteWholeFile(target, old);
        select({first, second});
        dialogs.answerFile({true, {target}, 2});
        {
            const platform::FileSizeLimit limit(room);
            browser->btnExportClick();
        }
        EXPECT_EQ(ReadWholeFile(target), old);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{target + " cannot be written: File too large"});
        EXPECT_EQ(QDir(home.path()).entryList({"sales*"}, QDir::Files), QStringList{"sales.txt"});
        dialogs.messages.clear();
    }
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

// Overwriting an export in a folder that cannot be written (a read-only disk): the message
// names the file and the system's reason, not only that the file is "not writable", and the
// old export stays.
TEST_F(AllPollsTest, AnExportOverwrittenOnAReadOnlyFolderNamesTheCause)
{
    const QString folder = home.filePath("readonly");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + "/sales.txt";
    const QByteArray old = "1,OLDROW,2.5\r\n";
    WriteWholeFile(target, old);
    platform::IniFile(programIniPath()).writeInteger("tEcrRptTestSales", "ExpFileOptions", 1);   // overwrite
    select({first});
    dialogs.answerFile({true, {target}, 2});
    {
        const platform::ReadOnlyFolder readOnly(folder);
        if (!readOnly.ok())
            GTEST_SKIP() << readOnly.why().toStdString();
        browser->btnExportClick();
        const QStringList said = dialogs.messageTexts();
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].startsWith(target + " cannot be written: ")) << said[0].toStdString();
        EXPECT_TRUE(said[0].endsWith(readOnly.refusal())) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains("not writable")) << said[0].toStdString();
    }
    EXPECT_EQ(ReadWholeFile(target), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"sales.txt"});
}

TEST_F(AllPollsTest, ConsolidationPreviewsThroughConsExportsAndLeavesNothing)
{
    select({first});
    QStringList shown;
    answerConsolidation("1", "2", true);
    capturePreview(shown);
    dialogs.answerFile({true, {home.filePath("cons.txt")}, 2});
    browser->btnConsolidateClick();
    EXPECT_TRUE(shown.contains("Consolidated Sales")) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains("501")) << shown.join('|').toStdString();   // 500 + 1
    const QByteArray exported = ReadWholeFile(home.filePath("cons.txt"));
    EXPECT_TRUE(exported.startsWith("****** CONSOLIDATE ******\r\nPollId,Code,Amount,Quantity\r\n"))
        << exported.toStdString();
    EXPECT_TRUE(exported.endsWith("**** END CONSOLIDATE ****\r\n"));
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 2);   // the temporary poll is gone
    EXPECT_EQ(rowCount(reportFolder(), "tEcrRptTestSales"), 4);
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(AllPollsTest, AConsolidationWhosePreviewFailsStillRemovesItsPoll)
{
    QFile::remove(home.filePath("Templates/ConsTestSales.rtm"));
    select({first});
    answerConsolidation("1", "2");
    browser->btnConsolidateClick();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{TfrmReportForm::kTemplateError});
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 2);
    EXPECT_EQ(rowCount(reportFolder(), "tEcrRptTestSales"), 4);
}

TEST_F(AllPollsTest, ConsolidationMessages)
{
    browser->grdData->unselectAll();
    browser->btnConsolidateClick();
    select({first});
    answerConsolidation("5", "9");   // no machine in that range
    browser->btnConsolidateClick();
    // The dialog refuses a reversed range or an empty field, in words naming the box, and stays open.
    answerConsolidation("5", "3");
    browser->btnConsolidateClick();
    answerConsolidation("", "3");
    browser->btnConsolidateClick();
    EXPECT_EQ(dialogs.messageTexts(),
              (QStringList{"No reports selected, please select a report to consolidate",
                           "No reports of selected type in these ranges",
                           "\"Last Machine\": \"3\" is out of range: from 5, the \"First Machine\", to 999999",
                           "\"First Machine\" must have a value from 0 to 999999"}));
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 2);
}

// The ranges are read as typed: each box keeps a machine or store number as typed ("+1" is 1,
// "1.0" is 1) or refuses it as it is left, naming the box and quoting the text; a last end
// below the first is refused naming both. "1" to "1.0" sums machine 1 alone, not 1 to 10.
TEST_F(AllPollsTest, TheConsolidationRangesAreReadAsTypedOrRefusedNamingTheBox)
{
    using maint::testing::BoxCase;
    select({first, second});
    QStringList shown;
    QStringList reversed;
    dialogs.answerDialog([&](QDialog& d) {
        auto& c = static_cast<TfrmBaseConsOptions&>(d);
        c.show();
        platform::testing::userActivate(&c);
        c.dtStart->setDate(QDate(2026, 12, 1));
        c.dtEnd->setDate(QDate(2026, 12, 1));
        const std::vector<BoxCase> cases =
            maint::testing::MistypedCases({"+1"}, {{"1000000", false}, {"1.0", true}, {"0", true}, {"999999", true}});
        // each last end typed after its first end holds 0, the least
        for (const auto& [from, to, range] : {std::tuple{c.edtFromReg, c.edtToReg, "Machine"},
                                              {c.edtFromStore, c.edtToStore, "Store"}}) {
            maint::testing::ExpectEachKeptOrRefused(dialogs, from, QStringLiteral("First %1").arg(range), cases);
            maint::testing::TypeAndTab(dialogs, from, "0");
            maint::testing::ExpectEachKeptOrRefused(dialogs, to, QStringLiteral("Last %1").arg(range), cases);
        }
        maint::testing::TypeAndTab(dialogs, c.edtFromReg, "2");
        reversed = maint::testing::TypeAndTab(dialogs, c.edtToReg, "1");
        for (const auto& [box, text] : {std::pair{c.edtToReg, "2"}, {c.edtFromReg, "1"}, {c.edtToReg, "1.0"}, {c.edtFromStore, "1"},
                                        {c.edtToStore, "1"}})
            maint::testing::TypeAndTab(dialogs, box, QString::fromLatin1(text));
        platform::testing::userClick(c.btnOK);
        return c.result();
    });
    capturePreview(shown);
    browser->btnConsolidateClick();
    EXPECT_EQ(reversed, QStringList{"\"Last Machine\": \"1\" is out of range: from 2, the \"First Machine\", to 999999"});
    EXPECT_TRUE(shown.contains("500")) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.contains("501")) << "machine 2 is not summed: " << shown.join('|').toStdString();
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 2);
}

// A consolidation cut short (a crash) leaves its poll behind: it is not summed again and
// the next consolidation removes it.
TEST_F(AllPollsTest, ALeftoverConsolidatedPollIsRemovedAndNotSummed)
{
    const int leftover = addPoll({.info3 = -1, .rows = {{10, 9000}}});
    browser->tblToUse.refresh();
    select({first});
    QStringList shown;
    answerConsolidation("1", "2");
    capturePreview(shown);
    browser->btnConsolidateClick();
    EXPECT_TRUE(shown.contains("501")) << shown.join('|').toStdString();
    EXPECT_EQ(rowsOf("AllPolls", leftover) + rowsOf("tEcrRptTestSales", leftover), 0);
}

}  // namespace
