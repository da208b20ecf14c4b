// The communications selection screen, headless: the tree's check rules, the rows Begin
// writes, and Begin running the queue against the register simulator.
#include "shell/queue/queuetestbed.h"
#include "shell/queue/tfrmcommselection.h"
#include "engine/testing/testcommmodule.h"
#include "engine/testing/testprg.h"

#include "platform/desktop/helpservice.h"
#include "platform/desktop/launcher.h"
#include "platform/table/tablesession.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace queuetest;

namespace {

// Keeps the one screen under test and reaches its tree by the texts a user reads. The helpers
// change check states on the items themselves, so the screen's own rules answer and the tests look
// at the outcome.
class CommSelectionTest : public QueueTestBed {
protected:
    // The screen is freed before the base class takes down what it was built on. A test that has
    // already freed it sets form to null, which delete accepts.
    void TearDown() override
    {
        delete form;
        QueueTestBed::TearDown();
    }

    // Overwrites form without freeing what it held, so a test that opens a second screen deletes
    // the first one beforehand.
    void open(CommSelectionMode mode) { form = new TfrmCommSelection(nullptr, mode); }

    // The node at `path` of texts from a machine down.
    QTreeWidgetItem* node(const QStringList& path)
    {
        // The first text is matched against the machines, each later one against the children of
        // the node found so far. {"REG1", kSendNode, "PLU"} thus takes one top-level search and
        // two child searches; a text without a match ends the walk with null.
        QTreeWidgetItem* found = nullptr;
        for (int m = 0; m < form->tvwCommunicate->topLevelItemCount() && !found; ++m)
            if (form->tvwCommunicate->topLevelItem(m)->text(0) == path[0])
                found = form->tvwCommunicate->topLevelItem(m);
        for (int i = 1; found && i < path.size(); ++i) {
            QTreeWidgetItem* child = nullptr;
            for (int c = 0; c < found->childCount() && !child; ++c)
                if (found->child(c)->text(0) == path[i])
                    child = found->child(c);
            found = child;
        }
        // An ASSERT would not compile in a function that returns a value, so the failure is
        // recorded with its path and the null is still returned.
        EXPECT_NE(found, nullptr) << path.join('/').toStdString();
        return found;
    }
    // A changed state makes the tree emit itemChanged, which is how the check rules run without a
    // mouse event.
    void check(const QStringList& path, bool on = true) { node(path)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
    // A partially checked node counts as unchecked here.
    bool checked(const QStringList& path) { return node(path)->checkState(0) == Qt::Checked; }

    // (PendingNumber, PriorityNumber, ClassNumber, ActionType) of every queued item.
    QList<QList<int>> queuedItems()
    {
        // Opens the table anew on each call, so it reads what is stored at that moment. The rows
        // keep the table's order, and the callers compare that order too.
        QList<QList<int>> rows;
        Table items(dataFolder(), "PendingItems");
        items.open();
        for (bool more = items.first(); more; more = items.next())
            rows << QList<int>{items.value("PendingNumber").toInt(), items.value("PriorityNumber").toInt(),
                               items.value("ClassNumber").toInt(), items.value("ActionType").toInt()};
        return rows;
    }

    TfrmCommSelection* form = nullptr;
};

// These must equal the node texts to the letter, since node() finds an action by comparing them.
const QString kSaveNode = "Save Programs From Register", kSendNode = "Send Programs To Register",
              kPollNode = "Poll Reports From Register";

TEST_F(CommSelectionTest, TheTreeOffersEachFileOnlyWhereItCanGo)
{
    open(CommSelectionMode::Communicate);
    EXPECT_EQ(form->Label1->text(), "Select Machines / Programs");
    QStringList save, send;
    for (int c = 0; c < node({"REG1", kSaveNode})->childCount(); ++c)
        save << node({"REG1", kSaveNode})->child(c)->text(0);
    for (int c = 0; c < node({"REG1", kSendNode})->childCount(); ++c)
        send << node({"REG1", kSendNode})->child(c)->text(0);
    EXPECT_EQ(save, (QStringList{"All Programs", "Department", "PLU"}));
    EXPECT_EQ(send, (QStringList{"All Programs", "Department", "PLU", "PLU Changes Only"}));
    // The single child is the "Sales" report the other tests check, so a poll gets no "All
    // Programs" node beside it.
    EXPECT_EQ(node({"REG1", kPollNode})->childCount(), 1);
}

// The steps build on one another: each check starts from the state the previous one left, so their
// order matters.
TEST_F(CommSelectionTest, CheckRules)
{
    open(CommSelectionMode::Communicate);
    // A file checks its action and machine; its action unchecks the machine's others.
    check({"REG1", kPollNode, "Sales"});
    // "Sales" had checked the poll action. Checking a file of the send action has to move the
    // whole machine over, because a machine carries one action at a time.
    check({"REG1", kSendNode, "Department"});
    EXPECT_TRUE(checked({"REG1"}));
    EXPECT_TRUE(checked({"REG1", kSendNode}));
    EXPECT_FALSE(checked({"REG1", kPollNode}));
    EXPECT_FALSE(checked({"REG1", kSaveNode}));
    // "All Programs" checks its siblings; unchecking one file unchecks "All Programs".
    check({"REG1", kSendNode, "All Programs"});
    EXPECT_TRUE(checked({"REG1", kSendNode, "PLU Changes Only"}));
    // Takes the mark from this file and from "All Programs"; "Department", which got its mark from
    // "All Programs" as well, has to keep it.
    check({"REG1", kSendNode, "PLU"}, false);
    EXPECT_FALSE(checked({"REG1", kSendNode, "All Programs"}));
    EXPECT_TRUE(checked({"REG1", kSendNode, "Department"}));
    form->ClearAll();
    EXPECT_FALSE(checked({"REG1"}));
    EXPECT_FALSE(checked({"REG1", kSendNode, "Department"}));
}

// A click on a node's label or right of it toggles its box; a click on the box toggles it once.
TEST_F(CommSelectionTest, AClickOnALabelTogglesItsBox)
{
    open(CommSelectionMode::Communicate);
    // The tree needs a real size and a shown window before item rectangles and clicks in its
    // viewport mean anything.
    form->resize(400, 600);
    form->show();
    QTreeWidget* tree = form->tvwCommunicate;
    QTreeWidgetItem* department = node({"REG1", kSendNode, "Department"});
    // An item below a collapsed parent has an empty rectangle, so the nodes are opened before
    // "Department" is measured.
    tree->expandAll();
    const auto click = [&](QPoint at) { QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at); };
    const QRect row = tree->visualItemRect(department);
    // Asks the style where it draws the check box instead of assuming a position. Without
    // HasCheckIndicator the style would reserve no room for a box.
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.rect = row;
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    const QPoint label(box.right() + 20, row.center().y());
    const struct {
        const char* where;
        QPoint at;
    } clicks[] = {{"label", label}, {"right of it", {tree->viewport()->width() - 5, row.center().y()}},
                  {"box", box.center()}};
    // Each place is clicked twice, which brings the file back to unchecked for the next place. A
    // click that toggled twice would show at the first expectation, as the box would end up
    // unchecked.
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.where);
        click(c.at);
        EXPECT_TRUE(checked({"REG1", kSendNode, "Department"}));
        EXPECT_TRUE(checked({"REG1", kSendNode}));   // the rules run as for a click on the box
        click(c.at);
        EXPECT_FALSE(checked({"REG1", kSendNode, "Department"}));
    }
}

