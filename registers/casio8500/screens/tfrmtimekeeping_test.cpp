// The Casio 8500's employee and schedule screens as the Maintain page makes them: both tables
// matched to their allocations (schedules in whole weeks on the employee screen, by the
// register's places on the schedule screen), the week walked day by day, the clock-in options
// stored as their weights, and the job code's description shown; and, in the main window as a
// user meets it, a shift typed on the employee's "Schedule" page taken or refused with the
// employee however he is left, and nothing turned by a click that met its refusal.
#include "registers/casio8500/screens/tfrmtimekeeping.h"

#include "platform/testing/userinput.h"
#include "registers/casio/casiofamily.h"
#include "registers/casio8500/programming/timekeeping.h"
#include "registers/casio8500/tecrcasio8500.h"
#include "registers/casio8500/testing/casio8500screenbed.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/typedboxes.h"
#include "shell/screenhost.h"
#include "shell/tfrmmainmenu.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QToolButton>
#include <iostream>

namespace casio8500timekeepingtest {

constexpr int kEmployee = 17, kSchedule = 42;   // the model's file indexes

const QString kMoreEmployees = "You are allocated for more Employee records than exit.  Do you want \n"
                               "to create the additional Employee records?";
const QString kMoreSchedules = "You are allocated for more Schedule records than exit.  Do you want \n"
                               "to create the additional Schedule records?";

class Casio8500TimekeepingScreenTest : public Casio8500ScreenBed {
protected:
    void SetUp() override
    {
        Casio8500ScreenBed::SetUp();
        tEcrPrgCasio8500JobCode jobs;
        fill(jobs, {{{"RecNumber", 1}, {"Description", "COOK"}}, {{"RecNumber", 5}, {"Description", "WAITER"}}});
    }
    QList<QVariantList> schedules(const QStringList& columns = {"RecNumber", "WeekDay", "Shift"})
    {
        return rows(tEcrPrgCasio8500Schedule(), columns);
    }
    // Employees 1 .. n and their whole weeks, as a save leaves them.
    void fillEmployees(int n)
    {
        QList<Values> employees, weeks;
        for (int e = 1; e <= n; ++e) {
            employees << Values{{"RecNumber", e}, {"Name", QStringLiteral("EMP %1").arg(e)}};
            for (int r = 1; r <= 21; ++r) {
                const auto place = tEcrPrgCasio8500Schedule::PlaceOf(21 * (e - 1) + r);
                weeks << Values{{"RecNumber", place.employee}, {"WeekDay", place.day}, {"Shift", place.shift},
                                {"JobCode", 0}};
            }
        }
        tEcrPrgCasio8500Employee employee;
        fill(employee, employees);
        tEcrPrgCasio8500Schedule schedule;
        fill(schedule, weeks);
    }
};

// The employee screen opened from the Maintain page of the main window, over employees 1 and 2
// with their weeks, its "Schedule" page turned to by a click on its tab.
class Casio8500SchedulePageTest : public Casio8500TimekeepingScreenTest {
protected:
    static constexpr int kStartTime = 2;   // the grid's column of "Start Time"

    void SetUp() override
    {
        Casio8500TimekeepingScreenTest::SetUp();
        selectMachineAs("REG1", kCasioMfg, tEcrCasio8500::kModel, 0);
        fillEmployees(2);
        allocate(801, 2);
        allocate(803, 42);
        maint::testing::InstallShippedImages();
        form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    }
    void TearDown() override
    {
        form.reset();
        Casio8500TimekeepingScreenTest::TearDown();
    }

    TfrmEcrPrgCasio8500Employee* openSchedulePage()
    {
        auto* employees = maint::testing::OpenMaintainItem<TfrmEcrPrgCasio8500Employee>(*form, "Employee");
        if (!employees)
            return nullptr;
        QTabBar* tabs = employees->PageControl1->tabBar();
        platform::testing::userClick(tabs, tabs->tabRect(1).center());
        EXPECT_EQ(employees->PageControl1->currentWidget(), employees->tsSchedule);
        return employees;
    }

