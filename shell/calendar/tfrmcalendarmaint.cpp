/*
 * Runs the screen that keeps scripts of register jobs and timed schedules of those scripts, beside
 * a calendar page. Two data tables, tblScript and tblSchedule, hold the master rows and drive
 * their pages through record, state and field signals. Jobs and schedule items go straight into
 * their own tables when they are added, before a new master row is posted, so cancelling that row
 * has to remove them again. Row n of an item list stands for item number n + 1, which needs
 * numbers without gaps. Showing the screen opens the tables; closing it posts or drops a pending
 * row.
 */
#include "shell/calendar/tfrmcalendarmaint.h"

#include "shell/kit/tabcontrol.h"

#include "engine/calendartables.h"
#include "engine/daylist.h"
#include "engine/ecr.h"
#include "engine/ecrfamily.h"
#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "engine/enginecolumns.h"
#include "engine/folders.h"
#include "engine/progress.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/text/messagetext.h"
#include "shell/calendar/calendartab.h"
#include "shell/calendar/scriptitemoptions.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/fieldformat.h"
#include "shell/polling/optiongroup.h"
#include "shell/polling/pollingscreens.h"
#include "shell/polling/tfrmecrrptopt.h"
#include "shell/queue/tfrmterminalselection.h"

#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

using platform::Filter;
using platform::MessageButton;
using platform::MessageKind;
using platform::Table;
using State = kit::DataTable::State;

namespace {

const QString kHelpTopic = QStringLiteral("Polling_Schedule");
const QString kSaveNode = QStringLiteral("Save Programs From Register");
const QString kSendNode = QStringLiteral("Send Programs To Register");
const QString kPollNode = QStringLiteral("Poll Reports From Register");
// The role under which a leaf of the job tree keeps the program's or report's index in the
// register object.
constexpr int kIndexRole = Qt::UserRole;
constexpr int kScriptProgressThreshold = 10;

// These values are stored in the ActionType column, so renumbering them would change the meaning
// of jobs already saved.
enum ScriptAction { kSend = 1, kSave = 2, kPoll = 3 };

QString folder()
{
    return dataPath(QStringLiteral("Polling"));
}

void warn(const QString& text)
{
    platform::messageDlg(text, MessageKind::Warning, MessageButton::Ok);
}

void error(const QString& text)
{
    platform::messageDlg(text, MessageKind::Error, MessageButton::Ok);
}

void inform(const QString& text)
{
    platform::messageDlg(text, MessageKind::Information, MessageButton::Ok);
}

// A silent refusal of a post (the screen has said why).
[[noreturn]] void abandonPost()
{
    throw kit::PostAborted(platform::TableError(platform::TableError::NotOpen, QStringLiteral("Post abandoned")));
}

// A value that is neither send nor save reads as a poll report.
QString actionCaption(int actionType)
{
    return actionType == kSend ? QStringLiteral("Send To Register")
         : actionType == kSave ? QStringLiteral("Save From Register")
                               : QStringLiteral("Poll Report");
}

// The register's model name: the model object's own, else its maker's model list.
QString modelName(int mfg, int model, int rom, const tEcr& ecr)
{
    const QString own = ecr.ModelName(model);
    // "Unknown" is the answer that sends the question on to the maker's object below, created with
    // model -1; if that object cannot be created, "Unknown" stands.
    if (own != QLatin1String("Unknown"))
        return own;
    const std::unique_ptr<tEcr> brand = tMachine::CreateRegisterObject(mfg, -1, false, rom);
    return brand ? brand->ModelName(model) : own;
}

// The caption of the schedule item's time box, and what a refusal of its text says it takes.
const QString kTimeToPoll = QStringLiteral("Time To Poll");
const QString kTimeToPollTakes = QStringLiteral("a time of day as hh:mm, from 00:00 to 23:59");

// A time of day as typed: "23:00", "9:05", "23:00:30", "9:05 PM".
std::optional<QTime> parseTime(const QString& text)
{
    // The formats are tried in turn and the whole text has to match. "9:05 PM" fails the two
    // 24-hour forms and is read by the third as 21:05; "24:00" matches none, so the caller gets no
    // time.
    for (const char* format : {"H:mm", "H:mm:ss", "h:mm AP", "h:mm:ss AP", "h:mm ap", "h:mm:ss ap"}) {
        const QTime time = QTime::fromString(text.trimmed(), QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// Seconds are left out of the shown text, so 23:00:30 reads 23:00. A value that holds no time
// gives an empty text.
QString timeText(const QVariant& value)
{
    return value.toTime().toString(QStringLiteral("HH:mm"));
}

// A read-only list of `titles`, each column `widths` pixels wide or as wide as its title and
// its `longest` text ("Save From Register", a machine id of thirty capitals), when wider.
QTreeWidget* listView(QWidget* parent, const QStringList& titles, const QList<int>& widths,
                      const QStringList& longest = {})
{
    constexpr int kPadding = 16;   // the cell's margins, and the header's
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(titles);
    const QFontMetrics fm = list->fontMetrics();
    // Titles and longest texts are read with value(), which gives an empty string past the end, so
    // either list may be shorter than the widths. With a width of 120 and a longest text of 130
    // pixels the column becomes 146 wide, the padding included.
    for (int c = 0; c < widths.size(); ++c)
        list->setColumnWidth(c, std::max({widths[c], fm.horizontalAdvance(titles.value(c)) + kPadding,
                                          longest.value(c).isEmpty() ? 0 : fm.horizontalAdvance(longest.value(c)) + kPadding}));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// The result counts from 0 while stored item numbers count from 1, so callers look up row + 1.
// Without a selection it is -1, which callers have to test before using it as a row.
int selectedRow(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

void opensHelp(QPushButton* button)
{
    QObject::connect(button, &QPushButton::clicked, [] { platform::helpService().showTopic(kHelpTopic); });
}

QPushButton* helpButton(QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("Help"), parent);
    opensHelp(button);
    return button;
}

// Copies the row's values out by field name, so the dialog can work from them without touching the
// table. A map that is not empty is also what tells askPollOptions that it edits a stored job.
QVariantMap rowValues(const Table& row)
{
    QVariantMap values;
    for (const auto& f : row.schema().fields)
        values.insert(f.name, row.value(f.name));
    return values;
}

// The report options dialog with its export and print group, for a new poll job (the
// remembered choices) or a stored one (`stored`, over `remembered`): the option columns of
// the choice confirmed, nothing when it was cancelled.
std::optional<QVariantMap> askPollOptions(QWidget* owner, tEcrRpt& rpt, const QVariantMap& stored = {},
                                          const RptOptions& remembered = {})
{
    // Stays empty for a new job, which leaves the starting choices to the dialog itself.
    std::optional<RptOptions> start;
    if (!stored.isEmpty())
        start = ScriptItemOptions::FromColumns(stored, remembered);
    TfrmEcrRptOpt dialog(owner, 1, rpt, start);
    // Asked afresh at each use, because the choices made in the dialog can show or hide these
    // groups. isVisibleTo is needed since the dialog itself is hidden again when Columns is
    // called; isVisible would then say false for both groups.
    const auto shown = [&dialog] {
        return ScriptItemOptions{dialog.grpConsolidate->isVisibleTo(&dialog), dialog.rgpFloating->isVisibleTo(&dialog)};
    };
    const QString registers = stored.value(QStringLiteral("ConsolidateOpts")).toString();
    // The stored flags are put on the list's check boxes by position. The loop stops at the
    // shorter of the two: a list of 20 registers with 16 stored characters keeps the state the
    // dialog gave the last 4.
    if (dialog.lstRegisters->isVisibleTo(&dialog) && dialog.lstRegisters->isEnabled() && !registers.isEmpty())
        for (int i = 0; i < dialog.lstRegisters->count() && i < registers.size(); ++i)
            dialog.lstRegisters->item(i)->setCheckState(registers[i] == QLatin1Char('1') ? Qt::Checked : Qt::Unchecked);
    // The dialog calls this with its choices before it lets them through, so a value too large for
    // a column is reported while the user can still correct it. Both captured locals outlive the
    // dialog's run.
    dialog.CheckChoices = [&shown](const RptOptions& o) {
        return ScriptItemOptions::Problem(o, shown().registerListShown);
    };
    // Both conditions are needed to go on; otherwise the caller gets nothing and writes no row.
    if (platform::dialogService().execDialog(dialog) != QDialog::Accepted || !dialog.confirmed())
        return std::nullopt;
    return shown().Columns(dialog.choices());
}

} // namespace

// The pages are built before the tables are bound, because binding hands the data sources to the
// grids, navigators and edits made there. No table is opened here; that waits for the first show.
TfrmCalendarMaint::TfrmCalendarMaint(QWidget* panel) : Screen(panel)
{
    setObjectName(QStringLiteral("frmCalendarMaint"));
    auto* layout = new QVBoxLayout(this);
    pgcCalendar = new QTabWidget(this);
    tsScripts = buildScriptsTab();
    tsSchedules = buildSchedulesTab();
    fraCalendar = new TfraCalendarTab(folder(), pgcCalendar);
    opensHelp(fraCalendar->btnHelp);
    tsCalendar = fraCalendar;
    pgcCalendar->addTab(tsScripts, QStringLiteral(" Scripts "));
    pgcCalendar->addTab(tsSchedules, QStringLiteral(" Schedules "));
    pgcCalendar->addTab(tsCalendar, QStringLiteral(" Calendar "));
    kit::turnNoPageOnRefusal(pgcCalendar->tabBar());
    layout->addWidget(pgcCalendar);
    // Connected after the pages are added, since a tab widget also reports a change when its first
    // page goes in, and the tables are not bound at that point.
    connect(pgcCalendar, &QTabWidget::currentChanged, this, &TfrmCalendarMaint::onTabChanged);
    bindScriptTable();
    bindScheduleTable();
}

TfrmCalendarMaint::~TfrmCalendarMaint()
{
    // Freed without a close (the host closes first): a pending row still goes through its checks.
    FormClose();
    // The callbacks capture this screen. Emptying them keeps a cancel that comes while the members
    // are being destroyed from reaching lists and widgets that are already gone.
    tblScript.beforeCancel = nullptr;
    tblSchedule.beforeCancel = nullptr;
}

QWidget* TfrmCalendarMaint::buildScriptsTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QGridLayout(tab);

    auto* left = new QVBoxLayout;
    navScripts = new kit::DbNavigator(tab);
    grdScripts = new kit::DbGrid(tab);
    // both ids read whole where the screen has room: the job list beside it gives way first
    grdScripts->setWidthAsksForColumns(true);
    left->addWidget(navScripts);
    left->addWidget(grdScripts);
    auto* ids = new QGridLayout;
    edtScriptId = new kit::DbEdit(tab);
    cbMachineList = new kit::DbComboBox(tab);
    lblMachineType = new QLabel(tab);
    ids->addWidget(new QLabel(QStringLiteral("Script Id"), tab), 0, 0);
    ids->addWidget(edtScriptId, 0, 1);
    ids->addWidget(new QLabel(QStringLiteral("Machine Id"), tab), 1, 0);
    ids->addWidget(cbMachineList, 1, 1);
    ids->addWidget(lblMachineType, 2, 0, 1, 2);
    left->addLayout(ids);
    tvActions = new QTreeWidget(tab);
    tvActions->setHeaderHidden(true);
    left->addWidget(tvActions, 1);
    layout->addLayout(left, 0, 0);

    // a word a line: narrow between the two lists, and read as words
    btnAddToScript = new QPushButton(QStringLiteral("Add\nTo\nScript"), tab);
    btnAddToScript->setAccessibleName(QStringLiteral("Add To Script"));
    layout->addWidget(btnAddToScript, 0, 1);

    auto* right = new QVBoxLayout;
    // The first column is also measured against the save caption, so that text is not cut off when
    // the font is wide.
    ScriptList = listView(tab, {QStringLiteral("Script Type"), QStringLiteral("Script Item")}, {120, 160},
                          {actionCaption(kSave), QString()});
    right->addWidget(ScriptList, 1);
    auto* buttons = new QHBoxLayout;
    btnUp = new QPushButton(QStringLiteral("Up"), tab);
    btnDown = new QPushButton(QStringLiteral("Down"), tab);
    btnEditScript = new QPushButton(QStringLiteral("Edit"), tab);
    btnDeleteScriptItem = new QPushButton(QStringLiteral("Delete"), tab);
    for (QPushButton* b : {btnUp, btnDown, btnEditScript, btnDeleteScriptItem})
        buttons->addWidget(b);
    buttons->addWidget(helpButton(tab));
    right->addLayout(buttons);
    layout->addLayout(right, 0, 2);
    layout->setColumnStretch(2, 1);

    connect(btnAddToScript, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnAddToScriptClick(); }, this, &tblScript); });
    connect(btnEditScript, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnEditScriptClick(); }); });
    connect(btnDeleteScriptItem, &QPushButton::clicked, this,
            [this] { kit::runGuarded([this] { btnDeleteScriptItemClick(); }); });
    connect(btnUp, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnUpClick(); }); });
    connect(btnDown, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnDownClick(); }); });

    // A click on a job's text toggles its check as a click on the box does.
    auto pressedState = std::make_shared<std::pair<QTreeWidgetItem*, QVariant>>();
    // Remembers the check state at the moment of the press, before a click on the box can change
    // it. The two handlers share the pair through the shared pointer, which lives as long as
    // either connection.
    connect(tvActions, &QTreeWidget::itemPressed, this, [pressedState](QTreeWidgetItem* item) {
        *pressedState = {item, item->data(0, Qt::CheckStateRole)};
    });
    connect(tvActions, &QTreeWidget::itemClicked, this, [pressedState](QTreeWidgetItem* item) {
        const QVariant state = item->data(0, Qt::CheckStateRole);
        // A click on the box has already changed the state by now, so it differs from the
        // remembered one and is left alone. A click on the text has not, so the state is flipped
        // here. Group and top nodes have no check state and are passed over.
        if (pressedState->first == item && !state.isNull() && state == pressedState->second)
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        *pressedState = {};
    });
    return tab;
}

