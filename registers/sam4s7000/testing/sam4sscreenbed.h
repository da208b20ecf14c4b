#pragma once
// The Sam4s 7000's screens in the real main window offscreen: the family and its screens
// registered, REG1 made a Sam4s 7000, the Maintain page's items, the screen a click on one
// opens and the refusal of a post. Sam4sScreenBedOn<Sam4sSimBed> adds the simulated register
// the screen's table is then sent to.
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

template <class Base>
class Sam4sScreenBedOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        RegisterSam4sFamily();
        RegisterSam4s7000Family();
        RegisterSam4s7000Screens();
    }
    void TearDown() override
    {
        ProgramScreenModels().clear();
        Base::TearDown();
    }

    // The main window on REG1 as a Sam4s 7000 of ROM version `rom`.
    std::unique_ptr<TfrmMainMenu> window(int rom)
    {
        this->selectMachineAs("REG1", kSam4sMfg, 0, rom);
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
        platform::NavBarModel& bar = form.navBarModel();
        const int maintain = bar.indexOf(QStringLiteral("Maintain"));
        const QList<platform::NavItem> items = bar.page(maintain).items;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].visible && items[i].text == text)
                bar.clickItem(maintain, i);
        QApplication::processEvents();
        return qobject_cast<Screen*>(form.screenHost().current());
    }

public:
    // The refusal of a post of `value` in `field` of the screen's current row, or "posted".
    static QString postRefusal(kit::DataTable& table, const QString& field, const QVariant& value)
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

protected:
    std::unique_ptr<maint::testing::MaintSandbox> box =
        std::make_unique<maint::testing::MaintSandbox>(this->dataFolder());
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", this->home.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
};

using Sam4sScreenBed = Sam4sScreenBedOn<EcrTestBed>;
