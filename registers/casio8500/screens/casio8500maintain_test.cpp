// The Casio 8500's Maintain and Most Recent pages in the real main window offscreen: the
// files with a screen are listed, each opens in a window of 1280 x 800 and fits it, and an
// opened file heads the Most Recent page.
#include "engine/testing/ecrtestbed.h"
#include "platform/desktop/navbarmodel.h"
#include "registers/casio8500/tecrcasio8500.h"
#include "registers/casio/casiofamily.h"
#include "registers/casio8500/programming/pconly.h"
#include "registers/casio8500/programming/plu.h"
#include "registers/casio8500/screens/tfrmplu.h"
#include "registers/casio8500/testing/casio8500files.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/everytypedtext.h"
#include <iostream>
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/testing/transferroundtrip.h"
#include "shell/polling/pollingscreens.h"
#include "shell/screenhost.h"
#include "shell/tfrmmainmenu.h"

void RegisterCasioScreens();

namespace {

class Casio8500MaintainTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        RegisterCasioFamily();
        RegisterCasioScreens();
        selectMachineAs("REG1", kCasioMfg, tEcrCasio8500::kModel, 0);
    }
    void TearDown() override
    {
        ProgramScreenModels().clear();
        EcrTestBed::TearDown();
    }

    static QStringList shown(const platform::NavPage& page)
    {
        QStringList texts;
        for (const platform::NavItem& item : page.items)
            if (item.visible && item.enabled && !item.text.trimmed().isEmpty())
                texts << item.text;
        return texts;
    }

    // The records a shop has, for the walk over what a keyboard types into every box and cell
    // (shell/maint/testing/everytypedtext.h): what the register gave in a save, and what the PC
    // keeps beside them.
    void receiveTheShopsRecords()
    {
        maint::testing::InstallShippedImages();
        // the register's records, as a save from it leaves them: the files keep the records
        // the register has, and a screen offers no "+" to add one
        casio8500test::ReceiveTheStore(dataFolder());
        // the PLUs' own boxes of what the PC keeps beside them (a scan code, shift prices, the
        // 2nd @ item) open with the check box over them: ticked, as a user ticks them
        const auto tickPcOnlyBoxes = [](platform::Table& table) {
            for (const char* flag : {"ScanPLU", "ShiftPLU", "PLU2ndAt"})
                table.setValue(QLatin1String(flag), true);
        };
        tEcrPrgCasio8500Plu plu;
        platform::Table plus(dataFolder(), plu.GetTableName());
        plus.open();
        for (bool more = plus.first(); more; more = plus.next()) {
            plus.edit();
            tickPcOnlyBoxes(plus);
            plus.post();
        }
        tEcrPrgCasio8500PLUTemplate plate;
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), plate.GetFieldDefs(), plate.GetIndexDefs(), plate.GetTableName()));
        platform::Table templates(dataFolder(), plate.GetTableName());
        templates.open();
        templates.append();
        plate.InsertDefaults(templates);
        tickPcOnlyBoxes(templates);
        templates.post();
        // a sale of the store's first PLU: an item comes only through the PLU dialog's pick
        tEcrPrgCasio8500PluSale sale;
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale.GetFieldDefs(), sale.GetIndexDefs(), sale.GetTableName()));
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale.GetDetailFieldDefs(), sale.GetDetailIndexDefs(),
                                             sale.GetDetailTableName()));
        platform::Table sales(dataFolder(), sale.GetTableName());
        sales.open();
        sales.append();
        sale.InsertDefaults(sales);
        sales.post();
        platform::Table items(dataFolder(), sale.GetDetailTableName());
        items.open();
        items.append();
        for (const auto& [column, value] : {std::pair<const char*, QVariant>{"SaleNumber", 1}, {"PluCode", 1.0},
                                            {"Description", QStringLiteral("COFFEE")}, {"Price", 1234.56},
                                            {"SalePrice", 1000.0}})
            items.setValue(QLatin1String(column), value);
        items.post();
    }

    // The walk over the screens named in `only` (every one when empty), or over part `part` of
    // `parts` of the page when it is cut in parts, its figures printed.
    void expectEveryTypingKeptOrRefused(const QStringList& only = {}, int part = 0, int parts = 1)
    {
        auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
        const QStringList screens =
            parts > 1 ? maint::testing::MaintainScreensOfPart(*form, part, parts, {QStringLiteral("PLU Template")}) : only;
        const maint::testing::TypingWalk walk = maint::testing::WalkEveryMaintainScreen(*form, screens);
        std::cout << "screens: " << (screens.isEmpty() ? QStringLiteral("all") : screens.join(", ")).toStdString() << "\n"
                  << "boxes " << walk.boxes << " cells " << walk.cells << " typed " << walk.typed << "\n"
                  << "unreached:\n" << walk.unreached.join("\n").toStdString() << "\n";
        // What it cannot type into is a pick, no typing: the employee's job code of a shift
        // and the tax table's rounding and calculation type are chosen from their lists.
        for (const QString& unreached : walk.unreached)
            EXPECT_TRUE(unreached.contains(QLatin1String("takes no typing (focus on QComboBox")))
                << unreached.toStdString();
        EXPECT_TRUE(walk.faults.isEmpty()) << walk.faultList().toStdString();
        form->close();
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
};

}  // namespace