QWidget* TfrmCalendarMaint::buildSchedulesTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QHBoxLayout(tab);

    auto* left = new QVBoxLayout;
    navSchedules = new kit::DbNavigator(tab);
    grdSchedules = new kit::DbGrid(tab);
    left->addWidget(navSchedules);
    left->addWidget(grdSchedules);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* inputs = new QGridLayout;
    edtScheduleId = new kit::DbEdit(tab);
    edtDescription = new kit::DbEdit(tab);
    cbScheduleMachine = new QComboBox(tab);
    cbScripts = new QComboBox(tab);
    dtpTimeToPoll = new QLineEdit(tab);
    dtpTimeToPoll->setPlaceholderText(QStringLiteral("hh:mm"));
    const struct {
        QString label;
        QWidget* input;
    } rows[] = {{QStringLiteral("Schedule Id"), edtScheduleId},
                {QStringLiteral("Description"), edtDescription},
                {QStringLiteral("Machine To Poll"), cbScheduleMachine},
                {QStringLiteral("Script Id"), cbScripts},
                {kTimeToPoll, dtpTimeToPoll}};
    int r = 0;
    for (const auto& row : rows) {
        inputs->addWidget(new QLabel(row.label, tab), r, 0);
        inputs->addWidget(row.input, r++, 1);
    }
    right->addLayout(inputs);
    auto* buttons = new QHBoxLayout;
    btnAddToSchedule = new QPushButton(QStringLiteral("Add to Schedule"), tab);
    btnEditScheduleItem = new QPushButton(QStringLiteral("Edit Item"), tab);
    btnDeleteScheduleItem = new QPushButton(QStringLiteral("Delete"), tab);
    for (QPushButton* b : {btnAddToSchedule, btnEditScheduleItem, btnDeleteScheduleItem})
        buttons->addWidget(b);
    buttons->addWidget(helpButton(tab));
    right->addLayout(buttons);
    ScheduleList = listView(tab, {QStringLiteral("Script ID"), QStringLiteral("Machine Id"), QStringLiteral("Time To Poll")},
                            {120, 160, 160}, {QString(), kit::textSample(MachineColumns::MachineId.size), QString()});
    // Lets eventFilter see the list gain the focus, which is what ends an edit that was begun but
    // not saved.
    ScheduleList->installEventFilter(this);
    right->addWidget(ScheduleList, 1);
    layout->addLayout(right);

    connect(btnAddToSchedule, &QPushButton::clicked, this,
            [this] { kit::runGuarded([this] { btnAddToScheduleClick(); }, this, &tblSchedule); });
    connect(btnEditScheduleItem, &QPushButton::clicked, this, [this] { btnEditScheduleItemClick(); });
    connect(btnDeleteScheduleItem, &QPushButton::clicked, this,
            [this] { kit::runGuarded([this] { btnDeleteScheduleItemClick(); }); });
    // The activated signal comes from a choice by the user, not from code that sets the box.
    // Filling the inputs for an edit therefore has to call cbScheduleMachineChange itself.
    connect(cbScheduleMachine, &QComboBox::activated, this, [this] {
        if (needScheduleNumber(cbScheduleMachine))
            cbScheduleMachineChange();
    });
    connect(cbScripts, &QComboBox::activated, this, [this] { cbScriptsChange(); });
    connect(dtpTimeToPoll, &QLineEdit::textEdited, this, [this] { dtpTimeToPollChange(); });
    // Typing in the description drops the chosen machine and script. textEdited is not sent when
    // code changes the text, so moving to another schedule does not run this.
    connect(edtDescription, &QLineEdit::textEdited, this, [this] {
        cbScheduleMachine->setCurrentIndex(-1);
        cbScripts->clear();
    });
    return tab;
}