    // `text` typed over shift `shift`'s Start Time, the cell left open.
    static void typeStartTime(TfrmEcrPrgCasio8500Employee& s, int shift, const QString& text)
    {
        kit::testing::TypeIntoCell(s.wwDBGrid1, s.wwDBGrid1->model()->index(shift - 1, kStartTime), text);
    }

    static QLineEdit* openCell(TfrmEcrPrgCasio8500Employee& s) { return kit::testing::OpenCell(s.wwDBGrid1); }

    // What the schedule file holds in `column` for employee `employee`, day `day`, shift `shift`.
    QVariant stored(int employee, int day, int shift, const QString& column)
    {
        for (const QVariantList& row : schedules({"RecNumber", "WeekDay", "Shift", column}))
            if (row[0].toInt() == employee && row[1].toInt() == day && row[2].toInt() == shift)
                return row[3];
        return QVariant();
    }

    // Employee 1's Monday shift 1 given no start time in the file again.
    void forgetStartTime()
    {
        tEcrPrgCasio8500Schedule schedule;
        platform::Table t(dataFolder(), schedule.GetTableName());
        t.open();
        ASSERT_TRUE(t.locate({"RecNumber", "WeekDay", "Shift"}, {1, 1, 1}));
        t.edit();
        t.setValue("StartTime", QVariant());
        t.post();
    }

    static QString refusalOf(const char* typed)
    {
        return QStringLiteral("Shift 1: \"%1\" does not fit field \"Start Time\", which takes \"a time of day such as "
                              "1:00:00 PM or 13:00\"")
            .arg(QLatin1String(typed));
    }

    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
    std::unique_ptr<TfrmMainMenu> form;
};

}  // namespace casio8500timekeepingtest

using namespace casio8500timekeepingtest;

TEST_F(Casio8500TimekeepingScreenTest, AnEmptyFileGetsItsEmployeesAndTheirWholeWeeks)
{
    const struct {
        int employees, schedules, rows;
    } cases[] = {{3, 63, 63}, {2, 50, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schedules);
        renewSandbox();
        tEcrPrgCasio8500Employee employee;
        fill(employee, {});
        {
            platform::Table t(dataFolder(), employee.GetTableName());
            t.open();
            t.emptyTable();
            tEcrPrgCasio8500Schedule schedule;
            fill(schedule, {});
            platform::Table s(dataFolder(), schedule.GetTableName());
            s.open();
            s.emptyTable();
        }
        allocate(801, c.employees);
        allocate(803, c.schedules);
        box->dialogs.answerMessage(platform::MessageButton::Yes);
        box->dialogs.answerMessage(platform::MessageButton::Yes);
        auto* screen = open<TfrmEcrPrgCasio8500Employee>(kEmployee);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(box->dialogs.messageTexts(), (QStringList{kMoreEmployees, kMoreSchedules}));
        QList<QVariantList> numbers;
        for (int e = 1; e <= c.employees; ++e)
            numbers << QVariantList{e};
        EXPECT_EQ(rows(tEcrPrgCasio8500Employee(), {"RecNumber"}), numbers);
        const QList<QVariantList> week = schedules();
        ASSERT_EQ(week.size(), c.rows);
        EXPECT_EQ(week[0], (QVariantList{1, 1, 1}));
        EXPECT_EQ(week[20], (QVariantList{1, 7, 3}));
        EXPECT_EQ(week.last(), (QVariantList{c.rows / 21, 7, 3}));
    }
}

