// Machine setup on a data folder of its own, with made-up models filed under real maker
// codes: a "410" without TCP/IP whose second ROM version is "Skip", and a "600" with TCP/IP
// and the two machine-bound files.
#include "shell/setup/tfrmmachine.h"

#include "engine/commmachine.h"
#include "engine/commwindow.h"
#include "engine/ecrmaint.h"
#include "engine/ecrregistry.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/ini/inifile.h"
#include "platform/testing/userinput.h"
#include "shell/kit/dbcombobox.h"
#include "shell/setup/tdlgcommport.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/testing/typedboxes.h"
#include "shell/programstate.h"
#include "shell/setup/tfrmsecurity.h"
#include "shell/setup/tfrmstoremaint.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using State = kit::DataTable::State;
using platform::MessageButton;

namespace {

constexpr int kMaker = 2;

class FakeRegister : public tEcr {
public:
    FakeRegister(int rom, bool tcp) : tEcr(rom), m_tcp(tcp) {}
    QString ClassName() const override { return m_tcp ? QStringLiteral("tEcrFake600") : QStringLiteral("tEcrFake410"); }
    bool SupportsTcpIp() const override { return m_tcp; }
    int ProgramCount() const override { return int(files().size()); }
    QString ProgramName(int index) const override { return files().value(index); }
    int RomVersionCount() const override { return 3; }
    QString RomVersionName(int index) const override { return QStringList{"RCC1A", "Skip", "RCC2A"}.value(index); }
    QStringList BaudRateList() const override { return {"9600", "19200"}; }

private:
    QStringList files() const
    {
        return m_tcp ? QStringList{"Department", "Inline Preset", "Terminal Connection"} : QStringList{"Department"};
    }
    bool m_tcp;
};

class FakeBrand : public tEcr {
public:
    explicit FakeBrand(int rom) : tEcr(rom) {}
    QString ClassName() const override { return QStringLiteral("tEcrFakeBrand"); }
    int ModelCount() const override { return 3; }
    QString ModelName(int index) const override { return QStringList{"410", "600", "800"}.value(index); }
};

class MachineScreenTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        PollingDataPath = dataFolder();
        for (int mfg : {1, 2, 3, 4}) {
            EcrModels().removeMaker(mfg);   // the fakes alone, not the families' own models
            EcrModels().addBrand<FakeBrand>(mfg);
        }
        // ROM version 1 ("Skip") has no class; model 2 ("800") none at all.
        for (bool tcp : {false, true}) {
            const auto make = [tcp](int rom) { return std::make_unique<FakeRegister>(rom, tcp); };
            EcrModels().addModel(kMaker, tcp ? 1 : 0, 0, 0, make, make);
            EcrModels().addModel(kMaker, tcp ? 1 : 0, 2, 2, make, make);
        }
        platform::NavPage machines;
        machines.caption = "Machine List";
        machines.name = "btnMachineList";
        bar.addPage(machines);
        platform::setMainNavBar(&bar);
    }
    void TearDown() override
    {
        screen.reset();
        platform::setMainNavBar(nullptr);
        EcrModels().clear();
        PollingDataPath.clear();
        EcrTestBed::TearDown();
    }

    TfrmMachine& show(int startRecord)
    {
        screen = std::make_unique<TfrmMachine>(nullptr, startRecord, nullptr);
        screen->resize(900, 600);
        screen->show();
        platform::testing::userActivate(screen.get());
        return *screen;
    }

    // A new machine: id, program id, number, store, maker, model, ROM version, comm type.
    void fill(TfrmMachine& s, const QString& id, int model, int comm)
    {
        auto& t = s.tblToUse;
        t.setValue("MachineId", id);
        t.setValue("ProgramId", "P1");
        t.setValue("MachineNumber", 1);
        t.setValue("StoreNumber", 1);
        t.setValue("Mfg", kMaker);
        s.cbxMFGChange();
        t.setValue("Model", model);
        s.cbxModelChange();
        t.setValue("ROM Version", 0);
        s.cbxRomVersionChange();
        t.setValue("CommType", comm);
    }

    // A new direct machine of `model` entered and posted on the screen, which stays open.
    TfrmMachine& storedMachine(const QString& id, int model)
    {
        TfrmMachine& s = show(-1);
        fill(s, id, model, 0);
        s.tblToUse.setValue("BaudRate", 9600);
        s.tblToUse.setValue("CommPort", "COM1");
        s.tblToUse.post();
        return s;
    }

    // The editor of the first program row's "Program Id" on the Programs page, its text
    // selected for typing over; null when it did not open.
    QLineEdit* editFirstProgramId(TfrmMachine& s)
    {
        s.PageControl1->setCurrentWidget(s.tsPrograms);
        if (!s.tblMachinePrgs.first())
            return nullptr;
        kit::DbGrid* grid = s.grdMachinePrgs;
        const QModelIndex cell = grid->model()->index(0, 2);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (editor)
            editor->selectAll();
        return editor;
    }

    // The page of `page` turned as a user turns it: a click on its tab.
    static void turnTo(QTabWidget* pages, QWidget* page)
    {
        QTabBar* tabs = pages->tabBar();
        platform::testing::userClick(tabs, tabs->tabRect(pages->indexOf(page)).center());
        ASSERT_EQ(pages->currentWidget(), page);
    }

    // The text of `box` chosen as a user chooses all of it to type over: a click into it, then
    // Control with A.
    static void chooseAllOf(QWidget* box)
    {
        platform::testing::userClick(box);
        platform::testing::userKeyClick(box, Qt::Key_A, Qt::ControlModifier);
    }

    QStringList prgRows(const QString& machineId)
    {
        platform::Table t(dataFolder(), "MachinePrgs");
        t.open();
        QStringList rows;
        for (bool more = t.first(); more; more = t.next())
            if (t.value("MachineId").toString() == machineId)
                rows << t.value("PrgName").toString() + "=" + t.value("PrgId").toString();
        return rows;
    }

    QStringList items(kit::DbComboBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i) + "=" + box->itemData(i).toString();
        return texts;
    }

    platform::NavBarModel bar;
    std::unique_ptr<TfrmMachine> screen;
};

