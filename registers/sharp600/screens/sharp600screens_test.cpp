// The Sharp 600/700 Maintain page in the real main window offscreen, and the tare, department
// and group screens on the model's own tables.
#include "registers/sharp600/screens/tfrmdept.h"
#include "registers/sharp600/screens/tfrmtaretable.h"

#include "engine/testing/ecrtestbed.h"
#include "registers/sharp600/testing/sharp600filebed.h"
#include "platform/ini/inifile.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp600/programming/dept.h"
#include "registers/sharp600/programming/scaletare.h"
#include "shell/kit/testing/clickatplace.h"
#include "registers/sharp600/tecrsharp600.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/modalboxes.h"
#include "platform/testing/userinput.h"
#include "engine/tabletext.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/everytypedtext.h"
#include <iostream>
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/testing/transferroundtrip.h"
#include "shell/maint/tfrmbaseplu.h"
#include "shell/maint/tfrmimportoptions.h"
#include "shell/polling/tpollingapp.h"
#include "shell/report/reportpreview.h"
#include "shell/report/templatecatalog.h"
#include "shell/screen.h"
#include "shell/screenhost.h"
#include "shell/tfrmmainmenu.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QFile>
#include <QToolButton>
#include <tuple>

void RegisterSharpFamily();
void RegisterSharp600Family();
void RegisterSharp600Screens();
void RegisterSharp600Templates(TemplateCatalog& catalog);

namespace {

// A screen that, like machine setup, is only freed when another replaces it.
class SetupLike final : public Screen {
public:
    SetupLike(QWidget* parent, bool* closed) : Screen(parent), m_closed(closed) {}
    bool closesBeforeFree() const override { return false; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        *m_closed = true;
        Screen::closeEvent(event);
    }

private:
    bool* m_closed;
};

class Sharp600ScreensTest : public Sharp600FileBed {
protected:
    void SetUp() override
    {
        Sharp600FileBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp600Family();
        RegisterSharp600Screens();
    }
    void TearDown() override
    {
        ProgramScreenModels().clear();
        Sharp600FileBed::TearDown();
    }

    // REG1 as a Sharp 600 or 700.
    void makeReg1(int model) { selectMachineAs("REG1", kSharpMfg, model, 0); }
    // The walk over the screens `only` names (every one when empty), or over part `part` of
    // `parts` of the page when it is cut in parts.
    void walkEveryBoxAndCell(int model, const QStringList& only = {}, int part = 0, int parts = 1);

