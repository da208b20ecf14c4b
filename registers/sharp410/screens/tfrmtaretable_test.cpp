// The tare screens offscreen: the nine default rows once, no tenth row, no weight the
// register cannot hold; and the Maintain page's way to them.
#include "registers/sharp410/screens/tfrmgraphiclogo.h"
#include "registers/sharp410/screens/tfrmkeyboard.h"
#include "registers/sharp410/screens/tfrmtaretable.h"

#include "engine/testing/ecrtestbed.h"
#include "registers/sharp410/programming/scaletare.h"
#include "registers/sharp410/tecrsharp410.h"
#include "shell/kit/dbnavigator.h"

#include <QFile>
#include <QToolButton>
#include "engine/tabletext.h"
#include "shell/maint/tfrmimportoptions.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"

// Declared here because the test calls the registration itself.
void RegisterSharp410Screens();

namespace tfrmtaretabletest {

class TareScreenTest : public EcrTestBed {
protected:
    std::unique_ptr<TfrmBaseMaintGrid> show(std::unique_ptr<TfrmBaseMaintGrid> screen)
    {
        // The screen takes its table from the current program, so this has to be set before show()
        // leads to FormShow().
        CurrentEcrPrg = std::make_unique<tEcrPrgSharp410ScaleTare>();
        screen->resize(600, 400);
        screen->show();
        return screen;
    }
    std::unique_ptr<TfrmBaseMaintGrid> showSharp410() { return show(std::make_unique<TfrmEcrPrgSharp410TareTable>(nullptr, nullptr)); }

    // Collects the message boxes for the tests to read. Members are built after the base class, so
    // dataFolder() can already be called here.
    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

} // namespace tfrmtaretabletest

using namespace tfrmtaretabletest;

TEST_F(TareScreenTest, NineDefaultRowsOnceAndNoTenth)
{
    auto screen = showSharp410();
    kit::DataTable& table = screen->tblToUse;
    ASSERT_EQ(table.recordCount(), 9);
    table.last();
    EXPECT_EQ(table.value("TareNumber"), 9);
    EXPECT_EQ(table.value("Tare"), 0.0);
    table.first();
    table.edit();
    table.setValue("Description", "Cup");
    table.post();
    // The first screen is gone before the second is made, so the second one opens the stored rows
    // afresh.
    screen.reset();

    screen = showSharp410();   // a second show adds nothing
    kit::DataTable& again = screen->tblToUse;
    EXPECT_EQ(again.recordCount(), 9);
    // The append runs the new-row guard, which shows its message and cancels; hence one message, a
    // state other than Insert and still nine rows.
    again.append();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{"Table Only allows 9 Records"});
    EXPECT_NE(again.state(), kit::DataTable::State::Insert);
    EXPECT_EQ(again.recordCount(), 9);
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
}

TEST_F(TareScreenTest, AWeightTheRegisterCannotHoldIsRefusedAtThePost)
{
    auto screen = showSharp410();
    kit::DataTable& table = screen->tblToUse;
    // One weight lies just above the largest that fits, 99.99, and the other below 0.
    for (const double weight : {100.0, -1.0}) {
        table.first();
        table.edit();
        table.setValue("Tare", weight);
        EXPECT_THROW(table.post(), platform::TableError) << weight;
        // The refused post leaves the row being edited; without the cancel the next round would
        // start on an open edit.
        table.cancel();
    }
    table.edit();
    table.setValue("Tare", 99.99);
    table.post();
    // The rows are read again, so the comparison is with what was stored and not with what was
    // typed.
    table.refresh();
    table.first();
    EXPECT_EQ(table.value("Tare"), 99.99);
}

TEST_F(TareScreenTest, TheGenericTareScreenAddsNothingOfItsOwn)
{
    auto screen = show(std::make_unique<TfrmEcrPrgTareTable>(nullptr, nullptr));
    EXPECT_TRUE(screen->tblToUse.isOpen());
    // The generic screen never asks for default rows, so a new table stays empty.
    EXPECT_EQ(screen->tblToUse.recordCount(), 0);
    EXPECT_EQ(screen->windowTitle(), "Tare Table");
}

TEST_F(TareScreenTest, TheMaintainPageOpensTheScreenOfItsRomAndFile)
{
    RegisterSharp410Screens();
    const ProgramScreenRegistry::Maker make = ProgramScreenModels().find(QStringLiteral("tEcrMaintSharp410"));
    ASSERT_TRUE(make);
    CurrentEcrPrg = std::make_unique<tEcrPrgSharp410ScaleTare>();
    // Declared before the screens so that they are destroyed first: a Qt parent deletes the
    // children it still has, and a screen held by a unique_ptr as well would be deleted twice.
    QWidget panel;
    tEcrMaintSharp410 first(0), second(2);
    // The same tare program is passed in every call below, so the screen that comes back follows
    // from the model and the number.
    std::unique_ptr<QWidget> tare(make(&panel, second, 24, *CurrentEcrPrg));
    // The cast also accepts TfrmEcrPrgSharp420TareTable, which derives from this class.
    EXPECT_NE(dynamic_cast<TfrmEcrPrgSharp410TareTable*>(tare.get()), nullptr);
    tare.reset();
    std::unique_ptr<QWidget> keyboard(make(&panel, second, 11, *CurrentEcrPrg));
    EXPECT_NE(dynamic_cast<TfrmEcrPrgSharp410Keyboard*>(keyboard.get()), nullptr) << "one keyboard screen for both ROMs";
    keyboard.reset();
    std::unique_ptr<QWidget> logo(make(&panel, first, 10, *CurrentEcrPrg));
    EXPECT_NE(dynamic_cast<TfrmEcrPrgSharp410GraphicLogo*>(logo.get()), nullptr) << "the logo editor";
    logo.reset();
    EXPECT_EQ(make(&panel, first, 8, *CurrentEcrPrg), nullptr) << "\"Function Keys\" has none";
    // Takes out what the registration above put in, so that it does not reach later tests.
    ProgramScreenModels().clear();
}

TEST_F(TareScreenTest, AnImportOfAWeightTheRegisterCannotHoldImportsNothing)
{
    // Showing the screen once creates the table with its nine defaults; closing it leaves them for
    // the import to meet.
    auto screen = showSharp410();
    screen.reset();
    const QString file = dataFolder() + "/tares.txt";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("1,Cup,0.5\n2,Crate,100\n");
    out.close();
    tabletext::ImportOptions options = ProgramImportOptions(CurrentEcrPrg.get());
    options.format.delimiter = QLatin1Char(',');
    options.columns = {"TareNumber", "Description", "Tare"};
    try {
        tabletext::importTable(dataFolder(), CurrentEcrPrg->GetTableName(), file, options);
        ADD_FAILURE() << "the import passed";
    } catch (const tabletext::TransferError& e) {
        EXPECT_EQ(e.message(), "Line 2: Tare 100 does not fit the register's 4 digits. Nothing was imported.");
    }
    // Read directly and not through the screen, which would fill an emptied table with nine
    // defaults again and so hide a loss.
    platform::Table table(dataFolder(), CurrentEcrPrg->GetTableName());
    table.open();
    EXPECT_EQ(table.recordCount(), 9) << "the nine defaults stay";
}
