/*
 * Fills the queue of pending jobs from one of three sources, a check tree of machines, a script or
 * a schedule, and then runs it. The mode given to the constructor decides which panel shows, which
 * loader fills it and which branch Begin takes. For the tree and the script, a job and its items
 * are written here in a QueueWrite, committed and closed before runQueue hands over to dmPending;
 * a schedule's items go to dmPending one by one instead. The tree's check marks are kept
 * consistent by onItemChanged, with m_updating guarding against re-entry.
 */
#include "shell/queue/tfrmcommselection.h"

#include "engine/calendartables.h"
#include "engine/commcodes.h"
#include "engine/ecr.h"
#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/pendingdialogs.h"
#include "engine/tdmpending.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "shell/queue/screenpendingdialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <optional>

using platform::Table;

namespace {

// What a tree node carries besides its caption. kIndexRole is the report or program number that
// walk writes as ClassNumber; kActionRole is set on action nodes only and holds the ActionType.
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kIndexRole = Qt::UserRole;
constexpr int kActionRole = Qt::UserRole + 2;

int kindOf(const QTreeWidgetItem* item)
{
    return item->data(0, kKindRole).toInt();
}

QString folder()
{
    return dataPath(QStringLiteral("Polling"));
}

// A node made with `checkable` false has no CheckStateRole data at all. The null test on that
// role, used all over this screen, is how a group caption is told from a node that can be ticked.
QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text, int kind, int index = 0, bool checkable = true)
{
    auto* node = new QTreeWidgetItem(parent, {text});
    node->setData(0, kKindRole, kind);
    node->setData(0, kIndexRole, index);
    if (checkable)
        node->setCheckState(0, Qt::Unchecked);
    return node;
}

// A job and all its items are one write: a pending run (this program's or Chronova's) never
// meets the job with only some of its items, and the job's number is taken under the write
// lock, so a job queued beside it cannot take the same one.
struct QueueWrite {
    // Both tables are open before the transaction begins. The caller writes its rows and must end
    // with transaction->commit().
    QueueWrite()
    {
        pending.open();
        items.open();
        transaction.emplace(session->writeTransaction());
    }

    // Declared first because members are initialized in declaration order and both tables take the
    // session. Sharing one session is what lets a single transaction cover both tables.
    std::shared_ptr<platform::TableSession> session = std::make_shared<platform::TableSession>();
    Table pending{session, folder(), tPending::GetPendingTableName()};
    Table items{session, folder(), tPending::GetPendingItemsTableName()};
    std::optional<platform::Transaction> transaction;   // the last member: ended before the tables close
};

// Call it with QueueWrite's transaction open: the number is the current maximum plus one, so with
// 7 as the highest the job gets 8, and a second writer reading the same 7 would get 8 too. The
// caller puts the returned number on the job's items.
int appendPendingRow(Table& pending, const QString& machineId)
{
    const int number = pending.maxOf(QStringLiteral("PendingNumber")).toInt() + 1;
    pending.append();
    pending.setValue(QStringLiteral("PendingNumber"), number);
    pending.setValue(QStringLiteral("MachineId"), machineId);
    pending.setValue(QStringLiteral("CurrentStatus"), 0);
    pending.post();
    return number;
}

const QString kHelpKeyword = QStringLiteral("communicate");