TEST_F(MachineScreenTest, ANewMachineOnAnEmptyStoreTableGetsTheDefaultStoreAndTheRegisteredLists)
{
    TfrmMachine& s = show(-1);
    EXPECT_EQ(s.tblToUse.state(), State::Insert);
    EXPECT_TRUE(s.NewMachine);
    EXPECT_TRUE(s.edtMachineId->isEnabled());
    EXPECT_EQ(s.lblNumberSatellites->text(), "None Allocated");
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{"After entering all your data press the 'Check Mark' on the navigator bar to post."});
    EXPECT_EQ(s.tblToUse.value("SwitchType"), "None");
    EXPECT_EQ(items(s.cbStoreNumber), QStringList{"Default=1"});
    EXPECT_EQ(items(s.cbxMFG), (QStringList{"Casio=4", "Sam4s=1", "Sharp=2", "TEC=3"}));
    s.tblToUse.setValue("Mfg", kMaker);
    s.cbxMFGChange();
    EXPECT_EQ(items(s.cbxModel), (QStringList{"410=0", "600=1"}));   // "800" has no class
    s.tblToUse.setValue("Model", 0);
    s.cbxModelChange();
    EXPECT_EQ(items(s.cbxRomVersion), (QStringList{"RCC1A=0", "RCC2A=2"}));
    EXPECT_EQ(s.lblCurrentProgram->text(), "Machine Table");
    QApplication::processEvents();   // the record's controls are not squeezed under the grid
    EXPECT_GE(s.pnlDetail->height(), s.detailArea()->sizeHint().height());

    s.PageControl1->setCurrentWidget(s.tsPrograms);   // no programs before the machine is stored
    EXPECT_EQ(s.PageControl1->currentWidget(), s.tsDetail);
}

// The programming file last opened elsewhere stays current; a new machine, store or user
// must not be filled from it.
TEST_F(MachineScreenTest, NoSetupScreenFillsANewRowFromTheOpenProgrammingFile)
{
    int asked = 0;
    auto program = std::make_unique<maint::testing::FakeProgram>();
    program->defaults = [&asked](platform::Table&) { ++asked; };
    CurrentEcrPrg = std::move(program);
    EXPECT_EQ(show(-1).tblToUse.state(), State::Insert);
    TfrmStoreMaint stores(nullptr, nullptr);
    TfrmSecurity users(nullptr, nullptr);
    for (TfrmBaseMaintGrid* other : std::initializer_list<TfrmBaseMaintGrid*>{&stores, &users}) {
        other->show();
        other->tblToUse.append();
        EXPECT_EQ(other->tblToUse.state(), State::Insert);
    }
    EXPECT_EQ(asked, 0);
}

TEST_F(MachineScreenTest, ThePostChecksRunInOrderEachWithItsPageAndControl)
{
    TfrmMachine& s = show(-1);
    struct Step {
        std::function<void(kit::DataTable&)> fillGap;   // what mends the previous gap
        const char* message;
        QWidget* page;
        QWidget* control;
    };
    const auto set = [](const char* f, QVariant v) { return [f, v](kit::DataTable& t) { t.setValue(f, v); }; };
    const std::vector<Step> steps = {
        {nullptr, "Please enter a Machine Id!", s.tsDetail, s.edtMachineId},
        {set("MachineId", "TILL 1"), "Please select a Program Id!", s.tsDetail, s.edtProgramId},
        {set("ProgramId", "P1"), "Please select a Machine Number!", s.tsDetail, s.edtMachineNum},
        {set("MachineNumber", 1), "Please select a Manufacturer!", s.tsDetail, s.cbxMFG},
        {set("Mfg", kMaker), "Please select a Register Model!", s.tsDetail, s.cbxModel},
        {set("Model", 0), "Please select a Store!", s.tsDetail, s.cbStoreNumber},
        {set("StoreNumber", 1), "Please select a Comm Type!", s.tsDetail, s.cbCommType},
        {set("CommType", 2), "Please select a ROM version!", s.tsDetail, s.cbxRomVersion},
        {set("ROM Version", 1), "The ROM version selected is not supported for this Register Model", s.tsDetail, s.cbxRomVersion},
        {set("ROM Version", 0), "The Register selected does NOT support TCP/IP Communication", s.tsDetail, s.cbCommType},
        {set("CommType", 0), "You must select a baud rate when Direct Connect is Used!", s.tsDetail, s.cbxBaudRate},
        {set("BaudRate", 9600), "You must select a Comm Port when Direct Connect or Dial Up is used!", s.tsComm, s.cbxCommPort},
        {set("CommType", 1), "You must select a Comm Port when Direct Connect or Dial Up is used!", s.tsComm, s.cbxCommPort},
        {set("CommPort", "COM2"), "You must enter a Phone Number when Dial Up is used!", s.tsComm, s.edtPhone},
    };
    for (const Step& step : steps) {
        if (step.fillGap) {
            step.fillGap(s.tblToUse);
            s.cbxRomVersionChange();
        }
        s.PageControl1->setCurrentIndex(step.page == s.tsDetail ? 1 : 0);
        dialogs.messages.clear();
        EXPECT_THROW(s.tblToUse.post(), kit::PostAborted) << step.message;
        EXPECT_EQ(dialogs.messageTexts(), QStringList{step.message});
        EXPECT_EQ(s.PageControl1->currentWidget(), step.page) << step.message;
        EXPECT_EQ(QApplication::focusWidget(), step.control) << step.message;
    }
    s.tblToUse.setValue("Phone", "555w1234");
    s.tblToUse.post();
    EXPECT_EQ(s.tblToUse.state(), State::Browse);
    EXPECT_EQ(s.tblToUse.value("EcrClass"), "tEcrFake410");
    EXPECT_EQ(prgRows("TILL 1"), QStringList{"Department=P1"});
    EXPECT_FALSE(s.NewMachine);
    ASSERT_GE(bar.page(0).items.size(), 4);
    EXPECT_EQ(bar.page(0).items.last().text, "TILL 1");
    EXPECT_FALSE(s.edtMachineId->isEnabled());
}

