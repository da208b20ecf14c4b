// The Sharp 600/700 inline preset screen offscreen: the saved settings and satellites shown
// read only, and the machine's number of satellites kept by the close.
#include "registers/sharp600/screens/tfrminlinepreset.h"

#include "platform/table/table.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp600/programming/inlinepreset.h"
#include "registers/sharp600/testing/sharp600filebed.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/testing/maintsandbox.h"

namespace {

class Sharp600InlineScreenTest : public Sharp600FileBed {
protected:
    // Each call opens its own table object, so it reads what is stored in Machine and not what the
    // screen holds; -1 tells a missing REG1 row from a stored 0.
    int numberOfSatellites()
    {
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        return machines.locate({"MachineId"}, {"REG1"}) ? machines.value("NumberSatellites").toInt() : -1;
    }

    // Built while the fixture is constructed, before SetUp runs, so dataFolder() must already give
    // its path by then.
    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

} // namespace

// Three satellites on terminals 2, 3 and 4 with the master on 2: the close stores 2.
TEST_F(Sharp600InlineScreenTest, SettingsAndSatellitesReadOnlyAndTheCountKept)
{
    selectMachineAs("REG1", kSharpMfg, 3, 0);
    auto file = std::make_unique<tEcrPrgSharp700InlinePreset>();
    file->SetMachine(SelectedMachineContext());
    tableOf(*file, {"IpAddressHigh", "MasterTermNumber", "Lookup", "Retry"}, {{192168001.0, 2, 1, 0}});
    {
        platform::Table satellites(dataFolder(), file->GetDetailTableName());
        // Constructing the table object above does not open it: the file has to be created with
        // the detail's fields and indexes before open() below.
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), file->GetDetailFieldDefs(), file->GetDetailIndexDefs(),
                                             file->GetDetailTableName()));
        satellites.open();
        for (int n = 1; n <= 3; ++n) {
            satellites.append();
            satellites.setValue("SatelliteNumber", n);
            satellites.setValue("RegisterNumber", n);
            satellites.setValue("TerminalNumber", n + 1);
            satellites.post();
        }
    }
    // Starting from 0 makes sure that the 2 read at the end was stored by the close.
    ASSERT_TRUE(StoreNumberOfSatellites("REG1", 0));
    // The constructor takes no file, so the preset reaches the screen through this global; `file`
    // is empty from here on, and its uses have to stay above.
    CurrentEcrPrg = std::move(file);
    auto screen = std::make_unique<TfrmEcrPrgSharp600InlinePreset>(nullptr, nullptr);
    screen->resize(1000, 700);
    screen->show();
    EXPECT_EQ(screen->edits[0]->text(), "192168001");
    EXPECT_TRUE(screen->edits[0]->isReadOnly());
    EXPECT_EQ(screen->cbLookup->currentText(), "Master");
    EXPECT_FALSE(screen->cbRetry->isEnabled());
    EXPECT_EQ(screen->tblSatellites.recordCount(), 3);
    EXPECT_EQ(screen->grdSatellites->tableModel()->columns().value(2).title, "Terminal Number");
    EXPECT_FALSE(screen->wwDBNavigator1->allowed(kit::DbNavigator::Insert));
    EXPECT_TRUE(screen->close());
    // The list has three rows, yet 2 is expected, so the stored number is not the plain row count:
    // satellite 1 sits on terminal 1 + 1 = 2, which is also the MasterTermNumber saved above.
    EXPECT_EQ(numberOfSatellites(), 2);
    EXPECT_TRUE(box->dialogs.messageTexts().isEmpty());
}