QTableWidget* readOnlyGrid(QWidget* parent, const QStringList& headers)
{
    auto* grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setHorizontalHeaderLabels(headers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

void addGridRow(QTableWidget& grid, const QStringList& texts)
{
    const int row = grid.rowCount();
    grid.insertRow(row);
    for (int c = 0; c < texts.size(); ++c)
        grid.setItem(row, c, new QTableWidgetItem(texts[c]));
}

// Refills `detail` with the rows of `tableName` whose `key` is the current `master` row's
// first cell (a number when `numericKey`), one grid row each as `texts` gives it.
void fillDetailGrid(QTableWidget& detail, const QTableWidget& master, const QString& tableName, const QString& key,
                    bool numericKey, const std::function<QStringList(const Table&)>& texts)
{
    // Cleared before the row check, so a master grid without a current row leaves the detail grid
    // empty rather than showing the previous rows.
    detail.setRowCount(0);
    const int row = master.currentRow();
    if (row < 0)
        return;
    Table items(folder(), tableName);
    items.open();
    const QString text = master.item(row, 0)->text();
    // The cell holds text, so a numeric key is converted back: a schedule shown as "12" is
    // filtered by the number 12.
    items.setFilter(platform::Filter::eq(key, numericKey ? QVariant(text.toInt()) : QVariant(text)));
    for (bool more = items.first(); more; more = items.next())
        addGridRow(detail, texts(items));
}

} // namespace

// Builds and connects all three panels whatever the mode, then shows and loads only the one that
// is needed. The connections come before the loaders because setting the first current cell in a
// loader is what fills the detail grid.
TfrmCommSelection::TfrmCommSelection(QWidget* panel, CommSelectionMode mode) : Screen(panel), m_mode(mode)
{
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    layout->addWidget(Label1);

    pnlTree = new QWidget(this);
    auto* treeLayout = new QVBoxLayout(pnlTree);
    tvwCommunicate = new QTreeWidget(pnlTree);
    tvwCommunicate->setHeaderHidden(true);
    treeLayout->addWidget(tvwCommunicate);
    Memo1 = new QPlainTextEdit(pnlTree);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("When Communicating, you are \nonly allowed to select either Save, \n"
                                       "Send or Poll Reports for each \nregister. Multiple selections may \n"
                                       "be conducted by creating scripts \nand schedules."));
    treeLayout->addWidget(Memo1);
    layout->addWidget(pnlTree);
    connect(tvwCommunicate, &QTreeWidget::itemChanged, this, &TfrmCommSelection::onItemChanged);
    connect(tvwCommunicate, &QTreeWidget::itemClicked, this, &TfrmCommSelection::onItemClicked);
    // Mouse events of an item view arrive at its viewport, so the filter has to sit there and not
    // on the tree itself.
    tvwCommunicate->viewport()->installEventFilter(this);

    pnlScript = new QWidget(this);
    auto* scriptLayout = new QVBoxLayout(pnlScript);
    grdToUse = readOnlyGrid(pnlScript, {QStringLiteral("Script"), QStringLiteral("Machine")});
    cbxMachines = new QComboBox(pnlScript);
    grdDetail = readOnlyGrid(pnlScript, {QStringLiteral("Action"), QStringLiteral("Action Name")});
    // Stays hidden and serves as a lookup table: fillScriptItems finds an ActionType in its item
    // data and takes the caption from it.
    cbxAction = new QComboBox(grdDetail);
    for (const auto& [text, type] : {std::pair{"Send", ActionType::SendProgram}, std::pair{"Poll", ActionType::PollRegister},
                                     std::pair{"Save", ActionType::SaveProgram}})
        cbxAction->addItem(QString::fromLatin1(text), int(type));
    cbxAction->hide();
    scriptLayout->addWidget(grdToUse);
    scriptLayout->addWidget(cbxMachines);
    scriptLayout->addWidget(grdDetail);
    layout->addWidget(pnlScript);
    // Both fillers read the current row themselves, so the signal's arguments are not needed.
    connect(grdToUse, &QTableWidget::currentCellChanged, this, [this] {
        fillMachines();
        fillScriptItems();
    });

    pnlSchedule = new QWidget(this);
    auto* scheduleLayout = new QVBoxLayout(pnlSchedule);
    grdSchedule = readOnlyGrid(pnlSchedule, {QStringLiteral("Schedule"), QStringLiteral("Description")});
    grdScheduleItems = readOnlyGrid(pnlSchedule, {QStringLiteral("Script Id"), QStringLiteral("Machine Id")});
    scheduleLayout->addWidget(grdSchedule);
    scheduleLayout->addWidget(grdScheduleItems);
    layout->addWidget(pnlSchedule);
    connect(grdSchedule, &QTableWidget::currentCellChanged, this, [this] { fillScheduleItems(); });

    auto* buttons = new QHBoxLayout;
    btnBegin = new QPushButton(QStringLiteral("Begin"), this);
    btnClearAll = new QPushButton(QStringLiteral("Clear All"), this);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    buttons->addWidget(btnBegin);
    buttons->addWidget(btnClearAll);
    buttons->addWidget(btnHelp);
    layout->addLayout(buttons);
    connect(btnBegin, &QPushButton::clicked, this, &TfrmCommSelection::Begin);
    connect(btnClearAll, &QPushButton::clicked, this, &TfrmCommSelection::ClearAll);
    connect(btnHelp, &QPushButton::clicked, this, [] { platform::helpService().showTopic(kHelpKeyword); });

    pnlTree->setVisible(mode == CommSelectionMode::Communicate);
    pnlScript->setVisible(mode == CommSelectionMode::Script);
    pnlSchedule->setVisible(mode == CommSelectionMode::Schedule);
    switch (mode) {
    case CommSelectionMode::Communicate:
        Label1->setText(QStringLiteral("Select Machines / Programs"));
        buildTree();
        platform::helpService().setKeyword(kHelpKeyword);
        break;
    case CommSelectionMode::Script:
        Label1->setText(QStringLiteral("   Select Script to Execute"));
        loadScripts();
        break;
    case CommSelectionMode::Schedule:
        Label1->setText(QStringLiteral(" Select Schedule to Execute"));
        loadSchedules();
        break;
    }
}

