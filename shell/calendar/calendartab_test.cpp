// The Calendar tab on screen: the sets panel walks and deletes sets, a day cell opens the
// daily panel, other cells do nothing, the colour browser changes a set's colour.
#include "shell/calendar/calendartab.h"

#include "engine/calendarkey.h"
#include "engine/calendartables.h"
#include "shell/calendar/calendarseteditor.h"
#include "platform/desktop/launcher.h"
#include "platform/desktop/schedulerentry.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/messagerecorder.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/legacy/bgrcolor.h"
#include "platform/table/table.h"
#include "platform/testing/scopedenv.h"
#include "platform/testing/userinput.h"
#include "shell/maint/testing/typedboxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using platform::Table;

namespace {

// Runs the tab as a live widget over table files in a temporary folder and judges it by its
// labels, lists, cell backgrounds and stored tables. The fixture saves three sets, then refreshes
// the tab with 13 December 2026 as today, so the expected texts don't depend on the clock. Message
// boxes and the colour dialog go to a scripted service: an answer is queued before the click that
// asks for it, and the messages are read back afterwards. Where focus matters, the window is shown
// and driven by simulated mouse and keys; elsewhere the buttons are clicked by code. A recording
// launcher and an endpoint inside this program take the scheduler's place.
QDate ymd(int y, int m, int day) { return QDate(y, m, day); }

TEST(DescribeCalendarSet, SaysOnWhichDaysTheSetRuns)
{
    const QDate start = ymd(2026, 12, 1), end = ymd(2027, 1, 31);
    // The number after the daily kind depends on the frequency: an interval for every N days or
    // weeks, a choice of day for a monthly set. The text holds seven weekday digits from Sunday,
    // or a day number: "1000101" has ones at places 0, 4 and 6, hence Sun, Thur, Sat, and
    // "0100010" at 1 and 5, hence Mon, Fri.
    const struct {
        CalendarSetRule rule;
        const char* line;
    } cases[] = {
        {{start, end, kFreqDaily, kByEveryDay, 0, {}}, "Performed Daily"},
        {{start, end, kFreqDaily, kByWeekdays, 0, "1000101"}, "Performed on the following days: Sun, Thur, Sat"},
        {{start, end, kFreqDaily, kByEveryNDays, 3, {}}, "Performed every 3 Days"},
        {{start, end, kFreqWeekly, 0, 2, "0100010"}, "Performed every 2 weeks on the following days: Mon, Fri"},
        {{start, end, kFreqMonthly, 0, kMonthFirst, {}}, "Performed on the first day of each month"},
        {{start, end, kFreqMonthly, 0, kMonthLast, {}}, "Performed on the last day of each month"},
        {{start, end, kFreqMonthly, 0, kMonthDayNumber, "15"}, "Performed on day 15 of each month"},
        {{start, start, kFreqOneTime, 0, 0, {}}, "Performed one time on 12/1/2026"},
    };
    for (const auto& c : cases) {
        const QStringList lines = DescribeCalendarSet(c.rule);
        // An assertion rather than an expectation, because reading the second line needs a list of
        // two.
        ASSERT_EQ(lines.size(), 2) << c.line;
        EXPECT_EQ(lines.at(1), c.line);
    }
    // The range line is checked once, on a rule whose end lies in another year; day and month
    // carry no leading zeros.
    EXPECT_EQ(DescribeCalendarSet(cases[0].rule).at(0), "Date Range: 12/1/2026 to 1/31/2027");
}

// Every test gets its own folder, tables and tab, so a deleted or recoloured set can't affect
// another test.
class CalendarTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed gives the saved sets the same colours in each run.
        QRandomGenerator random(3);
        // The ranges are picked so that days differ in what runs on them: 1 December has the daily
        // and the monthly set, 1 November the monthly one alone, 24 December the one-time set
        // alone. The monthly range also sets how far the months can be paged, to June 2027.
        const CalendarSetRule daily{ymd(2026, 12, 1), ymd(2026, 12, 10), kFreqDaily, kByEveryDay, 0, {}};
        const CalendarSetRule monthly{ymd(2026, 1, 1), ymd(2027, 6, 30), kFreqMonthly, 0, kMonthFirst, {}};
        const CalendarSetRule oneTime{ymd(2026, 12, 24), {}, kFreqOneTime, 0, 0, {}};
        // Set id 0 adds a new set; the three get the ids 1, 2 and 3 in this order, which the tests
        // count on when they look up a colour by id.
        SaveCalendarSet(dir.path(), 0, daily, {{3, "Nightly"}}, random);
        SaveCalendarSet(dir.path(), 0, monthly, {{4, "Monthly Z"}, {5, "Stock"}}, random);
        SaveCalendarSet(dir.path(), 0, oneTime, {{6, "Xmas"}}, random);
        Table schedule(dir.path(), tSchedule::GetScheduleTableName()), items(dir.path(), tSchedule::GetScheduleItemsTableName());
        Table script(dir.path(), tScript::GetScriptTableName()), jobs(dir.path(), tScript::GetScriptItemsTableName());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with
        // tables that did not open.
        ASSERT_TRUE(OpenScheduleTables(dir.path(), schedule, items));
        ASSERT_TRUE(OpenScriptTables(dir.path(), script, jobs));
        // The ids match those the sets refer to, which lets the panels show descriptions; the
        // editor also offers these four as available. Only the first pair spells out its type, and
        // the braced ones after it take theirs from it.
        for (const auto& [id, description] : {std::pair{3, "Nightly"}, {4, "Monthly Z"}, {5, "Stock"}, {6, "Xmas"}}) {
            schedule.append();
            schedule.setValue("ScheduleId", id);
            schedule.setValue("Description", description);
            schedule.post();
        }
        tab.setRandomSeed(25);
        // The tab was constructed as a member, before SetUp wrote anything, so it has to reread
        // the folder here to know the three sets.
        tab.refresh(ymd(2026, 12, 13));
    }

    // Sets 4 (every 3 days) and 5 (on day 15 of each month) beside the three, the tab shown
    // and active, the user in it.
    TfraCalendarSetEditor& showSetsWithAnIntervalAndADay()
    {
        // A generator of its own, since the one in SetUp is gone by now.
        QRandomGenerator random(4);
        SaveCalendarSet(dir.path(), 0, {ymd(2026, 12, 1), ymd(2027, 1, 31), kFreqDaily, kByEveryNDays, 3, {}},
                        {{3, "Nightly"}}, random);
        SaveCalendarSet(dir.path(), 0, {ymd(2026, 12, 1), ymd(2027, 6, 30), kFreqMonthly, 0, kMonthDayNumber, "15"},
                        {{5, "Stock"}}, random);
        // Saving goes straight to the tables behind the tab's back; without this the label would
        // still count three sets.
        tab.refresh(ymd(2026, 12, 13));
        tab.resize(1000, 700);
        tab.show();
        // Simulated keys and focus changes need a shown, active window, so this comes after show()
        // and before any user input.
        platform::testing::userActivate(&tab);
        return *tab.pnlAddSchedule;
    }

    // The set `set` ("Set 4 of 5") walked to by the tab's buttons and edited; false when the
    // editor did not open on it.
    bool editSet(const char* set)
    {
        // The walk goes forward only, so a caller must be at or before the set it names. A
        // disabled Next button ends the loop, which makes an unknown name return false instead of
        // looping forever.
        while (tab.lblSetNumber->text() != QLatin1String(set) && tab.btnNextSet->isEnabled())
            platform::testing::userClick(tab.btnNextSet);
        if (tab.lblSetNumber->text() != QLatin1String(set))
            return false;
        platform::testing::userClick(tab.btnEditSet);
        return tab.pnlRight->currentWidget() == tab.pnlAddSchedule;
    }

    // Declaration order matters here: the folder comes first because the variables and the tab
    // take its path, and the dialog service is in place before the tab exists. Destruction runs
    // the other way, so the tab goes while its folder and the service are still there.
    QTemporaryDir dir;
    platform::ScopedEnv home{"NORVAPOLL_HOME", dir.path()};
    platform::ScopedEnv ipc{"NORVAPOLL_IPC_DIR", dir.filePath("ipc")};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installed{dialogs};
    TfraCalendarTab tab{dir.path()};
};