TEST_F(MachineScreenTest, TcpIpAddressesAndMachineBoundFiles)
{
    TfrmMachine& s = show(-1);
    fill(s, "TILL 6", 1, 2);
    EXPECT_THROW(s.tblToUse.post(), kit::PostAborted);
    EXPECT_EQ(dialogs.messageTexts().last(), "You must enter a PC IP Address");
    for (const auto& [typed, stored] : std::vector<std::pair<QString, QString>>{
             {"010.000.000.001", "10.0.0.1"}, {"256.1.1.1", ""}, {"1.2.x.4", ""}, {"", ""}}) {
        s.tblToUse.setValue("PCAddress", typed);
        dialogs.messages.clear();
        s.IPFormat(s.edtPCAddress);
        if (stored.isEmpty() && !typed.isEmpty())
            EXPECT_EQ(dialogs.messageTexts(), QStringList{"A TCP/IP address is four numbers from 0 to 255 separated by dots."});
        else
            EXPECT_EQ(s.tblToUse.value("PCAddress").toString(), stored) << typed.toStdString();
    }
    s.tblToUse.setValue("PCAddress", "256.1.1.1");   // the post refuses it too
    s.tblToUse.setValue("RegAddress", "10.0.0.2");
    s.tblToUse.setValue("GatewayAddress", "4001");
    EXPECT_THROW(s.tblToUse.post(), kit::PostAborted);
    s.tblToUse.setValue("PCAddress", "10.0.0.1");
    s.tblToUse.post();
    EXPECT_EQ(prgRows("TILL 6"),
              (QStringList{"Department=P1", "Inline Preset=TILL 6", "Terminal Connection=TILL 6"}));
}

TEST_F(MachineScreenTest, AProgramIdChangeAnsweredNoKeepsTheOldIdAndYesRepointsAllButTheMachineBoundFiles)
{
    TfrmMachine& s = storedMachine("TILL 6", 1);
    s.tblToUse.edit();
    s.tblToUse.setValue("ProgramId", "P2");
    dialogs.answerMessage(MessageButton::No);
    s.tblToUse.post();
    EXPECT_EQ(s.tblToUse.value("ProgramId"), "P1");
    EXPECT_EQ(prgRows("TILL 6"), (QStringList{"Department=P1", "Inline Preset=TILL 6", "Terminal Connection=TILL 6"}));

    s.tblToUse.edit();
    s.tblToUse.setValue("ProgramId", "P2");
    dialogs.answerMessage(MessageButton::Yes);
    s.tblToUse.post();
    EXPECT_EQ(s.tblToUse.value("ProgramId"), "P2");
    EXPECT_EQ(prgRows("TILL 6"), (QStringList{"Department=P2", "Inline Preset=TILL 6", "Terminal Connection=TILL 6"}));
    EXPECT_EQ(dialogs.messageTexts().count(
                  "The Program Id has changed, would you like to update the \r\nProgram Id for all programs as well?"),
              2);
}

// A new machine's program rows are one write: a machine id longer than the 16 characters a
// machine-bound file's row keeps for it leaves none of them (its other files' rows are made
// when first used), said once after the write.
TEST_F(MachineScreenTest, ANewMachinesProgramRowsAreWrittenTogetherOrNotAtAllAndSaidOnce)
{
    const QString id = QStringLiteral("NINETEEN CHAR TILLS");
    storedMachine(id, 1);
    EXPECT_EQ(prgRows(id), QStringList{});
    const QStringList told = dialogs.messageTexts().filter(QStringLiteral("program rows"));
    ASSERT_EQ(told.size(), 1) << dialogs.messageTexts().join('|').toStdString();
    EXPECT_TRUE(told[0].startsWith("The program rows of machine \"NINETEEN CHAR TILLS\" were left as they were: "))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("longer than the 16 characters")) << told[0].toStdString();
}

TEST_F(MachineScreenTest, IdsThatCannotNameASectionOrATableAreRefused)
{
    TfrmMachine& s = show(-1);
    fill(s, "TILL]", 0, 0);
    s.tblToUse.setValue("BaudRate", 9600);
    s.tblToUse.setValue("CommPort", "COM1");
    EXPECT_THROW(s.tblToUse.post(), kit::PostAborted);
    EXPECT_EQ(dialogs.messageTexts().last(), MachineIdSectionError("TILL]"));
    s.tblToUse.setValue("MachineId", "TILL 7");
    s.tblToUse.setValue("ProgramId", "../x");
    EXPECT_THROW(s.tblToUse.post(), kit::PostAborted);
    EXPECT_EQ(QApplication::focusWidget(), s.edtProgramId);
    EXPECT_EQ(rowCount(dataFolder(), "Machine"), 3);
}

