// The Sharp 410's Maintain page in the real main window offscreen, on both ROMs.
#include "engine/testing/ecrtestbed.h"
#include "platform/ini/inifile.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp410/tecrsharp410.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/everytypedtext.h"
#include <iostream>
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/testing/transferroundtrip.h"
#include "shell/maint/tfrmbaseplu.h"
#include "shell/polling/pollingscreens.h"
#include "shell/polling/tpollingapp.h"
#include "shell/tfrmmainmenu.h"

#include "shell/kit/dbcombobox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <iterator>
#include <tuple>

void RegisterSharpFamily();
void RegisterSharp410Family();
void RegisterSharp410Screens();

namespace {

class Sharp410MaintainTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp410Family();
        RegisterSharp410Screens();
    }
    void TearDown() override
    {
        ProgramScreenModels().clear();
        EcrTestBed::TearDown();
    }

    // The walk over the screens `only` names (every one when empty), or over part `part` of
    // `parts` of the page when it is cut in parts.
    void walk(int model, int rom, const QStringList& only = {}, int part = 0, int parts = 1);

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
};

} // namespace

// Each screen of the Maintain page in the main window maximized, on the Sharp 410 and 420.
TEST_F(Sharp410MaintainTest, EveryMaintainScreenFitsTheMaximizedWindow)
{
    for (const auto& [model, rom] : {std::pair{0, 0}, std::pair{0, tEcrSharp410::kSecondRom}, std::pair{1, 0},
                                     std::pair{1, tEcrSharp410::kSecondRom}}) {
        SCOPED_TRACE("model " + std::to_string(model) + " ROM " + std::to_string(rom));
        selectMachineAs("REG1", kSharpMfg, model, rom);
        auto form = maint::testing::MaximizedPollingMainWindowOnReg1();
        maint::testing::ExpectEveryMaintainScreenFits(*form);
        form->close();
    }
}

// "+" on every screen of the Maintain page, clicked at its place, takes the keys typed at once.
TEST_F(Sharp410MaintainTest, PlusOnEveryScreenTakesTheKeysTypedAtOnce)
{
    for (const auto& [model, rom] : {std::pair{0, 0}, std::pair{0, tEcrSharp410::kSecondRom}}) {
        SCOPED_TRACE("model " + std::to_string(model) + " ROM " + std::to_string(rom));
        selectMachineAs("REG1", kSharpMfg, model, rom);
        auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
        maint::testing::ExpectEveryMaintainScreenTakesTypingAfterPlus(*form);
        form->close();
    }
}

// Every time and date box of the Maintain page's screens takes a time or date typed with a
// keyboard, Shift pressed on its own for ":" and once more between the keys.
TEST_F(Sharp410MaintainTest, EveryTimeAndDateBoxTakesWhatAKeyboardTypes)
{
    for (const auto& [model, rom] : {std::pair{0, 0}, std::pair{0, tEcrSharp410::kSecondRom}}) {
        SCOPED_TRACE("model " + std::to_string(model) + " ROM " + std::to_string(rom));
        selectMachineAs("REG1", kSharpMfg, model, rom);
        auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
        EXPECT_GT(maint::testing::ExpectEveryMaintainScreenTakesTimesAndDatesTyped(*form), 0);
        form->close();
    }
}

