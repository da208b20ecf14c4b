/*
 * Sets up the Casio 8500 employee screen and schedule screen. The employee screen has the
 * employee's boxes on one tab and his shifts on another; the shifts come from a second table,
 * tblSchedule, linked to the employee by RecNumber and filtered to DayOfWeek. Its FormShow first
 * matches both files to their allocated record counts, with the schedule unlinked, and only then
 * links and filters it. A change of day or shift first posts the shift being edited through
 * postSchedule, and a refusal keeps the user where he was. The schedule screen shows rows with the
 * same fields as one list, and shares the job list, the break column and the filling of new rows.
 */
#include "registers/casio8500/screens/tfrmtimekeeping.h"

#include "engine/ecrprg.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "registers/casio8500/programming/timekeeping.h"
#include "registers/casio8500/screens/allocationmatch.h"
#include "registers/casio/screens/casioscreenkit.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/fieldformat.h"
#include "shell/kit/formgrid.h"
#include "shell/kit/tabcontrol.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/programstate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using kit::DataTable;
using kit::GridColumn;
using Schedule = tEcrPrgCasio8500Schedule;

namespace {

// RecNumber is the employee's number in the schedule rows as well as in his own row, and the
// master link between the two tables rests on that one name.
const QString kRecNumber = QStringLiteral("RecNumber");
const QString kWeekDay = QStringLiteral("WeekDay");
const QString kShift = QStringLiteral("Shift");
const QString kJobCode = QStringLiteral("JobCode");
const QString kBreakTime = QStringLiteral("BreakTime");

// The break is a length held as a time of day: half an hour shows as 0:30, not 12:30:00 AM.
GridColumn breakColumn()
{
    GridColumn column = GridColumn::text(kBreakTime, QStringLiteral("Break Time"), 12);
    column.format = QLatin1String(kit::kLengthFormat);
    return column;
}

// The register's schedule record `n` as its row: its employee, day and shift, no job yet.
void fillScheduleRecord(DataTable& table, int n)
{
    const Schedule::Place place = Schedule::PlaceOf(n);
    table.setValue(kRecNumber, place.employee);
    table.setValue(kWeekDay, place.day);
    table.setValue(kShift, place.shift);
    // A stored 0 rather than an empty field: it matches the " " entry that heads jobList.
    table.setValue(kJobCode, 0);
}

// The up-down of the day: each step asks the screen, which shows the day it moved to.
class DayUpDown : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    // Told only the direction of a step. While it is unset, stepping does nothing.
    std::function<void(bool up)> changing;
    void stepBy(int steps) override
    {
        // Only the sign counts: a step of 10 from a page key turns one day, like a step of 1.
        // QSpinBox::stepBy is not called, so the box's own value never moves; the day itself is
        // kept by the screen.
        if (changing && steps != 0)
            changing(steps > 0);
    }

protected:
    // Both arrows stay live. Qt's own answer would switch them off, because the box is read only
    // and its value rests at 0, its minimum.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    QString textFromValue(int) const override { return {}; }   // the day's name is beside it
};

// The shift list: the shift being edited is posted as it drops down, and a refused one keeps
// it shut.
class ShiftList : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Answers whether the list may open; while it is unset, the list opens freely.
    std::function<bool()> droppingDown;
    void showPopup() override
    {
        if (!droppingDown || droppingDown())
            QComboBox::showPopup();
    }
};

// The job codes of the machine: " " (no job, 0), then "Description<TAB>RecNumber" of each.
QStringList jobList()
{
    // The no-job entry goes in front so that a field holding 0 has an entry to show.
    return QStringList{QStringLiteral(" \t0")} + Casio8500Lookup("tEcrPrgCasio8500JobCode", "RecNumber");
}

// A text column turned into a mapped one: the field keeps its number and the grid shows the words
// that `items` pairs with it.
GridColumn mappedColumn(const QString& field, const QString& title, int width, const QStringList& items)
{
    GridColumn column = GridColumn::text(field, title, width);
    column.kind = GridColumn::Kind::Mapped;
    column.items = items;
    return column;
}

// A check box column whose ticked value is `weight` rather than 1: UseJCWindow holds 40 when
// ticked and 0 when not. The column is as wide as its title, so "Minor" gives 5.
GridColumn optionColumn(const char* field, const char* title, int weight)
{
    GridColumn column = GridColumn::text(QLatin1String(field), QLatin1String(title), int(qstrlen(title)));
    column.kind = GridColumn::Kind::CheckBox;
    column.checkedValue = weight;
    column.uncheckedValue = 0;
    return column;
}