TEST_F(MachineScreenTest, DeletingAMachineTakesItsProgramRowsAndTheLastDeleteEmptiesTheList)
{
    // The three test-bed machines: REG1 with a program row.
    appendRow("MachinePrgs", {{"MachineId", "REG1"}, {"PrgName", "Department"}, {"PrgId", "11"}});
    appendRow("MachinePrgs", {{"MachineId", "REG2"}, {"PrgName", "Department"}, {"PrgId", "22"}});
    TfrmMachine& s = show(1);
    EXPECT_EQ(s.tblToUse.value("MachineId"), "REG1");
    s.tblToUse.remove();
    EXPECT_EQ(prgRows("REG1"), QStringList{});
    EXPECT_EQ(prgRows("REG2"), QStringList{"Department=22"});
    EXPECT_TRUE(dialogs.messageTexts().last().startsWith("You must also Delete/Edit any Scripts/Schedules associated \r\nwith"));
    EXPECT_EQ(bar.page(0).items.size(), 2);
    s.tblToUse.remove();
    s.tblToUse.remove();
    EXPECT_TRUE(bar.page(0).items.isEmpty());
    EXPECT_EQ(s.tblToUse.state(), State::Browse);   // no new-machine screen after the last one
}

// A new machine posted by a click on another machine's row sorts above it: the row
// highlighted is the machine clicked, the one the form shows and the one "-" deletes.
TEST_F(MachineScreenTest, TheMachineClickedIsTheOneShownAndDeletedWhenANewOneSortsAboveIt)
{
    TfrmMachine& s = show(-1);
    fill(s, "ABC", 0, 0);
    s.tblToUse.setValue("BaudRate", 9600);
    s.tblToUse.setValue("CommPort", "COM1");
    kit::DbGrid* grid = s.grdData;
    const auto rowOf = [&](const char* id) { return maint::testing::GridRowWhere(grid, "MachineId", id); };
    maint::testing::ClickGridRows(grid, {rowOf("REG2")});
    const auto stored = [&] {
        platform::Table t(dataFolder(), "Machine");
        t.open();
        QStringList ids;
        for (bool more = t.first(); more; more = t.next())
            ids << t.value("MachineId").toString();
        ids.sort();
        return ids;
    };
    EXPECT_EQ(stored(), (QStringList{"ABC", "REG1", "REG2", "REG3"}));
    const int row = grid->tableModel()->currentRow();
    EXPECT_EQ(row, rowOf("REG2"));
    EXPECT_EQ(maint::testing::HighlightedGridRows(grid), QList<int>{row}) << "another machine is highlighted";
    EXPECT_EQ(s.edtMachineId->text(), "REG2");

    dialogs.answerMessage(MessageButton::Yes);   // "Delete record?"
    QTest::mouseClick(s.wwDBNavigator1->button(kit::DbNavigator::Delete), Qt::LeftButton);
    EXPECT_EQ(stored(), (QStringList{"ABC", "REG1", "REG3"}));
}

TEST_F(MachineScreenTest, EachSwitchTypeIsStoredAsItsTextAndReachesTheCommMachine)
{
    TfrmMachine& s = show(1);
    s.tblToUse.edit();
    s.tblToUse.setValue("CommType", 0);
    s.tblToUse.setValue("BaudRate", 9600);
    s.tblToUse.setValue("CommPort", "COM1");
    const std::map<QString, QList<QByteArray>> selects = {
        {"4 Port", {"\x1b\x14\x04", "\x1b\x14" "C"}}, {"Distributed", {"\x13\x12\x12\x04", "\x13" "03\x01"}}};
    for (const char* type : {"None", "4 Port", "8 Port", "Distributed", "CS 91"}) {
        s.tblToUse.edit();
        s.cbxSwitchType->setCurrentIndex(s.cbxSwitchType->findText(type));
        emit s.cbxSwitchType->activated(s.cbxSwitchType->currentIndex());
        s.tblToUse.setValue("SwitchNumber", 3);
        s.tblToUse.post();
        tCommMachine machine;
        machine.SetMachineId("REG1");
        ASSERT_TRUE(machine.LoadMachineRow());
        EXPECT_EQ(machine.SwitchType, type);
        EXPECT_EQ(PortSwitchSelection(machine.SwitchType, machine.SwitchNumber), selects.count(type) ? selects.at(type) : QList<QByteArray>{});
    }
}

TEST_F(MachineScreenTest, AnIncompleteMachineIsDroppedWithAMessageWhenTheScreenGoes)
{
    TfrmMachine& s = show(-1);
    s.tblToUse.setValue("MachineId", "HALF");
    screen.reset();
    EXPECT_EQ(dialogs.messageTexts().last(), "Input data incomplete.  Unable to save Machine data.");
    EXPECT_EQ(rowCount(dataFolder(), "Machine"), 3);

    TfrmMachine& again = show(-1);
    fill(again, "WHOLE", 0, 0);
    again.tblToUse.setValue("BaudRate", 9600);
    again.tblToUse.setValue("CommPort", "COM1");
    screen.reset();
    EXPECT_EQ(rowCount(dataFolder(), "Machine"), 4);
    EXPECT_EQ(prgRows("WHOLE"), QStringList{"Department=P1"});
}

TEST_F(MachineScreenTest, TheCommPortDialogOffersTheMappedNamesFirstAndCancelChangesNothing)
{
    {
        platform::IniFile ini(programIniPath());
        ini.writeString("SerialPorts", "Till Line", "/tmp/till-pty");
        ini.writeString("SerialPorts", "COM2", "/dev/ttyUSB0");
        ini.save();
    }
    const QStringList names = TdlgCommPort::PortNames();
    ASSERT_GE(names.size(), 2);
    EXPECT_EQ(names.mid(0, 2), (QStringList{"Till Line", "COM2"}));
    EXPECT_FALSE(names.contains("/dev/ttyUSB0"));   // a mapped device is offered under its name

    TfrmMachine& s = show(1);
    const QVariant before = s.tblToUse.value("CommPort");
    dialogs.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    s.cbxCommPortDropDown();
    EXPECT_EQ(s.tblToUse.state(), State::Browse);
    EXPECT_EQ(s.tblToUse.value("CommPort"), before);

    dialogs.answerDialog([](QDialog& d) {
        auto& dlg = static_cast<TdlgCommPort&>(d);
        dlg.lstPorts->setCurrentRow(0);
        return int(QDialog::Accepted);
    });
    s.cbxCommPortDropDown();
    EXPECT_EQ(s.tblToUse.state(), State::Edit);
    EXPECT_EQ(s.tblToUse.value("CommPort"), "Till Line");
}

