#pragma once
// The Sam4s 7000's screens in the real main window offscreen: the family and its screens
// registered, REG1 made a Sam4s 7000, the Maintain page's items and the screen a click on one
// opens.
#include "engine/testing/ecrtestbed.h"
#include "registers/sam4s/sam4sfamily.h"
#include "registers/sam4s7000/screens/sam4sprogramscreens.h"
#include "registers/sam4s7000/tecrsam4s7000.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"
#include "shell/polling/tpollingapp.h"
#include "shell/tfrmmainmenu.h"

#include <QApplication>

void RegisterSam4sFamily();

class Sam4sScreenBed : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        RegisterSam4sFamily();
        RegisterSam4s7000Family();
        RegisterSam4s7000Screens();
    }
    void TearDown() override
    {
        ProgramScreenModels().clear();
        EcrTestBed::TearDown();
    }

    // The main window on REG1 as a Sam4s 7000 of ROM version `rom`.
    std::unique_ptr<TfrmMainMenu> window(int rom)
    {
        selectMachineAs("REG1", kSam4sMfg, 0, rom);
        return maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    }

    // The visible items of the Maintain page.
    static QStringList maintainItems(TfrmMainMenu& form)
    {
        platform::NavBarModel& bar = form.navBarModel();
        QStringList shown;
        for (const platform::NavItem& item : bar.page(bar.indexOf(QStringLiteral("Maintain"))).items)
            if (item.visible && !item.text.trimmed().isEmpty())
                shown << item.text;
        return shown;
    }

    // The screen a click on the Maintain page's item `text` opens.
    template <class Screen>
    Screen* open(TfrmMainMenu& form, const QString& text)
    {
        return maint::testing::OpenMaintainItem<Screen>(form, text);
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
};
