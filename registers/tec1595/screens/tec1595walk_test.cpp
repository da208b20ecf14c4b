// The walk over every box and cell of the TEC 1595's Maintain page: each screen opened on a
// record as a click opens it, and every box and grid cell typed into as a keyboard types, with
// the texts users mistype most and each box's ends. What is typed is kept exactly or refused in
// one box that names the box as the screen shows it, quotes the text and says a rule the user
// can check there (shell/maint/testing/everytypedtext.h).
//
// The register has one model, the 1595, so the walk is of one Maintain page. Its screens are
// walked in eight parts, which CTest runs side by side: the whole walk (nine of its entries open
// the one option-file screen) is too long for one test.
//
// What the walk cannot reach, and why (it lists these on every run):
//   - the drop-down cells ("PresetInfo" of the preset-price files, the function keys' "Key1"
//     to "Key10", the foreign-currency rounding amounts): each takes a choice of its list,
//     never a text typed.
#include "registers/tec1595/screens/tec1595screens.h"

#include "engine/plusalefile.h"
#include "registers/tec1595/programming/plu.h"
#include "registers/tec1595/programming/plusale.h"
#include "registers/tec1595/testing/tec1595screenbed.h"
#include "shell/maint/testing/everytypedtext.h"

#include <iostream>

namespace tec1595walktest {

// Eight parts of the Maintain page's screens: the percent, exchange rate and tax screen, the
// longest to walk, alone, and the others taken in turn (shell/maint/testing/everytypedtext.h).
constexpr int kParts = 8;
const QStringList kWalkedAlone{QStringLiteral("Percent/SI/ExchangeRate/Tax")};

class Tec1595WalkTest : public Tec1595ScreenBed, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        Tec1595ScreenBed::SetUp();
        storeASaleOfAPlu();
    }

    // A PLU, and a sale of it: the sale screen opens on a sale with an item, whose cells take
    // typing (an item is a PLU picked from the PLU file, never a row begun blank).
    void storeASaleOfAPlu()
    {
        tEcrPrgTEC1595PLU plu;
        plu.SetMachine(SelectedMachineContext());
        tableOf(plu, {"PLUCode", "Description", "DeptNumber", "Price1"}, {{1234.0, "MILK", 1, 2.0}});
        tEcrPrgTEC1595PLUSale sale;
        sale.SetMachine(SelectedMachineContext());
        const QDateTime now = QDateTime::currentDateTime();
        tableOf(sale, {"SaleNumber", "Description", "StartDate", "StartTime", "EndDate", "EndTime"},
                {{1, "Sale #1", now.date(), QTime(9, 0), now.date().addDays(1), QTime(9, 0)}});
        const QString items = sale.GetDetailTableName();
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale.GetDetailFieldDefs(), sale.GetDetailIndexDefs(), items))
            << LastTableError().toStdString();
        platform::Table table(dataFolder(), items);
        table.open();
        table.append();
        table.setValue("SaleNumber", 1);
        table.setValue("PluCode", 1234.0);
        table.setValue("Description", "MILK");
        table.setValue("Price", 2.0);
        table.setValue("SalePrice", 1.5);
        table.post();
    }
};

}  // namespace tec1595walktest

using tec1595walktest::Tec1595WalkTest;

// Every box and cell of the part's screens keeps what a keyboard types or refuses it as it is
// left, in words the screen explains; what it could not reach is listed.
TEST_P(Tec1595WalkTest, EveryBoxAndCellKeepsOrRefusesWhatIsTyped)
{
    const QStringList screens = maint::testing::MaintainScreensOfPart(*form, GetParam(), tec1595walktest::kParts,
                                                                         tec1595walktest::kWalkedAlone);
    ASSERT_FALSE(screens.isEmpty());
    const maint::testing::TypingWalk walk = maint::testing::WalkEveryMaintainScreen(*form, screens);
    std::cout << "screens: " << screens.join(", ").toStdString() << "\n"
              << "boxes " << walk.boxes << " cells " << walk.cells << " typed " << walk.typed << "\n"
              << "unreached:\n" << walk.unreached.join("\n").toStdString() << "\n";
    EXPECT_GT(walk.typed, 0);
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faultList().toStdString();
}

INSTANTIATE_TEST_SUITE_P(MaintainPage, Tec1595WalkTest, ::testing::Range(0, tec1595walktest::kParts),
                         [](const ::testing::TestParamInfo<int>& part) {
                             return maint::testing::WalkPartName(part.param, tec1595walktest::kParts);
                         });

// On the desktop, with real keys and real message boxes: three screens of the walk - a grid with
// a detail panel (the departments), a screen of lines of boxes named by their line and heading
// (the terminals) and a grid of a list file (the hourly ranges).
// (A screen a test: every typing waits for a real box.)
namespace tec1595walktest {

void walkOneScreenOfTheSample(TfrmMainMenu& form, const QString& screen)
{
    const maint::testing::TypingWalk walk = maint::testing::WalkEveryMaintainScreen(form, {screen});
    std::cout << "boxes " << walk.boxes << " cells " << walk.cells << " typed " << walk.typed << "\n"
              << "unreached:\n" << walk.unreached.join("\n").toStdString() << "\n";
    EXPECT_GT(walk.boxes + walk.cells, 0);
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faultList().toStdString();
}

}  // namespace tec1595walktest

TEST_F(Tec1595WalkTest, EveryBoxAndCellOfTheDepartmentScreenKeepsOrRefusesWhatIsTyped)
{
    tec1595walktest::walkOneScreenOfTheSample(*form, QStringLiteral("Department"));
}

TEST_F(Tec1595WalkTest, EveryBoxAndCellOfTheTerminalConnectionKeepsOrRefusesWhatIsTyped)
{
    tec1595walktest::walkOneScreenOfTheSample(*form, QStringLiteral("Terminal Connection"));
}

TEST_F(Tec1595WalkTest, EveryBoxAndCellOfTheHourlyReportRangeKeepsOrRefusesWhatIsTyped)
{
    tec1595walktest::walkOneScreenOfTheSample(*form, QStringLiteral("Hourly Report Range"));
}
