// The communications history on table fixtures: texts, colours, the items of a session,
// deleting with the items, the print of a log, and a poll run through the queue.
#include "shell/history/tfrmhistory.h"

#include "shell/history/tfrmdelhistory.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbmemo.h"
#include "shell/kit/dbnavigator.h"
#include "shell/polling/pollingscreens.h"
#include "shell/queue/queuetestbed.h"
#include "platform/table/tablesession.h"
#include "platform/testing/scopedtimezone.h"
#include "shell/report/report.h"

#include <QDateEdit>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>

using namespace queuetest;

namespace {

// A job to be written by addSession, which numbers it by its place in the list; the texts expected
// for it come from the form.
struct Item {
    int classNumber;
    int action;
    int status;
};

const QDate kDay1(2026, 3, 1), kDay2(2026, 3, 2), kDay3(2026, 3, 3);

// Gives the tool's standard output. A tool that cannot start, runs over 20 seconds or exits with
// an error gives "<pdfinfo failed>" or the like, so the comparison in the test fails and names the
// tool.
QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class HistoryTest : public QueueTestBed {
protected:
    void TearDown() override
    {
        // The form has tables of the test bed's data folder open, so it goes before the base class
        // tears that down.
        screen.reset();
        QueueTestBed::TearDown();
    }

    void addSession(int id, const QString& machine, const QDateTime& start, int status, const QString& log,
                    const QList<Item>& items)
    {
        // Written straight to the table, so a form already on screen is not told of the row; tests
        // add their sessions before show().
        appendRow("History", {{"HistoryId", id}, {"MachineId", machine}, {"StoreNumber", 1}, {"StartTime", start},
                              {"EndTime", start.addSecs(75)}, {"Status", status}, {"CommLog", log}});
        // ItemId starts at 1 again in each session, so a job is identified by HistoryId and ItemId
        // together: addThreeSessions writes (1,1), (1,2) and (2,1).
        int itemId = 0;
        for (const Item& i : items)
            appendRow("HistoryItems", {{"HistoryId", id}, {"ItemId", ++itemId}, {"ClassNumber", i.classNumber},
                                       {"ActionType", i.action}, {"StartTime", start}, {"EndTime", start.addSecs(30)},
                                       {"Status", i.status}});
    }

    // Three sessions a day apart: REG1 good with two jobs, a machine no longer set up that
    // failed, REG2 with status 4 and no jobs.
    void addThreeSessions()
    {
        // Ids rise with the dates, so newest first shows them as 3, 2, 1 and the last row is
        // session 1.
        addSession(1, "REG1", QDateTime(kDay1, QTime(9, 5)), kGood, "Logged on\r\nPolled\r\n",
                   {{0, kPoll, kGood}, {2, kSave, kGood}});
        addSession(2, "GONE", QDateTime(kDay2, QTime(9, 5)), kFailed, "No answer\r\n", {{0, 1, kFailed}});
        // Status 4 has no result text, and the empty job list checks that the items grid empties
        // for such a row.
        addSession(3, "REG2", QDateTime(kDay3, QTime(9, 5)), 4, "", {});
    }

    TfrmHistory& show()
    {
        // On a second call the new form is built before the assignment destroys the old one, so
        // references from an earlier show() are dead afterwards.
        screen = std::make_unique<TfrmHistory>(nullptr, nullptr);
        screen->resize(900, 600);
        screen->show();
        return *screen;
    }

    // The texts of one column as the grid displays them, top row first. The column is found by its
    // field name, so its place in the grid does not matter.
    QStringList column(kit::DbGrid* grid, const QString& field)
    {
        QStringList texts;
        auto* model = grid->tableModel();
        const int c = model->columnOf(field);
        for (int row = 0; row < model->totalRows(); ++row)
            texts << model->index(row, c).data().toString();
        return texts;
    }

    // Reads through a table of its own, so the form's filter, order and current row do not affect
    // the result. For HistoryItems an id comes once per job: {1, 1, 2} is two jobs of session 1
    // and one of session 2.
    QVariantList ids(const QString& table)
    {
        QVariantList values;
        Table t(dataFolder(), table);
        t.open();
        for (bool more = t.first(); more; more = t.next())
            values << t.value("HistoryId");
        return values;
    }

    // Answers the delete dialog: the range from..to, or everything when `from` is null.
    void answerDelete(const QDate& from = {}, const QDate& to = {}, QDate* defaultFrom = nullptr)
    {
        // Call this before the click that opens the dialog. The answer runs later, after
        // answerDelete has returned, so the dates are captured by value, and what `defaultFrom`
        // points to must live until then.
        dialogs.answerDialog([=](QDialog& d) {
            auto& dialog = static_cast<TfrmDelHistory&>(d);
            // Deleting everything is the preset choice, with the date fields disabled until the
            // range is chosen.
            EXPECT_TRUE(dialog.rbAll->isChecked());
            EXPECT_FALSE(dialog.dtpFromDate->isEnabled());
            if (from.isValid()) {
                dialog.rbDateRange->setChecked(true);
                // Read before the next line overwrites it: this is the date the dialog proposed by
                // itself.
                if (defaultFrom)
                    *defaultFrom = dialog.fromDate();
                dialog.dtpFromDate->setDate(from);
                dialog.dtpToDate->setDate(to);
            }
            return int(QDialog::Accepted);
        });
    }

    std::unique_ptr<TfrmHistory> screen;
};

TEST(HistoryTexts, StatusAndActionTextsByValue)
{
    // The known results run from 3 to 10 with a gap at 4; 1, 4 and 11 check that a value in the
    // gap or outside the range gives an empty text and not a neighbour's.
    const QList<QPair<int, QString>> statuses = {{3, "Some Items Failed"}, {4, ""},           {5, "User Cancelled"},
                                                 {6, "Failed"},            {7, "TAPI Failure"}, {8, "Successful"},
                                                 {9, "Logon Failure"},     {10, "Port Busy"},  {0, ""},
                                                 {1, ""},                  {11, ""}};
    for (const auto& [value, text] : statuses)
        EXPECT_EQ(TfrmHistory::StatusText(value), text) << value;
    // A status without a value gives the empty text too.
    EXPECT_EQ(TfrmHistory::StatusText(QVariant()), "");
    const QList<QPair<int, QString>> actions = {
        {1, "Send Program"}, {2, "Save Program"}, {3, "Poll Register"}, {0, ""}, {4, ""}};
    for (const auto& [value, text] : actions)
        EXPECT_EQ(TfrmHistory::ActionText(value), text) << value;
}

TEST_F(HistoryTest, SessionsShowNewestFirstWithTheirJobsNamedByTheMachinesModel)
{
    addThreeSessions();
    TfrmHistory& h = show();
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
    // The blank first title belongs to the expander column, which is why the expander is read at
    // column 0 below.
    QStringList titles;
    for (int c = 0; c < h.grdData->tableModel()->columnCount(); ++c)
        titles << h.grdData->tableModel()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{" ", "Poll Date", "Poll Result", "Machine Id", "Store Number", "Time Started",
                                   "Time Ended"}));
    EXPECT_EQ(column(h.grdData, "MachineId"), (QStringList{"REG2", "GONE", "REG1"}));
    EXPECT_EQ(column(h.grdData, "PollResult"), (QStringList{"", "Failed", "Successful"}));
    EXPECT_EQ(column(h.grdData, "PollDate")[2], QLocale().toString(kDay1, QLocale::ShortFormat));
    EXPECT_EQ(h.tblToUse.value("HistoryId").toInt(), 1);   // the last row in this order
    // The log was stored with \r\n; the memo's plain text has \n alone.
    EXPECT_EQ(h.rePollingHistory->toPlainText(), "Logged on\nPolled\n");

    // "Failed" is bold on red; the other results keep the grid's look
    auto* model = h.grdData->tableModel();
    // Row 1 is session 2, the failed one; row 2, checked below, is a successful one and must have
    // no background of its own.
    const QModelIndex failed = model->index(1, model->columnOf("PollResult"));
    EXPECT_EQ(failed.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(failed.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model->index(2, model->columnOf("PollResult")).data(Qt::BackgroundRole).isValid());

    // the expander opens the jobs of the row
    EXPECT_FALSE(h.itemsShown());
    const QModelIndex expander = model->index(2, 0);
    EXPECT_EQ(expander.data().toString(), "+");
    h.setItemsShown(true);
    // The open state shows the minus sign U+2212, which is not the ASCII hyphen.
    EXPECT_EQ(expander.data().toString(), QString(QChar(0x2212)));
    // Classes 0 and 2 get their names through REG1's model; the action texts need no machine, so
    // they also appear for the machine that is gone.
    EXPECT_EQ(column(h.grdItems, "PrgName"), (QStringList{"Sales", "PLU"}));
    EXPECT_EQ(column(h.grdItems, "Action"), (QStringList{"Poll Register", "Save Program"}));
    EXPECT_EQ(column(h.grdItems, "PollResult"), (QStringList{"Successful", "Successful"}));

    h.grdData->gotoRow(1);   // a machine that is gone names nothing
    EXPECT_EQ(column(h.grdItems, "PrgName"), QStringList{""});
    EXPECT_EQ(column(h.grdItems, "Action"), QStringList{"Send Program"});
    const QModelIndex failedItem = h.grdItems->tableModel()->index(0, 0);
    EXPECT_EQ(failedItem.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    // REG2's session has no jobs, so the items of the row left before must not stay in the grid.
    h.grdData->gotoRow(0);
    EXPECT_EQ(h.grdItems->tableModel()->totalRows(), 0);
}

TEST_F(HistoryTest, ARowIsDeletedWithItsJobs)
{
    addThreeSessions();
    TfrmHistory& h = show();
    dialogs.answerMessage(platform::MessageButton::Yes);   // "Delete record?"
    // The form opens on its last row, session 1, so the click deletes that one and its two jobs.
    // The answer is queued first because the question comes up during the click.
    h.wwDBNavigator1->click(kit::DbNavigator::Delete);
    EXPECT_EQ(ids("History"), (QVariantList{2, 3}));
    EXPECT_EQ(ids("HistoryItems"), QVariantList{2});
}

TEST_F(HistoryTest, ClearingByARangeTakesItsDaysWithTheirJobs)
{
    // Each session starts at 9:05, so the one-day case passes only if the range reaches past the
    // start of its last day. A reversed range and one without sessions delete nothing.
    const struct {
        const char* name;
        QDate from, to;
        QVariantList left, itemsLeft;
    } cases[] = {
        {"days two and three", kDay2, kDay3, {1}, {1, 1}},
        {"one day, whole", kDay1, kDay1, {2, 3}, {2}},
        {"from after to", kDay3, kDay1, {1, 2, 3}, {1, 1, 2}},
        {"no sessions then", kDay3.addDays(1), kDay3.addDays(9), {1, 2, 3}, {1, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from empty tables, as the one before may have left some of the same
        // ids behind.
        for (const char* t : {"History", "HistoryItems"}) {
            Table table(dataFolder(), t);
            table.open();
            table.emptyTable();
        }
        addThreeSessions();
        TfrmHistory& h = show();
        QDate defaultFrom;
        answerDelete(c.from, c.to, &defaultFrom);
        h.btnClearItemsClick();
        EXPECT_EQ(defaultFrom, kDay3);   // the first row shown: the newest
        EXPECT_EQ(ids("History"), c.left);
        EXPECT_EQ(ids("HistoryItems"), c.itemsLeft);
        // The form's own table must show what is left without being opened again.
        EXPECT_EQ(h.tblToUse.recordCount(), c.left.size());
        // A filter left over from the range would go on hiding rows in the grid.
        EXPECT_TRUE(h.tblToUse.filter().isEmpty());
    }
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

// Where the clocks skip from 0:00 to 1:00 the range still starts with its first day.
TEST_F(HistoryTest, ClearingARangeFromADayWithoutAMidnight)
{
    // Set before any QDateTime is built, as those are local times. The rule moves the clocks at
    // 24:00 on the first Saturday of September; in 2026 that is the 5th, so the 6th begins at
    // 1:00.
    platform::testing::ScopedTimeZone zone("<-04>4<-03>,M9.1.6/24,M4.1.6/24");
    const QDate noMidnight(2026, 9, 6);
    // The first session must go although its day has no 0:00; the one a day later shows that the
    // range still ends with its last day.
    addSession(1, "REG1", QDateTime(noMidnight, QTime(9, 5)), kGood, "", {{0, kPoll, kGood}});
    addSession(2, "REG1", QDateTime(noMidnight.addDays(1), QTime(9, 5)), kGood, "", {});
    TfrmHistory& h = show();
    answerDelete(noMidnight, noMidnight);
    h.btnClearItemsClick();
    EXPECT_EQ(ids("History"), QVariantList{2});
    EXPECT_TRUE(ids("HistoryItems").isEmpty());
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
}

TEST_F(HistoryTest, AFailingDeleteLeavesBothTablesAsTheyWereAndClearAllEmptiesThem)
{
    addThreeSessions();
    TfrmHistory& h = show();
    // The current row must be the one with two jobs, or the check that they come back would prove
    // nothing.
    ASSERT_EQ(h.tblToUse.value("HistoryId").toInt(), 1);
    // The row's delete fails after its jobs went: nothing of it may be lost.
    const kit::DataTable::Hook deleteJobs = h.tblToUse.beforeDelete;
    // The form's hook runs first, so the jobs are already deleted when the error is thrown and
    // only undoing the transaction can bring them back. The lambda refers to locals of this test;
    // the form's own hook is put back below, before they go.
    h.tblToUse.beforeDelete = [&](kit::DataTable& t) {
        deleteJobs(t);
        throw platform::TableError(platform::TableError::Database, "disk I/O error");
    };
    dialogs.answerMessage(platform::MessageButton::Yes);   // "Delete record?"
    h.wwDBNavigator1->click(kit::DbNavigator::Delete);
    // The question is the first message, the error the last.
    EXPECT_EQ(dialogs.messageTexts().last(), "disk I/O error");
    EXPECT_EQ(ids("History"), (QVariantList{1, 2, 3}));
    EXPECT_EQ(ids("HistoryItems"), (QVariantList{1, 1, 2}));
    // The form's tables must show the restored rows as well, not only the data folder.
    EXPECT_EQ(h.tblToUse.recordCount(), 3);
    EXPECT_EQ(h.tblHistoryItems.recordCount(), 2);

    h.tblToUse.beforeDelete = deleteJobs;
    answerDelete();
    h.btnClearItemsClick();
    EXPECT_TRUE(ids("History").isEmpty());
    EXPECT_TRUE(ids("HistoryItems").isEmpty());
    EXPECT_EQ(h.tblToUse.recordCount(), 0);
    // Still the question and the error from before: clearing everything added no message.
    EXPECT_EQ(dialogs.messageTexts().size(), 2);
    ASSERT_FALSE(progress.windows.empty());   // long work shows its progress
    EXPECT_EQ(progress.windows.back()->caption, "Mass Delete");
    // The progress counts sessions, not jobs: three rows, three steps.
    EXPECT_EQ(progress.windows.back()->maximum, 3);
    EXPECT_EQ(progress.openWindows(), 0);
}

// A year of two registers polled daily cleared at once: every session and its jobs in one
// write under the progress window, where each session was a sync of the disk of its own. A
// session refused half way leaves every one in place, said once after the write is undone.
TEST_F(HistoryTest, ClearingAYearIsOneWriteAndARefusalHalfWayLeavesEverySession)
{
    // Two registers for 365 days.
    const int kSessions = 730;
    {
        Table history(dataFolder(), "History"), items(dataFolder(), "HistoryItems");
        history.open();
        items.open();
        // One transaction for all the rows, as a write for each of the 730 would make the setup
        // slow.
        platform::Transaction write = history.session().transaction();
        for (int id = 1; id <= kSessions; ++id) {
            history.append();
            history.setValue("HistoryId", id);
            history.setValue("MachineId", id % 2 ? "REG1" : "REG2");
            // Integer division puts two ids on a day: id 1 falls on kDay1, 2 and 3 on the day
            // before, 730 on the day 365 days back.
            history.setValue("StartTime", QDateTime(kDay1.addDays(-id / 2), QTime(23, 0)));
            history.setValue("Status", kGood);
            history.post();
        }
        write.commit();
        platform::Transaction jobs = items.session().transaction();
        for (int id = 1; id <= kSessions; ++id)
            for (int item = 1; item <= 2; ++item) {
                // Two jobs for each session, 1460 in all.
                items.append();
                items.setValue("HistoryId", id);
                items.setValue("ItemId", item);
                items.setValue("ClassNumber", item);
                items.post();
            }
        jobs.commit();
    }
    TfrmHistory& h = show();
    const kit::DataTable::Hook deleteJobs = h.tblToUse.beforeDelete;
    h.tblToUse.beforeDelete = [&](kit::DataTable& t) {
        deleteJobs(t);
        // Refuses session 365. From whichever end the deletion starts, hundreds of sessions are
        // gone by then, so a commit per session would show in the counts below.
        if (t.value("HistoryId").toInt() == kSessions / 2)
            throw platform::TableError(platform::TableError::Database, "disk I/O error");
    };
    answerDelete();
    h.btnClearItemsClick();
    // The whole list is compared, so one message for each session would fail here.
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"The history items were left as they were: disk I/O error"});
    EXPECT_EQ(ids("History").size(), kSessions);
    EXPECT_EQ(ids("HistoryItems").size(), 2 * kSessions);
    EXPECT_EQ(h.tblToUse.recordCount(), kSessions);
    EXPECT_EQ(progress.openWindows(), 0);

    h.tblToUse.beforeDelete = deleteJobs;
    answerDelete();
    // The count runs on from the writes of the setup, so only the difference belongs to the
    // clearing.
    const quint64 writes = platform::committedWrites();
    h.btnClearItemsClick();
    // 730 sessions and their 1460 jobs go in a single commit.
    EXPECT_EQ(platform::committedWrites() - writes, 1u);
    EXPECT_TRUE(ids("History").isEmpty());
    EXPECT_TRUE(ids("HistoryItems").isEmpty());
    EXPECT_EQ(h.tblToUse.recordCount(), 0);
    ASSERT_FALSE(progress.windows.empty());
    EXPECT_EQ(progress.windows.back()->caption, "Mass Delete");
    EXPECT_EQ(progress.windows.back()->maximum, kSessions);
    // One step for each session deleted, so the window reaches its maximum.
    EXPECT_EQ(progress.windows.back()->steps, kSessions);
    // The one message is that of the refusal above.
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
}

TEST_F(HistoryTest, ALogOfThreeLinesPrintsAsSevenDateAndMachineFirst)
{
    // The printed page is checked by reading the PDF back, which needs this tool.
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "poppler-utils is not installed";
    addSession(1, "REG1", QDateTime(kDay1, QTime(9, 5)), kGood, "Logged on\r\nPolled Sales\r\nLogged off\r\n", {});
    TfrmHistory& h = show();
    const QStringList lines = h.PrintLines();
    // Date, machine, two empty lines and three log lines make seven; the line end after "Logged
    // off" adds no eighth.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "     Poll Date: " + QLocale().toString(kDay1, QLocale::ShortFormat));
    EXPECT_EQ(lines[1], "     Machine Id: REG1");
    EXPECT_EQ(lines.mid(2, 2), (QStringList{"", ""}));
    EXPECT_EQ(lines[6], "     Logged off");

    const QString pdf = home.filePath("log.pdf");
    // Sends the print to a file in place of a printer. The setup refers to `pdf`, so it is taken
    // out again after the print, before that string goes.
    Report::setPrinterSetup([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    dialogs.answerPrint(true);
    h.btnPrintClick();
    Report::setPrinterSetup({});
    QStringList printed = runTool("pdftotext", {"-layout", pdf, "-"}).split('\n');
    // pdftotext ends a page with a form feed, which trimmed() counts as blank, so the last log
    // line becomes the last entry.
    while (!printed.isEmpty() && printed.last().trimmed().isEmpty())
        printed.removeLast();
    // The indent is checked in PrintLines above; here its width depends on how pdftotext lays out
    // the page.
    for (QString& line : printed)
        line = line.trimmed();
    ASSERT_GE(printed.size(), 7) << printed.join('|').toStdString();
    // Counted from the end, so anything the report prints above the log does not matter.
    EXPECT_EQ(printed.mid(printed.size() - 7),
              (QStringList{"Poll Date: " + QLocale().toString(kDay1, QLocale::ShortFormat), "Machine Id: REG1", "", "",
                           "Logged on", "Polled Sales", "Logged off"}));
    EXPECT_TRUE(runTool("pdfinfo", {pdf}).contains("CommHistory"));
}

// A poll run through the queue against the simulator lands in the history, which shows
// it with its job and its log.
TEST_F(HistoryTest, APollThroughTheQueueShowsWithItsJobAndLog)
{
    simulate();
    // Class 0 is the job the history names "Sales" below.
    queue("REG1", {{kPoll, 0}});
    ASSERT_TRUE(pending->RunPending(0));

    installHistoryScreen();
    QWidget panel;
    // Declared after `panel`, so the form is destroyed before the widget it was made on.
    std::unique_ptr<QWidget> made(pollingScreens().commHistory(&panel));
    // The installed screen is global to the process; clearing it keeps it from later tests.
    pollingScreens().commHistory = nullptr;
    auto* h = qobject_cast<TfrmHistory*>(made.get());
    ASSERT_NE(h, nullptr);
    h->show();
    panel.show();
    EXPECT_EQ(column(h->grdData, "MachineId"), QStringList{"REG1"});
    EXPECT_EQ(column(h->grdData, "PollResult"), QStringList{"Successful"});
    h->setItemsShown(true);
    EXPECT_EQ(column(h->grdItems, "PrgName"), QStringList{"Sales"});
    EXPECT_EQ(column(h->grdItems, "Action"), QStringList{"Poll Register"});
    EXPECT_EQ(column(h->grdItems, "PollResult"), QStringList{"Successful"});
    EXPECT_FALSE(h->rePollingHistory->toPlainText().trimmed().isEmpty());
    // Holds only for a log stored with plain \n line ends, as the memo would change \r\n.
    EXPECT_EQ(h->rePollingHistory->toPlainText(), h->tblToUse.value("CommLog").toString());
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
}

} // namespace
