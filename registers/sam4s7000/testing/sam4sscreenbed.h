#pragma once
// The Sam4s 7000's screens in the real main window offscreen, opened from the Maintain page
// as a user's click opens them, beside the simulated register (Sam4sSimBed) their edits are
// sent to.
#include "registers/sam4s/sam4sfamily.h"
#include "registers/sam4s7000/screens/sam4sprogramscreens.h"
#include "registers/sam4s7000/tecrsam4s7000.h"
#include "registers/sam4s7000/testing/sam4ssimbed.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"
#include "shell/tfrmmainmenu.h"

void RegisterSam4sFamily();

class Sam4sScreenBed : public Sam4sSimBed {
protected:
    void SetUp() override
    {
        Sam4sSimBed::SetUp();
        RegisterSam4sFamily();
        RegisterSam4s7000Family();
        RegisterSam4s7000Screens();
    }
    void TearDown() override
    {
        ProgramScreenModels().clear();
        Sam4sSimBed::TearDown();
    }

    // The main window on REG1 as a Sam4s 7000 of ROM version `rom`.
    std::unique_ptr<TfrmMainMenu> window(int rom = 3)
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

    // The register's copy of file `fileNumber` after a send of `File` from REG1's table.
    template <class File>
    QList<QByteArray> sentToRegister(int fileNumber)
    {
        tCommList l = list();
        l.Items.push_back(sendJob(std::make_unique<File>()));
        run(l);
        EXPECT_EQ(record.statuses, (QList<int>{kGood})) << sessionLog.toStdString();
        QList<QByteArray> blocks;
        for (const QByteArray& block : core->fixture().stored(QStringLiteral("sam4s-%1").arg(fileNumber)))
            blocks << block.mid(2);
        return blocks;
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
};