TEST_F(CalendarTabTest, WalksTheSetsAndDeletesTheCurrentOne)
{
    EXPECT_EQ(tab.lblSetNumber->text(), "Set 1 of 3");
    EXPECT_FALSE(tab.btnPrevSet->isEnabled());
    tab.btnNextSet->click();
    EXPECT_EQ(tab.lblSetNumber->text(), "Set 2 of 3");
    ASSERT_EQ(tab.lvCalendarSet->topLevelItemCount(), 2);
    EXPECT_EQ(tab.lvCalendarSet->topLevelItem(1)->text(1), "Stock");
    EXPECT_TRUE(tab.reScheduleSets->toPlainText().endsWith("Performed on the first day of each month"));

    // The answer must be queued before the click, since the question is asked and answered inside
    // it.
    dialogs.answerMessage(platform::MessageButton::Yes);
    tab.btnDeleteSet->click();
    // Deleting set 2 leaves set 1 shown, not the set that moved into the gap.
    EXPECT_EQ(tab.lblSetNumber->text(), "Set 1 of 2");
    tab.btnNextSet->click();
    EXPECT_EQ(tab.lvCalendarSet->topLevelItem(0)->text(1), "Xmas");   // set 3 became set 2
    EXPECT_FALSE(tab.btnNextSet->isEnabled());
}

