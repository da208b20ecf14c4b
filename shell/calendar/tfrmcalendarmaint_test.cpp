// The calendar screen, headless: the job tree, the options kept with poll jobs, the order
// and numbering of jobs and schedule items, what a dropped script or schedule leaves behind,
// and a script and schedule built here running from "Run Schedule" against the simulator.
#include "shell/calendar/calendarseteditor.h"
#include "shell/calendar/calendartab.h"
#include "shell/calendar/scriptitemoptions.h"
#include "shell/calendar/tfrmcalendarmaint.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "platform/testing/userinput.h"
#include "shell/polling/optiongroup.h"
#include "shell/polling/tfrmecrrptopt.h"
#include "shell/queue/queuetestbed.h"
#include "shell/queue/tfrmcommselection.h"
#include "shell/queue/tfrmterminalselection.h"

#include "engine/ecrregistry.h"
#include "engine/testing/familytablesbed.h"
#include "platform/desktop/helpservice.h"
#include "platform/desktop/launcher.h"
#include "shell/polling/pollingscreens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace queuetest;

constexpr int kTecMfg = 3;   // the TEC family's maker code
using Nav = kit::DbNavigator;

namespace {

// The maker code follows from the model number in setModel(): model 6 goes with kTecMfg, another
// number with kTestMfg. registerCalendarModels() registers the same two pairs, so a new model
// number has to be added in both places.
constexpr int kCalendarModel = 5;   // REG1 and REG2
constexpr int kTecModel = 6;        // a model named "1595", of the TEC family

// Sets one bit per listed position, so {0, 3} gives 1 | 8 = 9 and an empty list gives 0. A
// position must stay below 32, because shifting a 32-bit value by its full width or more is
// undefined. Naming a position twice changes nothing.
quint32 bits(std::initializer_list<unsigned> list)
{
    quint32 mask = 0;
    for (unsigned b : list)
        mask |= 1u << b;
    return mask;
}

// Sales with read and reset; each poll leaves its mode and terminal 1's flag in AllPolls.
class tEcrRptZSales : public tEcrRptTestSales {
public:
    quint32 GetReportOptions() const override { return bits({RptOptBit::ModeRead, RptOptBit::ModeReset}); }
    // The base call has to come first: the row it leaves in AllPollsRow() is then opened again and
    // given the two extra values. Info1 is how AScheduleBuiltHereRunsFromRunScheduleWithItsOptions
    // learns which mode reached the poll, so a mode of 1 chosen in the dialog must come out here
    // as 1.
    void CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber, int machineNumber,
                          int familyValue) override
    {
        tEcrRptTestSales::CreatePollRecord(ecrClass, machineId, storeNumber, machineNumber, familyValue);
        Table& row = AllPollsRow();
        row.edit();
        row.setValue("Info1", GetOption(ReportOption::Mode));
        row.setValue("Info2", int(GetConsolidateFlag(1)));
        row.post();
    }
};

// Has a ClassName() of its own, whereas tEcrRptZSales keeps the one it inherits. Its option bits
// give the dialog a register list and the floating choice, the two things the Sales report lacks;
// the column test compares both kinds of report.
class tEcrRptTestCashier : public tEcrRptTestSales {
public:
    QString ClassName() const override { return QStringLiteral("tEcrRptTestCashier"); }
    quint32 GetReportOptions() const override
    {
        return bits({RptOptBit::ModeRead, RptOptBit::Consolidate, RptOptBit::Floating});
    }
};

// The one report here with the Custom bit, which the tests need to fill in the "From" and "To"
// range, both with values that fit the columns and with one that does not.
class tEcrRptTestTotals : public tEcrRptTestSales {
public:
    QString ClassName() const override { return QStringLiteral("tEcrRptTestTotals"); }
    quint32 GetReportOptions() const override { return bits({RptOptBit::ModeRead, RptOptBit::Custom}); }
};

// One class plays the different program files of the model: the group decides the branch of the
// job tree, the capabilities decide whether the file stands under the save node, the send node or
// both. An empty class name falls back to that of tEcrPrgTestDept, so a file needs a name only
// where the name matters.
class GroupedDept : public tEcrPrgTestDept {
public:
    GroupedDept(QString group, quint8 caps, QString className = {})
        : m_group(std::move(group)), m_caps(caps), m_class(std::move(className))
    {
    }
    QString ClassName() const override { return m_class.isEmpty() ? tEcrPrgTestDept::ClassName() : m_class; }
    QString GetGroupName() const override { return m_group; }
    quint8 GetCapabilities() const override { return m_caps; }

private:
    QString m_group;
    quint8 m_caps;
    QString m_class;
};

// Files: 0 "Department" (Items, both ways), 1 "PLU" (Items, send only), 2 "Tax" (no class),
// 3 "Clerk" (Staff, save only), 4 "Logo" (no group, send only). Reports: 0 "Sales" (X/Z),
// 1 "Hourly" (no class), 2 "Cashier" (registers, floating), 3 "Totals" (custom range).
class tEcrCalendarTestModel : public tEcrTestCommModel {
public:
    tEcrCalendarTestModel(int rom, bool tec) : tEcrTestCommModel(rom), m_tec(tec) {}
    int ProgramCount() const override { return 5; }
    int ReportCount() const override { return 4; }
    QString ProgramName(int i) const override
    {
        // QStringList::value() answers an index outside the list with an empty string, where
        // operator[] would stop the program. The order must match the cases of CreateProgram(),
        // since the index is the sole link between a name and its object.
        return QStringList{"Department", "PLU", "Tax", "Clerk", "Logo"}.value(i);
    }
    QString ReportName(int i) const override { return QStringList{"Sales", "Hourly", "Cashier", "Totals"}.value(i); }
    QString ModelName(int) const override { return m_tec ? QStringLiteral("1595") : QStringLiteral("T-500"); }
    std::unique_ptr<tEcrPrg> CreateProgram(int i) const override
    {
        switch (i) {
        // Only the TEC model gives Department this class name, and only for that model does a test
        // expect a send to ask for terminals. The T-500 model passes an empty string and so keeps
        // the inherited name.
        case 0: return std::make_unique<GroupedDept>("Items", 55, m_tec ? "tEcrPrgTEC1595Dept" : "");
        case 1: return std::make_unique<GroupedDept>("Items", kCapSend | kCapMaintainList);
        case 3: return std::make_unique<GroupedDept>("Staff", kCapSave);
        // The group "N/A" stands for no group: the tree test expects Logo directly under the send
        // node, with no branch between them.
        case 4: return std::make_unique<GroupedDept>("N/A", kCapSend);
        // Index 2, "Tax", ends here. A null object with a valid name is the case of a file the
        // model lists but cannot handle, and the tree test expects no node for it.
        default: return nullptr;
        }
    }
    std::unique_ptr<tEcrRpt> CreateReport(int i) const override
    {
        switch (i) {
        case 0: return std::make_unique<tEcrRptZSales>();
        case 2: return std::make_unique<tEcrRptTestCashier>();
        case 3: return std::make_unique<tEcrRptTestTotals>();
        // Index 1, "Hourly", gets a null object and must therefore be missing from the poll
        // branch, though ReportCount() counts it.
        default: return nullptr;
        }
    }

private:
    bool m_tec;
};