TEST_F(MachineScreenTest, TheRowsMaintenanceObjectIsCurrentAndItsRecentScreensAreSavedOnMoving)
{
    TfrmMachine& s = show(1);
    ASSERT_NE(dynamic_cast<IEcrMaint*>(CurrentEcr.get()), nullptr);
    EXPECT_NE(s.RegisterObject(), CurrentEcr.get());   // the lists have an object of their own
    CurrentEcr->Recent = {2, 0, 100, 100, 100};
    s.tblToUse.next();
    EXPECT_EQ(ReadRecentList("REG1"), (std::array<int, 5>{2, 0, 100, 100, 100}));
    EXPECT_EQ(CurrentMachine->MachineId(), "REG2");
}

TEST_F(MachineScreenTest, ACopyIsANewMachineWithoutSwitchOrSatellitesAndGetsProgramRowsOfItsOwn)
{
    TfrmMachine& s = show(-1);
    fill(s, "TILL 6", 1, 0);
    s.tblToUse.setValue("BaudRate", 9600);
    s.tblToUse.setValue("CommPort", "COM1");
    s.tblToUse.setValue("SwitchType", "Distributed");
    s.tblToUse.setValue("NumberSatellites", 2);
    s.tblToUse.post();
    s.btnCopyClick();
    EXPECT_EQ(s.tblToUse.state(), State::Insert);
    EXPECT_TRUE(s.NewMachine);
    EXPECT_TRUE(s.edtMachineId->isEnabled());
    EXPECT_EQ(s.tblToUse.value("SwitchType"), "None");
    EXPECT_EQ(s.tblToUse.value("NumberSatellites"), 0);
    EXPECT_EQ(s.tblToUse.value("CommPort"), "COM1");
    s.tblToUse.setValue("MachineId", "TILL 7");
    s.tblToUse.setValue("ProgramId", "P7");
    s.tblToUse.post();
    EXPECT_EQ(prgRows("TILL 6"), (QStringList{"Department=P1", "Inline Preset=TILL 6", "Terminal Connection=TILL 6"}));
    EXPECT_EQ(prgRows("TILL 7"), (QStringList{"Department=P7", "Inline Preset=TILL 7", "Terminal Connection=TILL 7"}));
}

TEST_F(MachineScreenTest, LeavingTheProgramIdEditAsksAboutAChangeAndRefusesABlank)
{
    TfrmMachine& s = show(1);   // REG1, program id "11"
    const auto typeProgramId = [&](const QString& text) {
        chooseAllOf(s.edtProgramId);
        platform::testing::userKeyClick(s.edtProgramId, Qt::Key_Delete);
        platform::testing::userKeyClicks(s.edtProgramId, text);
        platform::testing::userClick(s.edtMachineNum);
    };
    dialogs.answerMessage(MessageButton::No);
    typeProgramId("33");
    EXPECT_EQ(dialogs.messageTexts().last(),
              "The Program Id has changed, would you like to update the \r\nProgram Id for all programs as well?");
    EXPECT_EQ(s.tblToUse.value("ProgramId"), "11");
    typeProgramId("");
    EXPECT_EQ(dialogs.messageTexts().last(), "The Program Id is blank, you must enter a valid program ID ");
    EXPECT_EQ(QApplication::focusWidget(), s.edtProgramId);
}

// On a new machine the baud rate is picked from its list with the mouse: a click opens the
// list (which fills itself), a click on an item closes it and the item stays chosen.
TEST_F(MachineScreenTest, TheBaudRateIsPickedWithTheMouseOnANewMachine)
{
    TfrmMachine& s = show(-1);
    fill(s, "MOUSE", 0, 0);
    kit::DbComboBox* box = s.cbxBaudRate;
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 10000));
    ASSERT_EQ(list->model()->rowCount(), 2);
    const QModelIndex second = list->model()->index(1, 0);
    list->setCurrentIndex(second);   // as the mouse moving over it does
    // The list ignores a click that comes too soon after it opened, until a timer of its own
    // fires (late on a loaded machine): the user clicks again, as a test does until it takes.
    QTest::qWait(QApplication::doubleClickInterval());
    for (int click = 0; click < 50 && list->isVisible(); ++click) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
        (void)QTest::qWaitFor([&] { return !list->isVisible(); }, 200);   // the loop checks
    }
    ASSERT_FALSE(list->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->currentText() == "19200"; }, 10000)) << box->currentText().toStdString();
    EXPECT_EQ(s.tblToUse.value("BaudRate").toInt(), 19200);
}

// A program id typed on the Programs page of a stored machine, still in the grid's editor and
// with the machine row not in edit, is written when the screen is freed without being closed.
TEST_F(MachineScreenTest, AProgramIdTypedOnTheProgramsPageIsKeptOnLeaving)
{
    TfrmMachine& s = storedMachine("KEEP", 0);
    ASSERT_EQ(prgRows("KEEP"), QStringList{"Department=P1"});
    ASSERT_EQ(s.tblToUse.state(), State::Browse);
    QLineEdit* editor = editFirstProgramId(s);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "P77");
    ASSERT_EQ(s.tblMachinePrgs.state(), State::Edit);
    screen.reset();
    EXPECT_EQ(prgRows("KEEP"), QStringList{"Department=P77"}) << dialogs.messageTexts().join('|').toStdString();
}

