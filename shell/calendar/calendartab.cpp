/*
 * Shows the calendar months on the left and, on the right, a stack of four panels: the schedule
 * sets, the details of a clicked day, the colours of the sets and the set editor. refresh() has to
 * run before there is anything to show: it reads the sets into m_sets, and the panels and the
 * month grid draw from that copy. m_currentSet, shared by the sets panel and the colour browser,
 * picks a set by its id. Saving, deleting and recolouring write to the tables first and then call
 * refresh(), so the copy is not patched by hand.
 */
#include "shell/calendar/calendartab.h"

#include "shell/kit/dbdatetimeedits.h"

#include "engine/calendarkey.h"
#include "engine/calendartables.h"
#include "shell/calendar/calendarswitch.h"
#include "shell/calendar/calendarseteditor.h"
#include "platform/desktop/dialogservice.h"
#include "platform/legacy/bgrcolor.h"
#include "platform/legacy/shortdate.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using platform::Filter;
using platform::Table;

namespace {

QString ruleDateText(const QDate& date)
{
    return platform::legacy::dayListDateText(date);
}

// The marks count from Sunday: "0101010" gives "Mon, Wed, Fri". A shorter text is read as far as
// it goes, and characters after the seventh are ignored.
QString dayList(const QString& daysToRun)
{
    static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"};
    QStringList days;
    for (int i = 0; i < 7 && i < daysToRun.size(); ++i)
        if (daysToRun.at(i) == QLatin1Char('1'))
            days << QString::fromLatin1(names[i]);
    return days.join(QStringLiteral(", "));
}

QPushButton* button(const QString& text, QWidget* parent, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// The date range comes first, followed by one line for the frequency; a frequency or choice
// outside the known values adds none. A weekly set with runOn 2 and daysToRun "0100000" reads
// "Performed every 2 weeks on the following days: Mon".
QStringList DescribeCalendarSet(const CalendarSetRule& rule)
{
    QStringList lines{QStringLiteral("Date Range: ") + ruleDateText(rule.startDate) + QStringLiteral(" to ") +
                      ruleDateText(rule.endDate)};
    const QString every = QStringLiteral("Performed every ") + QString::number(rule.runOn);
    switch (rule.frequency) {
    case kFreqDaily:
        if (rule.scheduleBy == kByEveryDay)
            lines << QStringLiteral("Performed Daily");
        else if (rule.scheduleBy == kByWeekdays)
            lines << QStringLiteral("Performed on the following days: ") + dayList(rule.daysToRun);
        else if (rule.scheduleBy == kByEveryNDays)
            lines << every + QStringLiteral(" Days");
        break;
    case kFreqWeekly:
        lines << every + QStringLiteral(" weeks on the following days: ") + dayList(rule.daysToRun);
        break;
    case kFreqMonthly:
        if (rule.runOn == kMonthFirst)
            lines << QStringLiteral("Performed on the first day of each month");
        else if (rule.runOn == kMonthLast)
            lines << QStringLiteral("Performed on the last day of each month");
        else if (rule.runOn == kMonthDayNumber)
            lines << QStringLiteral("Performed on day ") + rule.daysToRun + QStringLiteral(" of each month");
        break;
    case kFreqOneTime:
        lines << QStringLiteral("Performed one time on ") + ruleDateText(rule.startDate);
        break;
    default:
        break;
    }
    return lines;
}

// Builds widgets and connections but reads no table: months and sets stay empty until refresh() is
// called. pnlRight must exist before the panel builders run, since they create their panels in it
// and add them to it.
TfraCalendarTab::TfraCalendarTab(QString folder, QWidget* parent) : QWidget(parent), m_folder(std::move(folder))
{
    auto* columns = new QHBoxLayout(this);
    auto* side = new QWidget(this);
    buildMonthSide(side);
    auto* right = new QWidget(this);
    auto* rightRows = new QVBoxLayout(right);
    pnlRight = new QStackedWidget(right);
    // A stacked widget shows the first page added to it, so the sets panel is what the tab opens
    // with.
    buildSetsPanel();
    buildDailyPanel();
    buildColorPanel();
    pnlAddSchedule = new TfraCalendarSetEditor(pnlRight);
    pnlRight->addWidget(pnlAddSchedule);
    connect(pnlAddSchedule, &TfraCalendarSetEditor::okClicked, this, &TfraCalendarTab::btnOkClick);
    connect(pnlAddSchedule, &TfraCalendarSetEditor::cancelClicked, this, &TfraCalendarTab::btnCancelClick);
    auto* panelButtons = new QHBoxLayout;
    btnScheduleSets = button(QStringLiteral("Schedule Sets"), right, "btnScheduleSets");
    btnColorBrowser = button(QStringLiteral("Color Browser"), right, "btnColorBrowser");
    btnClearCalendar = button(QStringLiteral("Clear Calendar"), right, "btnClearCalendar");   // has no action
    btnCalendarActive = button(QStringLiteral("Calendar Off"), right, "btnCalendarActive");
    btnHelp = button(QStringLiteral("Help"), right, "btnHelp");   // the screen gives it its topic
    for (QPushButton* b : {btnScheduleSets, btnColorBrowser, btnClearCalendar, btnCalendarActive, btnHelp})
        panelButtons->addWidget(b);
    connect(btnScheduleSets, &QPushButton::clicked, this, &TfraCalendarTab::btnScheduleSetsClick);
    connect(btnColorBrowser, &QPushButton::clicked, this, &TfraCalendarTab::btnColorBrowserClick);
    connect(btnCalendarActive, &QPushButton::clicked, this, &TfraCalendarTab::btnCalendarActiveClick);
    rightRows->addWidget(pnlRight, 1);
    rightRows->addLayout(panelButtons);
    columns->addWidget(side, 1);
    columns->addWidget(right, 1);
}

void TfraCalendarTab::buildMonthSide(QWidget* side)
{
    auto* rows = new QVBoxLayout(side);
    lblUpperMonth = new QLabel(side);
    lblUpperMonth->setObjectName(QStringLiteral("lblUpperMonth"));
    lblUpperMonth->setAlignment(Qt::AlignCenter);
    grdCalendar = new QTableWidget(0, CalendarMonths::kColumns, side);
    grdCalendar->setObjectName(QStringLiteral("grdCalendar"));
    grdCalendar->horizontalHeader()->hide();
    grdCalendar->verticalHeader()->hide();
    grdCalendar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCalendar->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCalendar->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(grdCalendar, &QTableWidget::cellClicked, this, &TfraCalendarTab::selectCell);
    auto* buttons = new QHBoxLayout;
    btnFirst = button(QStringLiteral("First"), side, "btnFirst");
    btnPrev = button(QStringLiteral("Prev"), side, "btnPrev");
    btnNext = button(QStringLiteral("Next"), side, "btnNext");
    btnLast = button(QStringLiteral("Last"), side, "btnLast");
    for (QPushButton* b : {btnFirst, btnPrev, btnNext, btnLast})
        buttons->addWidget(b);
    // The lambdas read m_today, m_sets and m_months at the moment of the click, so the buttons
    // follow a later refresh() without being connected again.
    connect(btnFirst, &QPushButton::clicked, this, [this] { DrawMonths(CalendarMonths::First(m_today)); });
    connect(btnPrev, &QPushButton::clicked, this, [this] { DrawMonths(m_months.Prev()); });
    connect(btnNext, &QPushButton::clicked, this, [this] { DrawMonths(m_months.Next()); });
    connect(btnLast, &QPushButton::clicked, this, [this] { DrawMonths(CalendarMonths::Last(m_sets, m_today)); });
    rows->addWidget(lblUpperMonth);
    rows->addWidget(grdCalendar, 1);
    rows->addLayout(buttons);
}

void TfraCalendarTab::buildSetsPanel()
{
    pnlSets = new QWidget(pnlRight);
    auto* rows = new QVBoxLayout(pnlSets);
    lblSetNumber = new QLabel(pnlSets);
    lblSetNumber->setObjectName(QStringLiteral("lblSetNumber"));
    lvCalendarSet = new QTreeWidget(pnlSets);
    lvCalendarSet->setObjectName(QStringLiteral("lvCalendarSet"));
    lvCalendarSet->setHeaderLabels({QStringLiteral("Id"), QStringLiteral("Description")});
    lvCalendarSet->setRootIsDecorated(false);
    reScheduleSets = new QPlainTextEdit(pnlSets);
    reScheduleSets->setObjectName(QStringLiteral("reScheduleSets"));
    reScheduleSets->setReadOnly(true);
    auto* buttons = new QHBoxLayout;
    btnPrevSet = button(QStringLiteral("<"), pnlSets, "btnPrevSet");
    btnNextSet = button(QStringLiteral(">"), pnlSets, "btnNextSet");
    btnNewSet = button(QStringLiteral("New"), pnlSets, "btnNewSet");
    btnEditSet = button(QStringLiteral("Edit"), pnlSets, "btnEditSet");
    btnDeleteSet = button(QStringLiteral("Delete"), pnlSets, "btnDeleteSet");
    for (QPushButton* b : {btnPrevSet, btnNextSet, btnNewSet, btnEditSet, btnDeleteSet})
        buttons->addWidget(b);
    connect(btnNewSet, &QPushButton::clicked, this, &TfraCalendarTab::btnNewScheduleClick);
    connect(btnEditSet, &QPushButton::clicked, this, &TfraCalendarTab::btnEditScheduleClick);
    connect(btnPrevSet, &QPushButton::clicked, this, &TfraCalendarTab::btnPrevSetClick);
    connect(btnNextSet, &QPushButton::clicked, this, &TfraCalendarTab::btnNextSetClick);
    connect(btnDeleteSet, &QPushButton::clicked, this, &TfraCalendarTab::btnDeleteSetClick);
    rows->addWidget(lblSetNumber);
    rows->addWidget(lvCalendarSet, 1);
    rows->addWidget(reScheduleSets, 1);
    rows->addLayout(buttons);
    pnlRight->addWidget(pnlSets);
}

void TfraCalendarTab::buildDailyPanel()
{
    pnlDaily = new QWidget(pnlRight);
    auto* rows = new QVBoxLayout(pnlDaily);
    lblPollResults = new QLabel(pnlDaily);
    lblPollResults->setObjectName(QStringLiteral("lblPollResults"));
    rePollResults = new QPlainTextEdit(pnlDaily);
    rePollResults->setObjectName(QStringLiteral("rePollResults"));
    rePollResults->setReadOnly(true);
    rows->addWidget(lblPollResults);
    rows->addWidget(rePollResults, 1);
    pnlRight->addWidget(pnlDaily);
}

void TfraCalendarTab::buildColorPanel()
{
    pnlColors = new QWidget(pnlRight);
    auto* rows = new QVBoxLayout(pnlColors);
    lblColorSet = new QLabel(pnlColors);
    lblColorSet->setObjectName(QStringLiteral("lblColorSet"));
    lvSchSetColors = new QTreeWidget(pnlColors);
    lvSchSetColors->setObjectName(QStringLiteral("lvSchSetColors"));
    lvSchSetColors->setHeaderLabels({QStringLiteral("Id"), QStringLiteral("Description")});
    lvSchSetColors->setRootIsDecorated(false);
    lblSetColor = new QLabel(pnlColors);
    lblSetColor->setObjectName(QStringLiteral("lblSetColor"));
    // A label does not fill its own background by default; without this the colour that
    // paintSample() puts in the palette would not show.
    lblSetColor->setAutoFillBackground(true);
    lblSetColor->setMinimumHeight(40);
    auto* buttons = new QHBoxLayout;
    btnPrevColorSet = button(QStringLiteral("<"), pnlColors, "btnPrevColorSet");
    btnNextColorSet = button(QStringLiteral(">"), pnlColors, "btnNextColorSet");
    btnColorSelection = button(QStringLiteral("Color Selection"), pnlColors, "btnColorSelection");
    btnColorCancel = button(QStringLiteral("Cancel"), pnlColors, "btnColorCancel");
    btnColorApply = button(QStringLiteral("Apply"), pnlColors, "btnColorApply");
    for (QPushButton* b : {btnPrevColorSet, btnNextColorSet, btnColorSelection, btnColorCancel, btnColorApply})
        buttons->addWidget(b);
    connect(btnPrevColorSet, &QPushButton::clicked, this, &TfraCalendarTab::btnPrevColorSetClick);
    connect(btnNextColorSet, &QPushButton::clicked, this, &TfraCalendarTab::btnNextColorSetClick);
    connect(btnColorSelection, &QPushButton::clicked, this, &TfraCalendarTab::btnColorSelectionClick);
    connect(btnColorCancel, &QPushButton::clicked, this, &TfraCalendarTab::btnColorCancelClick);
    connect(btnColorApply, &QPushButton::clicked, this, &TfraCalendarTab::btnColorApplyClick);
    rows->addWidget(lblColorSet);
    rows->addWidget(lvSchSetColors, 1);
    rows->addWidget(lblSetColor);
    rows->addLayout(buttons);
    pnlRight->addWidget(pnlColors);
}

// Rebuilds m_sets from the table. It is cleared first, so when the tables do not open the tab
// shows no sets rather than old ones. Pointers from currentSetView() do not survive this.
void TfraCalendarTab::loadSets()
{
    m_sets.clear();
    Table calendar(m_folder, tCalendar::GetCalendarTableName());
    Table items(m_folder, tCalendar::GetCalendarItemsTableName());
    if (!OpenCalendarTables(m_folder, calendar, items)) {
        platform::showMessage(QStringLiteral("Unable to open Calendar Tables"));
        return;
    }
    // The colour is read as a double, which holds a 32-bit value exactly; a signed int would be
    // too small for the upper half of the range.
    for (bool more = calendar.first(); more; more = calendar.next())
        m_sets.append({calendar.value(QStringLiteral("SetId")).toInt(), CalendarSetRule::fromRow(calendar),
                       quint32(calendar.value(QStringLiteral("SetColor")).toDouble())});
}

// The order matters: the sets are loaded before m_currentSet is fitted to their number, and both
// before the panel and the months are drawn from them. The months on show are kept; when there are
// none yet, CalendarMonths::First() picks them from today.
void TfraCalendarTab::refresh(const QDate& today)
{
    m_today = today;
    btnCalendarActive->setText(CalendarOn() ? QStringLiteral("Calendar On") : QStringLiteral("Calendar Off"));
    loadSets();
    // With no sets the upper bound is still 1, because std::clamp needs a range that is not
    // reversed. A current set of 5 with three sets left becomes 3.
    m_currentSet = std::clamp(m_currentSet, 1, std::max(1, int(m_sets.size())));
    ShowScheduleSet();
    DrawMonths(m_months.displayDate().isValid() ? m_months.displayDate() : CalendarMonths::First(today));
}

void TfraCalendarTab::DrawMonths(const QDate& displayDate)
{
    m_months.DrawMonths(displayDate, m_sets);
    paintGrid();
}

void TfraCalendarTab::paintGrid()
{
    lblUpperMonth->setText(m_months.upperTitle());
    // The merged row of the lower title is taken back first: should the title lie on another row
    // in the new months, the old span would cover day cells.
    grdCalendar->clearSpans();
    grdCalendar->clearContents();
    grdCalendar->setRowCount(m_months.rowCount());
    for (int row = 0; row < m_months.rowCount(); ++row)
        for (int column = 0; column < CalendarMonths::kColumns; ++column) {
            const CalendarMonths::Cell c = m_months.cell(row, column);
            auto* item = new QTableWidgetItem(c.text);
            item->setTextAlignment(c.day ? Qt::AlignLeft | Qt::AlignTop : Qt::Alignment(Qt::AlignCenter));
            if (c.colored) {
                item->setBackground(platform::legacy::fromBgr(c.color));
                item->setForeground(Qt::black);
            }
            if (!c.day)
                item->setFlags(Qt::ItemIsEnabled);   // header, titles and blanks cannot be chosen
            grdCalendar->setItem(row, column, item);
        }
    // A span shows the cell at its upper left, so the title of the lower month has to be in column
    // 0 of its row.
    grdCalendar->setSpan(m_months.lowerTitleRow(), 0, 1, CalendarMonths::kColumns);
}

// Days before today go to ShowPollResults(); today and later days go to ShowDailyActions() with
// the sets that fall on them. With 10 March as today, the 9th gives results and the 10th gives
// actions.
void TfraCalendarTab::selectCell(int row, int column)
{
    const CalendarMonths::Cell c = m_months.cell(row, column);
    // Titles and blanks still send cellClicked, as they are enabled though not selectable, so they
    // have to be turned away here.
    if (!c.day)
        return;
    pnlRight->setCurrentWidget(pnlDaily);
    // Emptied before the lookup, so that the text of the day clicked before does not remain when a
    // table error ends the method early.
    rePollResults->clear();
    DailyPanel panel;
    if (c.date < m_today) {
        panel = ShowPollResults(c.date);
    } else {
        try {
            panel = ShowDailyActions(c.date, m_months.setsOn(c.date), m_folder);
        } catch (const platform::TableError& e) {
            platform::showMessage(e.message());
            return;
        }
    }
    lblPollResults->setText(panel.title);
    rePollResults->setPlainText(panel.lines.join(QLatin1Char('\n')));
}

void TfraCalendarTab::ShowScheduleSet()
{
    lvCalendarSet->clear();
    reScheduleSets->clear();
    if (m_sets.isEmpty()) {
        btnPrevSet->setEnabled(false);
        btnNextSet->setEnabled(false);
        lblSetNumber->setText(QStringLiteral("No items in Calendar"));
        return;
    }
    const CalendarSetView* set = currentSetView();
    if (!set)
        return;
    fillSchedules(lvCalendarSet);
    lblSetNumber->setText(QStringLiteral("Set %1 of %2").arg(m_currentSet).arg(m_sets.size()));
    reScheduleSets->setPlainText(DescribeCalendarSet(set->rule).join(QLatin1Char('\n')));
    btnPrevSet->setEnabled(m_currentSet > 1);
    btnNextSet->setEnabled(m_currentSet < m_sets.size());
}

// m_currentSet serves as set id here and as position in "Set 2 of 5" and in the arrow buttons. The
// two agree as long as the ids run from 1 to the number of sets without gaps; an id that is
// missing gives nullptr. The pointer leads into m_sets and is valid until the next loadSets().
const CalendarSetView* TfraCalendarTab::currentSetView() const
{
    const auto set = std::find_if(m_sets.cbegin(), m_sets.cend(), [this](const CalendarSetView& s) { return s.setId == m_currentSet; });
    return set == m_sets.cend() ? nullptr : &*set;
}

// Lists the current set's schedules in their order.
void TfraCalendarTab::fillSchedules(QTreeWidget* list)
{
    list->clear();
    try {
        // setSchedules() returns the whole list before the first item is added, so after an error
        // the list is empty, not half filled.
        for (const SetSchedule& s : setSchedules(m_currentSet))
            list->addTopLevelItem(new QTreeWidgetItem({QString::number(s.scheduleId), s.description}));
    } catch (const platform::TableError& e) {
        platform::showMessage(e.message());
    }
}

void TfraCalendarTab::btnNextSetClick()
{
    // The colour browser moves the same number, so a set picked there is also the one shown,
    // edited and deleted from the sets panel.
    if (m_currentSet < m_sets.size())
        ++m_currentSet;
    ShowScheduleSet();
}

void TfraCalendarTab::btnPrevSetClick()
{
    if (m_currentSet > 1)
        --m_currentSet;
    ShowScheduleSet();
}

void TfraCalendarTab::btnScheduleSetsClick()
{
    pnlRight->setCurrentWidget(pnlSets);
    ShowScheduleSet();
}

void TfraCalendarTab::btnDeleteSetClick()
{
    if (m_sets.isEmpty()) {
        platform::messageDlg(QStringLiteral("There are no Calendar events to delete."), platform::MessageKind::Error,
                             platform::MessageButton::Ok);
        return;
    }
    if (platform::messageDlg(QStringLiteral("Delete Current Schedule Set?"), platform::MessageKind::Confirmation,
                             platform::MessageButton::Yes | platform::MessageButton::No) != platform::MessageButton::Yes)
        return;
    try {
        DeleteCalendarSet(m_folder, m_currentSet);
    } catch (const platform::TableError& e) {
        platform::showMessage(e.message());
        return;
    }
    // Goes to the set before the deleted one: deleting 3 of 5 leads to 2. Deleting the first stays
    // at 1, and refresh() fits the number to what is left.
    m_currentSet = std::max(1, m_currentSet - 1);
    refresh(m_today);
}

// Reads the id and description of the schedules that the editor offers. When OpenScheduleTables()
// fails the list is empty, and no message is shown here.
QList<SetSchedule> TfraCalendarTab::schedules() const
{
    QList<SetSchedule> list;
    Table schedule(m_folder, tSchedule::GetScheduleTableName());
    Table items(m_folder, tSchedule::GetScheduleItemsTableName());
    if (!OpenScheduleTables(m_folder, schedule, items))
        return list;
    for (bool more = schedule.first(); more; more = schedule.next())
        list.append({schedule.value(QStringLiteral("ScheduleId")).toInt(),
                     schedule.value(QStringLiteral("Description")).toString()});
    return list;
}

// Opens the items table alone and does not catch a TableError; its callers fillSchedules() and
// btnEditScheduleClick() both show it.
QList<SetSchedule> TfraCalendarTab::setSchedules(int setId) const
{
    QList<SetSchedule> list;
    Table items(m_folder, tCalendar::GetCalendarItemsTableName());
    items.open();
    // The filter is set before first(), so that the loop walks the rows of this set; a set without
    // rows gives an empty list.
    items.setFilter(Filter::eq(QStringLiteral("SetId"), setId));
    for (bool more = items.first(); more; more = items.next())
        list.append({items.value(QStringLiteral("Schedule")).toInt(), items.value(QStringLiteral("Description")).toString()});
    return list;
}

void TfraCalendarTab::btnNewScheduleClick()
{
    const QList<SetSchedule> all = schedules();
    if (all.isEmpty()) {
        platform::messageDlg(QStringLiteral("Schedule table is empty.  You must create a Schedule before \r\n"
                                            "trying to create a Calendar event."),
                             platform::MessageKind::Error, platform::MessageButton::Ok);
        return;
    }
    pnlAddSchedule->startNew(all);
    pnlRight->setCurrentWidget(pnlAddSchedule);
}

void TfraCalendarTab::btnEditScheduleClick()
{
    const CalendarSetView* set = currentSetView();
    if (!set) {
        platform::messageDlg(QStringLiteral("There are no Calendar Events to edit."), platform::MessageKind::Error,
                             platform::MessageButton::Ok);
        return;
    }
    try {
        // The arguments are read from the tables before startEdit() begins, so an error leaves the
        // editor as it was and the panel unchanged. The set pointer stays valid meanwhile, as
        // neither call touches m_sets.
        pnlAddSchedule->startEdit(schedules(), set->rule, setSchedules(m_currentSet));
    } catch (const platform::TableError& e) {
        platform::showMessage(e.message());
        return;
    }
    pnlRight->setCurrentWidget(pnlAddSchedule);
}

// The checks run from the single box to the whole: dates, typed numbers, then completeness, which
// looks at whether values are there. rule() is read after them, since it turns a missing interval
// into 0 without complaint. After a refusal or a table error the editor stays open with its
// entries, so the user can correct them and press OK again.
void TfraCalendarTab::btnOkClick()
{
    if (!kit::typedDatesTaken({pnlAddSchedule->dtStartDate, pnlAddSchedule->dtEndDate}))
        return;
    if (!pnlAddSchedule->checkEveryDay() || !pnlAddSchedule->checkDayOfMonth())
        return;
    if (!pnlAddSchedule->SetDataComplete()) {
        platform::messageDlg(QStringLiteral("Missing Data, unable to save."), platform::MessageKind::Warning,
                             platform::MessageButton::Ok);
        return;
    }
    int saved = 0;
    try {
        // A new set is passed with id 0, an edited one with its own id. A result above 0 becomes
        // the current set, so that refresh() shows what was just saved.
        saved = SaveCalendarSet(m_folder, pnlAddSchedule->editing() ? m_currentSet : 0, pnlAddSchedule->rule(),
                                pnlAddSchedule->selectedSchedules(), m_random);
    } catch (const platform::TableError& e) {
        platform::showMessage(e.message());
        return;
    }
    if (saved > 0)
        m_currentSet = saved;
    pnlRight->setCurrentWidget(pnlSets);
    refresh(m_today);
}

// Nothing has been stored up to here, so going back to the sets panel is enough to drop the
// changes.
void TfraCalendarTab::btnCancelClick()
{
    pnlRight->setCurrentWidget(pnlSets);
    ShowScheduleSet();
}

void TfraCalendarTab::btnColorBrowserClick()
{
    if (m_sets.isEmpty())
        return;
    pnlRight->setCurrentWidget(pnlColors);
    ShowColorSet();
}

// Painting the stored colour here replaces a colour that was chosen but not applied, so moving to
// another set drops it.
void TfraCalendarTab::ShowColorSet()
{
    const CalendarSetView* set = currentSetView();
    if (!set)
        return;
    fillSchedules(lvSchSetColors);
    paintSample(set->color);
    lblColorSet->setText(QStringLiteral("Set %1 of %2").arg(m_currentSet).arg(m_sets.size()));
    btnPrevColorSet->setEnabled(m_currentSet > 1);
    btnNextColorSet->setEnabled(m_currentSet < m_sets.size());
}

// Keeps number and picture together: m_sampleColor is what Apply stores, and the palette is what
// the user sees. The number is kept as it comes; fromBgr() converts it for painting alone.
void TfraCalendarTab::paintSample(quint32 color)
{
    m_sampleColor = color;
    QPalette palette = lblSetColor->palette();
    palette.setColor(QPalette::Window, platform::legacy::fromBgr(color));
    lblSetColor->setPalette(palette);
}

void TfraCalendarTab::btnNextColorSetClick()
{
    if (m_currentSet < m_sets.size())
        ++m_currentSet;
    ShowColorSet();
}

void TfraCalendarTab::btnPrevColorSetClick()
{
    if (m_currentSet > 1)
        --m_currentSet;
    ShowColorSet();
}

// A chosen colour only paints the sample; Apply stores it.
void TfraCalendarTab::btnColorSelectionClick()
{
    // The dialog starts from the colour in the sample; when it returns none, the sample stays.
    if (const auto colour = platform::dialogService().chooseColor(m_sampleColor, QStringLiteral("Color Selection")))
        paintSample(*colour);
}

// Goes back to the colour held in m_sets, which a mere choice does not change. The colour panel
// stays open, unlike the editor after its own Cancel.
void TfraCalendarTab::btnColorCancelClick()
{
    if (const CalendarSetView* set = currentSetView())
        paintSample(set->color);
}

// refresh() brings m_sets up to date and repaints the months in the new colour. It does not redraw
// this panel, and need not: the sample already shows what was stored. When SetCalendarSetColor()
// returns false nothing is reloaded.
void TfraCalendarTab::btnColorApplyClick()
{
    try {
        if (!SetCalendarSetColor(m_folder, m_currentSet, m_sampleColor))
            return;
    } catch (const platform::TableError& e) {
        platform::showMessage(e.message());
        return;
    }
    refresh(m_today);
}

// The caption serves as the switch state, so its wording has to match what refresh() writes.
// Starting the scheduler can fail, and then the caption is left as it was; a key that could not be
// set is told by CalendarSwitchOn() itself and still counts as a start.
void TfraCalendarTab::btnCalendarActiveClick()
{
    if (btnCalendarActive->text() != QStringLiteral("Calendar On")) {
        QString error;
        if (!CalendarSwitchOn(error))
            return platform::showMessage(error);   // caption and key stay off
        btnCalendarActive->setText(QStringLiteral("Calendar On"));
    } else {
        CalendarSwitchOff();
        btnCalendarActive->setText(QStringLiteral("Calendar Off"));
    }
}
