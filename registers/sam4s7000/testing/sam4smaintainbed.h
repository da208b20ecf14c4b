#pragma once
// The Sam4s 7000's Maintain page as a user reaches it: the family and its screens registered,
// REG1 made a Sam4s 7000 of a ROM version, the real main window offscreen at 1280 x 800, and
// a screen opened by a click on its Maintain page item. Over a plain bed (Sam4sMaintainBed) or
// beside the simulated register (Sam4sScreenBed, testing/sam4sscreenbed.h).
#include "engine/testing/ecrtestbed.h"
#include "platform/table/tableerror.h"
#include "shell/kit/datatable.h"
#include "registers/sam4s/sam4sfamily.h"
#include "registers/sam4s7000/screens/sam4sprogramscreens.h"
#include "registers/sam4s7000/tecrsam4s7000.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"
#include "shell/polling/tpollingapp.h"
#include "shell/tfrmmainmenu.h"

void RegisterSam4sFamily();

// The refusal of a post of `value` in `field` of a screen's current row ("posted" when none).
inline QString refusal(kit::DataTable& table, const QString& field, const QVariant& value)
{
    table.edit();
    table.setValue(field, value);
    try {
        table.post();
    } catch (const platform::TableError& e) {
        table.cancel();
        return e.message();
    }
    return QStringLiteral("posted");
}

template <class Bed>
class Sam4sMaintainPage : public Bed {
protected:
    void SetUp() override
    {
        Bed::SetUp();
        RegisterSam4sFamily();
        RegisterSam4s7000Family();
        RegisterSam4s7000Screens();
    }
    void TearDown() override
    {
        ProgramScreenModels().clear();
        Bed::TearDown();
    }

    // The main window on REG1 as a Sam4s 7000 of ROM version `rom`.
    std::unique_ptr<TfrmMainMenu> window(int rom = 3)
    {
        this->selectMachineAs("REG1", kSam4sMfg, 0, rom);
        return maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    }
    // The same maximized as a user maximizes it.
    std::unique_ptr<TfrmMainMenu> maximizedWindow(int rom)
    {
        this->selectMachineAs("REG1", kSam4sMfg, 0, rom);
        return maint::testing::MaximizedPollingMainWindowOnReg1();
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

    std::unique_ptr<maint::testing::MaintSandbox> box =
        std::make_unique<maint::testing::MaintSandbox>(this->dataFolder());
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", this->home.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
};

using Sam4sMaintainBed = Sam4sMaintainPage<EcrTestBed>;
