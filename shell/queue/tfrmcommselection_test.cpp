// The communications selection screen, headless: the tree's check rules, the rows Begin
// writes, and Begin running the queue against the register simulator.
#include "shell/queue/queuetestbed.h"
#include "shell/queue/tfrmcommselection.h"
#include "engine/testing/testcommmodule.h"
#include "engine/testing/testprg.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

using namespace queuetest;

namespace {

class CommSelectionTest : public QueueTestBed {
protected:
    void TearDown() override
    {
        delete form;
        QueueTestBed::TearDown();
    }

    void open(CommSelectionMode mode) { form = new TfrmCommSelection(nullptr, mode); }

    // The node at `path` of texts from a machine down.
    QTreeWidgetItem* node(const QStringList& path)
    {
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
        EXPECT_NE(found, nullptr) << path.join('/').toStdString();
        return found;
    }
    void check(const QStringList& path, bool on = true) { node(path)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
    bool checked(const QStringList& path) { return node(path)->checkState(0) == Qt::Checked; }

    // (PendingNumber, PriorityNumber, ClassNumber, ActionType) of every queued item.
    QList<QList<int>> queuedItems()
    {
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
    EXPECT_EQ(node({"REG1", kPollNode})->childCount(), 1);
}

TEST_F(CommSelectionTest, CheckRules)
{
    open(CommSelectionMode::Communicate);
    // A file checks its action and machine; its action unchecks the machine's others.
    check({"REG1", kPollNode, "Sales"});
    check({"REG1", kSendNode, "Department"});
    EXPECT_TRUE(checked({"REG1"}));
    EXPECT_TRUE(checked({"REG1", kSendNode}));
    EXPECT_FALSE(checked({"REG1", kPollNode}));
    EXPECT_FALSE(checked({"REG1", kSaveNode}));
    // "All Programs" checks its siblings; unchecking one file unchecks "All Programs".
    check({"REG1", kSendNode, "All Programs"});
    EXPECT_TRUE(checked({"REG1", kSendNode, "PLU Changes Only"}));
    check({"REG1", kSendNode, "PLU"}, false);
    EXPECT_FALSE(checked({"REG1", kSendNode, "All Programs"}));
    EXPECT_TRUE(checked({"REG1", kSendNode, "Department"}));
    form->ClearAll();
    EXPECT_FALSE(checked({"REG1"}));
    EXPECT_FALSE(checked({"REG1", kSendNode, "Department"}));
}

// A model whose two files sit under the group node "Items".
class tEcrGroupedFilesModel : public tEcrTestCommModel {
public:
    static constexpr int kModel = 9;
    using tEcrTestCommModel::tEcrTestCommModel;
    int ProgramCount() const override { return 2; }
    QString ProgramName(int i) const override { return QStringList{"Department", "PLU"}.value(i); }
    std::unique_ptr<tEcrPrg> CreateProgram(int) const override
    {
        struct Grouped : tEcrPrgTestDept {
            QString GetGroupName() const override { return QStringLiteral("Items"); }
        };
        return std::make_unique<Grouped>();
    }
};

// "All Programs" reaches the files under group nodes both ways; unchecked, Begin queues none.
TEST_F(CommSelectionTest, AllProgramsReachesTheFilesUnderGroupNodes)
{
    const auto make = [](int rom) -> std::unique_ptr<tEcr> { return std::make_unique<tEcrGroupedFilesModel>(rom); };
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
    const QStringList files[] = {{"REG1", kSendNode, "Items", "Department"}, {"REG1", kSendNode, "Items", "PLU"}};
    check({"REG1", kSendNode, "All Programs"});
    for (const QStringList& file : files)
        EXPECT_TRUE(checked(file)) << file.join('/').toStdString();
    check({"REG1", kSendNode, "All Programs"}, false);
    for (const QStringList& file : files)
        EXPECT_FALSE(checked(file)) << file.join('/').toStdString();
    EXPECT_TRUE(checked({"REG1", kSendNode}));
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
    form->Begin();
    dmPending = pending.get();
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
    setPendingDialogs(&ok);
    form->Begin();
    setPendingDialogs(nullptr);
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 1);
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].machine, "REG1");
    EXPECT_EQ(h[0].status, kGood);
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
    QObject::connect(&during, &platform::TickTimer::timeout, [&] {
        delete form;
        form = nullptr;
    });
    during.start(5);
    watched->Begin();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(history().size(), 1);
}

} // namespace
