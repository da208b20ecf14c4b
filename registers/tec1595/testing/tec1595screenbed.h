#pragma once
// The TEC 1595's screens as a user reaches them: REG1 set up as a TEC 1595, the real main
// window offscreen at 1280 x 800, a screen opened from the Maintain page, and the messages
// the screens give scripted.
#include "registers/tec1595/screens/tec1595screens.h"

#include "engine/ecrprg.h"
#include "engine/machinecontext.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/table/table.h"
#include "registers/tec/tecfamily.h"
#include "registers/tec1595/programming/sfkc.h"
#include "registers/tec1595/testing/tec1595filebed.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/testing/showonreg1.h"
#include "shell/polling/pollingscreens.h"
#include "shell/screenhost.h"

#include <QDir>
#include <QFile>

void RegisterTecFamily();
void RegisterTec1595Family();

// The shipped default keyboards put into the program folder `home`, where the program looks
// for them.
inline void InstallTec1595Keyboards(const QString& home)
{
    QDir().mkpath(home + "/Templates");
    for (bool raised : {true, false}) {
        const QString file = tEcrPrgTEC1595SFKC::DefaultKeyboardFile(raised);
        QFile::copy(QStringLiteral(TEC1595_KEYBOARDS "/") + file, home + "/Templates/" + file);
    }
}

// The "NumberSatellites" of machine REG1 in `dataFolder`.
inline int Reg1Satellites(const QString& dataFolder)
{
    platform::Table machines(dataFolder, "Machine");
    machines.open();
    EXPECT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
    return machines.value("NumberSatellites").toInt();
}

class Tec1595ScreenBed : public Tec1595FileBed {
protected:
    void SetUp() override
    {
        Tec1595FileBed::SetUp();
        RegisterTecFamily();
        RegisterTec1595Family();
        RegisterTec1595Screens();
        selectMachineAs("REG1", kTecMfg, 0, 0);
        form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    }
    void TearDown() override
    {
        if (form)
            form->close();
        form.reset();
        ProgramScreenModels().clear();
        Tec1595FileBed::TearDown();
    }

    // The screen of file `index` as a click on the Maintain page opens it.
    template <class Screen = QWidget>
    Screen* open(int index)
    {
        CurrentEcr->OpenProgramScreen(index);
        return dynamic_cast<Screen*>(form->screenHost().current());
    }

    // The Most Recent page's items, top first.
    QStringList recentItems()
    {
        platform::NavBarModel& bar = form->navBarModel();
        QStringList names;
        for (const platform::NavItem& item : bar.page(bar.indexOf("Most Recent")).items)
            names << item.text;
        return names;
    }

    QString lastMessage() const
    {
        const QStringList texts = box->dialogs.messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }

    // Sets `field` of the current row and posts it; the message said when the post was refused.
    QString postValue(kit::DataTable& table, const QString& field, const QVariant& value)
    {
        const int said = int(box->dialogs.messageTexts().size());
        kit::runGuarded([&] {
            table.edit();
            table.setValue(field, value);
            table.post();
        });
        const bool refused = table.state() != kit::DataTable::State::Browse;
        if (refused)
            table.cancel();
        return refused && box->dialogs.messageTexts().size() > said ? lastMessage() : QString();
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
    std::unique_ptr<TfrmMainMenu> form;
};