    // A screen shown as the Maintain page shows it, on CurrentEcrPrg of the model's file.
    template <class Screen>
    std::unique_ptr<Screen> show(std::unique_ptr<tEcrPrg> prg)
    {
        prg->SetMachine(SelectedMachineContext());
        CurrentEcrPrg = std::move(prg);
        auto screen = std::make_unique<Screen>(nullptr, nullptr);
        screen->resize(900, 600);
        screen->show();
        return screen;
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
};

} // namespace

// The Sharp 700's Maintain page in the main window: its scale table on the Sharp 600's tare
// screen over the 700's own table; machine setup only freed; a file without a screen clears
// the panel and is recorded.
TEST_F(Sharp600ScreensTest, TheSharp700MaintainPageOpensItsOwnTables)
{
    makeReg1(3);
    platform::IniFile ini(programIniPath());
    ini.writeString("Last Machine", "MachineId", "REG1");
    ini.save();
    auto form = std::make_unique<TfrmMainMenu>(MainMenuOptions{nullptr, [] { return std::make_unique<tPollingApp>(); }, {}});
    form->show();
    form->modeList()->setCurrentIndex(TMainApp::Polling);
    emit form->modeList()->activated(TMainApp::Polling);
    platform::NavBarModel& bar = form->navBarModel();
    const int maintain = bar.indexOf("Maintain");
    ASSERT_GE(maintain, 0);

    bool setupClosed = false;
    form->screenHost().open([&](QWidget* panel) { return new SetupLike(panel, &setupClosed); });
    bar.clickItem(maintain, 36);   // "Scale Table"
    auto* tares = dynamic_cast<TfrmEcrPrgSharp600TareTable*>(form->screenHost().current());
    ASSERT_NE(tares, nullptr);
    EXPECT_FALSE(setupClosed) << "machine setup is freed, never closed";
    EXPECT_TRUE(tares->tblToUse.tableName().endsWith(".tEcrPrgSharp700ScaleTare.dat")) << tares->tblToUse.tableName().toStdString();
    EXPECT_EQ(tares->tblToUse.recordCount(), 9);

    CurrentEcr->OpenProgramScreen(2);   // "Capture Key Preset": no class
    EXPECT_EQ(form->screenHost().current(), nullptr);
    EXPECT_EQ(CurrentEcrPrg, nullptr);
    EXPECT_EQ(CurrentEcr->Recent[0], 2);
    EXPECT_EQ(CurrentEcr->Recent[1], 36);

    bar.clickItem(maintain, 10);   // "Department"
    EXPECT_NE(dynamic_cast<TfrmEcrPrgSharp600Dept*>(form->screenHost().current()), nullptr);
    form->close();
}

// Each screen of the Sharp 600's and 700's Maintain pages in the main window maximized.
TEST_F(Sharp600ScreensTest, EveryMaintainScreenFitsTheMaximizedWindow)
{
    for (int model : {2, 3}) {
        SCOPED_TRACE(model);
        makeReg1(model);
        auto form = maint::testing::MaximizedPollingMainWindowOnReg1();
        maint::testing::ExpectEveryMaintainScreenFits(*form);
        form->close();
    }
}

// "+" on every screen of the Maintain page, clicked at its place, takes the keys typed at once.
TEST_F(Sharp600ScreensTest, PlusOnEveryScreenTakesTheKeysTypedAtOnce)
{
    makeReg1(2);
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    maint::testing::ExpectEveryMaintainScreenTakesTypingAfterPlus(*form);
    form->close();
}

// Every time and date box of the Maintain page's screens takes a time or date typed with a
// keyboard, Shift pressed on its own for ":" and once more between the keys.
TEST_F(Sharp600ScreensTest, EveryTimeAndDateBoxTakesWhatAKeyboardTypes)
{
    for (int model : {2, 3}) {
        SCOPED_TRACE(model);
        makeReg1(model);
        auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
        EXPECT_GT(maint::testing::ExpectEveryMaintainScreenTakesTimesAndDatesTyped(*form), 0);
        form->close();
    }
}

// Every screen of the Sharp 600's and 700's Maintain pages exports its rows, a sale's items too,
// and imports that file back as the same rows.
TEST_F(Sharp600ScreensTest, EveryScreensOwnExportImportsBackAsTheSameRows)
{
    for (int model : {2, 3}) {
        SCOPED_TRACE(model);
        makeReg1(model);
        auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
        platform::testing::userActivate(form.get());
        maint::testing::StoreASaleOfOneItem(dataFolder());
        const maint::testing::MaintainRoundTrips trips =
            maint::testing::ExpectEveryMaintainScreensExportsImportBack(*form, box->dialogs);
        EXPECT_GE(trips.pairs, 10);
        EXPECT_EQ(trips.withLines, QStringList{"TfrmEcrPrgSharp600PluSale"}) << "the sale's items exported and imported back";
        // left out: the customers, none allocated, and the allocations, a row of the
        // register's own that no "+" makes
        EXPECT_EQ(trips.empty, (QStringList{"TfrmEcrPrgSharp600CustomerPreset", "TfrmEcrPrgSharp600FileAlloc"}));
        form->close();
    }
}

// Without a template Mass Create on the PLU screen sends the user to the template screen, which
// the Maintain page lists.
TEST_F(Sharp600ScreensTest, MassCreateWithoutATemplateSendsTheUserToTheTemplateScreen)
{
    makeReg1(2);
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    platform::NavBarModel& bar = form->navBarModel();
    const int maintain = bar.indexOf("Maintain");
    const QList<platform::NavItem> items = bar.page(maintain).items;
    const auto plu = std::find_if(items.begin(), items.end(), [](const platform::NavItem& i) { return i.text == "PLU/UPC"; });
    ASSERT_NE(plu, items.end());
    bar.clickItem(maintain, int(plu - items.begin()));
    auto* screen = dynamic_cast<TfrmBasePLU*>(form->screenHost().current());
    ASSERT_NE(screen, nullptr);
    screen->MassCreate1->trigger();
    ASSERT_FALSE(box->dialogs.messageTexts().isEmpty());
    EXPECT_EQ(box->dialogs.messageTexts().last(),
              "There is no PLU template to create PLUs from.\n"
              "Make one on the \"PLU/UPC Template\" screen of the Maintain page first.");
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const platform::NavItem& i) { return i.text == "PLU/UPC Template"; }));
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const platform::NavItem& i) { return i.text == "PLU Sale"; }));
    form->close();
}

