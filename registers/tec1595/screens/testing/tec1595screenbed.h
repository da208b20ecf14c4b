#pragma once
// Tests of the TEC 1595's screens in the real main window offscreen (1280 x 800), with REG1 a
// TEC 1595 selected: a screen opened as a click on the Maintain page opens it, the Most
// Recent page's items, the messages shown, and a value posted as a screen posts it.
#include "registers/tec1595/files/testing/tec1595filebed.h"
#include "registers/tec1595/screens/tec1595screens.h"

#include "platform/desktop/navbarmodel.h"
#include "registers/tec/tecfamily.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"
#include "shell/screenhost.h"

void RegisterTecFamily();
void RegisterTec1595Family();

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