// SetUp() calls this before each test, but EcrModels() is shared by the whole process, so the
// static flag lets the two models be added just once.
void registerCalendarModels()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const auto& [model, tec] : {std::pair{kCalendarModel, false}, std::pair{kTecModel, true}}) {
        // A plain copy is needed because C++17 does not let a lambda capture a structured binding.
        // The maker function keeps this copy by value, so it outlives the loop.
        const bool isTec = tec;
        const auto make = [isTec](int rom) -> std::unique_ptr<tEcr> {
            return std::make_unique<tEcrCalendarTestModel>(rom, isTec);
        };
        EcrModels().addModel(tec ? kTecMfg : kTestMfg, model, 0, 1, make, make);
    }
}

using DialogScript = std::function<void(TfrmEcrRptOpt&)>;

// Each test gets a screen of its own over the bed's tables. The helpers work the screen through
// its widgets and then read the result through separate Table objects, so a check sees what was
// stored and not merely what the screen shows.
class CalendarTest : public QueueTestBed {
protected:
    // The order matters: the bed comes first because setModel() edits a row in its data folder,
    // and both machines have their model before open() lets the screen read them.
    void SetUp() override
    {
        QueueTestBed::SetUp();
        registerCalendarModels();
        setModel("REG1", kCalendarModel);
        setModel("REG2", kCalendarModel);
        open();
    }

    // The screen goes before the bed, as its tables lie in the bed's folder. A test may delete the
    // screen itself if it sets `form` to null, since deleting a null pointer does nothing.
    void TearDown() override
    {
        delete form;
        QueueTestBed::TearDown();
    }

    void setModel(const QString& machine, int model)
    {
        Table machines(dataFolder(), "Machine");
        machines.open();
        // A failed ASSERT in a helper leaves the helper and not the test. With an unknown machine
        // the failure is recorded, no row is changed, and the test runs on with the old model.
        ASSERT_TRUE(machines.findKey({machine}));
        machines.edit();
        machines.setValue("Model", model);
        machines.setValue("Mfg", model == kTecModel ? kTecMfg : kTestMfg);
        machines.post();
    }

    // Also serves the first opening, when `form` is still null. FormShow() is called directly
    // because the widget itself is not shown, so no show event would start the screen; tests that
    // need real focus call show() afterwards.
    void open()
    {
        delete form;
        form = new TfrmCalendarMaint(nullptr);
        form->FormShow();
    }
    // Closes the screen the regular way before building a new one, so whatever the screen held in
    // memory, such as the next schedule number, is worked out again from the tables.
    void reopen()
    {
        form->FormClose();
        open();
    }

    static void choose(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        // Qt sends activated() for a choice made by the user, and setCurrentIndex() does not send
        // it. Without this line a handler that waits for the user's choice would not run, nor
        // would a second choice of the same entry be noticed.
        emit box->activated(i);
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        // Key events go through the edit's validator and send textEdited() for each character, as
        // a user's typing does. setText() would skip both.
        QTest::keyClicks(edit, text);
    }

    // Leaves the new script row in insert state, not yet posted. The caller goes on to add jobs
    // and then clicks Post or Cancel; the order counts, since a script posted without jobs raises
    // a question.
    void newScript(const QString& id, const QString& machine = "REG1")
    {
        form->navScripts->click(Nav::Insert);
        type(form->edtScriptId, id);
        choose(form->cbMachineList, machine);
    }

    // The same file can stand under both the save and the send node, so the match climbs to the
    // root: node(kSendNode, "Department") passes over the Department under kSaveNode. Items
    // without a check state are groups and are skipped. When nothing matches, the failure is
    // recorded and null comes back.
    QTreeWidgetItem* node(const QString& top, const QString& text)
    {
        for (QTreeWidgetItemIterator it(form->tvActions); *it; ++it) {
            QTreeWidgetItem* n = *it;
            QTreeWidgetItem* root = n;
            while (root->parent())
                root = root->parent();
            if (root->text(0) == top && n->text(0) == text && !n->data(0, Qt::CheckStateRole).isNull())
                return n;
        }
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    void check(const QString& top, const QString& text) { node(top, text)->setCheckState(0, Qt::Checked); }

    // The report options dialog answers: `fill` sets it up, then OK (or Cancel without `fill`).
    void answerOptions(DialogScript fill)
    {
        // The answer is stored and runs later, when the dialog opens, which is why `fill` is
        // captured by value. It therefore has to be set before the click that opens the dialog,
        // and several answers are used up in the order they were given.
        dialogs.answerDialog([fill](QDialog& d) {
            // The cast to a reference throws std::bad_cast if some other dialog turns up, so a
            // wrong dialog cannot be answered unnoticed.
            auto& f = dynamic_cast<TfrmEcrRptOpt&>(d);
            if (!fill)
                return int(QDialog::Rejected);
            fill(f);
            f.accept();
            // accept() does not settle the outcome: input that the dialog refuses leaves
            // confirmed() false, and the caller then sees the same result as after Cancel.
            return int(f.confirmed() ? QDialog::Accepted : QDialog::Rejected);
        });
    }

    // "number:action:name" of each job of `scriptId`.
    QStringList jobs(const QString& scriptId)
    {
        // In the rows built here action 1 is a send, 2 a save and 3 a poll, so "3:2:Clerk" is job
        // 3, saving Clerk. The stored number is part of the text, which makes a gap or a wrong
        // order show up in a plain comparison of lists. A script without jobs gives an empty list.
        Table items(dataFolder(), "ScriptItems.Dat");
        items.open();
        items.setFilter(platform::Filter::eq("ScriptId", scriptId));
        QStringList rows;
        for (bool more = items.first(); more; more = items.next())
            rows << QStringLiteral("%1:%2:%3")
                        .arg(items.value("ScriptItemId").toInt())
                        .arg(items.value("ActionType").toInt())
                        .arg(items.value("ActionName").toString());
        return rows;
    }
    // Looks the row up by its two-part key and copies its columns by name. When the job does not
    // exist the map stays empty, and value() then yields an invalid QVariant, so an expectation
    // fails without a crash.
    QVariantMap job(const QString& scriptId, int itemId)
    {
        Table items(dataFolder(), "ScriptItems.Dat");
        items.open();
        QVariantMap row;
        if (items.findKey({scriptId, itemId}))
            for (const auto& f : items.schema().fields)
                row.insert(f.name, items.value(f.name));
        return row;
    }
    // Column 1 of the script list holds the job's name and column 0 its action; in the schedule
    // list the tests read the time from column 2.
    QStringList listTexts(QTreeWidget* list, int column = 1)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(column);
        return texts;
    }
    void selectJob(int row) { form->ScriptList->setCurrentItem(form->ScriptList->topLevelItem(row)); }

