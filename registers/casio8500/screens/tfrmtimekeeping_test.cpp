// The Casio 8500's employee and schedule screens offscreen, as the Maintain page makes them:
// both tables matched to their allocations (schedules in whole weeks on the employee
// screen, by the register's places on the schedule screen), the week walked day by day, the
// clock-in options stored as their weights, and the job code's description shown.
#include "registers/casio8500/screens/tfrmtimekeeping.h"

#include "registers/casio8500/testing/casio8500screenbed.h"
#include "registers/casio8500/programming/timekeeping.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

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
    EXPECT_TRUE(lastMessage().startsWith("\"Grace After Start\" 100 ")) << lastMessage().toStdString();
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