// Below the list, the chosen script's jobs and the chosen schedule's items.
TEST_F(CommSelectionTest, ScriptAndScheduleGridsShowTheChosenRowsItems)
{
    {
        // The inner scope ends the table objects before the screen reads the same tables.
        Table script(dataFolder(), "Script.Dat"), scriptItems(dataFolder(), "ScriptItems.Dat");
        ASSERT_TRUE(OpenScriptTables(dataFolder(), script, scriptItems));
        for (const char* id : {"A", "B"}) {
            script.append();
            script.setValue("ScriptId", id);
            script.post();
        }
        // The actions of script A are deliberately not in numeric order: send is 1, poll 3 and
        // save 2, so the expected Send, Poll, Save follows the item ids and not the action
        // numbers.
        const struct {
            const char* script;
            int action;
            const char* name;
        } jobs[] = {{"A", kSend, "Department"}, {"A", kPoll, "Sales"}, {"A", kSave, "PLU"}, {"B", kPoll, "Hourly"}};
        // The ids run on across the scripts: A gets 1 to 3 and B gets 4, so B's row shows that the
        // grid selects by script and not by id.
        int id = 0;
        for (const auto& j : jobs) {
            scriptItems.append();
            scriptItems.setValue("ScriptId", j.script);
            scriptItems.setValue("ScriptItemId", ++id);
            scriptItems.setValue("ActionType", j.action);
            scriptItems.setValue("ActionName", j.name);
            scriptItems.post();
        }
    }
    addNightlySchedule(1, "Night");
    {
        Table scheduleItems(dataFolder(), "ScheduleItems.Dat");
        scheduleItems.open();
        // Item 2 joins the "Nightly" item that schedule 1 already has, while schedule 2 starts
        // again at item 1. Both schedules use script A, so the machine tells their rows apart.
        for (const auto& [schedule, item, machine] : {std::tuple{1, 2, "REG2"}, std::tuple{2, 1, "REG3"}}) {
            scheduleItems.append();
            scheduleItems.setValue("ScheduleId", schedule);
            scheduleItems.setValue("ScheduleItemsId", item);
            scheduleItems.setValue("MachineId", machine);
            scheduleItems.setValue("ScriptId", "A");
            scheduleItems.post();
        }
        Table schedule(dataFolder(), "Schedule.Dat");
        schedule.open();
        schedule.append();
        schedule.setValue("ScheduleId", 2);
        schedule.setValue("Description", "Day");
        schedule.post();
    }
    const auto rows = [](const QTableWidget* grid) {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << grid->item(r, 0)->text() + ":" + grid->item(r, 1)->text();
        return texts;
    };
    open(CommSelectionMode::Script);
    EXPECT_EQ(rows(form->grdDetail), (QStringList{"Send:Department", "Poll:Sales", "Save:PLU"}));
    // Moving the current cell is enough to refill the detail grid; no click is needed.
    form->grdToUse->setCurrentCell(1, 0);
    EXPECT_EQ(rows(form->grdDetail), QStringList{"Poll:Hourly"});
    delete form;
    open(CommSelectionMode::Schedule);
    EXPECT_EQ(rows(form->grdScheduleItems), (QStringList{"Nightly:REG1", "A:REG2"}));
    // Row 1 is schedule 2, "Day", although that description sorts before "Night".
    form->grdSchedule->setCurrentCell(1, 0);
    EXPECT_EQ(rows(form->grdScheduleItems), QStringList{"A:REG3"});
}