TEST_F(Casio8500TimekeepingScreenTest, TheWeekIsWalkedDayByDayForTheCurrentEmployee)
{
    fillEmployees(2);
    allocate(801, 2);
    allocate(803, 42);
    auto* screen = open<TfrmEcrPrgCasio8500Employee>(kEmployee);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(box->dialogs.messages.isEmpty()) << "the counts match";
    EXPECT_EQ(screen->PageControl1->tabText(0), "Employee");
    EXPECT_EQ(screen->PageControl1->tabText(1), "Schedule");
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    EXPECT_EQ(screen->edtDayOfWeek->text(), "Monday");
    EXPECT_EQ(screen->tblSchedule.recordCount(), 3) << "the first employee's three shifts of Monday";

    screen->seDayOfWeekChangingEx(false);
    EXPECT_EQ(screen->edtDayOfWeek->text(), "Sunday");
    EXPECT_EQ(screen->tblSchedule.recordCount(), 3);
    EXPECT_EQ(screen->tblSchedule.value("WeekDay").toInt(), 7);
    screen->seDayOfWeekChangingEx(true);
    screen->seDayOfWeekChangingEx(true);
    EXPECT_EQ(screen->edtDayOfWeek->text(), "Tuesday");

    // a job for the second employee's Tuesday, shift 2
    screen->tblToUse.next();
    screen->cbShiftChange(1);
    screen->tblSchedule.edit();
    screen->tblSchedule.setValue("JobCode", 5);
    screen->tblToUse.first();   // leaving the employee posts his schedule
    EXPECT_EQ(screen->edtDayOfWeek->text(), "Tuesday") << "the day stays as the employee changes";
    const QList<QVariantList> jobs = schedules({"RecNumber", "WeekDay", "Shift", "JobCode"});
    EXPECT_EQ(jobs[21 + 3 + 1], (QVariantList{2, 2, 2, 5}));
    // a grace the register cannot hold is refused with the schedule file's reason
    screen->tblSchedule.edit();
    screen->tblSchedule.setValue("GraceAfterSt", 100);
    EXPECT_ANY_THROW(screen->tblSchedule.post());
    EXPECT_TRUE(lastMessage().startsWith("Shift 1: \"Grace After Start\" 100 ")) << lastMessage().toStdString();
    screen->tblSchedule.cancel();
    for (const kit::GridColumn& column : screen->wwDBGrid1->tableModel()->columns())
        for (const QString& line : column.title.split('\n'))
            EXPECT_GE(column.width, line.size()) << line.toStdString();
}

TEST_F(Casio8500TimekeepingScreenTest, OptionsStoreTheirWeightsAndSurplusIsRemovedWhereAnswered)
{
    fillEmployees(3);
    allocate(801, 2);
    allocate(803, 42);
    box->dialogs.answerMessage(platform::MessageButton::No);
    box->dialogs.answerMessage(platform::MessageButton::Yes);
    auto* screen = open<TfrmEcrPrgCasio8500Employee>(kEmployee);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(box->dialogs.messageTexts(),
              (QStringList{"Employee record count exceeds Allocation Count!  Remove additional \nEmployee records?"
                           "\n\nThe last record would be deleted.",
                           "Schedule record count exceeds Allocation Count!  Remove \nadditional Schedule records?"
                           "\n\nThe last 21 records would be deleted."}));
    EXPECT_EQ(rows(tEcrPrgCasio8500Employee(), {"RecNumber"}).size(), 3) << "answered No";
    EXPECT_EQ(schedules().size(), 42);
    EXPECT_EQ(schedules().last(), (QVariantList{2, 7, 3}));

    ASSERT_EQ(screen->chkOptions.size(), 5);
    EXPECT_EQ(screen->cbJobCodes[0]->items(), (QStringList{" \t0", "COOK\t1", "WAITER\t5"}));
    screen->tblToUse.edit();
    for (kit::DbCheckBox* option : screen->chkOptions)
        option->click();
    screen->tblToUse.post();
    EXPECT_EQ(rows(tEcrPrgCasio8500Employee(), {"SpecifyJob", "ClockInWithoutJC", "UseJCWindow", "MinorEmp", "IgnoreSchedule"})
                  .value(0),
              (QVariantList{10, 20, 40, 1, 2}));

    screen->tblToUse.edit();
    screen->tblToUse.setValue("Job1", 100);
    EXPECT_ANY_THROW(screen->tblToUse.post());
    EXPECT_TRUE(lastMessage().startsWith("\"Job 1\" 100 ")) << lastMessage().toStdString();
    screen->tblToUse.cancel();
    EXPECT_EQ(rows(tEcrPrgCasio8500Employee(), {"Job1"}).value(0), (QVariantList{QVariant()})) << "as it was";
}