// `weight` is the value the field holds when the option is ticked.
struct Option {
    const char* caption;
    const char* field;
    int weight;
};
// GridColumns writes the same weights out again for its columns. A weight changed here must be
// changed there too, or box and grid would store different values for one field.
constexpr Option kOptions[] = {{"Specify Job code", "SpecifyJob", 10},
                               {"Clock-in Without Job Code", "ClockInWithoutJC", 20},
                               {"Use Job Code Window", "UseJCWindow", 40},
                               {"Minor employee", "MinorEmp", 1},
                               {"Ignore Schedule with Clock-in", "IgnoreSchedule", 2}};

}  // namespace

// --- employees ------------------------------------------------------------------------------

TfrmEcrPrgCasio8500Employee::TfrmEcrPrgCasio8500Employee(QWidget* Owner, QWidget* HostPanel)
    : TfrmCasio8500GridDetail(Owner, HostPanel), PageControl1(new QTabWidget(detailArea())), dsSchedule(&tblSchedule)
{
    detailArea()->layout()->addWidget(PageControl1);
    kit::turnNoPageOnRefusal(PageControl1->tabBar());
    tsEmployee = new QWidget;
    new QVBoxLayout(tsEmployee);
    PageControl1->addTab(tsEmployee, QStringLiteral("Employee"));
    const QList<QWidget*> columns = addDetailColumns(tsEmployee, 3);
    // This box and the next are kept as members because FormShow gives them their masks.
    edtEmployeeNumber = addLabelledEdit(columns[0], QStringLiteral("Employee Number"), &dsToUse, QStringLiteral("EmployeeNumber"));
    edtEmployeeID = addLabelledEdit(columns[0], QStringLiteral("Employee ID"), &dsToUse, QStringLiteral("EmployeeID"));
    addLabelledEdit(columns[0], QStringLiteral("Name"), &dsToUse, QStringLiteral("Name"));
    addLabelledEdit(columns[0], QStringLiteral("Clerk Number"), &dsToUse, QStringLiteral("ClerkNumber"));
    // The job lists start empty; FillLists gives them their entries.
    for (int n = 1; n <= 4; ++n)
        cbJobCodes << addLabelledList(columns[1], QStringLiteral("Job %1").arg(n), &dsToUse, QStringLiteral("Job%1").arg(n), {});
    for (int n = 1; n <= 3; ++n) {
        kit::DbComboBox* work = addLabelledList(columns[1], QStringLiteral("Work Schedule %1").arg(n), &dsToUse,
                                                QStringLiteral("Work%1").arg(n), {});
        // no entries of its own: typed into, and read as the record keeps the figure (four
        // digits, 0 to 9999) as it is left
        work->setFreeText(true);
        cbWorkSchedules << work;
    }
    for (const Option& option : kOptions) {
        kit::DbCheckBox* box = addFieldCheckBox(columns[2], QLatin1String(option.caption), &dsToUse, QLatin1String(option.field));
        // Ticked stores the option's weight and cleared stores 0, the same pair as in the option's
        // grid column.
        box->setValues(option.weight, 0);
        chkOptions << box;
    }

    tsSchedule = new QWidget;
    PageControl1->addTab(tsSchedule, QStringLiteral("Schedule"));
    auto* page = new QVBoxLayout(tsSchedule);
    auto* day = new QHBoxLayout;
    auto* form = new QFormLayout;
    auto* dayRow = new QHBoxLayout;
    edtDayOfWeek = new QLineEdit(tsSchedule);
    edtDayOfWeek->setReadOnly(true);
    // Wide enough for "Wednesday", the longest of the day names, with 16 pixels to spare.
    edtDayOfWeek->setFixedWidth(edtDayOfWeek->fontMetrics().horizontalAdvance(QStringLiteral("Wednesday")) + 16);
    auto* upDown = new DayUpDown(tsSchedule);
    // its arrows turn the day; it takes no typing (the day's name is shown beside it)
    upDown->setReadOnly(true);
    // As wide as it is high, which leaves little but the arrows.
    upDown->setFixedWidth(upDown->sizeHint().height());
    upDown->changing = [this](bool up) { seDayOfWeekChangingEx(up); };
    seDayOfWeek = upDown;
    dayRow->addWidget(edtDayOfWeek);
    dayRow->addWidget(seDayOfWeek);
    dayRow->addStretch();
    form->addRow(QStringLiteral("Day of Week"), dayRow);
    auto* shifts = new ShiftList(tsSchedule);
    // Runs before the list opens; postSchedule's false keeps it shut.
    shifts->droppingDown = [this] { return postSchedule(); };
    cbShift = shifts;
    // The entries stand in shift order, so index 0 is Shift 1; cbShiftChange relies on that when
    // it adds 1.
    cbShift->addItems({QStringLiteral("Shift 1"), QStringLiteral("Shift 2"), QStringLiteral("Shift 3")});
    cbShift->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    form->addRow(QStringLiteral("Shift"), cbShift);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    day->addLayout(form);
    day->addStretch();
    page->addLayout(day);
    wwDBGrid1 = new kit::DbGrid(tsSchedule);
    wwDBGrid1->setDataSource(&dsSchedule);
    wwDBGrid1->setMinimumHeight(120);
    page->addWidget(wwDBGrid1);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so the
    // code can set the list without posting or moving the shift.
    connect(cbShift, &QComboBox::activated, this, [this](int index) { cbShiftChange(index); });

    // a shift the register cannot hold is refused with the schedule file's reason
    tblSchedule.beforePost = [this](DataTable& table) {
        // m_schedule is made in FormShow and is null before that; no row is checked until it
        // exists.
        if (m_schedule)
            RefuseRowTheRegisterCannotHold(table, *m_schedule);
    };
    // A failed post of a shift is reported through the same handler that the employee's own table
    // uses.
    tblSchedule.onPostError = [this](DataTable& table, const platform::TableError& error) {
        tblToUsePostError(table, error);
    };
    // the shown shifts belong to the employee: typed in, they make his record one being
    // edited, and every way out of it (✓, Close, Ctrl+F4, another employee) posts them or is
    // refused with them; ✗ drops them
    new kit::FormGrid(wwDBGrid1, &dsToUse);
}