// Builds one branch for each machine: the machine, its three actions, then reports or programs,
// the latter under a group where they name one. What is listed comes from the register object made
// for the machine's make, model and ROM version; a machine without such an object still gets its
// three actions, but with nothing below them.
void TfrmCommSelection::buildTree()
{
    // Setting a check state on a node that is already in the tree emits itemChanged, which would
    // run onItemChanged for nearly each node while the tree is half built.
    const QSignalBlocker block(tvwCommunicate);
    Table machines(folder(), QStringLiteral("Machine"));
    machines.open();
    for (bool more = machines.first(); more; more = machines.next()) {
        auto* machine = new QTreeWidgetItem(tvwCommunicate, {machines.value(QStringLiteral("MachineId")).toString()});
        machine->setData(0, kKindRole, MachineNode);
        machine->setCheckState(0, Qt::Unchecked);
        const std::unique_ptr<tEcr> ecr = tMachine::CreateRegisterObject(
            machines.value(QStringLiteral("Mfg")).toInt(), machines.value(QStringLiteral("Model")).toInt(), false,
            machines.value(QStringLiteral("ROM Version")).toInt());
        // `capability` is the bit a program must have to be listed under the action: 2 for Save, 1
        // for Send. A program with capabilities 1 appears under Send only, one with 3 under both.
        // The 0 for Poll is not tested, because reports take their own branch before that check.
        const struct {
            ActionType type;
            const char* text;
            quint8 capability;
        } actions[] = {{ActionType::SaveProgram, "Save Programs From Register", 2},
                       {ActionType::SendProgram, "Send Programs To Register", 1},
                       {ActionType::PollRegister, "Poll Reports From Register", 0}};
        for (const auto& a : actions) {
            QTreeWidgetItem* action = addNode(machine, QString::fromLatin1(a.text), ActionNode);
            action->setData(0, kActionRole, int(a.type));
            if (!ecr)
                continue;
            if (a.type == ActionType::PollRegister) {
                // The node keeps the report's own number, not its place in the tree: if report 1
                // cannot be created, the nodes carry 0 and 2.
                for (int r = 0; r < ecr->ReportCount(); ++r)
                    if (ecr->CreateReport(r))
                        addNode(action, ecr->ReportName(r), ReportNode, r);
                continue;
            }
            addNode(action, QStringLiteral("All Programs"), AllProgramsNode);
            for (int p = 0; p < ecr->ProgramCount(); ++p) {
                const std::unique_ptr<tEcrPrg> prg = ecr->CreateProgram(p);
                if (!prg || !(prg->GetCapabilities() & a.capability))
                    continue;
                QTreeWidgetItem* parent = action;
                const QString group = prg->GetGroupName();
                // A file without a group name stays beside the groups, as "N/A" does: a node
                // without a caption would tell the user nothing.
                if (!group.isEmpty() && group != QLatin1String("N/A")) {
                    parent = nullptr;
                    // Looks for the group by caption among the action's children, so files of one
                    // group share a node even when other files come between them in program order.
                    for (int c = 0; c < action->childCount() && !parent; ++c)
                        if (kindOf(action->child(c)) == GroupNode && action->child(c)->text(0) == group)
                            parent = action->child(c);
                    if (!parent)
                        parent = addNode(action, group, GroupNode, 0, false);
                }
                addNode(parent, ecr->ProgramName(p), FileNode, p);
            }
        }
    }
}