    // A script of `machine` with one poll of Sales with the dialog's defaults.
    void scriptWithSales(const QString& id, const QString& machine = "REG1")
    {
        newScript(id, machine);
        check(kPollNode, "Sales");
        // Changes nothing and just confirms, so the job takes the options the dialog opened with.
        // It is set before the click below, because the dialog opens and closes within that click.
        answerOptions([](TfrmEcrRptOpt&) {});
        form->btnAddToScript->click();
        form->navScripts->click(Nav::Post);
    }

    // Types no number: the screen gives the schedule its id on Insert. The row stays unposted, so
    // items can be added before the caller posts or cancels it.
    void newSchedule(const QString& description)
    {
        form->navSchedules->click(Nav::Insert);
        type(form->edtDescription, description);
    }
    // The machine has to be chosen before the script, because that choice fills cbScripts with the
    // scripts that fit the machine's model. The schedule must already be in place, and the item is
    // written at the click, not when the schedule is posted.
    void addScheduleItem(const QString& machine, const QString& script, const QString& time)
    {
        choose(form->cbScheduleMachine, machine);
        choose(form->cbScripts, script);
        form->dtpTimeToPoll->setText(time);
        form->btnAddToSchedule->click();
    }
    QStringList scheduleItems(int scheduleId)
    {
        Table items(dataFolder(), "ScheduleItems.Dat");
        items.open();
        items.setFilter(platform::Filter::eq("ScheduleId", scheduleId));
        QStringList rows;
        // Gives texts such as "1:Daily@06:00", with number, script and time, in the order the
        // table hands out the rows. first() is false for a schedule without items, which gives an
        // empty list.
        for (bool more = items.first(); more; more = items.next())
            rows << items.value("ScheduleItemsId").toString() + ":" + items.value("ScriptId").toString() + "@" +
                        items.value("TimeToPoll").toTime().toString("HH:mm");
        return rows;
    }

    const QString kSaveNode = "Save Programs From Register", kSendNode = "Send Programs To Register",
                  kPollNode = "Poll Reports From Register";
    TfrmCalendarMaint* form = nullptr;
};

TEST_F(CalendarTest, TheTreeOffersEachFileWhereItsCapabilitiesAllowInItsGroup)
{
    newScript("Tree");
    EXPECT_EQ(form->lblMachineType->text(), "Unknown T-500, T1");
    QStringList tree;
    for (QTreeWidgetItemIterator it(form->tvActions); *it; ++it) {
        // A node's own text stays whole and each ancestor's is cut to four letters. Department
        // starts as "Department", becomes "Item/Department" under "Items" and
        // "Save/Item/Department" at the root; " []" is added because it can be checked.
        QString path = (*it)->text(0);
        for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
            path = up->text(0).left(4) + "/" + path;
        tree << path + ((*it)->data(0, Qt::CheckStateRole).isNull() ? "" : " []");
    }
    // Worth noting in the expected list: PLU is missing from the save branch as it can only be
    // sent, Tax and Hourly are missing altogether, and the group "Staff" still stands under the
    // send node although its one file, Clerk, can only be saved.
    EXPECT_EQ(tree, (QStringList{"Save Programs From Register", "Save/Items", "Save/Item/Department []", "Save/Staff",
                                 "Save/Staf/Clerk []", "Send Programs To Register", "Send/Items",
                                 "Send/Item/Department []", "Send/Item/PLU []", "Send/Staff", "Send/Logo []",
                                 "Poll Reports From Register", "Poll/Sales []", "Poll/Cashier []", "Poll/Totals []"}));
}