// Days count from 1, Monday, to 7, Sunday: 3 gives "Wednesday". Any other number gives an empty
// string instead of reading outside the array.
QString TfrmEcrPrgCasio8500Employee::DayName(int day)
{
    static const char* const kNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return day >= 1 && day <= 7 ? QLatin1String(kNames[day - 1]) : QString();
}

void TfrmEcrPrgCasio8500Employee::FillLists()
{
    // Kept as well as handed to the boxes, because FormShow builds the Job Code column of the
    // shift grid from the same list.
    m_jobs = jobList();
    for (kit::DbComboBox* box : cbJobCodes)
        box->setItems(m_jobs);
}

QList<GridColumn> TfrmEcrPrgCasio8500Employee::GridColumns() const
{
    QList<GridColumn> columns{GridColumn::text(kRecNumber, QStringLiteral("Record"), 6, true),
                              GridColumn::text(QStringLiteral("EmployeeNumber"), QStringLiteral("Employee Number"), 15),
                              GridColumn::text(QStringLiteral("Name"), QStringLiteral("Name"), 16),
                              GridColumn::text(QStringLiteral("EmployeeID"), QStringLiteral("Employee ID"), 11)};
    // Ticked values as in kOptions, though in another order, so match them by field name and not
    // by place.
    columns << optionColumn("SpecifyJob", "SpecifyJob", 10) << optionColumn("MinorEmp", "Minor", 1)
            << optionColumn("UseJCWindow", "UseJCWindow", 40) << optionColumn("IgnoreSchedule", "IgnoreSchedule", 2)
            << optionColumn("ClockInWithoutJC", "ClockInWithoutJC", 20);
    // Plain text columns: the grid shows the job numbers, while the boxes on the tab offer the
    // descriptions.
    for (int n = 1; n <= 4; ++n)
        columns << GridColumn::text(QStringLiteral("Job%1").arg(n), QStringLiteral("Job%1").arg(n), 10);
    columns << GridColumn::text(QStringLiteral("ClerkNumber"), QStringLiteral("ClerkNumber"), 11);
    for (int n = 1; n <= 3; ++n)
        columns << GridColumn::text(QStringLiteral("Work%1").arg(n), QStringLiteral("Work%1").arg(n), 10);
    return columns;
}