// Outside m_updating this sets off onItemChanged and all its rules, which the click handlers rely
// on; under m_updating it changes just the one mark. Test a node that may be a group for a null
// check state first, since setting a state would give it a box.
void TfrmCommSelection::setChecked(QTreeWidgetItem* item, bool checked)
{
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Applies the tree's rules after one mark has changed. Ticking works upwards, on the ancestors and
// their rivals. Unticking leaves ancestors alone, and the children of an unticked machine or
// action keep their marks, which beginCommunicate and AddPendingItems then pass over.
void TfrmCommSelection::onItemChanged(QTreeWidgetItem* item)
{
    // The setChecked calls below emit itemChanged again and come straight back here; without the
    // flag each would apply the rules anew. Group nodes have no mark and are ignored.
    if (m_updating || item->data(0, Qt::CheckStateRole).isNull())
        return;
    m_updating = true;
    const bool checked = item->checkState(0) == Qt::Checked;
    QTreeWidgetItem* parent = item->parent();
    // Nodes whose check is the same as the clicked one's: reports and actions are radio groups.
    const auto siblings = [parent](auto fn) {
        for (int c = 0; parent && c < parent->childCount(); ++c)
            fn(parent->child(c));
    };
    if (checked) {
        item->setExpanded(true);
        // Climbs to the machine, ticking each ancestor that has a box and unticking the rivals of
        // the node just left. Ticking a report under Poll unticks the other reports, then ticks
        // Poll and unticks Save and Send, then ticks the machine. The climb ends there, so other
        // machines keep their marks.
        for (QTreeWidgetItem* up = parent, *child = item; up; child = up, up = up->parent()) {
            if (!up->data(0, Qt::CheckStateRole).isNull())
                setChecked(up, true);
            if (kindOf(child) == ActionNode || kindOf(child) == ReportNode)
                for (int c = 0; c < up->childCount(); ++c)
                    if (up->child(c) != child && kindOf(up->child(c)) == kindOf(child))
                        setChecked(up->child(c), false);
        }
    }
    if (kindOf(item) == AllProgramsNode) {
        // every file under the action, those under group nodes too: Begin sends what is
        // checked wherever it sits
        std::function<void(QTreeWidgetItem*)> all = [&](QTreeWidgetItem* n) {
            if (!n->data(0, Qt::CheckStateRole).isNull())
                setChecked(n, checked);
            for (int c = 0; c < n->childCount(); ++c)
                all(n->child(c));
        };
        // Works both ways: unticking All Programs also unticks the files. The node itself is
        // skipped because it already has the new state.
        siblings([&](QTreeWidgetItem* s) { if (s != item) all(s); });
    }
    // All Programs must not stay ticked beside a file that is not. With files A and B directly
    // under the action and all three ticked, unticking A also unticks All Programs; B stays
    // ticked, because m_updating keeps that second change from spreading.
    if (!checked) {
        item->setExpanded(false);
        siblings([&](QTreeWidgetItem* s) {
            if (kindOf(s) == AllProgramsNode && !s->data(0, Qt::CheckStateRole).isNull())
                setChecked(s, false);
        });
    }
    m_updating = false;
}

// A click on a node's label, or right of it, toggles its check mark as a click on the box
// does. The state at the press tells whether the box itself took the click; right of the
// label the view sees no item, so the row under the click is toggled here.
bool TfrmCommSelection::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (watched == tvwCommunicate->viewport() && (press || event->type() == QEvent::MouseButtonRelease)) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        QTreeWidgetItem* onItem = tvwCommunicate->itemAt(at);
        // The second look at the left edge, at the same height, finds the row when the click lies
        // beyond the end of its label.
        QTreeWidgetItem* onRow = onItem ? onItem : tvwCommunicate->itemAt(QPoint(0, at.y()));
        // On a release outside an item, the row toggles only if the press was on the same row and
        // the click lies right of the item's left edge, which leaves out the indentation with the
        // branch arrows. A release on an item does not touch m_pressedItem, because onItemClicked
        // still needs it.
        if (press) {
            m_pressedItem = onRow;
            // An event filter runs before the widget handles the event, so this is the mark as it
            // was before a click on the box could change it.
            if (onRow)
                m_pressedState = onRow->checkState(0);
        } else if (!onItem && onRow && onRow == std::exchange(m_pressedItem, nullptr) &&
                   !onRow->data(0, Qt::CheckStateRole).isNull() && at.x() > tvwCommunicate->visualItemRect(onRow).left()) {
            setChecked(onRow, onRow->checkState(0) != Qt::Checked);
        }
    }
    return Screen::eventFilter(watched, event);
}