// A program id longer than its column, typed in the Programs grid, is refused when the user
// moves on with the navigator: the program row's message names the grid's "Program Id", the
// machine stays where it was and the stored id stays.
TEST_F(MachineScreenTest, AProgramIdTooLongIsRefusedNamingTheColumnAsShown)
{
    TfrmMachine& s = storedMachine("LONG", 0);
    QApplication::setActiveWindow(s.window());
    QLineEdit* editor = editFirstProgramId(s);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "SEVENTEEN-LETTERS");
    dialogs.messages.clear();
    QTest::mouseClick(s.wwDBNavigator1->button(kit::DbNavigator::First), Qt::LeftButton);
    EXPECT_EQ(dialogs.messageTexts().join('|').toStdString(),
              std::string{"\"Machine Id\" LONG, \"Program Name\" Department: "
                          "\"SEVENTEEN-LETTERS\" is longer than the 16 characters of field \"Program Id\""})
        << "told as leaving the cell tells it, the post stopped";
    EXPECT_EQ(s.tblToUse.value("MachineId").toString(), "LONG");
    s.tblMachinePrgs.cancel();
    EXPECT_EQ(prgRows("LONG"), QStringList{"Department=P1"});
}

// "+" on the navigator over a stored machine, and the user types straight away: the keys go
// into the Machine ID on the Detail page, before any maker is chosen; then Program ID and
// Machine # clicked and typed into take theirs, and each keeps them on moving on.
TEST_F(MachineScreenTest, AMachineIdTypedRightAfterPlusIsTakenBeforeTheMaker)
{
    TfrmMachine& s = storedMachine("OLD", 0);
    QApplication::setActiveWindow(s.window());
    s.PageControl1->setCurrentWidget(s.tsComm);
    s.grdData->setFocus();
    QTest::mouseClick(s.wwDBNavigator1->button(kit::DbNavigator::Insert), Qt::LeftButton);
    ASSERT_EQ(s.tblToUse.state(), State::Insert);
    EXPECT_EQ(dialogs.messageTexts().last(),
              "After entering all your data press the 'Check Mark' on the navigator bar to post.");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "TILL 9");
    EXPECT_EQ(s.PageControl1->currentWidget(), s.tsDetail);
    EXPECT_EQ(s.edtMachineId->text(), "TILL 9");
    const struct {
        kit::DbEdit* edit;
        const char* typed;
        const char* field;
    } boxes[] = {{s.edtMachineId, "TILL 9", "MachineId"}, {s.edtProgramId, "P9", "ProgramId"}, {s.edtMachineNum, "9", "MachineNumber"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.field);
        EXPECT_TRUE(b.edit->isEnabled());
        EXPECT_FALSE(b.edit->isReadOnly());
        if (b.edit != s.edtMachineId) {
            QTest::mouseClick(b.edit, Qt::LeftButton);
            QTest::keyClicks(b.edit, b.typed);
        }
        EXPECT_EQ(b.edit->text(), b.typed);
        QTest::keyClick(b.edit, Qt::Key_Tab);
        EXPECT_EQ(b.edit->text(), b.typed);
        EXPECT_EQ(s.tblToUse.value(b.field).toString(), b.typed);
    }
    EXPECT_EQ(s.edtMachineId->text(), "TILL 9");
    EXPECT_EQ(s.tblToUse.value("MachineId").toString(), "TILL 9");
}

// A machine number or program id typed past what its box takes is refused on moving on,
// naming the box and saying in words what it takes; the row keeps its stored value.
TEST_F(MachineScreenTest, ANumberOrIdTooLongIsRefusedSayingWhatTheBoxTakes)
{
    TfrmMachine& s = show(1);   // REG1, program id "11"
    QApplication::setActiveWindow(s.window());
    const struct {
        kit::DbEdit* edit;
        const char* typed;
        const char* field;
        const char* refusal;
    } boxes[] = {
        {s.edtMachineNum, "1234567", "MachineNumber",
         R"("Machine #": "1234567" is above 999999, the most the box takes)"},
        {s.edtProgramId, "P234567890123456", "ProgramId",
         R"("P234567890123456" does not fit field "Program ID", which takes "at most 15 letters, digits or '_'")"},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.field);
        const QVariant stored = s.tblToUse.value(b.field);
        QTest::mouseClick(b.edit, Qt::LeftButton);
        b.edit->selectAll();
        QTest::keyClick(b.edit, Qt::Key_Delete);
        QTest::keyClicks(b.edit, b.typed);
        EXPECT_EQ(b.edit->text(), b.typed);
        dialogs.messages.clear();
        QTest::keyClick(b.edit, Qt::Key_Tab);
        ASSERT_FALSE(dialogs.messageTexts().isEmpty());
        EXPECT_EQ(dialogs.messageTexts().first(), b.refusal);
        EXPECT_EQ(s.tblToUse.value(b.field), stored);
        s.tblToUse.cancel();
    }
}

// An address typed that is none, posted with the check mark: one box, naming what an address
// is. The refusal's own box taking the focus is no leaving of the address box, so its check
// on leaving says nothing more; the box and the row keep what was typed.
TEST_F(MachineScreenTest, ABadAddressPostedWithTheCheckMarkIsRefusedInOneBox)
{
    TfrmMachine& s = show(-1);
    fill(s, "TILL A", 1, 2);
    s.tblToUse.setValue("PCAddress", "10.0.0.1");
    s.tblToUse.setValue("RegAddress", "10.0.0.2");
    s.tblToUse.setValue("GatewayAddress", "4001");
    s.tblToUse.post();   // a TCP/IP machine stored: the user opens it to type its register's address over
    kit::testing::boxesTakeTheFocus(dialogs);
    turnTo(s.PageControl1, s.tsComm);
    chooseAllOf(s.edtRegAddress);
    platform::testing::userKeyClicks(s.edtRegAddress, "432");
    dialogs.messages.clear();
    platform::testing::userClick(s.wwDBNavigator1->button(kit::DbNavigator::Post));
    platform::testing::userWaitForFocusBack(&s);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"A TCP/IP address is four numbers from 0 to 255 separated by dots."});
    EXPECT_EQ(s.tblToUse.state(), State::Edit);
    EXPECT_EQ(s.edtRegAddress->text(), "432");
    EXPECT_EQ(s.tblToUse.value("RegAddress").toString(), "432");
    EXPECT_EQ(QApplication::focusWidget(), s.edtRegAddress);
}