TEST_F(Sharp600ScreensTest, NineTaresTheTenthRefused)
{
    makeReg1(2);
    auto screen = show<TfrmEcrPrgSharp600TareTable>(std::make_unique<tEcrPrgSharp600ScaleTare>());
    kit::DataTable& table = screen->tblToUse;
    ASSERT_EQ(table.recordCount(), 9);
    table.append();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{"Table Only allows 9 Records"});
    EXPECT_EQ(table.recordCount(), 9);
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());

    // with a tare gone, a new row takes the next number
    table.last();
    table.remove();
    table.append();
    EXPECT_EQ(table.value("TareNumber"), 9);
    table.cancel();
    EXPECT_EQ(screen->windowTitle(), "Tare Table");
}

TEST_F(Sharp600ScreensTest, DepartmentsListTheModelsOwnTaresAndCheckHaloAndLalo)
{
    makeReg1(3);
    {
        tEcrPrgSharp700ScaleTare tares;
        tares.SetMachine(SelectedMachineContext());
        auto table = SelectedMachineContext().OpenPrgTable(tares);
        table->append();
        table->setValue("TareNumber", 1);
        table->setValue("Description", "Cup");
        table->post();
    }
    auto screen = show<TfrmEcrPrgSharp600Dept>(std::make_unique<tEcrPrgSharp700Dept>());
    EXPECT_EQ(screen->cbTareTable->items(), (QStringList{" \t0", "Cup\t1"}));
    EXPECT_TRUE(screen->tblToUse.tableName().endsWith(".tEcrPrgSharp700Dept.dat"));

    kit::DataTable& table = screen->tblToUse;
    table.append();
    EXPECT_EQ(table.value("Description"), "Dept ");
    EXPECT_EQ(table.value("HALO"), 17);
    EXPECT_EQ(table.value("AmtEntry"), 1);
    table.setValue("DeptNumber", 5);
    table.post();
    EXPECT_FALSE(table.value("DtModified").isNull());

    // typed into the boxes and left with Tab, as a user does
    const struct {
        kit::DbEdit* TfrmEcrPrgSharp600Dept::*edit;
        const char* text;
        QStringList messages;
    } cases[] = {
        {&TfrmEcrPrgSharp600Dept::edtHalo, "98", {R"("Halo": "98" is above 97, the most the register takes)"}},
        {&TfrmEcrPrgSharp600Dept::edtHalo, "97", {}},
        {&TfrmEcrPrgSharp600Dept::edtHalo, "x", {R"("Halo": "x" is not a whole number)"}},
        {&TfrmEcrPrgSharp600Dept::edtLalo, "98", {R"("Lalo": "98" is above 97, the most the register takes)"}},
    };
    kit::testing::boxesTakeTheFocus(box->dialogs);
    platform::testing::userActivate(screen.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        box->dialogs.messages.clear();
        kit::DbEdit* edit = (*screen).*c.edit;
        kit::testing::TypeOver(edit, QString::fromLatin1(c.text));
        platform::testing::userKeyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(box->dialogs.messageTexts(), c.messages);
        platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    }

    // the register cannot hold it: the post is refused
    table.edit();
    table.setValue("HALO", 98);
    EXPECT_THROW(table.post(), platform::TableError);
    table.cancel();
}