// Toggles the mark when the label took the click. If the mark already differs from the one at the
// press, the box has done it and a second toggle would undo it: pressed unticked and now ticked
// means return, pressed unticked and still unticked means tick it here.
void TfrmCommSelection::onItemClicked(QTreeWidgetItem* item)
{
    const bool pressedHere = item == m_pressedItem;
    // Forgotten at once, so that one press counts for one click at most.
    m_pressedItem = nullptr;
    if (!pressedHere || item->data(0, Qt::CheckStateRole).isNull() || item->checkState(0) != m_pressedState)
        return;
    setChecked(item, item->checkState(0) != Qt::Checked);
}

// With m_updating set the marks go without onItemChanged running, so branches stay expanded as
// they are. In script and schedule mode the tree is empty and nothing happens.
void TfrmCommSelection::ClearAll()
{
    m_updating = true;
    for (QTreeWidgetItemIterator it(tvwCommunicate); *it; ++it)
        if (!(*it)->data(0, Qt::CheckStateRole).isNull())
            setChecked(*it, false);
    m_updating = false;
}

void TfrmCommSelection::Begin()
{
    // A run's handlers pump messages: the screen may be closed and freed meanwhile.
    const QPointer<TfrmCommSelection> self(this);
    // While the run pumps messages a second click could otherwise start Begin again inside this
    // one.
    btnBegin->setEnabled(false);
    // Reset once for a whole Begin, not for each machine: if REG1 gets items 1 and 2, the first
    // item of REG2 gets 3. The order within each job still holds.
    m_counter = 0;
    switch (m_mode) {
    case CommSelectionMode::Communicate:
        beginCommunicate();
        break;
    case CommSelectionMode::Script:
        beginScript();
        break;
    case CommSelectionMode::Schedule:
        beginSchedule();
        break;
    }
    if (self)
        btnBegin->setEnabled(true);
}

void TfrmCommSelection::beginCommunicate()
{
    for (int m = 0; m < tvwCommunicate->topLevelItemCount(); ++m) {
        QTreeWidgetItem* machine = tvwCommunicate->topLevelItem(m);
        if (machine->checkState(0) != Qt::Checked)
            continue;
        // Makes walk append a new job row for this machine instead of adding to the previous
        // machine's job.
        m_rowWritten = false;
        AddPendingItems(machine);
    }
    // Runs once, after the jobs of all ticked machines are committed, and also when no machine was
    // ticked.
    runQueue(0);
}

void TfrmCommSelection::AddPendingItems(QTreeWidgetItem* machineNode)
{
    // One transaction for each machine, ended when this method returns, so none is open when
    // beginCommunicate starts the run.
    QueueWrite queue;
    for (int a = 0; a < machineNode->childCount(); ++a) {
        QTreeWidgetItem* action = machineNode->child(a);
        // The radio rule leaves one action ticked at most; marks left over under the others are
        // passed over here.
        if (action->checkState(0) != Qt::Checked)
            continue;
        bool stop = false;
        walk(action, machineNode, action->data(0, kActionRole).toInt(), stop, queue.pending, queue.items);
    }
    queue.transaction->commit();
}

// Goes through the nodes depth first and writes one item for each ticked file or report. The job
// row is appended only when the first ticked leaf turns up, so a machine ticked with nothing
// chosen below it queues no job.
void TfrmCommSelection::walk(QTreeWidgetItem* node, QTreeWidgetItem* machineNode, int actionType, bool& stop,
                             Table& pending, Table& items)
{
    for (int c = 0; c < node->childCount() && !stop; ++c) {
        QTreeWidgetItem* child = node->child(c);
        // A node with children is entered without a look at its mark, because group nodes have
        // none.
        if (child->childCount() > 0) {
            walk(child, machineNode, actionType, stop, pending, items);
            continue;
        }
        if (child->checkState(0) != Qt::Checked)
            continue;
        if (!m_rowWritten) {
            m_pendingNumber = appendPendingRow(pending, machineNode->text(0));
            m_rowWritten = true;
        }
        // Ticking All Programs has ticked the files themselves, and those are queued one by one,
        // so the node gets no item of its own.
        if (kindOf(child) == AllProgramsNode)
            continue;
        items.append();
        items.setValue(QStringLiteral("PendingNumber"), m_pendingNumber);
        // File Allocations takes 0 and does not advance the counter, which puts it below every
        // other number of the job: A, B, File Allocations, C get 1, 2, 0, 3.
        items.setValue(QStringLiteral("PriorityNumber"),
                       child->text(0) == QLatin1String("File Allocations") ? 0 : ++m_counter);
        items.setValue(QStringLiteral("ClassNumber"), child->data(0, kIndexRole).toInt());
        items.setValue(QStringLiteral("CurrentStatus"), 0);
        items.setValue(QStringLiteral("ActionType"), actionType);
        items.post();
        // `stop` is passed by reference, so setting it in a nested call ends the loops of the
        // outer calls too.
        if (actionType == int(ActionType::PollRegister))
            stop = true;   // one report per poll
    }
}