// Help opens the "communicate" page, which the Communicate mode also makes the window's topic.
TEST_F(CommSelectionTest, HelpOpensTheCommunicatePage)
{
    QTemporaryDir pages;
    QDir(pages.path()).mkpath("help");
    // Empty files will do, because the launcher records the address and opens nothing. With the
    // index page present too, the last expectation shows that the topic page was preferred.
    for (const char* page : {"help/index.html", "help/communicate.html"}) {
        QFile f(QDir(pages.path()).filePath(page));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    platform::helpService().setBaseFolder(pages.path());
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installed(launcher);
    open(CommSelectionMode::Communicate);
    EXPECT_EQ(platform::helpService().keyword(), "communicate");
    form->btnHelp->click();
    // Reset before the ASSERT below, which may leave the test early and would otherwise keep the
    // shared help service on a folder that is about to be deleted.
    platform::helpService().setBaseFolder({});
    ASSERT_EQ(launcher.urls.size(), 1);
    EXPECT_EQ(launcher.urls[0].fileName(), "communicate.html");
}

// A model whose first two files sit under the group node "Items"; the third names no group
// at all, the fourth "N/A".
class tEcrGroupedFilesModel : public tEcrTestCommModel {
public:
    static constexpr int kModel = 9;
    using tEcrTestCommModel::tEcrTestCommModel;
    int ProgramCount() const override { return 4; }
    QString ProgramName(int i) const override { return QStringList{"Department", "PLU", "Dynamic UPC", "Totals"}.value(i); }
    std::unique_ptr<tEcrPrg> CreateProgram(int i) const override
    {
        // Changes nothing but the group name; everything else comes from the department test
        // program.
        struct Grouped : tEcrPrgTestDept {
            explicit Grouped(QString group) : group(std::move(group)) {}
            QString GetGroupName() const override { return group; }
            QString group;
        };
        return std::make_unique<Grouped>(QStringList{"Items", "Items", "", "N/A"}.value(i));
    }
};

// "All Programs" reaches the files under group nodes both ways; unchecked, Begin queues none.
// A file without a group name sits beside the groups, as one of group "N/A" does: a group
// node needs a name to be told from the others.
TEST_F(CommSelectionTest, AllProgramsReachesTheFilesUnderGroupNodes)
{
    const auto make = [](int rom) -> std::unique_ptr<tEcr> { return std::make_unique<tEcrGroupedFilesModel>(rom); };
    // The model has to be registered before the screen opens, since the tree takes its files from
    // the model named in the machine's row.
    EcrModels().addModel(kTestMfg, tEcrGroupedFilesModel::kModel, 0, 1, make, make);
    {
        Table machines(dataFolder(), "Machine");
        machines.open();
        ASSERT_TRUE(machines.findKey({"REG1"}));
        machines.edit();
        machines.setValue("Model", tEcrGroupedFilesModel::kModel);
        machines.post();
    }
    open(CommSelectionMode::Communicate);
    const QStringList files[] = {{"REG1", kSendNode, "Items", "Department"},
                                 {"REG1", kSendNode, "Items", "PLU"},
                                 {"REG1", kSendNode, "Dynamic UPC"},
                                 {"REG1", kSendNode, "Totals"}};
    QStringList shown;
    // The number of texts gathered so far doubles as the index of the next child, so the loop ends
    // once every child has been read.
    for (QTreeWidgetItem* send = node({"REG1", kSendNode}); send && shown.size() < send->childCount();)
        shown << send->child(int(shown.size()))->text(0);
    EXPECT_EQ(shown, (QStringList{"All Programs", "Items", "Dynamic UPC", "Totals"}));
    check({"REG1", kSendNode, "All Programs"});
    for (const QStringList& file : files)
        EXPECT_TRUE(checked(file)) << file.join('/').toStdString();
    // Clearing "All Programs" clears the files inside "Items" as well, but the action stays
    // checked. Begin therefore still meets a checked machine and action and has to find no file to
    // queue.
    check({"REG1", kSendNode, "All Programs"}, false);
    for (const QStringList& file : files)
        EXPECT_FALSE(checked(file)) << file.join('/').toStdString();
    EXPECT_TRUE(checked({"REG1", kSendNode}));
    // Begin runs the queue through this global pointer. It is put back right after Begin, so that
    // the rest of the test bed finds it as before.
    dmPending = nullptr;   // write only, run nothing
    form->Begin();
    dmPending = pending.get();
    EXPECT_TRUE(queuedItems().isEmpty());
}

TEST_F(CommSelectionTest, TwoMachinesWithTwoFilesEachGetPrioritiesInTreeOrder)
{
    open(CommSelectionMode::Communicate);
    for (const char* machine : {"REG1", "REG2"}) {
        check({machine, kSaveNode, "Department"});
        check({machine, kSaveNode, "PLU"});
    }
    dmPending = nullptr;   // write only, run nothing
    // The counter runs on for the whole process, so the difference across Begin is what counts.
    const quint64 before = platform::committedWrites();
    form->Begin();
    dmPending = pending.get();
    EXPECT_EQ(platform::committedWrites() - before, 2u) << "each machine's job and its items are one write";
    // Priorities run on across the machines, 1 and 2 for the first job and 3 and 4 for the second,
    // while the pending number changes per machine. "Department" is class 0 and "PLU" class 2.
    EXPECT_EQ(queuedItems(), (QList<QList<int>>{{1, 1, 0, kSave}, {1, 2, 2, kSave}, {2, 3, 0, kSave}, {2, 4, 2, kSave}}));
    EXPECT_TRUE(form->btnBegin->isEnabled());
}

TEST_F(CommSelectionTest, BeginOnAPollRunsItIntoTheHistory)
{
    simulate();
    open(CommSelectionMode::Communicate);
    check({"REG1", kPollNode, "Sales"});
    // Without a dialog to ask (none installed here) the poll needs stored options: give the
    // test family's screens' answer through the builder's interface.
    struct Ok : IPendingDialogs {
        bool ReportOptions(tEcrRpt&) override { return true; }
        std::optional<TerminalChoice> Terminals(tMachine&, tEcrPrg&) override { return std::nullopt; }
    } ok;
    // The builder holds a pointer to a local object, so it is cleared again before that object
    // goes out of scope.
    setPendingDialogs(&ok);
    form->Begin();
    setPendingDialogs(nullptr);
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 1);
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].machine, "REG1");
    EXPECT_EQ(h[0].status, kGood);
    // A finished job leaves the queue, and the history row is what remains of it.
    EXPECT_EQ(rowCount(dataFolder(), "Pending"), 0);
}