TEST_F(Casio8500MaintainTest, ListsTheFilesWithScreensAndOpensThemFromBothPages)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    platform::NavBarModel& bar = form->navBarModel();
    const int maintain = bar.indexOf(QStringLiteral("Maintain"));
    ASSERT_GE(maintain, 0);
    const QStringList listed = shown(bar.page(maintain));
    for (const char* name : {"Allocation Table", "Arrange Table 1", "Arrange Table 5", "Fixed Totalizer", "Group",
                             "Order Character", "PLU", "PLU Sale", "PLU Template", "Employee", "Pulldown Group", "Schedule",
                             "Set Menu Table"})
        EXPECT_TRUE(listed.contains(QLatin1String(name))) << name;
    EXPECT_FALSE(listed.contains("Auto PGM")) << "a file without a screen is not listed";

    const QList<platform::NavItem> items = bar.page(maintain).items;
    int plu = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].visible && items[i].text == QLatin1String("PLU"))
            plu = i;
    ASSERT_GE(plu, 0);
    bar.clickItem(maintain, plu);
    EXPECT_NE(dynamic_cast<TfrmEcrPrgCasio8500Plu*>(form->screenHost().current()), nullptr);
    const int recent = bar.indexOf(QStringLiteral("Most Recent"));
    ASSERT_GE(recent, 0);
    ASSERT_FALSE(shown(bar.page(recent)).isEmpty());
    EXPECT_EQ(shown(bar.page(recent)).first(), "PLU");
    ASSERT_TRUE(form->screenHost().closeCurrent());
    bar.clickItem(recent, 0);
    EXPECT_NE(dynamic_cast<TfrmEcrPrgCasio8500Plu*>(form->screenHost().current()), nullptr) << "opened from Most Recent";
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

TEST_F(Casio8500MaintainTest, EveryMaintainScreenFitsTheMaximizedWindow)
{
    auto form = maint::testing::MaximizedPollingMainWindowOnReg1();
    maint::testing::ExpectEveryMaintainScreenFits(*form);
    form->close();
}

// "+" on every screen of the Maintain page, clicked at its place, takes the keys typed at once.
TEST_F(Casio8500MaintainTest, PlusOnEveryScreenTakesTheKeysTypedAtOnce)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    maint::testing::ExpectEveryMaintainScreenTakesTypingAfterPlus(*form);
    form->close();
}

// Every box and cell of every screen of the Maintain page keeps what a keyboard types or refuses
// it as it is left, in words the screen explains. The walk is cut in parts, tests of their own
// that CTest runs side by side; the PLU templates' screen, the longest to walk, is a part alone.
constexpr int kCasio8500WalkParts = 3;

// Every screen of the Maintain page exports the shop's rows, a sale's items too, and imports
// that file back as the same rows.
TEST_F(Casio8500MaintainTest, EveryScreensOwnExportImportsBackAsTheSameRows)
{
    receiveTheShopsRecords();
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    platform::testing::userActivate(form.get());
    const maint::testing::MaintainRoundTrips trips = maint::testing::ExpectEveryMaintainScreensExportsImportBack(*form, box->dialogs);
    EXPECT_GE(trips.pairs, 5);
    EXPECT_EQ(trips.withLines, QStringList{"TfrmEcrPrgCasio8500PluSale"}) << "the sale's items exported and imported back";
    EXPECT_TRUE(trips.empty.isEmpty()) << trips.empty.join(", ").toStdString();
    form->close();
}

class Casio8500WalkTest : public Casio8500MaintainTest, public ::testing::WithParamInterface<int> {};

TEST_P(Casio8500WalkTest, EveryBoxAndCellKeepsOrRefusesWhatIsTyped)
{
    ASSERT_NO_FATAL_FAILURE(receiveTheShopsRecords());
    expectEveryTypingKeptOrRefused({}, GetParam(), kCasio8500WalkParts);
}

INSTANTIATE_TEST_SUITE_P(MaintainPage, Casio8500WalkTest, ::testing::Range(0, kCasio8500WalkParts),
                         [](const ::testing::TestParamInfo<int>& part) {
                             return maint::testing::WalkPartName(part.param, kCasio8500WalkParts);
                         });

// The same on a desktop, over a sample: an employee's shifts (the schedule file's cells in the
// employee's screen: graces, times and a break held as a length) and the tax table's breaks
// (a grid the screen fills from its record); a screen a test (every typing waits for a real box).
TEST_F(Casio8500MaintainTest, EveryBoxAndCellOfTheEmployeeScreenKeepsOrRefusesWhatIsTyped)
{
    ASSERT_NO_FATAL_FAILURE(receiveTheShopsRecords());
    expectEveryTypingKeptOrRefused({QStringLiteral("Employee")});
}

TEST_F(Casio8500MaintainTest, EveryBoxAndCellOfTheTaxTableKeepsOrRefusesWhatIsTyped)
{
    ASSERT_NO_FATAL_FAILURE(receiveTheShopsRecords());
    expectEveryTypingKeptOrRefused({QStringLiteral("Tax Table")});
}