// ------------------------------------------------------------------------------ the frame

void TfrmCalendarMaint::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    // Qt sends a show event each time the screen reappears. The flag limits the table setup to the
    // first one, as a second run would move a pending record.
    if (!m_shown)
        FormShow();
}

// The close is accepted whatever FormClose met: by then a pending row has been posted or an
// attempt was made to cancel it.
void TfrmCalendarMaint::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TfrmCalendarMaint::FormShow()
{
    m_shown = true;
    platform::helpService().setKeyword(kHelpTopic);
    const QString data = folder();
    {
        // The tables in this block are local and go out of scope at its end, before the screen's
        // own tables open. A failure is shown and the next pair is still tried, so one damaged
        // table does not hide trouble with another.
        Table script(data, tScript::GetScriptTableName()), scriptItems(data, tScript::GetScriptItemsTableName());
        if (!OpenScriptTables(data, script, scriptItems))
            platform::showMessage(QStringLiteral("Error Opening the Script/ScriptItems table"));
        Table schedule(data, tSchedule::GetScheduleTableName()), items(data, tSchedule::GetScheduleItemsTableName());
        if (!OpenScheduleTables(data, schedule, items))
            platform::showMessage(QStringLiteral("Error Opening the Schedule/ScheduleItems table"));
        Table calendar(data, tCalendar::GetCalendarTableName()), calendarItems(data, tCalendar::GetCalendarItemsTableName());
        if (!OpenCalendarTables(data, calendar, calendarItems))
            platform::showMessage(QStringLiteral("Error Opening the Calendar/CalendarItems table"));
        if (!CreateOrRestructureTable(data, tPollEvent::GetPollEventsFieldDefs(), tPollEvent::GetPollEventsIndexDefs(),
                                      tPollEvent::GetPollEventsTableName()))
            platform::showMessage(QStringLiteral("Error Opening the PollEvents table"));
    }
    // An exception from one step skips the steps after it and ends in a single message. The
    // machine tables come first because FillMachineLists reads them, and the grid columns it sets
    // are then in place when the script table opens.
    try {
        m_machine.EnsureTables();
        FillMachineLists();
        tblScript.setDatabaseName(data);
        tblSchedule.setDatabaseName(data);
        tblScript.open();
        tblSchedule.open();
        tblScript.first();
        // A number is never given twice while its items may still exist.
        Table items(data, tSchedule::GetScheduleItemsTableName());
        items.open();
        // Takes the higher of the two tables' numbers and adds 1: with schedules up to 7 and
        // left-over items of schedule 9, the next number is 10. Looking at the schedules alone
        // would give 8 now, and two inserts later a new schedule would take over the old items of
        // 9.
        m_nextSchedule = std::max(tblSchedule.maxOf(QStringLiteral("ScheduleId")).toInt(),
                                  items.maxOf(QStringLiteral("ScheduleId")).toInt()) + 1;
        tblSchedule.first();
        // A marker that stands for nothing shown yet. It differs from the empty key of an empty
        // table as well, so the two calls below rebuild their lists even if opening the tables has
        // already set a key.
        m_shownScript = m_shownSchedule = QStringLiteral("\x01");
        scriptRecordChanged();
        scheduleRecordChanged();
        updateScriptEditors();
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("Error opening tables"));
    }
    // Schedule numbers are handed out by onNewRecord and are not typed.
    edtScheduleId->setEnabled(false);
    pgcCalendar->setCurrentWidget(tsScripts);
}

void TfrmCalendarMaint::FormClose()
{
    if (m_closed)
        return;
    // Set before the posts below, because their checks can open a message box and a close arriving
    // during it would otherwise start the same work again. The destructor calls this too, normally
    // after closeEvent has done the job.
    m_closed = true;
    // A pending row is posted with its checks; one that cannot be is dropped with the items
    // added to it, never left half stored.
    for (kit::DataTable* t : {&tblScript, &tblSchedule}) {
        if (!t->isOpen())
            continue;
        // The script goes first in this loop, then the schedule. A refused post leaves the table
        // out of Browse, and the cancel that follows runs beforeCancel, which removes the items a
        // new row had added.
        if (t->state() != State::Browse)
            kit::runGuarded([t] { t->post(); });
        if (t->state() != State::Browse)
            kit::runGuarded([t] { t->cancel(); });
        t->close();
    }
    m_ecr.reset();
}

void TfrmCalendarMaint::FillMachineLists()
{
    QStringList ids;
    // Without a machine table the lists are simply filled with nothing.
    if (Table* machines = m_machine.MachineTable()) {
        for (bool more = machines->first(); more; more = machines->next())
            ids << machines->value(QStringLiteral("MachineId")).toString();
    }
    cbMachineList->setItems(ids);
    QList<kit::GridColumn> columns{kit::GridColumn::text(QStringLiteral("ScriptId"), QStringLiteral("Script Id")),
                                   kit::GridColumn::text(QStringLiteral("MachineId"), QStringLiteral("Machine Id"))};
    // Each entry carries the id on both sides of the tab, so the text shown and the value kept are
    // the same.
    columns[1].kind = kit::GridColumn::Kind::Mapped;
    for (const QString& id : ids)
        columns[1].items << id + QLatin1Char('\t') + id;
    grdScripts->setColumns(columns);
    cbScheduleMachine->clear();
    cbScheduleMachine->addItems(ids);
    // Adding items to an empty combo box selects the first one. Clearing the selection makes the
    // user choose, and lets the add button notice a missing machine.
    cbScheduleMachine->setCurrentIndex(-1);
    // The columns set above are new, so the lock on them has to be worked out again.
    updateScriptEditors();
}