// What the options dialog shows and what is chosen in it, against the job row's columns.
TEST_F(CalendarTest, TheDialogsChoicesLandInTheJobsColumns)
{
    // The register choice is stored as 16 characters and the cashier choice as 99, with a '1' for
    // each one chosen. The position counts from zero, so the third cashier is character 2.
    const QString zeros16(16, '0'), zeros99(99, '0');
    QString cashier3 = zeros99;
    cashier3[2] = '1';
    const struct {
        const char* name;
        QString report;
        DialogScript fill;
        QVariantMap expected;
    } cases[] = {
        {"no register list", "Sales", [](TfrmEcrRptOpt& f) { f.rgpMode->choose(1); },
         {{"Mode", 1}, {"ConsolidateOpts", zeros16}, {"FloatingOpts", zeros99}, {"Floating", 1}}},
        {"floating cashiers", "Cashier",
         [](TfrmEcrRptOpt& f) {
             // Floating choice 0 keeps the cashiers: list item 2 turns character 2 of the 99 into
             // '1'. The register flags are not empty in this case, as the first register is
             // expected to be set without having been checked here.
             f.rgpFloating->choose(0);
             f.lstCashiers->item(2)->setCheckState(Qt::Checked);
         },
         {{"ConsolidateOpts", "1000000000000000"}, {"FloatingOpts", cashier3}, {"Floating", 0}}},
        {"registers to consolidate", "Cashier",
         [](TfrmEcrRptOpt& f) {
             // With choice 1 the registers count and the cashier flags stay zero. Items 0 and 2
             // give "101" followed by thirteen zeros. Item 0 is checked explicitly, so the result
             // does not lean on what the dialog opens with.
             f.rgpFloating->choose(1);
             f.lstRegisters->item(0)->setCheckState(Qt::Checked);
             f.lstRegisters->item(2)->setCheckState(Qt::Checked);
         },
         {{"ConsolidateOpts", "1010000000000000"}, {"FloatingOpts", zeros99}, {"Floating", 1}}},
        {"custom range", "Totals",
         [](TfrmEcrRptOpt& f) {
             f.rgpCustom->choose(1);
             f.edtFromRange->setText("12");
             // This is the largest value of a signed 32-bit integer, 2^31 - 1, and must still be
             // accepted. The next test takes 3000000000, which lies above it, and expects a
             // refusal.
             f.edtToRange->setText("2147483647");
         },
         {{"CustomType", 1}, {"CustomFrom", 12}, {"CustomTo", 2147483647}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new id in each round, "Map1" to "Map4", keeps the scripts apart, so the row to look at
        // is job 1 of its own script.
        const QString id = QStringLiteral("Map%1").arg(++n);
        newScript(id);
        check(kPollNode, c.report);
        answerOptions(c.fill);
        form->btnAddToScript->click();
        form->navScripts->click(Nav::Post);
        const QVariantMap row = job(id, 1);
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(row.value(it.key()), it.value()) << it.key().toStdString();
    }
    // The three export actions, with the export and print checks.
    for (int action = 0; action < 3; ++action) {
        // The index of the chosen radio button is stored unchanged in ExportAction, so the loop
        // variable serves as both the input and the expected value.
        const QString id = QStringLiteral("Export%1").arg(action);
        newScript(id);
        check(kPollNode, "Sales");
        answerOptions([action](TfrmEcrRptOpt& f) {
            f.chkExportToFile->setChecked(true);
            f.chkPrintReport->setChecked(true);
            f.cbExportFileName->setEditText("/tmp/night.csv");
            f.rgpExportFileOptions->choose(action);
        });
        form->btnAddToScript->click();
        form->navScripts->click(Nav::Post);
        const QVariantMap row = job(id, 1);
        EXPECT_EQ(row.value("ExportAction"), action);
        EXPECT_EQ(row.value("AutoExport"), true);
        EXPECT_EQ(row.value("AutoPrint"), true);
        EXPECT_EQ(row.value("ExportFileName"), "/tmp/night.csv");
    }
    // Covers the four cases and the three export rounds together: a single warning or refusal on
    // the way would show up here with its text.
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
}

// The refusal must do two things: name the field as the dialog labels it, and leave no job behind,
// since jobs are written at once and a half-valid one would otherwise stay in the table.
TEST_F(CalendarTest, ARangeTooBigForItsColumnIsRefusedNamingTheField)
{
    newScript("Big");
    check(kPollNode, "Totals");
    answerOptions([](TfrmEcrRptOpt& f) {
        f.rgpCustom->choose(1);
        f.edtFromRange->setText("3000000000");
    });
    form->btnAddToScript->click();
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts()[0].contains("\"From\"")) << dialogs.messageTexts()[0].toStdString();
    EXPECT_TRUE(jobs("Big").isEmpty());
}

TEST_F(CalendarTest, EditStartsFromTheJobsOwnOptionsAndRewritesThem)
{
    newScript("Edit");
    check(kPollNode, "Sales");
    answerOptions([](TfrmEcrRptOpt& f) {
        f.rgpMode->choose(1);
        f.chkExportToFile->click();
        f.rgpExportFileOptions->choose(2);
    });
    form->btnAddToScript->click();
    form->navScripts->click(Nav::Post);
    // The remembered options are deliberately set against the job's: mode 0 against 1, export
    // action 1 against 2. If the dialog then opens with 1 and 2, the values can only have come
    // from the job's row.
    RptOptions other;   // what the dialog would remember otherwise
    other.mode = 0;
    other.exportFileOptions = 1;
    other.Write("tEcrRptTestSales");

    selectJob(0);
    // Starting at -1, which is no valid choice, makes the checks below fail if the dialog does not
    // open at all.
    int shownMode = -1, shownExport = -1;
    answerOptions([&](TfrmEcrRptOpt& f) {
        shownMode = f.rgpMode->itemIndex();
        shownExport = f.rgpExportFileOptions->itemIndex();
        // Only the mode is changed. The row is expected to hold the new mode 0 and still the
        // export action 2, which shows that rewriting a job keeps the options the user left alone.
        f.rgpMode->choose(0);
    });
    form->btnEditScript->click();
    EXPECT_EQ(shownMode, 1);
    EXPECT_EQ(shownExport, 2);
    EXPECT_EQ(job("Edit", 1).value("Mode"), 0);
    EXPECT_EQ(job("Edit", 1).value("ExportAction"), 2);
    EXPECT_EQ(job("Edit", 1).value("AutoExport"), true);

    // Earlier messages are dropped so that the comparison sees just the answer to an edit without
    // a selected job.
    dialogs.messages.clear();
    form->ScriptList->clearSelection();
    form->btnEditScript->click();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"No item selected to edit."});
}

TEST_F(CalendarTest, JobsKeepTreeOrderAndTheirNumbersRunWithoutGaps)
{
    newScript("Order");
    for (const char* report : {"Sales", "Cashier", "Totals"})
        check(kPollNode, report);
    // The three polls ask for their options one after another, in tree order. Cancelling the
    // second drops Cashier alone, and Totals takes number 2 instead of leaving a gap.
    answerOptions([](TfrmEcrRptOpt&) {});
    answerOptions(nullptr);   // the second dialog is cancelled
    answerOptions([](TfrmEcrRptOpt&) {});
    form->btnAddToScript->click();
    EXPECT_EQ(jobs("Order"), (QStringList{"1:3:Sales", "2:3:Totals"}));
    EXPECT_FALSE(form->cbMachineList->isEnabled());   // the jobs fix the machine

    // Checked in the order Department, Logo, Clerk, but stored as Clerk, Department, Logo, because
    // the save branch stands above the send branch in the tree. The numbers carry on from the two
    // jobs already there, so Clerk becomes 3.
    check(kSendNode, "Department");
    check(kSendNode, "Logo");
    check(kSaveNode, "Clerk");
    form->btnAddToScript->click();
    form->navScripts->click(Nav::Post);
    EXPECT_EQ(jobs("Order"), (QStringList{"1:3:Sales", "2:3:Totals", "3:2:Clerk", "4:1:Department", "5:1:Logo"}));
    EXPECT_EQ(listTexts(form->ScriptList, 0),
              (QStringList{"Poll Report", "Poll Report", "Save From Register", "Send To Register", "Send To Register"}));

    // Moving the first job up or the last one down has no place to go and must leave the order and
    // the numbers as they are.
    selectJob(0);
    form->btnUpClick();
    selectJob(4);
    form->btnDownClick();
    EXPECT_EQ(jobs("Order").size(), 5);
    EXPECT_EQ(jobs("Order").first(), "1:3:Sales");
    EXPECT_EQ(jobs("Order").last(), "5:1:Logo");

    // Moving job 2 down swaps it with job 3: Clerk takes number 2 and Totals number 3. The
    // selection follows the moved job to row 2, so the button can be pressed repeatedly for the
    // same job.
    selectJob(1);
    form->btnDownClick();
    EXPECT_EQ(jobs("Order"), (QStringList{"1:3:Sales", "2:2:Clerk", "3:3:Totals", "4:1:Department", "5:1:Logo"}));
    EXPECT_EQ(form->ScriptList->currentItem(), form->ScriptList->topLevelItem(2));

    // Row 2 is now Totals. Deleting it closes the gap, so Department goes from 4 to 3 and Logo
    // from 5 to 4, both in the table and in the list.
    selectJob(2);
    dialogs.answerMessage(platform::MessageButton::Yes);
    form->btnDeleteScriptItemClick();
    EXPECT_EQ(dialogs.messageTexts().last(), "Delete the Totals Report Script Item?");
    EXPECT_EQ(jobs("Order"), (QStringList{"1:3:Sales", "2:2:Clerk", "3:1:Department", "4:1:Logo"}));
    EXPECT_EQ(listTexts(form->ScriptList), (QStringList{"Sales", "Clerk", "Department", "Logo"}));
    // The question is worded differently for a save, a send and a poll, which is why the two
    // remaining kinds are tried here. The answer is No each time, so the four jobs are still there
    // at the end.
    const struct {
        int row;
        const char* question;
    } refused[] = {{1, "Delete the Save Clerk Program Script Item?"},
                   {2, "Delete the Send Department Program Script Item?"}};
    for (const auto& r : refused) {
        selectJob(r.row);
        dialogs.answerMessage(platform::MessageButton::No);
        form->btnDeleteScriptItemClick();
        EXPECT_EQ(dialogs.messageTexts().last(), r.question);
    }
    EXPECT_EQ(jobs("Order").size(), 4);
}