TEST_F(CalendarTabTest, ADayCellOpensTheDailyPanelAndOtherCellsDoNothing)
{
    // The display month is the lower one: with 13 December as the date, November stands above it.
    EXPECT_EQ(tab.lblUpperMonth->text(), "November 2026");
    const CalendarMonths& months = tab.months();
    // The lower title's row is asked for rather than fixed, because it depends on how many weeks
    // the upper month fills.
    const int titleRow = months.lowerTitleRow();
    EXPECT_EQ(tab.grdCalendar->item(titleRow, 0)->text(), "December 2026");
    // 1 December 2026, a Tuesday: two sets run, so the cell is yellow.
    EXPECT_EQ(tab.grdCalendar->item(titleRow + 1, 2)->background().color(), QColor(Qt::yellow));

    // Neither of these two cells carries a day, and the sets panel must still be in front before a
    // real day is chosen below.
    tab.selectCell(0, 0);
    tab.selectCell(titleRow, 3);
    EXPECT_EQ(tab.pnlRight->currentWidget(), tab.pnlSets);

    // Columns run from Sunday as 0, and the first week sits right under the title. 1 December, a
    // Tuesday, is thus one row down in column 2; the week of the 20th is four rows down, with
    // Thursday the 24th in column 4.
    tab.selectCell(titleRow + 1, 2);
    EXPECT_EQ(tab.pnlRight->currentWidget(), tab.pnlDaily);
    // The heading follows today, the 13th: the 1st is past and has results, the 24th is still to
    // come and has actions.
    EXPECT_EQ(tab.lblPollResults->text(), "Polling Results for 12/1/2026");
    tab.selectCell(titleRow + 4, 4);   // Thursday 24 December
    EXPECT_EQ(tab.lblPollResults->text(), "Polling Actions for 12/24/2026");

    tab.btnNext->click();
    EXPECT_EQ(tab.lblUpperMonth->text(), "December 2026");
    // June 2027 is the last month any of the three sets reaches. First goes back to December 2026,
    // although the monthly set already begins in January 2026.
    tab.btnLast->click();
    EXPECT_EQ(tab.months().displayDate(), ymd(2027, 6, 1));
    tab.btnFirst->click();
    EXPECT_EQ(tab.months().displayDate(), ymd(2026, 12, 1));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(CalendarTabTest, TheEditorRefusesAnIntervalOfOneAndIncompleteSetsAndSavesANewWeeklySet)
{
    TfraCalendarSetEditor& editor = *tab.pnlAddSchedule;
    tab.btnNewSet->click();
    ASSERT_EQ(tab.pnlRight->currentWidget(), &editor);
    EXPECT_EQ(editor.cbFrequency->currentText(), "Daily");
    EXPECT_EQ(editor.lvAvailable->topLevelItemCount(), 4);

    // The frequency constant doubles as the index in the box, so the entries must keep the order
    // of the constants. The change handler is called by hand, which keeps the test from resting on
    // which signal a change by code sends.
    editor.cbFrequency->setCurrentIndex(kFreqWeekly);
    editor.cbFrequencyChange();
    EXPECT_EQ(editor.edtEveryDay->text(), "2");
    EXPECT_EQ(editor.lblEveryUnit->text(), "weeks");
    EXPECT_FALSE(editor.rbDaily->isEnabled());
    EXPECT_TRUE(editor.rbEvery->isChecked());

    editor.btnOk->click();   // nothing chosen yet
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.last().text, "Missing Data, unable to save.");

    editor.dtStartDate->setDate(ymd(2026, 12, 2));
    editor.dtEndDate->setDate(ymd(2027, 1, 31));
    // The day boxes count from Sunday as 0, so 1 and 5 are the Mon and Fri of the saved
    // description.
    editor.cbDays[1]->setChecked(true);
    editor.cbDays[5]->setChecked(true);
    editor.btnSelect->click();   // no row chosen
    EXPECT_EQ(dialogs.messages.last().text, "No Schedules selected.  Click on a Schedule Item to select it.");
    editor.lvAvailable->setCurrentItem(editor.lvAvailable->topLevelItem(0));
    editor.btnSelect->click();
    EXPECT_EQ(editor.lvSelected->topLevelItemCount(), 1);

    // Text set by code never passes through leaving the box, so it is OK that has to catch the 1;
    // the refused text stays in the box.
    editor.edtEveryDay->setText("1");
    editor.btnOk->click();
    EXPECT_EQ(dialogs.messages.last().text, "\"Every … weeks\": \"1\" is below 2, the least the box takes");
    EXPECT_EQ(editor.edtEveryDay->text(), "1");
    // The interval steps with Up and Down; stepping below 2 is refused.
    QTest::keyClick(editor.edtEveryDay, Qt::Key_Up);
    // Two steps up take the box from 1 over 2 to 3. The first step down gives 2, the second is
    // refused and leaves 2, which OK then accepts.
    QTest::keyClick(editor.edtEveryDay, Qt::Key_Up);
    EXPECT_EQ(editor.edtEveryDay->text(), "3");
    QTest::keyClick(editor.edtEveryDay, Qt::Key_Down);
    QTest::keyClick(editor.edtEveryDay, Qt::Key_Down);
    EXPECT_EQ(dialogs.messages.last().text, "Number of weeks cannot be less than 2.");
    EXPECT_EQ(editor.edtEveryDay->text(), "2");
    EXPECT_EQ(tab.pnlRight->currentWidget(), &editor);

    editor.btnOk->click();
    EXPECT_EQ(tab.pnlRight->currentWidget(), tab.pnlSets);
    // A saved new set becomes the current one, here as the last of four.
    EXPECT_EQ(tab.lblSetNumber->text(), "Set 4 of 4");
    EXPECT_TRUE(tab.reScheduleSets->toPlainText().endsWith("Performed every 2 weeks on the following days: Mon, Fri"));
    EXPECT_EQ(tab.lvCalendarSet->topLevelItem(0)->text(1), "Nightly");
}