// Esc in a box of a stored machine gives it back the stored value, the box typed in and
// still in it, left and entered again, or refused at the check mark: nothing typed is stored
// when the row is posted.
TEST_F(MachineScreenTest, EscInABoxGivesBackTheStoredValue)
{
    TfrmMachine& s = storedMachine("TILL 7", 1);
    ASSERT_TRUE(s.edtRegAddress->isEnabled());
    kit::testing::boxesTakeTheFocus(dialogs);
    platform::testing::userActivate(s.window());
    const auto typeInto = [](kit::DbEdit* box, const char* text) {
        chooseAllOf(box);
        platform::testing::userKeyClicks(box, text);
    };
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        platform::testing::userKeyClick(QApplication::focusWidget(), key, modifiers);
    };
    const struct {
        const char* what;
        kit::DbEdit* box;
        const char* stored;
        std::function<void()> userPath;
        QStringList told;
    } cases[] = {
        {"Machine # typed, Esc", s.edtMachineNum, "1",
         [&] {
             typeInto(s.edtMachineNum, "8");
             press(Qt::Key_Escape);
         },
         {}},
        {"Machine # typed, Tab, Shift+Tab, Esc", s.edtMachineNum, "1",
         [&] {
             typeInto(s.edtMachineNum, "8");
             press(Qt::Key_Tab);
             press(Qt::Key_Backtab, Qt::ShiftModifier);
             EXPECT_EQ(QApplication::focusWidget(), s.edtMachineNum);
             press(Qt::Key_Escape);
         },
         {}},
        {"an address refused at the check mark, Esc", s.edtRegAddress, "",
         [&] {
             turnTo(s.PageControl1, s.tsComm);
             typeInto(s.edtRegAddress, "432");
             platform::testing::userClick(s.wwDBNavigator1->button(kit::DbNavigator::Post));
             platform::testing::userWaitForFocusBack(&s);
             EXPECT_EQ(QApplication::focusWidget(), s.edtRegAddress);
             press(Qt::Key_Escape);
         },
         {"A TCP/IP address is four numbers from 0 to 255 separated by dots."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        c.userPath();
        EXPECT_EQ(c.box->text(), c.stored);
        platform::testing::userClick(s.wwDBNavigator1->button(kit::DbNavigator::Post));
        EXPECT_EQ(dialogs.messageTexts(), c.told) << dialogs.messageTexts().join(" | ").toStdString();
        EXPECT_EQ(s.tblToUse.state(), State::Browse);
        platform::Table stored(dataFolder(), "Machine");
        stored.open();
        ASSERT_TRUE(stored.first());
        EXPECT_EQ(stored.value("MachineNumber").toInt(), 1);
        EXPECT_EQ(stored.value("RegAddress").toString(), "");
    }
}

// A blank program ID or an address no connection can use, refused as its box is left by a
// real click on another machine's row, is told in one box: the machine being edited stays,
// with what was typed and the user in the box. One Esc then gives the box back what the
// machine holds as stored, and the check mark stores nothing typed.
TEST_F(MachineScreenTest, ARefusalLeftByAClickOnAnotherMachineIsOneBoxAndOneEscGivesBackTheStored)
{
    TfrmMachine& s = storedMachine("TILL 7", 1);
    s.tblToUse.append();
    fill(s, "TILL 8", 1, 0);
    s.tblToUse.setValue("BaudRate", 9600);
    s.tblToUse.setValue("CommPort", "COM1");
    s.tblToUse.post();
    const kit::testing::DesktopBoxes desktop(dialogs, kit::testing::FocusAfterBox::ComesBack, &s);
    const struct {
        const char* what;
        QWidget* page;
        kit::DbEdit* box;
        const char* typed;
        const char* field;
        QString told;
    } cases[] = {
        {"a blank program ID", s.tsDetail, s.edtProgramId, "", "ProgramId",
         "The Program Id is blank, you must enter a valid program ID "},
        {"a bad register address", s.tsComm, s.edtRegAddress, "432", "RegAddress",
         "A TCP/IP address is four numbers from 0 to 255 separated by dots."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int till7 = maint::testing::GridRowWhere(s.grdData, "MachineId", "TILL 7");
        const int till8 = maint::testing::GridRowWhere(s.grdData, "MachineId", "TILL 8");
        ASSERT_GE(till7, 0);
        ASSERT_GE(till8, 0);
        maint::testing::ClickGridCell(s.grdData, till7, "MachineId");
        desktop.settle();
        ASSERT_EQ(s.tblToUse.value("MachineId").toString().trimmed(), "TILL 7");
        const QString stored = s.tblToUse.value(c.field).toString();
        turnTo(s.PageControl1, c.page);
        chooseAllOf(c.box);
        platform::testing::userKeyClick(c.box, Qt::Key_Delete);
        platform::testing::userKeyClicks(c.box, c.typed);
        dialogs.messages.clear();
        maint::testing::ClickGridCell(s.grdData, till8, "MachineId");
        desktop.settle();
        EXPECT_EQ(dialogs.messageTexts(), QStringList{c.told}) << dialogs.messageTexts().join(" | ").toStdString();
        EXPECT_EQ(s.tblToUse.value("MachineId").toString().trimmed(), "TILL 7") << "the machine being edited stays";
        EXPECT_EQ(s.tblToUse.state(), State::Edit);
        EXPECT_EQ(c.box->text(), c.typed);
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        platform::testing::userKeyClick(c.box, Qt::Key_Escape);
        EXPECT_EQ(c.box->text(), stored);
        platform::testing::userClick(s.wwDBNavigator1->button(kit::DbNavigator::Post));
        desktop.settle();
        EXPECT_EQ(dialogs.messageTexts().size(), 1) << dialogs.messageTexts().join(" | ").toStdString();
        EXPECT_EQ(s.tblToUse.state(), State::Browse);
        EXPECT_EQ(s.tblToUse.value(c.field).toString(), stored);
    }
}

// The register's port and the machine's number are read as typed, each as its box is left:
// a whole number in range is stored as typed ("+1" is 1, never told "at most 6 digits"), any
// other text refused naming the box and quoting the text ("1.5", "12,50", 21 digits, a port
// past 65535, none on a TCP/IP machine), the table file left as it was.
TEST_F(MachineScreenTest, APortAndANumberAreStoredAsTypedOrRefusedAsTheirBoxIsLeft)
{
    using maint::testing::BoxCase;
    TfrmMachine& s = show(-1);
    fill(s, "TILL P", 1, 2);
    s.tblToUse.setValue("PCAddress", "10.0.0.1");
    s.tblToUse.setValue("RegAddress", "10.0.0.2");
    s.tblToUse.setValue("GatewayAddress", "4001");
    s.tblToUse.post();   // a TCP/IP machine stored: the user types over its port and number
    kit::testing::boxesTakeTheFocus(dialogs);
    const auto stored = [this](const char* field) {
        return [this, field] {
            platform::Table t(dataFolder(), "Machine");
            t.open();
            return t.locate({"MachineId"}, {"TILL P"}) ? t.value(field) : QVariant();
        };
    };
    kit::DbNavigator* navigator = s.wwDBNavigator1;
    const auto post = [navigator] { platform::testing::userClick(navigator->button(kit::DbNavigator::Post)); };
    const auto drop = [navigator] {
        platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
        platform::testing::userClick(navigator->button(kit::DbNavigator::Cancel));
    };
    turnTo(s.PageControl1, s.tsComm);
    maint::testing::ExpectEachStoredOrRefused(
        dialogs, s.edtRegPort, "Register TCP/IP Port",
        maint::testing::MistypedCases({"+1"}, {{"0", false}, {"65536", false}, {"40O1", false}, {"1", true}, {"65535", true}}),
        post, drop, stored("GatewayAddress"));
    turnTo(s.PageControl1, s.tsDetail);
    maint::testing::ExpectEachStoredOrRefused(
        dialogs, s.edtMachineNum, "Machine #",
        maint::testing::MistypedCases({"+1"}, {{"1000000", false}, {"0", true}, {"999999", true}}), post, drop,
        stored("MachineNumber"));
}

}  // namespace

// A machine saved with its baud rate shows it when the screen is opened on it again, before
// any drop-down: the list holds the model's rates from the start.
TEST_F(MachineScreenTest, ASavedBaudRateIsShownWhenTheMachineIsOpenedAgain)
{
    storedMachine("BAUD", 0);
    screen.reset();
    TfrmMachine& s = show(1);
    ASSERT_EQ(s.tblToUse.value("MachineId").toString(), "BAUD");
    EXPECT_EQ(s.cbxBaudRate->currentText(), "9600");
    EXPECT_EQ(items(s.cbxBaudRate), (QStringList{"9600=9600", "19200=19200"}));
    EXPECT_EQ(s.tblToUse.state(), State::Browse);
}

// A port typed into a stored machine's Comm Port box, then cancelled, stays with that
// machine's edit: "+" shows the new machine's empty box, and the same text typed there is
// the new machine's port, which the check mark stores.
TEST_F(MachineScreenTest, ACommPortTypedAndCancelledLeavesTheNextNewMachineItsOwnEmptyBox)
{
    TfrmMachine& s = storedMachine("TILL 1", 0);
    ASSERT_EQ(s.tblToUse.state(), State::Browse);
    s.PageControl1->setCurrentWidget(s.tsComm);
    QTest::mouseClick(s.cbxCommPort->lineEdit(), Qt::LeftButton);
    s.cbxCommPort->lineEdit()->selectAll();
    QTest::keyClicks(s.cbxCommPort->lineEdit(), "Till Line");
    QTest::keyClick(s.cbxCommPort->lineEdit(), Qt::Key_Return);
    const auto click = [&](kit::DbNavigator::Button b) {
        QToolButton* button = s.wwDBNavigator1->button(b);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QApplication::processEvents();
    };
    click(kit::DbNavigator::Cancel);
    EXPECT_EQ(s.tblToUse.value("CommPort"), "COM1");
    EXPECT_EQ(s.cbxCommPort->currentText(), "COM1");

    click(kit::DbNavigator::Insert);
    ASSERT_EQ(s.tblToUse.state(), State::Insert);
    EXPECT_TRUE(s.tblToUse.value("CommPort").isNull());
    EXPECT_EQ(s.cbxCommPort->currentText(), "") << "the box shows another machine's port";
    fill(s, "TILL 2", 0, 0);
    s.tblToUse.setValue("BaudRate", 9600);
    s.PageControl1->setCurrentWidget(s.tsComm);
    QTest::mouseClick(s.cbxCommPort->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(s.cbxCommPort->lineEdit(), "Till Line");
    const int before = dialogs.messages.size();
    click(kit::DbNavigator::Post);
    EXPECT_EQ(dialogs.messageTexts().mid(before), QStringList{});
    EXPECT_EQ(s.tblToUse.state(), State::Browse);
    platform::Table machines(dataFolder(), "Machine");
    machines.open();
    ASSERT_TRUE(machines.findKey({"TILL 2"}));
    EXPECT_EQ(machines.value("CommPort"), "Till Line");
}