// A send to a TEC 1595 asks for the terminals, showing the file; cancelled, no job.
TEST_F(CalendarTest, ATec1595SendKeepsItsTerminalsAndACancelledChoiceAddsNothing)
{
    // The screen is already open at this point; the new model counts because newScript() chooses
    // REG2 only afterwards. The terminals 1 and 3 are added before the send, as the terminal
    // dialog needs something to offer.
    setModel("REG2", kTecModel);
    familytables::AddTecTerminals("REG2", "22", {1, 3});
    newScript("Tec", "REG2");
    check(kSendNode, "Department");
    dialogs.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    form->btnAddToScript->click();
    EXPECT_TRUE(jobs("Tec").isEmpty());

    QString shownFile;
    // Checked once more so that the second try does not depend on what the cancelled one left
    // ticked in the tree.
    check(kSendNode, "Department");
    dialogs.answerDialog([&](QDialog& d) {
        auto& f = dynamic_cast<TfrmTerminalSelection&>(d);
        // isVisibleTo() asks whether the box would be seen if its dialog were shown, so it works
        // for a dialog that is not on the screen. A hidden box yields an empty name and fails the
        // check below.
        shownFile = f.edtFileName->isVisibleTo(&f) ? f.edtFileName->text() : QString();
        // Index 2 is terminal 3. Together with terminal 1 it sets characters 0 and 2 of the
        // sixteen flags.
        f.cbxTM[2]->setChecked(true);
        return int(QDialog::Accepted);
    });
    form->btnAddToScript->click();
    EXPECT_EQ(shownFile, "Department");
    EXPECT_EQ(jobs("Tec"), QStringList{"1:1:Department"});
    EXPECT_EQ(job("Tec", 1).value("ConsolidateOpts"), "1010000000000000");   // terminal 1 comes checked
}

// A new script given a taken id is stopped at its first job; the other script stays whole.
TEST_F(CalendarTest, ATakenScriptIdIsRefusedAndTheOtherScriptKeepsItsJobs)
{
    scriptWithSales("Daily");
    // The id is taken, yet it can be typed: the clash comes to light at the first job. It has to
    // be caught there, because jobs are stored by script id and would otherwise be mixed with
    // those of the existing "Daily".
    newScript("Daily");
    check(kSendNode, "Department");
    form->btnAddToScript->click();
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{"Duplicate Key error.  The Script ID already exists.",
                                                   "Change the Script Id to a unique value, or Press Cancel to \r\nabort."}));
    form->navScripts->click(Nav::Cancel);
    EXPECT_EQ(jobs("Daily"), QStringList{"1:3:Sales"});
    EXPECT_EQ(rowCount(dataFolder(), "Script.Dat"), 1);

    // Deleting the script takes its jobs along.
    ASSERT_EQ(form->tblScript.value("ScriptId"), "Daily");
    dialogs.answerMessage(platform::MessageButton::Yes);
    form->navScripts->click(Nav::Delete);
    EXPECT_EQ(rowCount(dataFolder(), "Script.Dat"), 0);
    EXPECT_TRUE(jobs("Daily").isEmpty());
    EXPECT_EQ(form->ScriptList->topLevelItemCount(), 0);
}

// A script id or schedule description longer than its column is refused where it is typed and
// where it is posted, naming the field as the screen shows it ("Script Id", not "ScriptId");
// nothing is stored.
TEST_F(CalendarTest, TooLongAnIdIsRefusedNamingTheFieldAsShown)
{
    // This text has 31 characters, one more than the column takes. The edit lets it be typed in
    // full, and the refusal comes when the id is to be used.
    newScript("A script id of thirty-one chars");
    check(kSendNode, "Department");
    form->btnAddToScript->click();
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_EQ(form->ScriptList->topLevelItemCount(), 0) << "no job under another id";
    EXPECT_EQ(rowCount(dataFolder(), "ScriptItems.Dat"), 0);
    // The messages are not cleared in between, so the loop below checks the wording of the refusal
    // at the added job as well as those at Post.
    form->navScripts->click(Nav::Post);
    ASSERT_FALSE(dialogs.messageTexts().isEmpty());
    for (const QString& text : dialogs.messageTexts()) {
        EXPECT_TRUE(text.endsWith("is longer than the 30 characters of field \"Script Id\"")) << text.toStdString();
        EXPECT_FALSE(text.contains("ScriptId")) << text.toStdString();
    }
    form->navScripts->click(Nav::Cancel);
    EXPECT_EQ(rowCount(dataFolder(), "Script.Dat"), 0);

    scriptWithSales("Daily");
    dialogs.messages.clear();
    // Again 31 characters, this time for the description. The messages have to name the row by its
    // shown label and number, and cancelling must leave no schedule behind.
    newSchedule("A description of thirty-one chs");
    addScheduleItem("REG1", "Daily", "06:00");
    form->navSchedules->click(Nav::Post);
    ASSERT_FALSE(dialogs.messageTexts().isEmpty());
    for (const QString& text : dialogs.messageTexts())
        EXPECT_TRUE(text.contains("New row \"Schedule Id\" 1: ")) << text.toStdString();
    form->navSchedules->click(Nav::Cancel);
    EXPECT_EQ(rowCount(dataFolder(), "Schedule.Dat"), 0);
}