TEST_F(Casio8500TimekeepingScreenTest, TheScheduleScreenKeepsTheRegistersPlacesAndNamesTheJob)
{
    allocate(803, 5);
    box->dialogs.answerMessage(platform::MessageButton::Yes);
    auto* screen = open<TfrmEcrPrgCasio8500Schedule>(kSchedule);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(box->dialogs.messageTexts().value(0),
              "You are allocated for more records than exit.  Do you want \nto create the additional records?");
    EXPECT_EQ(schedules({"RecNumber", "WeekDay", "Shift", "JobCode"}),
              (QList<QVariantList>{{1, 1, 1, 0}, {1, 1, 2, 0}, {1, 1, 3, 0}, {1, 2, 1, 0}, {1, 2, 2, 0}}));
    for (const kit::GridColumn& column : screen->grdData->tableModel()->columns())
        EXPECT_GE(column.width, column.title.size()) << column.title.toStdString();

    screen->edtJobCode->setText("5");
    EXPECT_EQ(screen->edtDescription->text(), "WAITER");
    screen->edtJobCode->setText("99");
    EXPECT_TRUE(screen->edtDescription->text().isEmpty());
    screen->edtJobCode->setText("1");
    EXPECT_EQ(screen->edtDescription->text(), "COOK");
    screen->edtJobCode->setText("");
    EXPECT_EQ(screen->edtDescription->text(), "COOK") << "an empty code leaves the description";
}

// A start time typed into a shift and never left by Enter puts the employee into edit at the
// first key (✓ and ✗ offered); ✓, Ctrl+F4, the status bar's Close, the navigator and a click
// on the other employee then store it with him, or refuse one that is no time of day in one box
// naming the shift and the column as shown, the screen, the employee and the text typed kept
// and nothing stored; ✗ then gives the shift back as stored.
TEST_F(Casio8500SchedulePageTest, AShiftTypedIsTakenOrRefusedWithTheEmployeeHoweverHeIsLeft)
{
    using Nav = kit::DbNavigator;
    const QList<maint::testing::WayOutOfARecord> ways = maint::testing::WaysOutOfARecord(*form);
    const struct {
        const char* typed;
        QTime stored;
    } times[] = {{"14:00", QTime(14, 0)}, {"25:00", QTime()}};
    for (const auto& w : ways)
        for (const auto& t : times) {
            SCOPED_TRACE(std::string(w.how) + ", " + t.typed);
            TfrmEcrPrgCasio8500Employee* s = openSchedulePage();
            ASSERT_NE(s, nullptr);
            const QPointer<TfrmEcrPrgCasio8500Employee> shown(s);
            const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
            typeStartTime(*s, 1, QString::fromLatin1(t.typed));
            EXPECT_TRUE(s->wwDBNavigator1->button(Nav::Post)->isEnabled()) << "the employee is in edit at the first key";
            EXPECT_TRUE(s->wwDBNavigator1->button(Nav::Cancel)->isEnabled());
            box->dialogs.messages.clear();
            w.leave(*s);
            desktop.settle();
            const bool refused = !t.stored.isValid();
            EXPECT_EQ(box->dialogs.messageTexts(), refused ? QStringList{refusalOf(t.typed)} : QStringList{});
            EXPECT_EQ(stored(1, 1, 1, "StartTime").toTime(), t.stored);
            if (refused) {
                ASSERT_TRUE(shown && s->isVisible()) << "the screen stays";
                EXPECT_EQ(s->tblToUse.value("RecNumber").toInt(), 1) << "the employee stays";
                EXPECT_NE(s->tblToUse.state(), kit::DataTable::State::Browse);
                EXPECT_TRUE(platform::testing::userWaitFor([&] { return openCell(*s) && openCell(*s)->text() == t.typed; }))
                    << "the cell holds what was typed";
                platform::testing::userClick(s->wwDBNavigator1->button(Nav::Cancel));
                EXPECT_EQ(s->tblSchedule.state(), kit::DataTable::State::Browse);
                EXPECT_EQ(s->wwDBGrid1->model()->index(0, kStartTime).data().toString(), "") << "✗ gives the shift back";
            } else if (w.movesOn) {
                EXPECT_EQ(s->tblToUse.value("RecNumber").toInt(), 2);
            }
            EXPECT_EQ(box->dialogs.messageTexts().size(), refused ? 1 : 0) << "one box, no more";
            if (form->screenHost().current())
                ASSERT_TRUE(form->screenHost().closeCurrent());
            forgetStartTime();
        }
}