void TfrmEcrPrgCasio8500Employee::FormShow()
{
    TfrmCasio8500GridDetail::FormShow();
    // a ten-digit identification number, a six-digit employee number
    SetFieldMask(QStringLiteral("EmployeeID"), QStringLiteral("*10[#]"), false, true, grdData, edtEmployeeID);
    SetFieldMask(QStringLiteral("EmployeeNumber"), QStringLiteral("*6[#]"), false, true, grdData, edtEmployeeNumber);
    // Without an open table or a current program there is nothing to match. Each early return in
    // this method skips the steps after it, the shift grid's columns among them.
    if (!tblToUse.isOpen() || !CurrentEcrPrg)
        return;
    AllocatedCount = Casio8500AllocatedCount(*CurrentEcrPrg);
    // Depending on how the row count compares with the allocation, asks whether to add or to
    // remove records. An added employee gets its record number and nothing else here.
    MatchAllocation(tblToUse, AllocatedCount,
                    {QStringLiteral("You are allocated for more Employee records than exit.  Do you want \n"
                                    "to create the additional Employee records?"),
                     QStringLiteral("Employee record count exceeds Allocation Count!  Remove additional \n"
                                    "Employee records?")},
                    [](DataTable& table, int n) { table.setValue(kRecNumber, n); });

    // Made anew at each show and kept as a member, since the checks on posting a shift and on
    // leaving a cell read it long after this method ends.
    m_schedule = std::make_unique<Schedule>();
    Schedule& schedule = static_cast<Schedule&>(*m_schedule);
    // Set before the field, index and table definitions are asked for, so that they come from a
    // schedule that already has its machine.
    schedule.SetMachine(CurrentEcrPrg->Machine());
    // The file must exist in the current shape before tblSchedule opens it. If that fails, the
    // table is pointed at with an error text and the rest of the setup is left out.
    if (!CreateOrRestructureTable(PollingDataPath, schedule.GetFieldDefs(), schedule.GetIndexDefs(), schedule.GetTableName())) {
        PointAtCasioTable(tblSchedule, QStringLiteral("Error Opening the Schedule table"));
        return;
    }
    tblSchedule.close();
    // A link left from an earlier show would narrow the table to one employee's rows, while the
    // matching below has to work on the file's.
    tblSchedule.clearMasterLink();
    tblSchedule.setDatabaseName(PollingDataPath);
    tblSchedule.setTableName(schedule.GetTableName());
    if (!kit::runGuarded([this] { tblSchedule.open(); }))
        return;
    ScheduleAllocatedCount = Casio8500AllocatedCount(schedule);
    // schedules are added in whole weeks, employee by employee
    const int wholeWeeks = ScheduleAllocatedCount.value_or(0) / Schedule::kRecordsPerEmployee * Schedule::kRecordsPerEmployee;
    MatchAllocation(tblSchedule, ScheduleAllocatedCount,
                    {QStringLiteral("You are allocated for more Schedule records than exit.  Do you want \n"
                                    "to create the additional Schedule records?"),
                     QStringLiteral("Schedule record count exceeds Allocation Count!  Remove \n"
                                    "additional Schedule records?")},
                    fillScheduleRecord, wholeWeeks);

    // Closed again to take the link; once reopened it holds just the shown employee's shifts for
    // day 1, Monday.
    tblSchedule.close();
    tblSchedule.setMasterLink(&tblToUse, {kRecNumber});
    tblSchedule.setFilter(platform::Filter::eq(kWeekDay, 1));
    // The result is not looked at: the steps below run even if the table stays closed, and showDay
    // tests for that itself.
    kit::runGuarded([this] { tblSchedule.open(); });
    // a shift's cell refuses as it is left what the schedule file's record cannot hold
    RefuseAsLeftWhatTheRegisterCannotHold(this, tblSchedule, [this] { return m_schedule.get(); });
    // Set here and not in the constructor, because the Job Code column needs m_jobs filled. The
    // line breaks in the titles give two-line headings.
    wwDBGrid1->setColumns({GridColumn::text(kShift, QStringLiteral("Shift"), 5, true),
                           mappedColumn(kJobCode, QStringLiteral("Job Code\nDescription"), 17, m_jobs),
                           GridColumn::text(QStringLiteral("StartTime"), QStringLiteral("Start Time"), 12),
                           GridColumn::text(QStringLiteral("EndTime"), QStringLiteral("End Time"), 12),
                           breakColumn(),
                           GridColumn::text(QStringLiteral("GraceBeforeSt"), QStringLiteral("Grace\nBefore Start"), 12),
                           GridColumn::text(QStringLiteral("GraceAfterSt"), QStringLiteral("Grace\nAfter Start"), 11),
                           GridColumn::text(QStringLiteral("GraceBeforeEnd"), QStringLiteral("Grace\nBefore End"), 10),
                           GridColumn::text(QStringLiteral("GraceAfterEnd"), QStringLiteral("Grace\nAfter End"), 9)});
    cbShift->setCurrentIndex(0);
    // Must precede showDay, which takes both the name and the filter from it. Day 1 agrees with
    // the filter set above.
    DayOfWeek = 1;
    showDay();
    PageControl1->setCurrentWidget(tsEmployee);
}