// A script id longer than its column, its box left for another page by a click on its tab or
// the wheel over the tabs: the refusal is told once and no page turns, the id in sight as
// typed; once it is mended the page turns.
TEST_F(CalendarTest, AScriptIdRefusedAsItsPageIsLeftTurnsNoPage)
{
    // Real clicks, wheel turns and focus changes need widgets that are laid out and shown, so this
    // test gives the screen a size and shows it, unlike the ones above.
    form->resize(1000, 700);
    form->show();
    const kit::testing::DesktopBoxes desktop(dialogs, kit::testing::FocusAfterBox::ComesBack, form);
    QTabBar* tabs = form->pgcCalendar->tabBar();
    const QString tooLong = "A script id of thirty-one chars";
    const std::pair<const char*, std::function<void()>> turns[] = {
        {"a click on the Schedules tab", [&] { platform::testing::userClick(tabs, tabs->tabRect(1).center()); }},
        {"the wheel down over the tabs", [&] { platform::testing::userWheel(tabs, tabs->tabRect(0).center(), -1); }},
    };
    // Both ways of leaving go through the same steps. A round ends back on the first page with the
    // new script cancelled, which is the state the next one starts from; the assertion below
    // guards it.
    for (const auto& [how, turn] : turns) {
        SCOPED_TRACE(how);
        ASSERT_EQ(form->pgcCalendar->currentIndex(), 0);
        platform::testing::userClick(form->navScripts->button(Nav::Insert));
        kit::testing::ClickIntoAndChooseAll(form->edtScriptId);
        platform::testing::userKeyClicks(form->edtScriptId, tooLong);
        // Cleared right before the turn, so the count afterwards covers this attempt alone.
        dialogs.messages.clear();
        turn();
        desktop.settle();
        ASSERT_EQ(dialogs.messageTexts().size(), 1) << dialogs.messageTexts().join("|").toStdString();
        EXPECT_TRUE(dialogs.messageTexts().first().endsWith("is longer than the 30 characters of field \"Script Id\""))
            << dialogs.messageTexts().first().toStdString();
        EXPECT_EQ(form->pgcCalendar->currentIndex(), 0) << "the id refused stays in sight";
        EXPECT_EQ(form->edtScriptId->text(), tooLong);
        EXPECT_EQ(QApplication::focusWidget(), form->edtScriptId);

        // Takes off the last of the 31 characters, and the remaining 30 fit. The same turn is then
        // repeated, and the message count staying at 1 means the second attempt raised no
        // complaint.
        platform::testing::userKeyClick(form->edtScriptId, Qt::Key_Backspace);
        turn();
        desktop.settle();
        EXPECT_EQ(dialogs.messageTexts().size(), 1) << "no second word";
        EXPECT_EQ(form->pgcCalendar->currentIndex(), 1) << "the id mended, the page turns";
        platform::testing::userClick(tabs, tabs->tabRect(0).center());
        platform::testing::userClick(form->navScripts->button(Nav::Cancel));
    }
    EXPECT_EQ(rowCount(dataFolder(), "Script.Dat"), 0);
}

TEST_F(CalendarTest, DroppedNewScriptsAndSchedulesLeaveNoItems)
{
    // Cancelled with jobs.
    newScript("Gone");
    check(kSendNode, "Department");
    check(kSendNode, "PLU");
    form->btnAddToScript->click();
    // The jobs are in the table although the script itself has not been posted. That is why Cancel
    // has to delete them: undoing the master row alone would leave them orphaned.
    EXPECT_EQ(jobs("Gone").size(), 2);
    form->navScripts->click(Nav::Cancel);
    EXPECT_TRUE(jobs("Gone").isEmpty());
    EXPECT_TRUE(form->ScriptList->topLevelItemCount() == 0);

    // Posted without jobs: "Yes" drops the script.
    newScript("Empty");
    dialogs.answerMessage(platform::MessageButton::Yes);
    form->navScripts->click(Nav::Post);
    EXPECT_EQ(dialogs.messageTexts().last(), "No Script items selected.  Unable to save Script.  Continue?");
    EXPECT_EQ(rowCount(dataFolder(), "Script.Dat"), 0);

    // A schedule with an item, cancelled; its number comes again after a reopen, empty.
    scriptWithSales("Daily");
    // With no schedules stored, the first number is 1. It is not handed out again after Cancel
    // while the screen stays open, but reopening works the next number out from the stored
    // schedules and reaches 1 again.
    newSchedule("Night");
    EXPECT_EQ(form->edtScheduleId->text(), "1");
    addScheduleItem("REG1", "Daily", "23:00");
    EXPECT_EQ(scheduleItems(1).size(), 1);
    form->navSchedules->click(Nav::Cancel);
    EXPECT_TRUE(scheduleItems(1).isEmpty());
    newSchedule("Second");
    EXPECT_EQ(form->edtScheduleId->text(), "2");   // used up until the screen opens again
    form->navSchedules->click(Nav::Cancel);
    reopen();
    newSchedule("Again");
    EXPECT_EQ(form->edtScheduleId->text(), "1");
    // The number 1 is in use a second time. Had the cancelled schedule left its item behind, that
    // item would now appear as part of the new one.
    EXPECT_EQ(form->ScheduleList->topLevelItemCount(), 0);
    EXPECT_EQ(rowCount(dataFolder(), "ScheduleItems.Dat"), 0);
}

TEST_F(CalendarTest, ScheduleNumbersItemsAndTheirChecks)
{
    scriptWithSales("Daily");
    scriptWithSales("Other", "REG3");   // model 0: not offered for REG1
    // Makes schedules 1 to 4. Number 2 is then deleted, and the next schedule must get 5, so a
    // number freed in the middle is not filled in again.
    for (int n = 1; n <= 4; ++n) {
        newSchedule(QStringLiteral("S%1").arg(n));
        addScheduleItem("REG1", "Daily", "06:00");
        form->navSchedules->click(Nav::Post);
    }
    EXPECT_EQ(rowCount(dataFolder(), "Schedule.Dat"), 4);
    // Moves the table to schedule 2, because the navigator deletes the current row. The schedule's
    // items have to go with it.
    form->tblSchedule.findKey({2});
    dialogs.answerMessage(platform::MessageButton::Yes);
    form->navSchedules->click(Nav::Delete);
    EXPECT_TRUE(scheduleItems(2).isEmpty());
    newSchedule("Fifth");
    EXPECT_EQ(form->edtScheduleId->text(), "5");

    // Two scripts exist, but "Other" was made for the model of REG3, so REG1 is offered just
    // "Daily".
    choose(form->cbScheduleMachine, "REG1");
    EXPECT_EQ(form->cbScripts->count(), 1);
    EXPECT_EQ(form->cbScripts->itemText(0), "Daily");

    dialogs.messages.clear();
    // A time that cannot be read is refused with the accepted form spelled out, and nothing is
    // stored. An empty time, tried at the end of this test, has a shorter message of its own.
    form->dtpTimeToPoll->setText("25:00");
    choose(form->cbScripts, "Daily");
    form->btnAddToSchedule->click();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"\"25:00\" does not fit field \"Time To Poll\", which takes \"a time "
                                                  "of day as hh:mm, from 00:00 to 23:59\""});
    EXPECT_TRUE(scheduleItems(5).isEmpty());

    for (const char* time : {"07:00", "08:00", "09:00"})
        addScheduleItem("REG1", "Daily", time);
    // Editing loads the second item into the input boxes, and the next click on the add button
    // rewrites that item instead of appending a fourth. The changed item keeps number 2 and its
    // place between the others.
    form->ScheduleList->setCurrentItem(form->ScheduleList->topLevelItem(1));
    form->btnEditScheduleItemClick();
    EXPECT_EQ(form->dtpTimeToPoll->text(), "08:00");
    form->dtpTimeToPoll->setText("08:30");
    form->btnAddToSchedule->click();
    EXPECT_EQ(scheduleItems(5), (QStringList{"1:Daily@07:00", "2:Daily@08:30", "3:Daily@09:00"}));

    // After the second item is deleted the third moves up to number 2, and the list on the screen
    // shows the same two times as the table.
    form->ScheduleList->setCurrentItem(form->ScheduleList->topLevelItem(1));
    dialogs.answerMessage(platform::MessageButton::Yes);
    form->btnDeleteScheduleItemClick();
    EXPECT_EQ(scheduleItems(5), (QStringList{"1:Daily@07:00", "2:Daily@09:00"}));
    EXPECT_EQ(listTexts(form->ScheduleList, 2), (QStringList{"07:00", "09:00"}));

    dialogs.messages.clear();
    form->dtpTimeToPoll->clear();
    choose(form->cbScheduleMachine, "REG1");
    choose(form->cbScripts, "Daily");
    form->btnAddToSchedule->click();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Missing Time To Poll"});
}