// On the department screen as the user works it: a description typed and dropped with Esc,
// in the grid's cell or in the form's box, then another row clicked, leaves the row as
// stored, its modification stamp too (so a changes-only send finds nothing); a Halo the
// register cannot hold, posted with the check mark, is refused in one box.
TEST_F(Sharp600ScreensTest, ADepartmentLeftAsItWasKeepsItsStampAndARefusalIsOneBox)
{
    makeReg1(2);
    auto screen = show<TfrmEcrPrgSharp600Dept>(std::make_unique<tEcrPrgSharp600Dept>());
    kit::DataTable& table = screen->tblToUse;
    using maint::testing::ClickGridCell;
    using maint::testing::StoredColumn;
    maint::testing::AppendRows(table, {"DeptNumber", "Description"}, {{1, "GROCERY"}, {2, "DELI"}});
    const QVariantList stamps = StoredColumn(table, "DtModified");
    ASSERT_EQ(stamps.size(), 2);

    kit::testing::boxesTakeTheFocus(box->dialogs);
    platform::testing::userActivate(screen.get());
    ClickGridCell(screen->grdData, 0, "Description");
    platform::testing::userKeyClick(screen->grdData, Qt::Key_F2);
    platform::testing::userKeyClicks(QApplication::focusWidget(), "X");
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ClickGridCell(screen->grdData, 1, "Description");
    kit::testing::ClickInto(screen->edtDescription);
    platform::testing::userKeyClicks(screen->edtDescription, "FORMESC");
    platform::testing::userKeyClick(screen->edtDescription, Qt::Key_Escape);
    EXPECT_EQ(screen->edtDescription->text(), "DELI");
    ClickGridCell(screen->grdData, 0, "Description");
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(StoredColumn(table, "Description"), (QVariantList{"GROCERY", "DELI"}));
    EXPECT_EQ(StoredColumn(table, "DtModified"), stamps);

    box->dialogs.messages.clear();
    kit::testing::TypeOver(screen->edtHalo, "98");
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{R"("Halo": "98" is above 97, the most the register takes)"});
    EXPECT_EQ(screen->edtHalo->text(), "98");
    EXPECT_NE(table.value("HALO").toInt(), 98);
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
}