void TfrmCalendarMaint::onTabChanged(int index)
{
    // Leaving for the calendar posts a pending schedule, as moving off it would.
    if (pgcCalendar->widget(index) == tsCalendar && tblSchedule.isOpen() && tblSchedule.state() != State::Browse)
        kit::runGuarded([this] { tblSchedule.post(); });
    // Comes after the post, so that a schedule stored just now is there when the calendar page
    // refreshes.
    if (pgcCalendar->widget(index) == tsCalendar)
        fraCalendar->refresh();
}

// The navigator's delete of a stored row, asked as the navigator asks: `remove` deletes the
// row with its items in one transaction, then the grid shows the row now current. (A new row
// is dropped by the navigator itself, through beforeCancel.)
void TfrmCalendarMaint::bindMasterDelete(kit::DbNavigator* navigator, kit::DataTable& table,
                                         std::function<void()> remove)
{
    // Returning true leaves the button to the navigator, false tells it the press has been dealt
    // with. A delete of a stored row gives false whether it was carried out, declined or failed;
    // otherwise the navigator would go on with its own delete of the master row.
    navigator->beforeAction = [this, &table, remove](kit::DbNavigator::Button b) {
        if (b != kit::DbNavigator::Delete || table.state() == State::Insert)
            return true;
        kit::runGuarded([&] {
            // A negative row id means there is no current row, so there is nothing to ask about.
            if (table.rowId() < 0
                || platform::messageDlg(QStringLiteral("Delete record?"), MessageKind::Confirmation,
                                        MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
                return;
            remove();
            // The remove callback has reset its page's shown key, so the call for that page
            // rebuilds its list even if the next row has an equal key. The other page's key is
            // unchanged and its call normally returns at once.
            table.refresh();
            scriptRecordChanged();
            scheduleRecordChanged();
        });
        return false;
    };
}

// ------------------------------------------------------------------------------ scripts

void TfrmCalendarMaint::bindScriptTable()
{
    tblScript.setTableName(tScript::GetScriptTableName());
    grdScripts->setDataSource(&dsScript);
    navScripts->setDataSource(&dsScript);
    edtScriptId->setDataSource(&dsScript);
    edtScriptId->setDataField(QStringLiteral("ScriptId"));
    cbMachineList->setDataSource(&dsScript);
    cbMachineList->setDataField(QStringLiteral("MachineId"));

    // The list holds the item numbers added during the present insert. It is emptied when an
    // insert begins, after a post and after a drop, so a later cancel cannot remove jobs that
    // belong to a stored script.
    tblScript.onNewRecord = [this](kit::DataTable&) { m_newScriptItems.clear(); };
    tblScript.beforePost = [this](kit::DataTable&) { scriptBeforePost(); };
    tblScript.onPostError = [this](kit::DataTable&, const platform::TableError& e) { scriptPostError(e); };
    tblScript.afterPost = [this](kit::DataTable&) {
        m_newScriptItems.clear();
        updateScriptEditors();
    };
    // Cancelling an edit of a stored script leaves its jobs in place; the clean-up is for a script
    // that was never posted.
    tblScript.beforeCancel = [this](kit::DataTable& t) {
        if (t.state() == State::Insert)
            dropNewScriptItems();
    };
    bindMasterDelete(navScripts, tblScript, [this] {
        // The id is read before the row goes. Resetting the shown key afterwards forces the job
        // tree and the list to be rebuilt.
        DeleteScript(folder(), tblScript.value(QStringLiteral("ScriptId")).toString());
        m_shownScript = QStringLiteral("\x01");
    });
    connect(&dsScript, &kit::DataSource::recordChanged, this, &TfrmCalendarMaint::scriptRecordChanged);
    connect(&dsScript, &kit::DataSource::stateChanged, this, [this] {
        updateScriptEditors();
        scriptRecordChanged();
        if (tblScript.state() == State::Insert)
            edtScriptId->setFocus();
    });
    // Covers a machine picked in the combo box as well as one set in the grid. The handler writes
    // MFG, Model and RomVersion, whose own change signals fail the name test here, so it does not
    // call itself again.
    connect(&dsScript, &kit::DataSource::fieldChanged, this, [this](const QString& field) {
        if (field.compare(QLatin1String("MachineId"), Qt::CaseInsensitive) == 0 && tblScript.state() != State::Browse)
            cbMachineListChange(true);
    });
}

// Script id and machine are chosen while a script is inserted, until its first job fixes them.
void TfrmCalendarMaint::updateScriptEditors()
{
    const bool inserting = tblScript.isOpen() && tblScript.state() == State::Insert;
    // Counts the list's rows, so deleting the last job of a new script opens the id and the
    // machine for change again. Changing either while jobs exist would leave them under the old id
    // or made for another register.
    const bool open = inserting && ScriptList->topLevelItemCount() == 0;
    edtScriptId->setEnabled(open);
    cbMachineList->setEnabled(open);
    QList<kit::GridColumn> columns = grdScripts->tableModel()->columns();
    // The columns are locked and unlocked together, so the first one speaks for them. Returning
    // here avoids setting the grid's columns again on each record change.
    if (columns.isEmpty() || columns.first().readOnly == !open)
        return;
    for (kit::GridColumn& c : columns)
        c.readOnly = !open;
    grdScripts->setColumns(columns);
}

// The grid moved to another script (or began a new one): its machine's jobs and its list.
void TfrmCalendarMaint::scriptRecordChanged()
{
    if (!tblScript.isOpen())
        return;
    // A script being inserted has one fixed key, so typing its id does not rebuild the tree and
    // lose the checked jobs. After the post the key becomes the real id, which differs, and the
    // list is read again from the table.
    const QString key = tblScript.state() == State::Insert ? QStringLiteral("\x02new")
                                                           : tblScript.value(QStringLiteral("ScriptId")).toString();
    if (key == m_shownScript)
        return;
    m_shownScript = key;
    // Passing false shows the machine without writing to the row: moving through the grid must not
    // change the scripts it passes.
    cbMachineListChange(false);
    BuildScriptList();
}

void TfrmCalendarMaint::cbMachineListChange(bool byUser)
{
    const QString machineId = tblScript.isOpen() ? tblScript.value(QStringLiteral("MachineId")).toString() : QString();
    m_ecr.reset();
    // The values stay -1 when no machine is chosen or the id is not found. In that case no
    // register object is made and the job tree stays empty.
    m_mfg = m_model = m_rom = -1;
    m_machine.SetMachineId(machineId);
    if (!machineId.isEmpty() && m_machine.EnsureTables() && m_machine.FindMachine()) {
        Table& row = *m_machine.MachineTable();
        m_mfg = row.value(QStringLiteral("Mfg")).toInt();
        m_model = row.value(QStringLiteral("Model")).toInt();
        m_rom = row.value(QStringLiteral("ROM Version")).toInt();
        m_ecr = tMachine::CreateRegisterObject(m_mfg, m_model, false, m_rom);
    }
    if (m_ecr)
        lblMachineType->setText(tEcr::MfgName(m_mfg) + QLatin1Char(' ') + modelName(m_mfg, m_model, m_rom, *m_ecr) +
                                QStringLiteral(", ") + m_ecr->RomVersionName(m_rom));
    else
        lblMachineType->clear();
    BuildActionTree();
    // The register's maker, model and ROM version are copied into the script, because schedules
    // later offer a machine the scripts that match it in these three values. Outside an insert or
    // edit there is no pending row to write to.
    if (byUser && tblScript.isOpen() && tblScript.state() != State::Browse) {
        tblScript.setValue(QStringLiteral("MFG"), m_mfg);
        tblScript.setValue(QStringLiteral("Model"), m_model);
        tblScript.setValue(QStringLiteral("RomVersion"), m_rom);
    }
}

void TfrmCalendarMaint::ClearActionTree()
{
    tvActions->clear();
}

QTreeWidgetItem* TfrmCalendarMaint::FindGroupNode(QTreeWidgetItem* parent, const QString& text) const
{
    // Searches direct children only, so a group of the same name under Save and under Send gets
    // its own node in each.
    for (int c = 0; c < parent->childCount(); ++c)
        if (parent->child(c)->text(0) == text)
            return parent->child(c);
    return nullptr;
}

// Lays out the jobs the chosen register offers: a top node for each action, group nodes where a
// program names a group, and leaves that can be checked. The check state is what sets a leaf
// apart, as btnAddToScriptClick skips nodes without one.
void TfrmCalendarMaint::BuildActionTree()
{
    ClearActionTree();
    if (!m_ecr)
        return;
    const auto leaf = [](QTreeWidgetItem* parent, const QString& text, int index) {
        auto* node = new QTreeWidgetItem(parent, {text});
        node->setCheckState(0, Qt::Unchecked);
        // Keeps the register's own index, since the place in the tree can differ. If program 1
        // cannot be created, the second leaf carries 2 and not 1.
        node->setData(0, kIndexRole, QString::number(index));
        return node;
    };
    const struct {
        const QString& text;
        quint8 capability;
    } programNodes[] = {{kSaveNode, kCapSave}, {kSendNode, kCapSend}};
    for (const auto& top : programNodes) {
        auto* topNode = new QTreeWidgetItem(tvActions, {top.text});
        for (int i = 0; i < m_ecr->ProgramCount(); ++i) {
            const std::unique_ptr<tEcrPrg> prg = m_ecr->CreateProgram(i);
            if (!prg)
                continue;
            QTreeWidgetItem* parent = topNode;
            const QString group = prg->GetGroupName();
            // "N/A" means the program has no group, and its leaf goes straight under the action.
            if (group != QLatin1String("N/A")) {
                parent = FindGroupNode(topNode, group);
                if (!parent)
                    parent = new QTreeWidgetItem(topNode, {group});   // stays even when emptied
            }
            // The same program can appear under both actions, under one or under neither,
            // depending on its capability bits.
            if (prg->GetCapabilities() & top.capability)
                leaf(parent, m_ecr->ProgramName(i), i);
        }
    }
    auto* pollNode = new QTreeWidgetItem(tvActions, {kPollNode});
    for (int i = 0; i < m_ecr->ReportCount(); ++i)
        if (m_ecr->CreateReport(i))
            leaf(pollNode, m_ecr->ReportName(i), i);
    tvActions->expandAll();
}

void TfrmCalendarMaint::BuildScriptList()
{
    ScriptList->clear();
    if (!tblScript.isOpen())
        return;
    QString scriptId = tblScript.value(QStringLiteral("ScriptId")).toString();
    // A new script without jobs shows an empty list, even if the id typed so far belongs to other
    // rows. Their jobs would otherwise appear here as if they were the new script's own.
    if (tblScript.state() == State::Insert && m_newScriptItems.isEmpty())
        scriptId.clear();
    if (scriptId.isEmpty()) {
        updateScriptEditors();
        return;
    }
    Table items(folder(), tScript::GetScriptItemsTableName());
    items.open();
    items.setFilter(Filter::eq(QStringLiteral("ScriptId"), scriptId));
    for (bool more = items.first(); more; more = items.next())
        new QTreeWidgetItem(ScriptList, {actionCaption(items.value(QStringLiteral("ActionType")).toInt()),
                                         items.value(QStringLiteral("ActionName")).toString()});
    updateScriptEditors();
}

// The script id being worked on, with what is typed into the edit written first.
QString TfrmCalendarMaint::currentScriptId()
{
    if (edtScriptId->link().modified())
        edtScriptId->link().commit();
    return tblScript.isOpen() ? tblScript.value(QStringLiteral("ScriptId")).toString() : QString();
}

// An id taken by a stored script, or by items left without their script.
bool TfrmCalendarMaint::scriptIdInUse(const QString& scriptId) const
{
    // Looks through separate table objects, so neither the grid's position nor the pending row is
    // disturbed.
    Table script(folder(), tScript::GetScriptTableName());
    script.open();
    if (script.findKey({scriptId}))
        return true;
    Table items(folder(), tScript::GetScriptItemsTableName());
    items.open();
    items.setFilter(Filter::eq(QStringLiteral("ScriptId"), scriptId));
    return items.first();
}

void TfrmCalendarMaint::btnAddToScriptClick()
{
    if (edtScriptId->text().trimmed().isEmpty()) {
        warn(QStringLiteral("Must enter a Script ID before adding Script Actions."));
        edtScriptId->setFocus();
        return;
    }
    // an id the column cannot hold has been refused: no job goes in under another id
    if (edtScriptId->link().modified() && !edtScriptId->link().commit())
        return;
    const QString scriptId = currentScriptId();
    // A new script must not slip its jobs in among another script's.
    if (tblScript.state() == State::Insert && m_newScriptItems.isEmpty() && scriptIdInUse(scriptId)) {
        // Borrows the message a refused post would give, with an error made up for the purpose.
        scriptPostError(platform::TableError(platform::TableError::KeyViolation, QString()));
        edtScriptId->setFocus();
        return;
    }
    QString action;
    // The iterator visits a parent before its children, so the last top node met names the action
    // for the leaves below it. Group nodes have a parent but no check state and fall to the second
    // test.
    for (QTreeWidgetItemIterator it(tvActions); *it; ++it) {
        QTreeWidgetItem* node = *it;
        const QString text = node->text(0);
        if (!node->parent()) {
            action = text;
            continue;
        }
        if (node->data(0, Qt::CheckStateRole).isNull() || node->checkState(0) != Qt::Checked)
            continue;
        AddScriptItem(node, action, node->data(0, kIndexRole).toString());
        node->setCheckState(0, Qt::Unchecked);
    }
    updateScriptEditors();
}

// Built from the maker, model and ROM version kept in the script, not from the machine's present
// entry, since the job indexes were chosen against those. It also points m_machine at the script's
// machine, which callers use right after for the terminal selection and the report's machine id.
std::unique_ptr<tEcr> TfrmCalendarMaint::scriptRegister()
{
    m_machine.SetMachineId(tblScript.value(QStringLiteral("MachineId")).toString());
    return tMachine::CreateRegisterObject(tblScript.value(QStringLiteral("MFG")).toInt(),
                                          tblScript.value(QStringLiteral("Model")).toInt(), false,
                                          tblScript.value(QStringLiteral("RomVersion")).toInt());
}

// Adds one job to the current script and gives false when nothing was stored. The questions come
// first and the row is written at the end, so a cancelled dialog leaves no partial job behind.
bool TfrmCalendarMaint::AddScriptItem(QTreeWidgetItem* node, const QString& action, const QString& indexText)
{
    bool ok = false;
    const int index = indexText.toInt(&ok);
    if (!ok) {
        platform::showMessage(QStringLiteral("Error - Program/Report ID invalid"));
        return false;
    }
    const std::unique_ptr<tEcr> ecr = scriptRegister();
    if (!ecr) {
        error(QStringLiteral("Error creating Machine and Report information."));
        return false;
    }
    // The action is recognised by a word in the top node's text, so rewording those nodes can
    // change the type. "Poll Reports From Register" holds neither word and falls through to poll.
    const int type = action.contains(QLatin1String("Send"))   ? kSend
                   : action.contains(QLatin1String("Save")) ? kSave
                                                            : kPoll;
    const QString scriptId = currentScriptId();
    // The next free number, as items run from 1 without gaps: three rows in the list make this
    // item 4.
    const int itemId = ScriptList->topLevelItemCount() + 1;
    QVariantMap row{{"ScriptId", scriptId},        {"ScriptItemId", itemId}, {"ActionType", type},
                    {"ClassNumber", index},        {"ActionName", node->text(0)}};

    const tEcrFamily* family = EcrFamilies().find(tblScript.value(QStringLiteral("MFG")).toInt());
    // Programs matter here for sending alone; for the other types the pointer stays null and the
    // terminal question is skipped.
    const std::unique_ptr<tEcrPrg> prg = type == kSend ? ecr->CreateProgram(index) : nullptr;
    if (prg && family && family->SendsToTerminals(*prg)) {
        TfrmTerminalSelection terminals(this, m_machine, *prg);
        terminals.setFileNameVisible(true);
        if (platform::dialogService().execDialog(terminals) != QDialog::Accepted)
            return false;
        QList<bool> chosen;
        for (bool on : terminals.Selected())
            chosen << on;
        // For a send job this column holds the chosen terminals as 1 and 0, the same form in which
        // a poll job keeps its registers.
        row.insert("ConsolidateOpts", FlagText(chosen));
    }
    if (type == kPoll) {
        const std::unique_ptr<tEcrRpt> rpt = ecr->CreateReport(index);
        if (!rpt) {
            platform::showMessage(QStringLiteral("Unable to create Report Class for this Script Item"));
            return false;
        }
        rpt->MachineId = m_machine.MachineId();
        const std::optional<QVariantMap> columns = askPollOptions(this, *rpt);
        if (!columns)
            return false;
        // The option columns join the job's own ones, so that both are posted as a single row.
        for (auto it = columns->begin(); it != columns->end(); ++it)
            row.insert(it.key(), it.value());
    }
    Table items(folder(), tScript::GetScriptItemsTableName());
    items.open();
    items.append();
    for (auto it = row.begin(); it != row.end(); ++it)
        items.setValue(it.key(), it.value());
    items.post();
    // The job is stored although its script is not yet. Remembering its number lets a cancel find
    // it; for a script already stored there is no insert to undo.
    if (tblScript.state() == State::Insert)
        m_newScriptItems << itemId;
    new QTreeWidgetItem(ScriptList, {actionCaption(type), node->text(0)});
    return true;
}

void TfrmCalendarMaint::btnEditScriptClick()
{
    const int row = selectedRow(ScriptList);
    if (row < 0) {
        error(QStringLiteral("No item selected to edit."));
        return;
    }
    Table items(folder(), tScript::GetScriptItemsTableName());
    items.open();
    // The list's row 0 is item 1. A row no longer found in the table ends the edit without a
    // message.
    if (!items.findKey({currentScriptId(), row + 1}))
        return;
    if (items.value(QStringLiteral("ActionType")).toInt() != kPoll) {
        inform(QStringLiteral("No options to edit for this Script Item."));
        return;
    }
    const std::unique_ptr<tEcr> ecr = scriptRegister();
    const std::unique_ptr<tEcrRpt> rpt = ecr ? ecr->CreateReport(items.value(QStringLiteral("ClassNumber")).toInt()) : nullptr;
    if (!rpt) {
        error(QStringLiteral("Error creating Machine and Report information."));
        return;
    }
    rpt->MachineId = m_machine.MachineId();
    // The job's own options, over the remembered ones for what the row does not keep.
    RptOptions remembered;
    try {
        remembered = RptOptions::Read(rpt->ClassName());
    } catch (const std::exception&) {
    }
    const QVariantMap stored = rowValues(items);
    const std::optional<QVariantMap> columns = askPollOptions(this, *rpt, stored, remembered);
    if (!columns)
        return;
    // Only the option columns are replaced. The job's id, type, class number and name are not
    // among them, so its place in the script and its report stay the same.
    items.edit();
    for (auto it = columns->begin(); it != columns->end(); ++it)
        items.setValue(it.key(), it.value());
    items.post();
}

void TfrmCalendarMaint::btnDeleteScriptItemClick()
{
    const int row = selectedRow(ScriptList);
    if (row < 0) {
        inform(QStringLiteral("No item selected for deletion."));
        return;
    }
    const QString scriptId = currentScriptId();
    Table items(folder(), tScript::GetScriptItemsTableName());
    items.open();
    if (!items.findKey({scriptId, row + 1}))
        return;
    const QString name = items.value(QStringLiteral("ActionName")).toString();
    const int type = items.value(QStringLiteral("ActionType")).toInt();
    // The name and the type have been copied out, so the table need not stay open while the
    // question waits for an answer or while DeleteScriptItem works.
    items.close();
    const QString question = type == kPoll   ? QStringLiteral("Delete the ") + name + QStringLiteral(" Report Script Item?")
                           : type == kSend ? QStringLiteral("Delete the Send ") + name + QStringLiteral(" Program Script Item?")
                                           : QStringLiteral("Delete the Save ") + name + QStringLiteral(" Program Script Item?");
    if (platform::messageDlg(question, MessageKind::Confirmation, MessageButton::Yes | MessageButton::No)
        != MessageButton::Yes)
        return;
    DeleteScriptItem(folder(), scriptId, row + 1);
    // Deleting item 2 of 1, 2 and 3 leaves 1 and 2, so 3 is the number to forget. Removing 2 from
    // this list would later leave a row behind on cancel.
    if (!m_newScriptItems.isEmpty())
        m_newScriptItems.removeLast();   // the new script's items are 1..n still
    // Taking an item out of the tree hands it to the caller, which has to delete it.
    delete ScriptList->takeTopLevelItem(row);
    updateScriptEditors();
}

void TfrmCalendarMaint::btnUpClick()
{
    const int row = selectedRow(ScriptList);
    // Row 0 has nothing above it, and -1 means no selection; both do nothing.
    if (row > 0)
        moveScriptItem(row, row - 1);
}

void TfrmCalendarMaint::btnDownClick()
{
    const int row = selectedRow(ScriptList);
    // The last row has nothing below it. The test for -1 is separate here, because -1 would pass
    // the upper bound and ask for row 0.
    if (row >= 0 && row < ScriptList->topLevelItemCount() - 1)
        moveScriptItem(row, row + 1);
}

void TfrmCalendarMaint::moveScriptItem(int from, int to)
{
    // The stored numbers are swapped first, and the screen follows only if that worked. Rows 1 and
    // 2 of the list are items 2 and 3 in the table.
    if (!SwapScriptItems(folder(), currentScriptId(), from + 1, to + 1))
        return;
    QTreeWidgetItem* a = ScriptList->topLevelItem(from);
    QTreeWidgetItem* b = ScriptList->topLevelItem(to);
    // Exchanges the texts of both columns and leaves the tree items where they are, so the
    // selection has to be moved to the new row below for a repeated press to carry the same job
    // on.
    for (int c = 0; c < 2; ++c) {
        const QString text = a->text(c);
        a->setText(c, b->text(c));
        b->setText(c, text);
    }
    selectScriptItem(to);
}

void TfrmCalendarMaint::selectScriptItem(int row)
{
    QTreeWidgetItem* item = ScriptList->topLevelItem(row);
    ScriptList->setCurrentItem(item);
    ScriptList->scrollToItem(item);
}

void TfrmCalendarMaint::scriptBeforePost()
{
    // Both places are looked at, since the id may have been typed in the edit without being
    // written to the row, or entered through the grid.
    if (edtScriptId->text().trimmed().isEmpty() && tblScript.value(QStringLiteral("ScriptId")).toString().trimmed().isEmpty()) {
        warn(QStringLiteral("Must enter a Script ID before saving, or press Cancel."));
        abandonPost();
    }
    if (tblScript.value(QStringLiteral("MachineId")).toString().isEmpty()) {
        warn(QStringLiteral("Must Select a Machine before saving this record, or Cancel"));
        cbMachineList->setFocus();
        abandonPost();
    }
    // Counts what the list shows, so a stored script whose jobs have all been deleted is stopped
    // here as well. Yes gives up the record through CancelRecord; No and Cancel abandon the post,
    // so the user can still add jobs.
    if (ScriptList->topLevelItemCount() == 0) {
        const MessageButton answer =
            platform::messageDlg(QStringLiteral("No Script items selected.  Unable to save Script.  Continue?"),
                                 MessageKind::Confirmation, MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
        if (answer == MessageButton::Yes)
            throw kit::CancelRecord();
        abandonPost();
    }
}

void TfrmCalendarMaint::scriptPostError(const platform::TableError& e)
{
    // Other refusals carry a message of their own, which is shown as it is. The text about a
    // duplicate id fits a key violation alone.
    if (e.kind() != platform::TableError::KeyViolation) {
        kit::showRefusal(this, tblScript, e.message());
        return;
    }
    error(QStringLiteral("Duplicate Key error.  The Script ID already exists."));
    inform(QStringLiteral("Change the Script Id to a unique value, or Press Cancel to \r\nabort."));
}

// Only the rows this insert added: an id shared by mistake never costs another script its jobs.
void TfrmCalendarMaint::dropNewScriptItems()
{
    const QString scriptId = tblScript.value(QStringLiteral("ScriptId")).toString();
    if (!m_newScriptItems.isEmpty()) {
        Table items(folder(), tScript::GetScriptItemsTableName());
        items.open();
        // The removals are committed together, so a failure part of the way does not commit half
        // of the list.
        platform::Transaction write = items.session().transaction();
        for (int itemId : std::as_const(m_newScriptItems))
            if (items.findKey({scriptId, itemId}))
                items.remove();
        write.commit();
    }
    m_newScriptItems.clear();
    ScriptList->clear();
}

// ------------------------------------------------------------------------------ schedules

void TfrmCalendarMaint::bindScheduleTable()
{
    tblSchedule.setTableName(tSchedule::GetScheduleTableName());
    grdSchedules->setDataSource(&dsSchedule);
    navSchedules->setDataSource(&dsSchedule);
    QList<kit::GridColumn> columns{kit::GridColumn::text(QStringLiteral("ScheduleId"), QStringLiteral("Schedule Id"), 0, true),
                                   kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"))};
    grdSchedules->setColumns(columns);
    edtScheduleId->setDataSource(&dsSchedule);
    edtScheduleId->setDataField(QStringLiteral("ScheduleId"));
    edtDescription->setDataSource(&dsSchedule);
    edtDescription->setDataField(QStringLiteral("Description"));

    tblSchedule.onNewRecord = [this](kit::DataTable& t) {
        // The number is used up as soon as the insert begins: if schedule 8 is cancelled, the next
        // insert in this session gets 9.
        t.setValue(QStringLiteral("ScheduleId"), m_nextSchedule++);
        // Cleared here because scheduleRecordChanged does nothing during an insert, and the
        // previous schedule's items would otherwise stay in view.
        ScheduleList->clear();
        cbScripts->clear();
    };
    tblSchedule.beforePost = [this](kit::DataTable&) { scheduleBeforePost(); };
    tblSchedule.onPostError = [this](kit::DataTable& t, const platform::TableError& e) { kit::showRefusal(this, t, e.message()); };
    tblSchedule.beforeCancel = [this](kit::DataTable& t) {
        // Cancelling an edit of a stored schedule keeps its items; they go only with a schedule
        // that was not yet posted.
        if (t.state() == State::Insert)
            dropNewScheduleItems();
    };
    bindMasterDelete(navSchedules, tblSchedule, [this] {
        DeleteSchedule(folder(), tblSchedule.value(QStringLiteral("ScheduleId")).toInt());
        m_shownSchedule = QStringLiteral("\x01");
    });
    connect(&dsSchedule, &kit::DataSource::recordChanged, this, &TfrmCalendarMaint::scheduleRecordChanged);
    // The state signal is needed too: it brings the list up to date when a post or cancel returns
    // the table to Browse.
    connect(&dsSchedule, &kit::DataSource::stateChanged, this, &TfrmCalendarMaint::scheduleRecordChanged);
}

void TfrmCalendarMaint::scheduleRecordChanged()
{
    // During an insert or edit the list already shows the items added so far, so it is left alone
    // until the table is back in Browse.
    if (!tblSchedule.isOpen() || tblSchedule.state() != State::Browse)
        return;
    const QString key = tblSchedule.value(QStringLiteral("ScheduleId")).toString();
    if (key == m_shownSchedule)
        return;
    m_shownSchedule = key;
    BuildScheduleList();
}

void TfrmCalendarMaint::BuildScheduleList()
{
    ScheduleList->clear();
    const QVariant scheduleId = tblSchedule.isOpen() ? tblSchedule.value(QStringLiteral("ScheduleId")) : QVariant();
    // With no schedule to show the list stays empty. Converting the missing number to int would
    // give 0 and look for items under that.
    if (scheduleId.isNull())
        return;
    Table items(folder(), tSchedule::GetScheduleItemsTableName());
    items.open();
    items.setFilter(Filter::eq(QStringLiteral("ScheduleId"), scheduleId.toInt()));
    for (bool more = items.first(); more; more = items.next())
        new QTreeWidgetItem(ScheduleList, {items.value(QStringLiteral("ScriptId")).toString(),
                                           items.value(QStringLiteral("MachineId")).toString(),
                                           timeText(items.value(QStringLiteral("TimeToPoll")))});
}

// Empties the input again when there is no schedule to put it in. Clearing by code sends neither
// activated nor textEdited, so the handlers that call this are not started a second time.
bool TfrmCalendarMaint::needScheduleNumber(QWidget* input)
{
    if (!edtScheduleId->text().trimmed().isEmpty())
        return true;
    error(QStringLiteral("You must enter a Schedule ID before selecting a machine."));
    if (auto* combo = qobject_cast<QComboBox*>(input))
        combo->setCurrentIndex(-1);
    else if (auto* edit = qobject_cast<QLineEdit*>(input))
        edit->clear();
    return false;
}

void TfrmCalendarMaint::cbScriptsChange()
{
    needScheduleNumber(cbScripts);
}

void TfrmCalendarMaint::dtpTimeToPollChange()
{
    needScheduleNumber(dtpTimeToPoll);
}

// The scripts built for the chosen machine's maker, model and ROM version.
void TfrmCalendarMaint::cbScheduleMachineChange()
{
    const QString machineId = cbScheduleMachine->currentText();
    if (machineId.isEmpty())
        return;
    // A pending script is posted first so that it can be among those offered. If its checks refuse
    // it, the list is filled from the stored scripts without it.
    if (tblScript.isOpen() && tblScript.state() != State::Browse)
        kit::runGuarded([this] { tblScript.post(); });
    Table script(folder(), tScript::GetScriptTableName());
    script.open();
    std::unique_ptr<IProgress> progress;
    // Ten scripts load without a progress window, eleven bring one up.
    if (script.recordCount() > kScriptProgressThreshold)
        progress = progressService().progress(QStringLiteral("Adding Scripts to Script List"),
                                              QStringLiteral("Loading Script Items"), script.recordCount() + 5);
    cbScripts->clear();
    // A machine object of its own, because m_machine is bound to the machine of the script page,
    // which this choice must not change.
    tMachine machine;
    machine.SetMachineId(machineId);
    if (!machine.EnsureTables() || !machine.FindMachine()) {
        error(QStringLiteral("Machine not found."));
        return;
    }
    const Table& row = *machine.MachineTable();
    // A script fits when all three values are equal: its job indexes were picked for one register
    // type, and another model or ROM version may number its programs and reports differently.
    script.setFilter(Filter::eq(QStringLiteral("MFG"), row.value(QStringLiteral("Mfg")).toInt()) &&
                     Filter::eq(QStringLiteral("Model"), row.value(QStringLiteral("Model")).toInt()) &&
                     Filter::eq(QStringLiteral("RomVersion"), row.value(QStringLiteral("ROM Version")).toInt()));
    int position = 1;
    for (bool more = script.first(); more; more = script.next()) {
        cbScripts->addItem(script.value(QStringLiteral("ScriptId")).toString());
        if (progress) {
            progress->setPosition(++position);
            QCoreApplication::processEvents();
        }
    }
    // The first item added became the current one. Clearing it makes the choice deliberate and
    // lets the add button report a missing script.
    cbScripts->setCurrentIndex(-1);
}

// Serves both a new item and one opened with Edit Item; m_editingItem together with a selected row
// decides which. All inputs are checked before the table is touched.
void TfrmCalendarMaint::btnAddToScheduleClick()
{
    const struct {
        bool missing;
        const char* text;
        QWidget* input;
    } checks[] = {
        {edtDescription->text().trimmed().isEmpty(), "Missing Schedule Description", edtDescription},
        {cbScheduleMachine->currentText().isEmpty(), "Missing Machine To Poll", cbScheduleMachine},
        {cbScripts->currentText().isEmpty(), "Missing Script Id", cbScripts},
        {dtpTimeToPoll->text().trimmed().isEmpty(), "Missing Time To Poll", dtpTimeToPoll},
    };
    // Stops at the first gap in the order of the table above, so with neither machine nor time
    // given the user is asked for the machine.
    for (const auto& c : checks)
        if (c.missing) {
            platform::showMessage(QLatin1String(c.text));
            c.input->setFocus();
            return;
        }
    const std::optional<QTime> time = parseTime(dtpTimeToPoll->text());
    if (!time) {
        error(platform::doesNotFit(dtpTimeToPoll->text().trimmed(), kTimeToPoll, kTimeToPollTakes));
        dtpTimeToPoll->setFocus();
        return;
    }
    // Writes the typed description to the pending row now, as the field would otherwise keep it
    // until it loses the focus.
    if (edtDescription->link().modified())
        edtDescription->link().commit();
    const int scheduleId = tblSchedule.value(QStringLiteral("ScheduleId")).toInt();
    Table items(folder(), tSchedule::GetScheduleItemsTableName());
    items.open();
    const int row = selectedRow(ScheduleList);
    // Both parts are needed: without a selected row there is no item number to look up, and the
    // input is added as a new item.
    const bool editing = m_editingItem && row >= 0;
    if (editing) {
        if (!items.findKey({scheduleId, row + 1}))
            return;
        items.edit();
    } else {
        items.append();
        items.setValue(QStringLiteral("ScheduleId"), scheduleId);
        // Item numbers run from 1, so a list of three rows makes the new item 4.
        items.setValue(QStringLiteral("ScheduleItemsId"), ScheduleList->topLevelItemCount() + 1);
    }
    items.setValue(QStringLiteral("ScriptId"), cbScripts->currentText());
    items.setValue(QStringLiteral("MachineId"), cbScheduleMachine->currentText());
    items.setValue(QStringLiteral("TimeToPoll"), *time);
    items.post();
    // The time is read back from the table, so the list shows it in the one form used there: "9:05
    // PM" typed appears as 21:05.
    const QStringList texts{cbScripts->currentText(), cbScheduleMachine->currentText(),
                            timeText(items.value(QStringLiteral("TimeToPoll")))};
    if (editing) {
        // The edit is over, and the next press of the button adds an item again.
        m_editingItem = false;
        for (int c = 0; c < texts.size(); ++c)
            ScheduleList->topLevelItem(row)->setText(c, texts[c]);
    } else {
        new QTreeWidgetItem(ScheduleList, texts);
    }
    clearScheduleInputs();
}

void TfrmCalendarMaint::clearScheduleInputs()
{
    cbScheduleMachine->setCurrentIndex(-1);
    cbScripts->clear();
    dtpTimeToPoll->clear();
}

void TfrmCalendarMaint::btnEditScheduleItemClick()
{
    QTreeWidgetItem* item = ScheduleList->currentItem();
    if (selectedRow(ScheduleList) < 0 || !item) {
        error(QStringLiteral("You must select an item to edit."));
        return;
    }
    // Nothing is written yet. The flag makes the next press of Add to Schedule overwrite the
    // selected item.
    m_editingItem = true;
    cbScheduleMachine->setCurrentText(item->text(1));
    // The scripts have to be loaded before one is selected: the box cannot be typed in, so
    // setCurrentText finds only entries already listed. A script that is no longer offered leaves
    // the box empty, and saving then asks for one.
    cbScheduleMachineChange();
    cbScripts->setCurrentText(item->text(0));
    dtpTimeToPoll->setText(item->text(2));
}

void TfrmCalendarMaint::btnDeleteScheduleItemClick()
{
    const int row = selectedRow(ScheduleList);
    if (row < 0) {
        inform(QStringLiteral("No item selected for deletion."));
        return;
    }
    if (platform::messageDlg(QStringLiteral("Delete Current Script, Are You Sure?"), MessageKind::Confirmation,
                             MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
        return;
    // The table counts items from 1, the list from 0.
    DeleteScheduleItem(folder(), tblSchedule.value(QStringLiteral("ScheduleId")).toInt(), row + 1);
    delete ScheduleList->takeTopLevelItem(row);
    // The rows below move up by one, so an edit begun earlier might now hit a different item.
    m_editingItem = false;
}

void TfrmCalendarMaint::scheduleBeforePost()
{
    // Leaves by an exception in either case, so the code after a call is not reached and at most
    // one of the two questions is asked per post.
    const auto ask = [](const QString& text) {
        if (platform::messageDlg(text, MessageKind::Confirmation,
                                 MessageButton::Yes | MessageButton::No | MessageButton::Cancel) == MessageButton::Yes)
            throw kit::CancelRecord();
        abandonPost();
    };
    if (tblSchedule.value(QStringLiteral("ScheduleId")).isNull())
        ask(QStringLiteral("Missing Schedule ID.  Unable to save Schedule.  Continue?"));
    if (ScheduleList->topLevelItemCount() == 0)
        ask(QStringLiteral("No Schedule Items selected.  Unable to save!  Continue?"));
}

// A dropped new schedule takes its items along: its number comes round again after a reopen.
void TfrmCalendarMaint::dropNewScheduleItems()
{
    const QVariant scheduleId = tblSchedule.value(QStringLiteral("ScheduleId"));
    if (!scheduleId.isNull()) {
        Table items(folder(), tSchedule::GetScheduleItemsTableName());
        items.open();
        platform::Transaction write = items.session().transaction();
        // Here the whole schedule number is cleared, where a dropped script loses only its
        // remembered items. The number was new when the insert began, chosen above those in both
        // tables.
        items.setFilter(Filter::eq(QStringLiteral("ScheduleId"), scheduleId.toInt()));
        // Starts again from the first match after each removal, so the loop does not depend on
        // where a removal leaves the table, and it ends when no match is left.
        while (items.first())
            items.remove();
        write.commit();
    }
    ScheduleList->clear();
    clearScheduleInputs();
    m_editingItem = false;
}

bool TfrmCalendarMaint::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the item list starts afresh: no inputs, no item being edited.
    if (watched == ScheduleList && event->type() == QEvent::FocusIn) {
        clearScheduleInputs();
        m_editingItem = false;
    }
    // The event goes on to the base class, so the list still receives the focus.
    return Screen::eventFilter(watched, event);
}

void installCalendarScreen()
{
    // Registers a way to make the screen, not a screen: nothing is built until it is called, and
    // each call gives a new one.
    pollingScreens().calendar = [](QWidget* panel) -> QWidget* { return new TfrmCalendarMaint(panel); };
}

bool TfrmCalendarMaint::WriteDayData(const QDate& day, QString& error)
{
    // The leading colons pick the free function; a plain call would find this method, which hides
    // it. The method adds the two paths and passes the result and the error text through.
    return ::WriteDayData(day, dataPath(QStringLiteral("Polling")), dayListPath(), error);
}