// Dates typed into the set editor's boxes as a keyboard types them are the dates saved: a leap
// day, a month of one digit, a year of two digits (49 is 2049, 50 is 1950). A day its month
// has not is refused by OK, naming the box, and nothing is saved.
TEST_F(CalendarTabTest, DatesTypedIntoTheSetEditorAreTheDatesSaved)
{
    TfraCalendarSetEditor& editor = *tab.pnlAddSchedule;
    tab.resize(1000, 700);
    tab.show();
    platform::testing::userActivate(&tab);
    const auto typeDate = [](QDateEdit* box, const char* text) {
        // The click lands at the left edge, where the date begins, and Tab then leaves the box.
        platform::testing::userClick(box, QPoint(5, box->height() / 2));
        platform::testing::userKeyClicks(box, QString::fromLatin1(text));
        platform::testing::userKeyClick(box, Qt::Key_Tab);
    };
    // the first of the available schedules clicked
    const auto chooseFirstSchedule = [&] {
        QTreeWidget* list = editor.lvAvailable;
        // The item's rectangle is in viewport coordinates, so the click goes to the viewport and
        // not to the list itself.
        platform::testing::userClick(list->viewport(), list->visualItemRect(list->topLevelItem(0)).center());
        ASSERT_EQ(list->currentItem(), list->topLevelItem(0));
    };
    const struct {
        const char* start;
        const char* end;
        const char* range;   // as the saved set describes it
    } cases[] = {
        {"2/29/2028", "1/5/2029", "Date Range: 2/29/2028 to 1/5/2029"},
        {"1/5/29", "12/31/49", "Date Range: 1/5/2029 to 12/31/2049"},
        {"12/31/50", "01/01/51", "Date Range: 12/31/1950 to 1/1/1951"},
    };
    // Starts at the fixture's three sets and rises by one with each saved case, to six; the
    // refused date at the end must leave it there.
    int sets = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        platform::testing::userClick(tab.btnNewSet);
        ASSERT_EQ(tab.pnlRight->currentWidget(), &editor);
        // A radio button answers only on its circle and text, so a click in the middle of a
        // stretched one could miss; five pixels from the left hits the circle.
        platform::testing::userClick(editor.rbDaily, QPoint(5, editor.rbDaily->height() / 2));
        chooseFirstSchedule();
        platform::testing::userClick(editor.btnSelect);
        typeDate(editor.dtStartDate, c.start);
        typeDate(editor.dtEndDate, c.end);
        platform::testing::userClick(editor.btnOk);
        // The messages are not cleared between the cases, so this also holds for the earlier ones,
        // and the single message counted after the loop is the refusal's own.
        EXPECT_EQ(dialogs.messages.size(), 0) << dialogs.messageTexts().join("|").toStdString();
        ASSERT_EQ(tab.pnlRight->currentWidget(), tab.pnlSets);
        EXPECT_TRUE(tab.lblSetNumber->text().endsWith(QStringLiteral(" of %1").arg(++sets))) << tab.lblSetNumber->text().toStdString();
        EXPECT_TRUE(tab.reScheduleSets->toPlainText().contains(QLatin1String(c.range))) << tab.reScheduleSets->toPlainText().toStdString();
    }

    platform::testing::userClick(tab.btnNewSet);
    platform::testing::userClick(editor.rbDaily, QPoint(5, editor.rbDaily->height() / 2));
    chooseFirstSchedule();
    platform::testing::userClick(editor.btnSelect);
    platform::testing::userClick(editor.dtStartDate, QPoint(5, editor.dtStartDate->height() / 2));
    platform::testing::userKeyClicks(editor.dtStartDate, "2/29/2027");
    // No Tab this time: the click on OK is itself what leaves the box. 2027 is not a leap year, so
    // 29 February doesn't exist in it.
    platform::testing::userClick(editor.btnOk);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.last().text.contains("Starting date")) << dialogs.messages.last().text.toStdString();
    EXPECT_TRUE(dialogs.messages.last().text.contains("2/29/2027")) << dialogs.messages.last().text.toStdString();
    EXPECT_EQ(editor.dtStartDate->text(), "2/29/2027") << "the text kept to mend";
    EXPECT_EQ(tab.pnlRight->currentWidget(), &editor) << "nothing saved";
    platform::testing::userClick(editor.btnCancel);
    EXPECT_TRUE(tab.lblSetNumber->text().endsWith(QStringLiteral(" of %1").arg(sets))) << "nothing saved";
}