void TfrmCommSelection::loadScripts()
{
    Table script(folder(), tScript::GetScriptTableName()), items(folder(), tScript::GetScriptItemsTableName());
    // The items table is not read here, but OpenScriptTables takes both tables. A failed opening
    // and an empty script table give the same message.
    if (!OpenScriptTables(folder(), script, items) || script.recordCount() == 0) {
        platform::showMessage(QStringLiteral("You currently have NO Scripts created."));
        return;
    }
    for (bool more = script.first(); more; more = script.next()) {
        addGridRow(*grdToUse, {script.value(QStringLiteral("ScriptId")).toString(),
                               script.value(QStringLiteral("MachineId")).toString()});
    }
    // Going from no current cell to the first row emits currentCellChanged, which fills the
    // machines and the item grid.
    grdToUse->setCurrentCell(0, 0);
    fillMachines();
}

// The current script's items in running order.
void TfrmCommSelection::fillScriptItems()
{
    fillDetailGrid(*grdDetail, *grdToUse, tScript::GetScriptItemsTableName(), QStringLiteral("ScriptId"), false,
                   [this](const Table& items) {
                       const int action = cbxAction->findData(items.value(QStringLiteral("ActionType")).toInt());
                       // findData gives -1 for an action type that cbxAction does not hold; the
                       // row is still shown, with an empty action.
                       return QStringList{action < 0 ? QString() : cbxAction->itemText(action),
                                          items.value(QStringLiteral("ActionName")).toString()};
                   });
}

// The machines of the script's model and ROM version, showing the script's machine.
void TfrmCommSelection::fillMachines()
{
    // Cleared first, so without a current row or with a script no longer in the table the list is
    // empty, and beginScript falls back on the script's own machine.
    cbxMachines->clear();
    const int row = grdToUse->currentRow();
    if (row < 0)
        return;
    Table script(folder(), tScript::GetScriptTableName());
    script.open();
    if (!script.findKey({grdToUse->item(row, 0)->text()}))
        return;
    Table machines(folder(), QStringLiteral("Machine"));
    machines.open();
    for (bool more = machines.first(); more; more = machines.next())
        if (machines.value(QStringLiteral("Mfg")) == script.value(QStringLiteral("MFG")) &&
            machines.value(QStringLiteral("Model")) == script.value(QStringLiteral("Model")) &&
            machines.value(QStringLiteral("ROM Version")) == script.value(QStringLiteral("RomVersion")))
            cbxMachines->addItem(machines.value(QStringLiteral("MachineId")).toString());
    // The list is not editable, so a name that is not in it changes nothing and the first matching
    // machine stays selected.
    cbxMachines->setCurrentText(script.value(QStringLiteral("MachineId")).toString());
}