// "Work Schedule 1" to "3", drop-downs typed into, take what the register keeps, a whole
// number of four digits: "-1", "1.5", "10000" and "70000" are refused as the box is left, in
// one box naming it and quoting the text, nothing stored; 0 and 9999 are stored as typed.
TEST_F(Casio8500SchedulePageTest, AWorkScheduleTypedIsOneTheRegisterHoldsOrRefusedAsItIsLeft)
{
    auto* s = maint::testing::OpenMaintainItem<TfrmEcrPrgCasio8500Employee>(*form, "Employee");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->cbWorkSchedules.size(), 3);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QString column = QStringLiteral("Work%1").arg(n);
        const std::vector<maint::testing::BoxCase> ends{{"-1", false}, {"10000", false}, {"70000", false},
                                                        {"0", true}, {"9999", true}};
        const qsizetype told = box->dialogs.messages.size();
        maint::testing::ExpectEachStoredOrRefusedOn(
            *s, box->dialogs, s->cbWorkSchedules[n - 1], QStringLiteral("Work Schedule %1").arg(n),
            n == 1 ? maint::testing::MistypedCases({"+1", ""}, ends) : ends, [&] {
                for (const QVariantList& row : rows(tEcrPrgCasio8500Employee(), {"RecNumber", column}))
                    if (row[0].toInt() == 1)
                        return row[1];
                return QVariant();
            });
        std::cout << box->dialogs.messageTexts().mid(told).join("\n").toStdString() << "\n";
    }
    form->close();
}