// Past ten scripts the script list of a schedule item shows its progress; a machine gone
// meanwhile is said so.
TEST_F(CalendarTest, ManyScriptsShowTheirLoadingAndAMissingMachineIsSaidSo)
{
    // The ids are padded to two digits, "S01" to "S11". The last script gets model 0 and does not
    // fit, so eleven scripts are read and ten are offered.
    for (int n = 1; n <= 11; ++n)
        appendRow("Script.Dat", {{"ScriptId", QStringLiteral("S%1").arg(n, 2, 10, QChar('0'))}, {"MachineId", "REG1"},
                                 {"MFG", kTestMfg}, {"Model", n == 11 ? 0 : kCalendarModel}, {"RomVersion", 0}});
    // The rows were written straight into the table, past the open screen, so it is opened anew to
    // read them.
    reopen();
    newSchedule("Many");
    // The scripts name REG1, yet they are offered for REG2: what counts is the register model, not
    // the machine a script was made on.
    choose(form->cbScheduleMachine, "REG2");   // same model as REG1
    EXPECT_EQ(form->cbScripts->count(), 10);
    ASSERT_EQ(progress.windows.size(), 1u);
    EXPECT_EQ(progress.windows[0]->caption, "Adding Scripts to Script List");
    EXPECT_EQ(progress.windows[0]->text, "Loading Script Items");
    EXPECT_EQ(progress.windows[0]->maximum, 16);
    EXPECT_FALSE(progress.windows[0]->open);

    {
        Table machines(dataFolder(), "Machine");
        machines.open();
        ASSERT_TRUE(machines.findKey({"REG2"}));
        machines.remove();
    }
    // The box already stands on REG2, so setCurrentIndex() changes nothing here; it is the
    // activated() signal sent by choose() that makes the screen look again.
    choose(form->cbScheduleMachine, "REG2");
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Machine not found."});
    EXPECT_EQ(form->cbScripts->count(), 0);
}

// Built on the screen, run from "Run Schedule": the poll goes out with the options chosen
// here, nobody is asked anything on the way, and the row ends in the history.
TEST_F(CalendarTest, AScheduleBuiltHereRunsFromRunScheduleWithItsOptions)
{
    newScript("Nightly");
    check(kPollNode, "Sales");
    answerOptions([](TfrmEcrRptOpt& f) { f.rgpMode->choose(1); });   // Z
    form->btnAddToScript->click();
    form->navScripts->click(Nav::Post);
    newSchedule("Night");
    addScheduleItem("REG1", "Nightly", "23:00");
    form->navSchedules->click(Nav::Post);
    EXPECT_EQ(rowCount(dataFolder(), "Schedule.Dat"), 1);
    // The screen is gone before the run starts, so the run has only what was stored in the tables.
    // The pointer is set to null because TearDown() deletes it as well.
    delete form;
    form = nullptr;
    // No prepared answer may be left over, as it could quietly answer a question asked during the
    // run. The one dialog counted so far is the options dialog of the job, and the count must
    // still be 1 after the run.
    ASSERT_TRUE(dialogs.allAnswersUsed());
    EXPECT_EQ(dialogs.dialogTitles.size(), 1);

    simulate();
    TfrmCommSelection selection(nullptr, CommSelectionMode::Schedule);
    selection.Begin();
    EXPECT_EQ(dialogs.dialogTitles.size(), 1);   // nobody asked again
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
    Table polls(reportFolder(), "AllPolls");
    polls.open();
    ASSERT_EQ(polls.recordCount(), 1);
    polls.first();
    EXPECT_EQ(polls.value("MachineId"), "REG1");
    // Closes the circle: the mode chosen in the dialog was stored with the job, read back by the
    // run and handed to the report, whose CreatePollRecord() wrote it here.
    EXPECT_EQ(polls.value("Info1"), 1);   // reset (Z)
    EXPECT_EQ(rowCount(reportFolder(), "tEcrRptTestSales"), 2);
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].status, kGood);
    // A finished row has left the pending table; the single good entry in the history is what
    // remains of it.
    EXPECT_EQ(rowCount(dataFolder(), "Pending"), 0);
}