// Every screen of the Maintain page exports its rows, a sale's items too, and imports that file
// back as the same rows, a cashier's secret code kept, on the 410 and on the 420 of the second
// ROM.
TEST_F(Sharp410MaintainTest, EveryScreensOwnExportImportsBackAsTheSameRows)
{
    for (const auto& [model, rom, sale] : {std::tuple{0, 0, "TfrmEcrPrgSharp410PluSale"},
                                           std::tuple{1, tEcrSharp410::kSecondRom, "TfrmEcrPrgSharp420PluSale"}}) {
        SCOPED_TRACE("model " + std::to_string(model) + " ROM " + std::to_string(rom));
        selectMachineAs("REG1", kSharpMfg, model, rom);
        auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
        platform::testing::userActivate(form.get());
        maint::testing::StoreAPlu(dataFolder(), QStringLiteral("PLU"));
        maint::testing::StoreASaleOfOneItem(dataFolder());
        // a cashier's secret code, which no export writes, is still the cashier's afterwards
        maint::testing::StoreRowOf(dataFolder(), QStringLiteral("Cashier"),
                                   {{"CashierNumber", 1}, {"Name", QStringLiteral("ANN")}, {"Code", 1234}, {"Drawer", 1}});
        const maint::testing::MaintainRoundTrips trips =
            maint::testing::ExpectEveryMaintainScreensExportsImportBack(*form, box->dialogs);
        EXPECT_GE(trips.pairs, 10);
        EXPECT_EQ(trips.withLines, QStringList{sale}) << "the sale's items exported and imported back";
        // left out: the free keys, whose row needs a key code its defaults do not give, and the
        // secret code, which no export writes
        EXPECT_EQ(trips.empty.join(", "), QString(sale).replace("PluSale", "Keyboard") + ", "
                                              + QString(sale).replace("PluSale", "SecretCode") + " (secrets alone)");
        form->close();
    }
}