// A Halo (Sharp 600) or Lalo (Sharp 700) of 98 is refused in one box however the user
// leaves the department, in the words of the register's limit: a click on another row's cell,
// its mark or a column title, the check mark, the navigator's next and the next-row shortcut
// each stay on the department. The box keeps 98 and the focus, the highlighted
// row is the department's, nothing is stored, and ✗ takes it back. However the desktop
// gives the focus back after the box: at once, late, or to another window first.
TEST_F(Sharp600ScreensTest, AHaloOrLaloPast97IsOneBoxHoweverTheDepartmentIsLeft)
{
    using namespace platform::testing;
    const struct {
        int model;
        const char* name;
        kit::DbEdit* TfrmEcrPrgSharp600Dept::*box;
    } models[] = {{2, "Halo", &TfrmEcrPrgSharp600Dept::edtHalo}, {3, "Lalo", &TfrmEcrPrgSharp600Dept::edtLalo}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.name);
        makeReg1(m.model);
        auto screen = show<TfrmEcrPrgSharp600Dept>(m.model == 2 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp600Dept>())
                                                                 : std::make_unique<tEcrPrgSharp700Dept>());
        kit::DataTable& table = screen->tblToUse;
        maint::testing::AppendRows(table, {"DeptNumber", "Description"}, {{1, "GROCERY"}, {2, "DELI"}, {3, "BAKERY"}});
        const QString field = QString::fromLatin1(m.name).toUpper();
        const QVariantList stored = maint::testing::StoredColumn(table, field);
        kit::DbEdit* edit = (*screen).*m.box;
        kit::DbNavigator* navigator = screen->wwDBNavigator1;
        const QString registers = QStringLiteral(R"("%1": "98" is above 97, the most the register takes)").arg(m.name);
        struct Way {
            const char* how;
            std::function<void()> leave;
            QString says;
        };
        std::vector<Way> ways;
        for (const maint::testing::GridClick& click : maint::testing::ClicksOnGridRow(screen->grdData, 1, "Description"))
            ways.push_back({click.how, click.click, registers});
        ways.push_back({"the check mark", [&] { platform::testing::userClick(navigator->button(kit::DbNavigator::Post)); }, registers});
        ways.push_back({"the navigator", [&] { platform::testing::userClick(navigator->button(kit::DbNavigator::Next)); }, registers});
        ways.push_back({"the shortcut", [&] { platform::testing::userKeyClick(edit, Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier); },
                        registers});
        for (const kit::testing::FocusAfterBox after : kit::testing::kEveryFocusAfterBox)
            for (const Way& way : ways) {
                SCOPED_TRACE(std::string(way.how) + ", " + kit::testing::describe(after));
                const kit::testing::DesktopBoxes desktop(box->dialogs, after, screen.get());
                maint::testing::ClickGridCell(screen->grdData, 0, "Description");
                kit::testing::TypeOver(edit, "98");
                box->dialogs.messages.clear();
                way.leave();
                desktop.settle();
                EXPECT_EQ(box->dialogs.messageTexts(), QStringList{way.says});
                EXPECT_EQ(table.value("DeptNumber").toInt(), 1);
                EXPECT_EQ(screen->grdData->selectedRowList(), QList<int>{0});
                EXPECT_EQ(edit->text(), "98");
                EXPECT_EQ(QApplication::focusWidget(), edit);
                platform::testing::userClick(navigator->button(kit::DbNavigator::Cancel));
                EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
                EXPECT_EQ(maint::testing::StoredColumn(table, field), stored);
                EXPECT_EQ(maint::testing::GridRowWhere(screen->grdData, "Description", "DELI"), 1) << "no sort";
            }
        screen.reset();
    }
}

// The department screen of both models: "+" (or Control with keypad 9), Esc, a click on
// DELI stores no department 0 "Dept": a record nobody filled in is dropped when left, and
// the cursor, the row highlighted and the form are on DELI.
TEST_F(Sharp600ScreensTest, ADepartmentNobodyFilledInIsNotStoredWhenAnotherRowIsClicked)
{
    using maint::testing::StoredColumn;
    for (int model : {2, 3})
        for (bool shortcut : {false, true}) {
            SCOPED_TRACE(std::to_string(model) + (shortcut ? " Control with keypad 9" : " +"));
            makeReg1(model);
            auto screen = show<TfrmEcrPrgSharp600Dept>(std::make_unique<tEcrPrgSharp600Dept>());
            kit::DataTable& table = screen->tblToUse;
            table.emptyTable();
            maint::testing::AppendRows(table, {"DeptNumber", "Description"}, {{1, "GROCERY"}, {2, "DELI"}});
            const QVariantList stamps = StoredColumn(table, "DtModified");
            platform::testing::userActivate(screen.get());
            maint::testing::ClickGridCell(screen->grdData, 0, "Description");
            if (shortcut)
                platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_9, Qt::ControlModifier | Qt::KeypadModifier);
            else
                platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Insert));
            ASSERT_EQ(table.state(), kit::DataTable::State::Insert);
            EXPECT_EQ(table.value("Description").toString().trimmed(), "Dept");
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
            maint::testing::ClickGridCell(screen->grdData, 1, "Description");
            EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
            EXPECT_EQ(StoredColumn(table, "DeptNumber"), (QVariantList{1, 2}));
            EXPECT_EQ(StoredColumn(table, "DtModified"), stamps);
            EXPECT_EQ(screen->edtDescription->text(), "DELI");
            EXPECT_EQ(screen->grdData->selectionModel()->selectedRows().value(0).row(), 1);
            EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
            screen->close();
        }
}