void TfrmCommSelection::beginScript()
{
    const int row = grdToUse->currentRow();
    if (row < 0) {
        platform::showMessage(QStringLiteral("You have NO Scripts selected"));
        return;
    }
    const QString scriptId = grdToUse->item(row, 0)->text();
    {
        // The enclosing block closes the script tables and ends the queue's transaction before
        // runQueue starts the run.
        Table script(folder(), tScript::GetScriptTableName()), scriptItems(folder(), tScript::GetScriptItemsTableName());
        script.open();
        scriptItems.open();
        // Looked up again because the grid holds only the text read when the screen was loaded.
        if (!script.findKey({scriptId})) {
            platform::showMessage(QStringLiteral("You have NO Scripts selected"));
            return;
        }
        // The machine picked in the list wins over the one stored with the script, so one script
        // can run on another machine of the same model.
        const QString machineId = cbxMachines->currentText().isEmpty() ? script.value(QStringLiteral("MachineId")).toString()
                                                                       : cbxMachines->currentText();
        QueueWrite queue;
        Table& items = queue.items;
        // Unlike walk, this writes the job row before any item is seen, so a script without items
        // still queues a job.
        const int number = appendPendingRow(queue.pending, machineId);
        scriptItems.setFilter(platform::Filter::eq(QStringLiteral("ScriptId"), scriptId));
        for (bool more = scriptItems.first(); more; more = scriptItems.next()) {
            items.append();
            items.setValue(QStringLiteral("PendingNumber"), number);
            // The script's own item numbers become the priorities, which keeps its order in the
            // queue.
            items.setValue(QStringLiteral("PriorityNumber"), scriptItems.value(QStringLiteral("ScriptItemId")));
            for (const char* f : {"ClassNumber", "ActionType"})
                items.setValue(QLatin1String(f), scriptItems.value(QLatin1String(f)));
            items.setValue(QStringLiteral("CurrentStatus"), 0);
            // Copies the poll options stored with the script; items queued from the tree leave
            // these fields unset.
            for (const QString& f : tPending::PollOptionFields())
                items.setValue(f, scriptItems.value(f));
            items.post();
        }
        queue.transaction->commit();
    }
    runQueue(1);
}

void TfrmCommSelection::loadSchedules()
{
    Table schedule(folder(), tSchedule::GetScheduleTableName()), items(folder(), tSchedule::GetScheduleItemsTableName());
    if (!OpenScheduleTables(folder(), schedule, items) || schedule.recordCount() == 0) {
        platform::showMessage(QStringLiteral("You currently have NO Schedules created."));
        return;
    }
    for (bool more = schedule.first(); more; more = schedule.next()) {
        addGridRow(*grdSchedule, {schedule.value(QStringLiteral("ScheduleId")).toString(),
                                  schedule.value(QStringLiteral("Description")).toString()});
    }
    // Emits currentCellChanged, which fills the items grid through fillScheduleItems.
    grdSchedule->setCurrentCell(0, 0);
}

void TfrmCommSelection::fillScheduleItems()
{
    fillDetailGrid(*grdScheduleItems, *grdSchedule, tSchedule::GetScheduleItemsTableName(), QStringLiteral("ScheduleId"), true,
                   [](const Table& items) {
                       return QStringList{items.value(QStringLiteral("ScriptId")).toString(),
                                          items.value(QStringLiteral("MachineId")).toString()};
                   });
}

void TfrmCommSelection::beginSchedule()
{
    const int row = grdSchedule->currentRow();
    if (row < 0) {
        platform::showMessage(QStringLiteral("You have NO Schedules selected"));
        return;
    }
    const QString scheduleId = grdSchedule->item(row, 0)->text();
    // The ids are collected first so that this table is closed again before RunMySchedule starts
    // work on the schedule.
    QStringList itemIds;
    {
        Table items(folder(), tSchedule::GetScheduleItemsTableName());
        items.open();
        items.setFilter(platform::Filter::eq(QStringLiteral("ScheduleId"), scheduleId.toInt()));
        for (bool more = items.first(); more; more = items.next())
            itemIds << items.value(QStringLiteral("ScheduleItemsId")).toString();
    }
    if (!dmPending)
        return;
    // Hands over all items of the schedule in table order, whatever their machine; the queue is
    // run once after the last.
    for (const QString& id : itemIds)
        dmPending->RunMySchedule(scheduleId, id);
    runQueue(1);
}

// The callers make this their last step: the screen may be gone when RunPending returns, so
// nothing of it may be used afterwards.
void TfrmCommSelection::runQueue(int flag)
{
    if (dmPending)
        dmPending->RunPending(flag);
}

void installQueueScreens()
{
    // Static because setPendingDialogs is given only a pointer, so the object must outlive this
    // call.
    static ScreenPendingDialogs dialogs;
    setPendingDialogs(&dialogs);
    // Registers a factory that makes a new screen on the given panel for each call, so the code
    // opening it needs only QWidget and the mode.
    pollingScreens().commSelection = [](QWidget* panel, CommSelectionMode mode) -> QWidget* {
        return new TfrmCommSelection(panel, mode);
    };
}