// In a small window (800 x 400) the PLU form scrolls (at 1280 x 800 it stands whole): the wheel
// turned over its "Sign" box while the cursor is in another field scrolls the page and leaves
// the PLU's sign as it was.
TEST_F(Sharp410MaintainTest, TheWheelOverThePluSignScrollsTheFormAndLeavesTheSign)
{
    selectMachineAs("REG1", kSharpMfg, 0, 0);
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(800, 400));
    auto* screen = maint::testing::OpenMaintainItem<TfrmBaseMaintGridDetail>(*form, "PLU");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& plus = screen->tblToUse;
    plus.append();
    plus.setValue("PLUCode", 12345);
    plus.setValue("Sign", 0);
    plus.post();
    kit::DbComboBox* sign = nullptr;
    for (kit::DbComboBox* box : screen->findChildren<kit::DbComboBox*>())
        if (box->dataField() == "Sign")
            sign = box;
    ASSERT_NE(sign, nullptr);
    // the page that scrolls: the detail form's own, or the panel the screen lies in
    QScrollArea* page = nullptr;
    for (QWidget* up = sign->parentWidget(); up && !page; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up); area && area->verticalScrollBar()->maximum() > 0)
            page = area;
    ASSERT_NE(page, nullptr) << "the form does not scroll at 800 x 400";
    QScrollBar* bar = page->verticalScrollBar();
    const QString before = sign->currentText();
    ASSERT_FALSE(before.isEmpty());
    page->ensureWidgetVisible(sign, 0, 0);
    QApplication::processEvents();
    const int scrolled = bar->value();
    const int down = scrolled < bar->maximum() ? -120 : 120;   // toward the side left to scroll
    QWidget* under = sign->childAt(sign->rect().center());
    under = under ? under : sign;
    const QPoint at = under->rect().center();
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, down), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &wheel);
    EXPECT_EQ(sign->currentText(), before);
    EXPECT_EQ(plus.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(plus.value("Sign").toInt(), 0);
    EXPECT_NE(bar->value(), scrolled) << "the form did not scroll";
    plus.remove();
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

// The PLU and PLU template screens of both ROMs show their whole settings page above the grid
// in a main window of 1280 x 800: "Taxable 2" to "Set PLU" too, none of it reached only by
// scrolling, and the grid still shows rows.
TEST_F(Sharp410MaintainTest, ThePluPagesStandWholeAboveTheGridAt1280By800)
{
    for (const int rom : {0, tEcrSharp410::kSecondRom}) {
        SCOPED_TRACE("ROM " + std::to_string(rom));
        selectMachineAs("REG1", kSharpMfg, 0, rom);
        auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
        for (const char* item : {"PLU", "PLU Template"}) {
            SCOPED_TRACE(item);
            auto* screen = maint::testing::OpenMaintainItem<TfrmBasePLU>(*form, QLatin1String(item));
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(form->size(), QSize(1280, 800));
            maint::testing::ExpectDetailFormWhole(screen, true);
            QStringList flags;
            for (const QCheckBox* box : screen->pnlPage0->findChildren<QCheckBox*>())
                if (box->isVisible())
                    flags << box->text();
            for (const char* flag : {"Taxable 1", "Taxable 2", "Taxable 3", "Taxable 4", "Set PLU", "Link PLU", "Food Stamp"})
                EXPECT_TRUE(flags.contains(QLatin1String(flag))) << flag;
            EXPECT_GE(screen->grdData->visibleRowCount(), 5);
            ASSERT_TRUE(form->screenHost().closeCurrent());
        }
        form->close();
    }
}

// Every box and cell of every screen of the Maintain page keeps what a keyboard types or refuses
// it as it is left, in words the screen explains.
// The walk over every box and cell of the Maintain page (or of the screens `only` names) of
// `model` on `rom`: what is typed is kept exactly or refused in one box naming the box and its
// rule. Left unreached, and rightly so: the report of a stack entry and the type of a direct
// key are chosen from a list, never typed; the PLU Sale's items come from the PLU Dialog only,
// so a new sale holds none to type a price into.
void Sharp410MaintainTest::walk(int model, int rom, const QStringList& only, int part, int parts)
{
    selectMachineAs("REG1", kSharpMfg, model, rom);
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    // the auto keys' screen, the longest to walk (a grid of many rows), is a part alone
    const QStringList screens =
        parts > 1 ? maint::testing::MaintainScreensOfPart(*form, part, parts, {QStringLiteral("Auto Key")}) : only;
    const maint::testing::TypingWalk walk = maint::testing::WalkEveryMaintainScreen(*form, screens);
    std::cout << "screens: " << (screens.isEmpty() ? QStringLiteral("all") : screens.join(", ")).toStdString() << "\n"
              << "boxes " << walk.boxes << " cells " << walk.cells << " typed " << walk.typed << "\n"
              << "unreached:\n" << walk.unreached.join("\n").toStdString() << "\n";
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faultList().toStdString();
    form->close();
}

// The walk of each model and ROM (the 410's and the 420's, the first ROM and the second) cut
// in parts, tests of their own that CTest runs side by side.
constexpr int kSharp410WalkParts = 3;

struct Sharp410Walked {
    int model;
    int rom;
    const char* name;
};

const Sharp410Walked kSharp410Walked[] = {{0, 0, "Sharp410"},
                                  {0, tEcrSharp410::kSecondRom, "Sharp410SecondRom"},
                                  {1, 0, "Sharp420"},
                                  {1, tEcrSharp410::kSecondRom, "Sharp420SecondRom"}};

class Sharp410WalkTest : public Sharp410MaintainTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(Sharp410WalkTest, EveryBoxAndCellKeepsOrRefusesWhatIsTyped)
{
    const auto [walked, part] = GetParam();
    walk(kSharp410Walked[walked].model, kSharp410Walked[walked].rom, {}, part, kSharp410WalkParts);
}

INSTANTIATE_TEST_SUITE_P(MaintainPage, Sharp410WalkTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kSharp410Walked))), ::testing::Range(0, kSharp410WalkParts)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& param) {
                             return kSharp410Walked[std::get<0>(param.param)].name
                                    + maint::testing::WalkPartName(std::get<1>(param.param), kSharp410WalkParts);
                         });

// The walk over a sample of the screens, as the desktop runs it with real key events, a window
// manager and real message boxes: the tax table's boxes shown by its type, the department's
// boxes, and the stack report's grid whose ranges hang on the report chosen; a screen a test
// (every typing waits for a real box).
TEST_F(Sharp410MaintainTest, EveryBoxAndCellOfTheTaxTableKeepsOrRefusesWhatIsTyped)
{
    walk(0, tEcrSharp410::kSecondRom, {QStringLiteral("Tax Table")});
}

TEST_F(Sharp410MaintainTest, EveryBoxAndCellOfTheDepartmentScreenKeepsOrRefusesWhatIsTyped)
{
    walk(0, tEcrSharp410::kSecondRom, {QStringLiteral("Department")});
}

TEST_F(Sharp410MaintainTest, EveryBoxAndCellOfTheStackReportKeepsOrRefusesWhatIsTyped)
{
    walk(0, tEcrSharp410::kSecondRom, {QStringLiteral("Stack Report")});
}