// The employee's post takes the shift being edited with it (or keeps the screen open, refused).
void TfrmEcrPrgCasio8500Employee::FormClose(TCloseAction& Action)
{
    // The base goes first because it may refuse the close by setting caNone. The schedule then
    // stays open with its shift still being edited.
    TfrmCasio8500GridDetail::FormClose(Action);
    if (Action != TCloseAction::caNone)
        tblSchedule.close();
}

// True when the caller may move on: the table is closed, no shift is being edited, or the shift
// was posted. False means the post was refused, and the caller must leave day, shift and list as
// they are.
bool TfrmEcrPrgCasio8500Employee::postSchedule()
{
    return !tblSchedule.isOpen() || tblSchedule.state() == DataTable::State::Browse
           || kit::runGuarded([this] { tblSchedule.postOnLeaving(); });
}

// Posts nothing itself, so a caller that may have a shift in edit calls postSchedule first. The
// name is shown even while the table is closed; the filter is set only on an open one.
void TfrmEcrPrgCasio8500Employee::showDay()
{
    edtDayOfWeek->setText(DayName(DayOfWeek));
    if (tblSchedule.isOpen())
        tblSchedule.setFilter(platform::Filter::eq(kWeekDay, DayOfWeek));
}

// A shift refused as the day is left keeps its day on the screen.
void TfrmEcrPrgCasio8500Employee::seDayOfWeekChangingEx(bool up)
{
    // Comes before DayOfWeek changes, so after a refusal the name, the filter and the edited shift
    // still belong to the same day.
    if (!postSchedule())
        return;
    // The week goes round: up from 7 gives 8 and then 1, down from 1 gives 0 and then 7.
    DayOfWeek += up ? 1 : -1;
    if (DayOfWeek < 1)
        DayOfWeek = 7;
    else if (DayOfWeek > 7)
        DayOfWeek = 1;
    showDay();
}

// `index` is the entry already chosen, counting from 0, so the list has moved before the shift is
// posted.
void TfrmEcrPrgCasio8500Employee::cbShiftChange(int index)
{
    if (!postSchedule()) {
        // The list is put back by the row's own shift number: a refused Shift 2 returns it to
        // index 1.
        cbShift->setCurrentIndex(tblSchedule.value(kShift).toInt() - 1);   // still the shift refused
        return;
    }
    // Index 2 looks for Shift 3. The link and the filter already hold the table to one employee
    // and one day, so the shift number alone is enough to find the row.
    if (tblSchedule.isOpen() && index >= 0)
        tblSchedule.locate({kShift}, {index + 1});
}

// --- schedules -------------------------------------------------------------------------------