TEST_F(CommSelectionTest, RunScriptQueuesItsJobsAndRunsThem)
{
    {
        Table script(dataFolder(), "Script.Dat"), scriptItems(dataFolder(), "ScriptItems.Dat");
        ASSERT_TRUE(OpenScriptTables(dataFolder(), script, scriptItems));
        script.append();
        script.setValue("ScriptId", "Daily");
        script.setValue("MachineId", "REG1");
        script.setValue("MFG", kTestMfg);
        script.setValue("Model", 0);
        script.setValue("RomVersion", 0);
        script.post();
        scriptItems.append();
        scriptItems.setValue("ScriptItemId", 5);
        scriptItems.setValue("ActionType", kPoll);
        scriptItems.setValue("ClassNumber", 0);
        scriptItems.setValue("ConsolidateOpts", "1");
        scriptItems.post();
    }
    simulate();
    open(CommSelectionMode::Script);
    EXPECT_EQ(form->cbxMachines->count(), 3);   // REG1..REG3 share the script's model
    // The machine stored with the script is preselected among those that share its model.
    EXPECT_EQ(form->cbxMachines->currentText(), "REG1");
    form->Begin();
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].status, kGood);
    EXPECT_EQ(h[0].itemStatuses, QList<int>{kGood});
    EXPECT_EQ(rowCount(reportFolder(), "tEcrRptTestSales"), 2);
}