// An interval or a day number the set editor refuses as its box is left by a real click on a
// day of the calendar is told in one box, and the click chooses and shows no day: the editor
// stays open on the set, the user in the box with the text typed. One Esc then gives the box back what the set holds, and OK saves the set as it
// was.
TEST_F(CalendarTabTest, ABoxRefusedAsItIsLeftByAClickOnADayKeepsTheEditorAndEscGivesItBack)
{
    TfraCalendarSetEditor& editor = showSetsWithAnIntervalAndADay();
    // Each row takes one box through the whole round. In set 4 the interval holds 3, a typed 1 is
    // refused and stays, Esc brings the 3 back, and the saved set still runs every 3 days.
    const struct {
        const char* set;
        QLineEdit* box;
        const char* typed;
        const char* told;
        const char* left;   // what the refusal leaves in the box
        const char* held;
        const char* described;
    } cases[] = {
        {"Set 4 of 5", editor.edtEveryDay, "1", "\"Every … days\": \"1\" is below 2, the least the box takes", "1", "3",
         "Performed every 3 Days"},
        {"Set 5 of 5", editor.edtDayOfMonth, "32", "\"Day\": \"32\" is out of range: Day must be a value between 1 and 31",
         "32", "15", "Performed on day 15 of each month"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(editSet(c.set));
        ASSERT_EQ(c.box->text(), c.held);

        platform::testing::userClick(c.box);
        // Selecting everything first makes the typed text replace the old; otherwise the 1 would
        // join the 3.
        platform::testing::userKeyClick(c.box, Qt::Key_A, Qt::ControlModifier);
        platform::testing::userKeyClicks(c.box, c.typed);
        dialogs.messages.clear();
        const int firstOfDecember = tab.months().lowerTitleRow() + 1;   // its Tuesday
        QTableWidget* days = tab.grdCalendar;
        // Taken before the click, so the grid's current cell can be compared with it afterwards.
        const std::pair chosenDay{days->currentRow(), days->currentColumn()};
        // The press on the grid takes the focus from the box, which sets off the check while the
        // click is still under way.
        platform::testing::userClick(days->viewport(), days->visualItemRect(days->item(firstOfDecember, 2)).center());
        platform::testing::userWaitForFocusBack(&tab);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{c.told});
        EXPECT_EQ(tab.pnlRight->currentWidget(), &editor) << "the click showed a day";
        EXPECT_EQ((std::pair{days->currentRow(), days->currentColumn()}), chosenDay) << "the click chose a day";
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_EQ(c.box->text(), c.left);

        platform::testing::userKeyClick(c.box, Qt::Key_Escape);
        EXPECT_EQ(c.box->text(), c.held);
        platform::testing::userClick(editor.btnOk);
        // Still the one refusal from the click: neither Esc nor OK has added a message.
        EXPECT_EQ(dialogs.messages.size(), 1) << dialogs.messageTexts().join("|").toStdString();
        ASSERT_EQ(tab.pnlRight->currentWidget(), tab.pnlSets);
        // The tab stays on the edited set, from which the next row can walk forward to set 5.
        EXPECT_EQ(tab.lblSetNumber->text(), c.set);
        EXPECT_TRUE(tab.reScheduleSets->toPlainText().endsWith(c.described)) << tab.reScheduleSets->toPlainText().toStdString();
    }
}