TEST_F(Sharp600ScreensTest, NineGroupsOnAnEmptyTable)
{
    makeReg1(2);
    auto screen = show<TfrmEcrPrgSharp600DeptGroup>(std::make_unique<tEcrPrgSharp600DeptGroup>());
    kit::DataTable& table = screen->tblToUse;
    ASSERT_EQ(table.recordCount(), 9);
    table.first();
    EXPECT_EQ(table.value("Description"), "DPT GR-1");
    table.last();
    EXPECT_EQ(table.value("Description"), "DPT GR-9");
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    table.edit();
    table.setValue("DeptNumber", 10);
    EXPECT_THROW(table.post(), platform::TableError);
    table.cancel();
}

// An import of a department the register cannot hold imports nothing, naming line and field.
TEST_F(Sharp600ScreensTest, AnImportOfAHaloPast97ImportsNothing)
{
    makeReg1(2);
    auto dept = std::make_unique<tEcrPrgSharp600Dept>();
    dept->SetMachine(SelectedMachineContext());
    CurrentEcrPrg = std::move(dept);
    const QString file = dataFolder() + "/depts.txt";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("1,GROCERY,17\n2,DELI,98\n");
    out.close();
    tabletext::ImportOptions options = ProgramImportOptions(CurrentEcrPrg.get());
    options.format.delimiter = QLatin1Char(',');
    options.columns = {"DeptNumber", "Description", "HALO"};
    SelectedMachineContext().OpenPrgTable(*CurrentEcrPrg);   // the table as the screen makes it
    try {
        tabletext::importTable(dataFolder(), CurrentEcrPrg->GetTableName(), file, options);
        ADD_FAILURE() << "the import passed";
    } catch (const tabletext::TransferError& e) {
        EXPECT_EQ(e.message(), "Line 2: HALO 98 is not between 0 and 97. Nothing was imported.");
    }
    platform::Table table(dataFolder(), CurrentEcrPrg->GetTableName());
    table.open();
    EXPECT_EQ(table.recordCount(), 0);
}

// Print on the department screen, as a user clicks it: the department listing, each value
// named as the screen names it ("Open", "Negative", a tick), not the Sharp 410's codes.
TEST_F(Sharp600ScreensTest, PrintListsTheDepartmentsInTheScreensOwnWords)
{
    TemplateCatalog catalog;
    RegisterSharp600Templates(catalog);
    catalog.writeAll(home.filePath("installed/Templates"));
    makeReg1(2);
    auto screen = show<TfrmEcrPrgSharp600Dept>(std::make_unique<tEcrPrgSharp600Dept>());
    maint::testing::AppendRows(screen->tblToUse, {"DeptNumber", "Description", "Price1", "AmtEntry", "Sign", "Taxable1"},
                               {{1, "GROCERY", 1.5, 1, 0, true}, {2, "BOTTLE RETURN", 0.1, 2, 1, false}});

    QStringList previewed;
    box->dialogs.answerDialog([&previewed](QDialog& dialog) {
        if (auto* preview = qobject_cast<ReportPreview*>(&dialog))
            for (int page = 0; page < preview->document().pageCount(); ++page)
                previewed << preview->document().texts(page);
        return int(QDialog::Accepted);
    });
    box->dialogs.messages.clear();
    QTest::mouseClick(screen->btnPrint, Qt::LeftButton);
    for (const char* shown : {"Departments", "Amt Entry", "Sign", "Taxable 1", "GROCERY", "$1.50", "Open", "Positive",
                              "BOTTLE RETURN", "Preset", "Negative"})
        EXPECT_TRUE(previewed.contains(shown)) << shown << " in " << previewed.join(" | ").toStdString();
    for (const char* code : {"True", "False", "Entry", "Tax 1"})
        EXPECT_FALSE(previewed.contains(code)) << code << " in " << previewed.join(" | ").toStdString();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{}) << "the print needs no word";
}

