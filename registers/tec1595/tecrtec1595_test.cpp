// The TEC 1595 as a user sets it up: the machine screen offers maker "TEC", model "1595",
// its two ROM versions, its baud rates and TCP/IP; the stored machine lists its files, and
// its Maintain page shows every file built so far that the register lets a user keep.
#include "registers/tec1595/tecrtec1595.h"

#include "engine/commmachine.h"
#include "engine/ecrregistry.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/desktop/navbarmodel.h"
#include "registers/tec/tecfamily.h"
#include "registers/tec1595/tec1595family.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/programstate.h"
#include "shell/setup/tfrmmachine.h"

namespace tec1595modeltest {

class Tec1595ModelTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        EcrModels().removeMaker(kTecMfg);   // the model itself, not a stand-in an earlier test registered
        RegisterTecFamily();
        RegisterTec1595Family();
    }
};

QStringList itemTexts(const kit::DbComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

}  // namespace tec1595modeltest

using tec1595modeltest::Tec1595ModelTest;

TEST_F(Tec1595ModelTest, TheMachineScreenSetsUpATec1595OverTcpIp)
{
    PollingDataPath = dataFolder();
    TfrmMachine screen(nullptr, -1, nullptr);
    screen.show();
    kit::DataTable& t = screen.tblToUse;
    t.setValue("Mfg", kTecMfg);
    screen.cbxMFGChange();
    EXPECT_EQ(tec1595modeltest::itemTexts(screen.cbxModel), QStringList{"1595"}) << "the 1535, MA1650 and FS1650 have no model";
    t.setValue("Model", 0);
    screen.cbxModelChange();
    EXPECT_EQ(tec1595modeltest::itemTexts(screen.cbxRomVersion), (QStringList{"V.001.003", "V.001.004"}));
    t.setValue("ROM Version", 1);
    screen.cbxRomVersionChange();
    screen.cbxBaudRateDropDown();
    EXPECT_EQ(tec1595modeltest::itemTexts(screen.cbxBaudRate), (QStringList{"4800", "9600", "19200", "38400"}));
    t.setValue("MachineId", "TEC 1");
    t.setValue("ProgramId", "T1");
    t.setValue("MachineNumber", 1);
    t.setValue("StoreNumber", 1);
    EXPECT_TRUE(screen.edtPCAddress->isEnabled()) << "TCP/IP is offered";
    t.setValue("CommType", int(kCommTcpIp));
    t.setValue("PCAddress", "127.0.0.1");
    t.setValue("RegAddress", "127.0.0.1");
    t.setValue("GatewayAddress", "4001");
    t.post();
    ASSERT_EQ(t.state(), kit::DataTable::State::Browse) << dialogs.messageTexts().join("\n").toStdString();
    EXPECT_EQ(t.value("EcrClass"), "tEcrTEC1595");
    platform::Table prgs(dataFolder(), "MachinePrgs");
    prgs.open();
    QStringList names;
    for (bool more = prgs.first(); more; more = prgs.next())
        if (prgs.value("MachineId").toString() == "TEC 1")
            names << prgs.value("PrgName").toString();
    for (const char* name : {"Department", "SFKC Table", "Terminal Connection", "RAM Allocations",
                             "Percent/SI/ExchangeRate/Tax"})
        EXPECT_TRUE(names.contains(name)) << name;
    PollingDataPath.clear();
}

// Every entry keeps its place (the job rows and the recent screens store the index); the
// ones without a file, and the send-only "PLU Changes Only", stay hidden.
TEST_F(Tec1595ModelTest, TheMaintainPageShowsEveryFileBuiltSoFar)
{
    const std::unique_ptr<tEcr> tec = EcrModels().create(kTecMfg, 0, true, 0);
    ASSERT_NE(tec, nullptr);
    const QList<platform::NavItem> items = tec->ProgramListItems();
    ASSERT_EQ(items.size(), 53 + 1) << "and the blank item closing the page";
    for (int index : {5, 7, 35, 42})
        EXPECT_FALSE(items[index].visible) << index;
    for (int index = 0; index < 53; ++index) {
        const std::unique_ptr<tEcrPrg> prg = tec->CreateProgram(index);
        EXPECT_EQ(items[index].visible, prg && (prg->GetCapabilities() & kCapMaintainList)) << index;
        EXPECT_EQ(items[index].text, tec->ProgramName(index));
    }
    for (int index : {11, 33, 44, 48, 51, 52})
        EXPECT_TRUE(items[index].visible) << items[index].text.toStdString();
}