TfrmEcrPrgCasio8500Schedule::TfrmEcrPrgCasio8500Schedule(QWidget* Owner, QWidget* HostPanel)
    : TfrmCasio8500GridDetail(Owner, HostPanel)
{
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 3);
    addLabelledEdit(columns[0], QStringLiteral("Employee"), &dsToUse, kRecNumber, true);
    addLabelledEdit(columns[0], QStringLiteral("Day"), &dsToUse, kWeekDay, true);
    addLabelledEdit(columns[0], QStringLiteral("Shift"), &dsToUse, kShift, true);
    edtJobCode = addLabelledEdit(columns[1], QStringLiteral("Job Code"), &dsToUse, kJobCode);
    // Bound to no field: edtJobCodeChange fills it from the code in the box above, and nothing
    // typed here could be stored.
    edtDescription = new QLineEdit(columns[1]);
    edtDescription->setReadOnly(true);
    edtDescription->setMinimumWidth(edtDescription->fontMetrics().averageCharWidth() * 16 + 12);
    formIn(columns[1])->addRow(QStringLiteral("Description"), edtDescription);
    // edits, not time spinners: a shift without a job has no times, and shows none
    addLabelledEdit(columns[1], QStringLiteral("Start Time"), &dsToUse, QStringLiteral("StartTime"));
    addLabelledEdit(columns[1], QStringLiteral("End Time"), &dsToUse, QStringLiteral("EndTime"));
    // The same length format as breakColumn, so a break of half an hour reads 0:30 in both box and
    // grid.
    addLabelledEdit(columns[1], QStringLiteral("Break Time"), &dsToUse, kBreakTime)->setDisplayFormat(kit::kLengthFormat);
    // Field first and caption second in these pairs; swapped, the boxes would be bound to names
    // that are captions.
    for (const auto& [field, caption] : {std::pair{"GraceBeforeSt", "Grace Before Start"}, {"GraceAfterSt", "Grace After Start"},
                                         {"GraceBeforeEnd", "Grace Before End"}, {"GraceAfterEnd", "Grace After End"}})
        addLabelledEdit(columns[2], QLatin1String(caption), &dsToUse, QLatin1String(field));
    // textChanged also fires when the text is set by code, so the description follows a move to
    // another row as well as typing.
    connect(edtJobCode, &QLineEdit::textChanged, this, [this](const QString& text) { edtJobCodeChange(text); });
}

// Turns the "description, tab, number" entries into a lookup by number for edtJobCodeChange. Until
// this has run, a code finds no name.
void TfrmEcrPrgCasio8500Schedule::FillLists() { m_jobNames = NamesByCode(jobList()); }

// The job code stands here as its number; its description appears only in the detail area.
QList<GridColumn> TfrmEcrPrgCasio8500Schedule::GridColumns() const
{
    return {GridColumn::text(kRecNumber, QStringLiteral("Employee"), 8, true),
            GridColumn::text(kWeekDay, QStringLiteral("Day"), 4, true),
            GridColumn::text(kShift, QStringLiteral("Shift"), 5, true),
            GridColumn::text(kJobCode, QStringLiteral("Job Code"), 8),
            GridColumn::text(QStringLiteral("StartTime"), QStringLiteral("Start Time"), 12),
            GridColumn::text(QStringLiteral("EndTime"), QStringLiteral("End Time"), 12),
            breakColumn(),
            GridColumn::text(QStringLiteral("GraceBeforeSt"), QStringLiteral("Grace Before Start"), 18),
            GridColumn::text(QStringLiteral("GraceAfterSt"), QStringLiteral("Grace After Start"), 17),
            GridColumn::text(QStringLiteral("GraceBeforeEnd"), QStringLiteral("Grace Before End"), 16),
            GridColumn::text(QStringLiteral("GraceAfterEnd"), QStringLiteral("Grace After End"), 15)};
}

void TfrmEcrPrgCasio8500Schedule::FormShow()
{
    TfrmCasio8500GridDetail::FormShow();
    if (!tblToUse.isOpen() || !CurrentEcrPrg)
        return;
    // rows of the register's own shape, numbered by their place in the file
    AllocatedCount = Casio8500AllocatedCount(*CurrentEcrPrg);
    // Fills new rows as the employee screen does, but passes no whole-week figure.
    MatchAllocation(tblToUse, AllocatedCount, GenericAllocationQuestions(), fillScheduleRecord);
    // Called by hand because textChanged stays silent when the text has not changed, as when the
    // box already held its code before the names were there.
    edtJobCodeChange(edtJobCode->text());
}

void TfrmEcrPrgCasio8500Schedule::edtJobCodeChange(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    bool number = false;
    // `number` turns false for a text such as "1a", while " 5 " is trimmed and reads as 5. A valid
    // number that no job has also gives an empty description, since the lookup then returns an
    // empty string.
    const qint64 code = text.trimmed().toLongLong(&number);
    // a text that is no job code names none
    edtDescription->setText(number ? m_jobNames.value(code) : QString());
}