// The Sharp 600's and the 700's walks, each cut in parts, tests of their own that CTest runs
// side by side; the screens longest to walk (the PLUs' boxes, the servers', a grid of many rows)
// are a part alone.
constexpr int kSharp600WalkParts = 8;
const QStringList kSharp600WalkedAlone{QStringLiteral("PLU/UPC"), QStringLiteral("PLU/UPC Template"),
                                       QStringLiteral("Dynamic UPC"), QStringLiteral("Server"),
                                       QStringLiteral("Combo Meal Table")};

// Every box and cell of every screen of the model's Maintain page keeps what a keyboard types
// or refuses it as it is left, in words the screen explains. What the walk cannot reach is
// printed; on these screens that is only what holds no row to stand on after the walk's "+"
// (a PLU sale's items and a PLU menu's entries come only through the pick of a PLU or menu;
// the inline preset shows, read only, what a save from the register left) and cells whose
// editor is a drop-down list (an auto key's keys, a direct key's type, a customer's Guest Use
// and New Guest: it offers choices, nothing typed). The register has room for a few
// customers, as one set up for them has, so a customer preset is walked too.
void Sharp600ScreensTest::walkEveryBoxAndCell(int model, const QStringList& only, int part, int parts)
{
    makeReg1(model);
    allocate({{174, 13, 5, {{0, 7}, {1, 64}}}}, model);
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    const QStringList screens = parts > 1 ? maint::testing::MaintainScreensOfPart(*form, part, parts, kSharp600WalkedAlone) : only;
    const maint::testing::TypingWalk walk = maint::testing::WalkEveryMaintainScreen(*form, screens);
    std::cout << "screens: " << (screens.isEmpty() ? QStringLiteral("all") : screens.join(", ")).toStdString() << "\n"
              << "boxes " << walk.boxes << " cells " << walk.cells << " typed " << walk.typed << "\n"
              << "unreached:\n" << walk.unreached.join("\n").toStdString() << "\n";
    // (a screen, or a part of the page, may hold boxes only, or grids only)
    EXPECT_GT(walk.boxes + walk.cells, 0);
    EXPECT_GT(walk.typed, 0);
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faultList().toStdString();
    form->close();
}

class Sharp600WalkTest : public Sharp600ScreensTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(Sharp600WalkTest, EveryBoxAndCellKeepsOrRefusesWhatIsTyped)
{
    const auto [model, part] = GetParam();
    walkEveryBoxAndCell(model, {}, part, kSharp600WalkParts);
}

INSTANTIATE_TEST_SUITE_P(MaintainPage, Sharp600WalkTest,
                         ::testing::Combine(::testing::Values(2, 3), ::testing::Range(0, kSharp600WalkParts)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& param) {
                             return (std::get<0>(param.param) == 2 ? std::string("Sharp600") : std::string("Sharp700"))
                                    + maint::testing::WalkPartName(std::get<1>(param.param), kSharp600WalkParts);
                         });

// The walk on a desktop, real keys and boxes as real windows, over a sample, a screen a test
// (every typing waits for a real box): the server's boxes, its grid and its GLU code box that
// follows the list; and the scale table.
TEST_F(Sharp600ScreensTest, EveryBoxAndCellOfTheServerScreenKeepsOrRefusesWhatIsTyped)
{
    walkEveryBoxAndCell(2, {"Server"});
}

TEST_F(Sharp600ScreensTest, EveryBoxAndCellOfTheScaleTableKeepsOrRefusesWhatIsTyped)
{
    walkEveryBoxAndCell(2, {"Scale Table"});
}