TEST_F(CommSelectionTest, EmptyScriptAndScheduleListsSaySo)
{
    const struct {
        CommSelectionMode mode;
        QString message;
    } cases[] = {
        {CommSelectionMode::Script, "You currently have NO Scripts created."},
        {CommSelectionMode::Schedule, "You currently have NO Schedules created."},
    };
    for (const auto& c : cases) {
        // Each case counts from zero: opening the empty list gives the first message and Begin the
        // second.
        dialogs.messages.clear();
        delete form;
        open(c.mode);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{c.message});
        form->Begin();
        EXPECT_EQ(dialogs.messageTexts().size(), 2);   // "... NO ... selected"
    }
}

// The screen may be closed while its run pumps messages; Begin must not touch it afterwards.
TEST_F(CommSelectionTest, TheScreenMayBeFreedDuringItsRun)
{
    simulate();
    open(CommSelectionMode::Communicate);
    check({"REG1", kSaveNode, "Department"});
    platform::TickTimer during(clock);
    QPointer<TfrmCommSelection> watched(form);
    // Fires while Begin is waiting on the run. Setting form to null keeps TearDown from deleting
    // the screen again.
    QObject::connect(&during, &platform::TickTimer::timeout, [&] {
        delete form;
        form = nullptr;
    });
    during.start(5);
    watched->Begin();
    // Also proves that the timer fired during Begin; otherwise the screen would still exist and
    // the test would show nothing.
    EXPECT_TRUE(watched.isNull());
    // The run does not depend on the screen: it still ends in one history row.
    EXPECT_EQ(history().size(), 1);
}

} // namespace