// The interval and the day of the month are read as typed: each keeps a whole number in its
// range as typed ("+3" is 3) or refuses the text as its box is left, naming the box and quoting
// the text, which stays ("1.5" is neither emptied nor 15, "1" is not made 2); OK saves what the
// box holds.
TEST_F(CalendarTabTest, TheIntervalAndTheDayAreKeptAsTypedOrRefusedNamingTheBox)
{
    using maint::testing::BoxCase;
    TfraCalendarSetEditor& editor = showSetsWithAnIntervalAndADay();
    // The flag beside a typed text says whether the box keeps it. 2147483647 is the largest signed
    // 32-bit number and is accepted, one more is refused. The last text of each row is what OK
    // saves: "+4" gives every 4 days, "+7" gives day 7.
    const struct {
        const char* set;
        QLineEdit* box;
        const char* shownAs;
        std::vector<BoxCase> cases;
        const char* described;
    } boxes[] = {
        {"Set 4 of 5", editor.edtEveryDay, "Every … days",
         maint::testing::MistypedCases({""}, {{"1", false}, {"2147483648", false}, {"2147483647", true}, {"+4", true}}),
         "Performed every 4 Days"},
        {"Set 5 of 5", editor.edtDayOfMonth, "Day",
         maint::testing::MistypedCases({"+1", ""}, {{"0", false}, {"32", false}, {"31", true}, {"+7", true}}),
         "Performed on day 7 of each month"},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.set);
        ASSERT_TRUE(editSet(b.set));
        maint::testing::ExpectEachKeptOrRefused(dialogs, b.box, b.shownAs, b.cases);
        // The refused texts have left messages behind; they are dropped so that OK can be shown to
        // add none.
        dialogs.messages.clear();
        platform::testing::userClick(editor.btnOk);
        EXPECT_EQ(dialogs.messageTexts(), QStringList());
        ASSERT_EQ(tab.pnlRight->currentWidget(), tab.pnlSets);
        EXPECT_TRUE(tab.reScheduleSets->toPlainText().endsWith(b.described)) << tab.reScheduleSets->toPlainText().toStdString();
    }
}

TEST_F(CalendarTabTest, EditingASetLoadsItAndReplacesItsSchedules)
{
    TfraCalendarSetEditor& editor = *tab.pnlAddSchedule;
    tab.btnNextSet->click();
    tab.btnEditSet->click();
    EXPECT_EQ(editor.cbFrequency->currentText(), "Monthly");
    EXPECT_EQ(editor.cbDaySelection->currentText(), "First of Month");
    // The day box is open only when the set runs on a numbered day, not on the first of the month.
    EXPECT_FALSE(editor.edtDayOfMonth->isEnabled());
    ASSERT_EQ(editor.lvSelected->topLevelItemCount(), 2);

    editor.cbDaySelection->setCurrentIndex(kMonthDayNumber);
    editor.cbDaySelectionChange();
    editor.edtDayOfMonth->setText("32");
    EXPECT_FALSE(editor.checkDayOfMonth());
    EXPECT_EQ(dialogs.messages.last().text, "\"Day\": \"32\" is out of range: Day must be a value between 1 and 31");
    editor.edtDayOfMonth->setText("15");
    editor.lvSelected->setCurrentItem(editor.lvSelected->topLevelItem(0));
    // Set 2 starts with schedules 4 and 5 selected. Taking out the first leaves one selected and
    // still four available. Selecting the remaining one again keeps it selected once and takes it
    // off the available list, which drops to three.
    editor.btnDeselect->click();
    // "Available Schedules" lists the set's own schedules too: one moved where it is already
    // listed stays there once, on either side
    EXPECT_EQ(editor.lvAvailable->topLevelItemCount(), 4);
    const QString kept = editor.lvSelected->topLevelItem(0)->text(0);
    editor.lvAvailable->setCurrentItem(editor.lvAvailable->findItems(kept, Qt::MatchExactly, 0).value(0));
    editor.btnSelect->click();
    EXPECT_EQ(editor.lvSelected->topLevelItemCount(), 1);
    EXPECT_EQ(editor.lvAvailable->topLevelItemCount(), 3);
    editor.btnOk->click();

    // Saving an edited set replaces it in place: the count stays at three and its schedules are
    // the new selection, not an addition.
    EXPECT_EQ(tab.lblSetNumber->text(), "Set 2 of 3");
    ASSERT_EQ(tab.lvCalendarSet->topLevelItemCount(), 1);
    EXPECT_EQ(tab.lvCalendarSet->topLevelItem(0)->text(1), "Stock");
    EXPECT_TRUE(tab.reScheduleSets->toPlainText().endsWith("Performed on day 15 of each month"));
}