// A shift's grace, typed into its cell, is read against the schedule file's record (a whole
// number of minutes, 0 to 99), and its break as a length: refused as the cell is left, in one
// box naming the shift and the column and saying what the register takes, the text kept in
// the cell and nothing stored; what the record holds is taken.
TEST_F(Casio8500SchedulePageTest, AGraceOrABreakTypedIsReadAsTheRegisterTakesItAsTheCellIsLeft)
{
    constexpr int kBreak = 4, kGraceBeforeStart = 5;
    const QString length = "a length in hours and minutes such as 0:30, the minutes below 60";
    const struct {
        int column;
        const char* field;
        const char* typed;
        QString refusal;   // empty: taken
        QVariant stored;
    } cases[] = {
        {kGraceBeforeStart, "GraceBeforeSt", "1.5", R"(Shift 1: "Grace Before Start": "1.5" is not a whole number)", {}},
        {kGraceBeforeStart, "GraceBeforeSt", "100",
         R"(Shift 1: "Grace Before Start": "100" is above 99, the most the register takes)", {}},
        {kGraceBeforeStart, "GraceBeforeSt", "-1",
         R"(Shift 1: "Grace Before Start": "-1" is below 0, the least the register takes)", {}},
        {kGraceBeforeStart, "GraceBeforeSt", "99", {}, 99},
        {kBreak, "BreakTime", "1:75", QStringLiteral(R"(Shift 1: "1:75" does not fit field "Break Time", which takes "%1")").arg(length), {}},
        {kBreak, "BreakTime", "12,50", QStringLiteral(R"(Shift 1: "12,50" does not fit field "Break Time", which takes "%1")").arg(length), {}},
        {kBreak, "BreakTime", "1:15", {}, QTime(1, 15)},
        {kStartTime, "StartTime", "12,50",
         R"(Shift 1: "12,50" does not fit field "Start Time", which takes "a time of day such as 1:00:00 PM or 13:00")", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        TfrmEcrPrgCasio8500Employee* s = openSchedulePage();
        ASSERT_NE(s, nullptr);
        const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
        box->dialogs.messages.clear();
        kit::testing::TypeIntoCell(s->wwDBGrid1, s->wwDBGrid1->model()->index(0, c.column), QString::fromLatin1(c.typed));
        platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Tab);
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts(), c.refusal.isEmpty() ? QStringList{} : QStringList{c.refusal});
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(platform::testing::userWaitFor([&] { return openCell(*s) && openCell(*s)->text() == c.typed; }))
                << "the cell holds what was typed";
            platform::testing::userClick(s->wwDBNavigator1->button(kit::DbNavigator::Cancel));
        } else {
            platform::testing::userClick(s->wwDBNavigator1->button(kit::DbNavigator::Post));
        }
        desktop.settle();
        EXPECT_EQ(stored(1, 1, 1, QLatin1String(c.field)), c.stored);
        ASSERT_TRUE(form->screenHost().closeCurrent());
    }
}

// A click on the day's arrow, on the "Employee" tab or on the shift list after a start time
// that is no time of day: one box naming the shift, and the click does nothing (the day does
// not turn, not once however long the box is up; no page turns; no list opens); the user is
// back in the cell with what he typed. Mended, the same click does what it does, storing the
// shift first.
TEST_F(Casio8500SchedulePageTest, AClickThatMeetsARefusedShiftTurnsNoDayNorPage)
{
    const struct {
        const char* what;
        std::function<void(TfrmEcrPrgCasio8500Employee&)> click;
        std::function<bool(TfrmEcrPrgCasio8500Employee&)> did;
        bool posts;   // the shift is stored by the click (else only taken into the employee's edit)
    } clicks[] = {
        {"the day's up arrow",
         [](TfrmEcrPrgCasio8500Employee& s) {
             platform::testing::userClick(s.seDayOfWeek, kit::testing::SpinArrowAt(s.seDayOfWeek));
         },
         [](TfrmEcrPrgCasio8500Employee& s) { return s.edtDayOfWeek->text() == "Tuesday"; }, true},
        {"the day's down arrow",
         [](TfrmEcrPrgCasio8500Employee& s) {
             platform::testing::userClick(s.seDayOfWeek, kit::testing::SpinArrowAt(s.seDayOfWeek, false));
         },
         [](TfrmEcrPrgCasio8500Employee& s) { return s.edtDayOfWeek->text() == "Sunday"; }, true},
        {"the Employee tab",
         [](TfrmEcrPrgCasio8500Employee& s) {
             QTabBar* tabs = s.PageControl1->tabBar();
             platform::testing::userClick(tabs, tabs->tabRect(0).center());
         },
         [](TfrmEcrPrgCasio8500Employee& s) { return s.PageControl1->currentWidget() == s.tsEmployee; }, false},
        {"the shift list", [](TfrmEcrPrgCasio8500Employee& s) { platform::testing::userClick(s.cbShift); },
         [](TfrmEcrPrgCasio8500Employee& s) { return s.cbShift->view()->isVisible(); }, true},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.what);
        TfrmEcrPrgCasio8500Employee* s = openSchedulePage();
        ASSERT_NE(s, nullptr);
        const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
        typeStartTime(*s, 1, "25:00");
        box->dialogs.messages.clear();
        c.click(*s);
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts(), QStringList{refusalOf("25:00")});
        EXPECT_FALSE(c.did(*s)) << "the click that met the refusal does nothing";
        EXPECT_EQ(s->edtDayOfWeek->text(), "Monday");
        EXPECT_EQ(s->PageControl1->currentWidget(), s->tsSchedule);
        ASSERT_TRUE(platform::testing::userWaitFor([&] { return openCell(*s) && openCell(*s)->text() == "25:00"; }))
            << "the user is back in the cell with what he typed";
        ASSERT_EQ(QApplication::focusWidget(), openCell(*s));

        kit::testing::ChooseAllTyped();
        platform::testing::userKeyClicks(QApplication::focusWidget(), "14:00");
        c.click(*s);
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts(), QStringList{refusalOf("25:00")}) << "no box once mended";
        EXPECT_TRUE(platform::testing::userWaitFor([&] { return c.did(*s); })) << "the mended click does what it does";
        if (c.posts)
            EXPECT_EQ(stored(1, 1, 1, "StartTime").toTime(), QTime(14, 0)) << "the shift left is stored";
        else
            EXPECT_EQ(s->tblSchedule.value("StartTime").toTime(), QTime(14, 0)) << "the shift left is taken";
        kit::testing::CloseOpenList(s->cbShift, s->edtDayOfWeek);
        ASSERT_TRUE(form->screenHost().closeCurrent());
        EXPECT_EQ(stored(1, 1, 1, "StartTime").toTime(), QTime(14, 0)) << "and stored with the employee";
        forgetStartTime();
    }
}