// The user's guide's first steps with the scheduler, word for word: a script, a schedule and a
// daily calendar set made with the clicks and keys the guide names, each text where the guide
// says the cursor is.
TEST_F(CalendarTest, TheGuidesStepsMakeAScriptAScheduleAndADailySet)
{
    form->resize(1280, 800);
    form->show();
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // checks of where the cursor stands depend on it.
    QApplication::setActiveWindow(form);
    // Finds the page by its caption, with the blanks around it. An unknown caption turns no page,
    // and the assertion after the loop then reports it.
    const auto tab = [&](const QString& caption) {
        for (int i = 0; i < form->pgcCalendar->count(); ++i)
            if (form->pgcCalendar->tabText(i) == caption)
                form->pgcCalendar->setCurrentIndex(i);
        ASSERT_EQ(form->pgcCalendar->tabText(form->pgcCalendar->currentIndex()), caption);
    };
    const auto press = [](QAbstractButton* button, const QString& caption) {
        // simplified() turns line breaks and runs of blanks into single blanks, so a caption
        // spread over lines compares equal to the one the guide prints.
        ASSERT_EQ(button->text().simplified(), caption);   // "Add To Script" stands on three lines
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const auto typeWhereTheCursorIs = [](QWidget* expected, const QString& text) {
        // Checks the focus before typing and does not set it, so the test fails if Insert no
        // longer puts the cursor into the box the guide speaks of.
        ASSERT_EQ(QApplication::focusWidget(), expected);
        QTest::keyClicks(expected, text);
    };

    // Tab " Scripts ": +, the "Script Id", the "Machine Id" under it, a poll (which asks for
    // its report options), "Add To Script", then the check mark.
    tab(" Scripts ");
    press(form->navScripts->button(Nav::Insert), "+");
    typeWhereTheCursorIs(form->edtScriptId, "Nightly");
    choose(form->cbMachineList, "REG1");
    answerOptions([](TfrmEcrRptOpt&) {});
    check(kPollNode, "Sales");
    press(form->btnAddToScript, "Add To Script");
    press(form->navScripts->button(Nav::Post), "\u2713");
    EXPECT_EQ(jobs("Nightly").size(), 1);

    // Tab " Schedules ": +, the "Description" (the "Schedule Id" is given), "Machine To Poll",
    // "Script Id", "Time To Poll" as hh:mm, "Add to Schedule", then the check mark.
    tab(" Schedules ");
    press(form->navSchedules->button(Nav::Insert), "+");
    EXPECT_EQ(form->edtScheduleId->text(), "1");
    typeWhereTheCursorIs(form->edtDescription, "Night");
    choose(form->cbScheduleMachine, "REG1");
    choose(form->cbScripts, "Nightly");
    // Here the focus is set by hand: choosing from the boxes in code does not move the cursor the
    // way a user's click into the time box would.
    form->dtpTimeToPoll->setFocus();
    typeWhereTheCursorIs(form->dtpTimeToPoll, "23:00");
    press(form->btnAddToSchedule, "Add to Schedule");
    press(form->navSchedules->button(Nav::Post), "\u2713");
    EXPECT_EQ(scheduleItems(1), QStringList{"1:Nightly@23:00"});

    // Tab " Calendar ": "New" opens the set editor; frequency "Daily" with its radio button
    // "Daily", the schedule moved to "Selected Schedules" with ">", OK.
    tab(" Calendar ");
    TfraCalendarTab& calendar = *form->fraCalendar;
    TfraCalendarSetEditor& editor = *calendar.pnlAddSchedule;
    press(calendar.btnNewSet, "New");
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.cbFrequency->currentText(), "Daily");
    // Pressed too early on purpose. The message must appear and the editor stay open, so that the
    // missing choices can be made and OK pressed again.
    press(editor.btnOk, "OK");   // as the guide once read: no radio button, no schedule
    EXPECT_EQ(dialogs.messageTexts().last(), "Missing Data, unable to save.");
    press(editor.rbDaily, "Daily");
    editor.lvAvailable->setCurrentItem(editor.lvAvailable->topLevelItem(0));
    press(editor.btnSelect, ">");
    ASSERT_EQ(editor.lvSelected->topLevelItemCount(), 1);
    EXPECT_EQ(editor.lvSelected->topLevelItem(0)->text(1), "Night");
    press(editor.btnOk, "OK");
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(calendar.lblSetNumber->text(), "Set 1 of 1");
    EXPECT_TRUE(calendar.reScheduleSets->toPlainText().endsWith("Performed Daily"))
        << calendar.reScheduleSets->toPlainText().toStdString();
    // The whole walk through the three tabs may raise just the one message provoked above.
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Missing Data, unable to save."});
    EXPECT_EQ(rowCount(dataFolder(), tCalendar::GetCalendarTableName()), 1);
}

TEST_F(CalendarTest, TheScreenIsThePollingSchedulesMaker)
{
    installCalendarScreen();
    QWidget panel;
    // `made` is declared after `panel` and so is destroyed first. A child widget takes itself out
    // of its parent when it is deleted, so the panel does not delete it a second time.
    std::unique_ptr<QWidget> made(pollingScreens().calendar(&panel));
    ASSERT_NE(dynamic_cast<TfrmCalendarMaint*>(made.get()), nullptr);
    EXPECT_EQ(made->parentWidget(), &panel);
    // The registered maker is shared by the whole process; clearing it keeps later tests from
    // finding this screen there.
    pollingScreens().calendar = nullptr;
    EXPECT_EQ(platform::helpService().keyword(), "Polling_Schedule");   // set when this test's screen opened
    EXPECT_EQ(form->pgcCalendar->count(), 3);
    EXPECT_EQ(form->pgcCalendar->tabText(2), " Calendar ");
    // the Calendar tab's Help opens the screen's topic, as the other two tabs' do
    platform::RecordingLauncher launcher;
    // For the rest of the test the opened address is recorded in `launcher`, and no browser
    // starts.
    platform::ScopedLauncher installedLauncher(launcher);
    platform::HelpService& help = platform::helpService();
    QTemporaryDir pages;
    // The help service is shared as well, so its folder and file are remembered and put back after
    // the click, ahead of the assertions on the result.
    const QString oldBase = help.baseFolder(), oldFile = help.helpFile();
    help.setBaseFolder(pages.path());
    help.setHelpFile(platform::HelpService::kMainHelpFile);
    QDir().mkpath(pages.filePath("help"));
    // An empty page is enough, because the test compares the path that was opened and not its
    // contents.
    QFile page(pages.filePath("help/Polling_Schedule.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    form->fraCalendar->btnHelp->click();
    help.setBaseFolder(oldBase);
    help.setHelpFile(oldFile);
    ASSERT_EQ(launcher.urls.size(), 1);
    EXPECT_EQ(launcher.urls.first().toLocalFile(), page.fileName());
}

// Sends options to columns and back without a screen. The remembered values differ from the chosen
// ones, so a register list of true, false, true coming back shows that the row wins over the
// remembered single false.
TEST(ScriptItemOptions, ARowGivesBackItsChoicesOverTheRememberedOnes)
{
    RptOptions chosen;
    chosen.mode = 1;
    chosen.custom = 1;
    chosen.fromRange = "5";
    chosen.toRange = "9";
    chosen.registers = {true, false, true};
    chosen.exportFileOptions = 2;
    // These flags make the row keep the register choice but not the floating one. That is why,
    // further down, floating comes back as the remembered 0 while the other values come from the
    // row.
    const QVariantMap row = ScriptItemOptions{true, false}.Columns(chosen);
    RptOptions remembered;
    remembered.floating = 0;
    remembered.registers = {false};
    const RptOptions back = ScriptItemOptions::FromColumns(row, remembered);
    EXPECT_EQ(back.mode, 1);
    EXPECT_EQ(back.fromRange, "5");
    EXPECT_EQ(back.toRange, "9");
    EXPECT_EQ(back.registers, (QList<bool>{true, false, true}));
    EXPECT_EQ(back.exportFileOptions, 2);
    EXPECT_EQ(back.floating, 0);   // not kept with the job: stays as remembered
}

} // namespace