quint32 storedColor(const QString& folder, int setId)
{
    // Opens the table anew, so the colour comes from what is stored and not from what the tab
    // holds in memory. A set that isn't found gives 0, which is also the value of black.
    Table calendar(folder, tCalendar::GetCalendarTableName());
    calendar.open();
    return calendar.findKey({setId}) ? quint32(calendar.value("SetColor").toDouble()) : 0;
}

QColor cellColor(const TfraCalendarTab& tab, const QDate& date)
{
    // The tab's own month layout tells which cell holds the date; cells without a day are passed
    // over. A date not on display gives an invalid colour.
    for (int row = 0; row < tab.grdCalendar->rowCount(); ++row)
        for (int column = 0; column < CalendarMonths::kColumns; ++column)
            if (tab.months().cell(row, column).day && tab.months().cell(row, column).date == date)
                return tab.grdCalendar->item(row, column)->background().color();
    return {};
}

TEST_F(CalendarTabTest, TheColourBrowserWalksTheSetsAndStoresAChosenColourOnlyOnApply)
{
    const auto sample = [this] { return tab.lblSetColor->palette().color(QPalette::Window); };
    // Kept to show at the end that recolouring set 2 leaves set 1 alone.
    const quint32 set1 = storedColor(dir.path(), 1);
    tab.btnColorBrowser->click();
    ASSERT_EQ(tab.pnlRight->currentWidget(), tab.pnlColors);
    EXPECT_EQ(tab.lblColorSet->text(), "Set 1 of 3");
    EXPECT_EQ(sample(), platform::legacy::fromBgr(set1));
    EXPECT_FALSE(tab.btnPrevColorSet->isEnabled());
    tab.btnNextColorSet->click();
    EXPECT_EQ(tab.lblColorSet->text(), "Set 2 of 3");
    ASSERT_EQ(tab.lvSchSetColors->topLevelItemCount(), 2);
    EXPECT_EQ(tab.lvSchSetColors->topLevelItem(1)->text(0), "5");
    EXPECT_EQ(tab.lvSchSetColors->topLevelItem(1)->text(1), "Stock");
    const quint32 before = storedColor(dir.path(), 2);
    EXPECT_EQ(sample(), platform::legacy::fromBgr(before));
    const QDate onlySet2 = d(2026, 11, 1);   // the monthly set alone runs on 1 November
    EXPECT_EQ(cellColor(tab, onlySet2), platform::legacy::fromBgr(before));

    // Cancelled dialog and Cancel after a choice: nothing stored, the sample is the stored colour.
    dialogs.answerColor(std::nullopt);
    tab.btnColorSelection->click();
    // Stored colours have blue in the highest byte: 0x563412 is blue 0x56, green 0x34 and red
    // 0x12, hence the swapped order in the expected QColor.
    dialogs.answerColor(0x563412u);
    tab.btnColorSelection->click();
    EXPECT_EQ(sample(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(storedColor(dir.path(), 2), before);
    tab.btnColorCancel->click();
    EXPECT_EQ(sample(), platform::legacy::fromBgr(before));
    EXPECT_EQ(storedColor(dir.path(), 2), before);

    dialogs.answerColor(0x563412u);
    tab.btnColorSelection->click();
    tab.btnColorApply->click();
    EXPECT_EQ(storedColor(dir.path(), 2), 0x563412u);
    // Apply repaints the month grid itself; no refresh comes between.
    EXPECT_EQ(cellColor(tab, onlySet2), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(storedColor(dir.path(), 1), set1);   // only the shown set changes
    EXPECT_EQ(tab.pnlRight->currentWidget(), tab.pnlColors);
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(CalendarTabTest, TheCalendarSwitchStartsTheSchedulerAndAsksItToClose)
{
    EXPECT_EQ(tab.btnCalendarActive->text(), "Calendar Off");   // no [Calendar] section yet
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installedLauncher(launcher);
    // A failed start must leave the switch off, both on the button and in the stored state, and
    // name the program in a message.
    launcher.result = false;
    tab.btnCalendarActive->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("Chronova"));
    EXPECT_EQ(tab.btnCalendarActive->text(), "Calendar Off");
    EXPECT_FALSE(CalendarOn());

    launcher.result = true;
    tab.btnCalendarActive->click();
    // The failed attempt was recorded too, so the successful start is the second entry.
    ASSERT_EQ(launcher.starts.size(), 2);
    EXPECT_EQ(launcher.starts[1].program, QCoreApplication::applicationDirPath() + "/Chronova");
    EXPECT_EQ(launcher.starts[1].arguments, QStringList{"--minimized"});
    EXPECT_EQ(tab.btnCalendarActive->text(), "Calendar On");
    EXPECT_TRUE(CalendarOn());
    // A text the tab would never set, so that finding "Calendar On" again proves refresh() sets it
    // from the stored state.
    tab.btnCalendarActive->setText("?");
    tab.refresh(ymd(2026, 12, 13));
    EXPECT_EQ(tab.btnCalendarActive->text(), "Calendar On");

    platform::MessageRecorder scheduler;
    // Listens at the scheduler's address inside this program and has to exist before the click, or
    // the request to close would find no receiver.
    platform::MessageEndpoint endpoint(platform::scheduler::schedulerWindow(), &scheduler,
                                       platform::MessageEndpoint::Reach::ThisProgram);
    tab.btnCalendarActive->click();
    EXPECT_EQ(tab.btnCalendarActive->text(), "Calendar Off");
    EXPECT_FALSE(CalendarOn());
    // The request arrives through the event loop, so the test has to let events run before it
    // looks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scheduler.received.isEmpty(); }, 10000));   // upper bound only
    EXPECT_EQ(scheduler.received, (QList<platform::WindowMessage>{{platform::scheduler::kCloseProgram, 0, 0}}));
    EXPECT_EQ(launcher.starts.size(), 2);
}

// "Calendar Off" ends the scheduler at once, which leaves the user's own log-on entry at its
// name (his delay line) as it is: the user hears here that it may start the scheduler again.
// The scheduler's own entry, or none, is no matter for a word.
TEST_F(CalendarTabTest, CalendarOffSaysTheUsersOwnLogOnEntryStays)
{
    // Set before the entry's path is worked out on the next line, so that the path is asked for
    // with the temporary configuration folder in force.
    platform::ScopedEnv config("XDG_CONFIG_HOME", dir.filePath("config"));
    const QString entry = platform::schedulerEntryPath(dir.path());
    // The last two entries name the same program, so the program alone can't decide whose entry it
    // is; only the one with the user's delay line calls for a message.
    const struct {
        const char* name;
        QByteArray text;   // empty: no entry
        bool said;
    } cases[] = {
        {"none", {}, false},
        {"the scheduler's own", platform::schedulerEntryText("/opt/norva/bin/Chronova", dir.path()), false},
        {"the user's delay line", "[Desktop Entry]\nExec=sh -c \"sleep 60; exec /opt/norva/bin/Chronova\"\n", true},
    };
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installedLauncher(launcher);
    tab.resize(1000, 700);
    tab.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, so that "none" and each new text start from no entry.
        QFile::remove(entry);
        if (!c.text.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(entry).path()));
            // The file closes at the end of this block, which puts the text on disk before the
            // button is clicked.
            QFile file(entry);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.text);
        }
        dialogs.messages.clear();
        // Every round goes on and off again, so the next one starts from off.
        ASSERT_EQ(tab.btnCalendarActive->text(), "Calendar Off");
        platform::testing::userClick(tab.btnCalendarActive);
        ASSERT_EQ(tab.btnCalendarActive->text(), "Calendar On");
        platform::testing::userClick(tab.btnCalendarActive);
        ASSERT_EQ(tab.btnCalendarActive->text(), "Calendar Off");
        EXPECT_FALSE(CalendarOn());
        // Covers both clicks, so a message on switching on would fail the case as well.
        const QStringList said = dialogs.messageTexts();
        if (!c.said) {
            EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
            continue;
        }
        EXPECT_EQ(said, QStringList{"The log-on entry \"" + entry + "\" is not one the scheduler wrote: it is kept, so the "
                                    "scheduler may still start at the next log-on. Remove it yourself if it should not."});
        EXPECT_EQ(QFile(entry).exists(), true);
    }
}

} // namespace