// A break is a length held as a time of day: half an hour shows as 0:30 on both screens, and
// a length typed is taken as one.
TEST_F(Casio8500SchedulePageTest, ABreakShowsAndIsTypedAsALength)
{
    {
        tEcrPrgCasio8500Schedule schedule;
        platform::Table t(dataFolder(), schedule.GetTableName());
        t.open();
        ASSERT_TRUE(t.locate({"RecNumber", "WeekDay", "Shift"}, {1, 1, 1}));
        t.edit();
        t.setValue("JobCode", 1);
        t.setValue("BreakTime", QTime(0, 30));
        t.post();
    }
    TfrmEcrPrgCasio8500Employee* s = openSchedulePage();
    ASSERT_NE(s, nullptr);
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    kit::DbGrid* grid = s->wwDBGrid1;
    constexpr int kBreak = 4;
    EXPECT_EQ(grid->model()->index(0, kBreak).data().toString(), "0:30");
    platform::testing::userClick(grid->viewport(), grid->visualRect(grid->model()->index(0, kBreak)).center());
    platform::testing::userKeyClick(grid, Qt::Key_F2);
    ASSERT_NE(openCell(*s), nullptr);
    EXPECT_EQ(openCell(*s)->text(), "0:30") << "the cell opens on the length it shows";
    kit::testing::ChooseAllTyped();
    platform::testing::userKeyClicks(QApplication::focusWidget(), "0:45");
    platform::testing::userClick(s->wwDBNavigator1->button(kit::DbNavigator::Post));
    desktop.settle();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
    EXPECT_EQ(stored(1, 1, 1, "BreakTime").toTime(), QTime(0, 45));
    EXPECT_EQ(grid->model()->index(0, kBreak).data().toString(), "0:45");
    ASSERT_TRUE(form->screenHost().closeCurrent());

    auto* list = maint::testing::OpenMaintainItem<TfrmEcrPrgCasio8500Schedule>(*form, "Schedule");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->grdData->model()->index(0, 6).data().toString(), "0:45");
    kit::DbEdit* breakEdit = nullptr;
    for (kit::DbEdit* edit : list->findChildren<kit::DbEdit*>())
        if (edit->dataField() == "BreakTime")
            breakEdit = edit;
    ASSERT_NE(breakEdit, nullptr);
    EXPECT_EQ(breakEdit->text(), "0:45");
    ASSERT_TRUE(form->screenHost().closeCurrent());
}
