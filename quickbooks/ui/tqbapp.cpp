/*
 * Drives the QuickBooks mode from the navigation bar: BuildBar makes the pages, a page button
 * fills its page with items or opens a screen, and an item opens the screen it stands for. Each of
 * these clicks passes through releaseScreen first, and a screen that will not close ends the click
 * there. The machine picked on the Machine page is kept in m_dm.state, which the map and setup
 * clicks read later. CurrentEcrPrg lives only as long as the screen it was made for.
 */
#include "quickbooks/ui/tqbapp.h"

#include "quickbooks/ui/tfrmpwordmaint.h"
#include "quickbooks/ui/tfrmqbmachine.h"
#include "quickbooks/ui/tmanualtransfer.h"
#include "quickbooks/ui/tqbsetuparea.h"
#include "quickbooks/ui/tfinancialmap.h"
#include "quickbooks/ui/tgroupmap.h"
#include "quickbooks/ui/tplumap.h"
#include "quickbooks/ui/ttkmap.h"

#include "engine/ecrprg.h"
#include "engine/enginecolumns.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/tdmpolling.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbpassword.h"
#include "quickbooks/ui/tpassworddlg.h"
#include "shell/screenhost.h"
#include "shell/tfrmmainmenu.h"

namespace {

// Every page list of the mode: green, white bold text (the defaults), pale green under the mouse.
platform::NavLook qbLook()
{
    platform::NavLook look;
    look.background = 0x008000;
    look.hotTrack = 0xC4E1C5;
    return look;
}

}  // namespace

TQBApp::TQBApp(ScreenHost& host) : m_host(host)
{
    m_dm.OpenTables();
}

TQBApp::~TQBApp()
{
    // The bar's handlers capture this object, so they are removed before it goes. m_bar turns null
    // by itself when the bar is destroyed first.
    if (m_bar)
        m_bar->clear();
}

// Without a password set the mode opens at once. Otherwise a cancelled dialog refuses silently,
// and a wrong password refuses with a message and no second try.
bool TQBApp::MayOpen()
{
    const qb::QbPassword password;
    if (!password.isSet())
        return true;
    TPasswordDlg dialog;
    if (platform::dialogService().execDialog(dialog) != QDialog::Accepted)
        return false;
    if (!password.matches(dialog.Password->text())) {
        platform::showMessage(QStringLiteral("The Password Entered is NOT Correct."));
        return false;
    }
    return true;
}

void TQBApp::BuildBar(platform::NavBarModel& bar)
{
    m_bar = &bar;
    bar.clear();
    // The pictures are matched to the pages by position, so the order of kPictures must follow the
    // order of the pages array below.
    const QList<QByteArray> pictures =
        TdmPolling::Pictures(QList<int>(std::begin(kPictures), std::end(kPictures)));
    struct PageSpec {
        const char* caption;
        const char* name;
        void (TQBApp::*onButton)();
        bool selectStyle;
    };
    const PageSpec pages[] = {
        {"Machine", "btnMachineList", &TQBApp::MachineListClick, true},
        {"Map Setup", "btnMapSetup", &TQBApp::MapSetupClick, true},
        {"Transfer", "btnTransfer", &TQBApp::TransferClick, false},
        {"Setup Options", "btnSetup", &TQBApp::SetupOptionsClick, false},
        {"Security", "btnSecurity", &TQBApp::SecurityClick, false},
    };
    int index = 0;
    for (const PageSpec& spec : pages) {
        platform::NavPage page;
        page.caption = QString::fromLatin1(spec.caption);
        page.name = QString::fromLatin1(spec.name);
        page.picture = pictures.value(index++);
        page.look = qbLook();
        page.selectStyle = spec.selectStyle;
        // The member pointer is copied into the handler because spec refers to a local array that
        // is gone when the button is clicked.
        page.onButton = [this, f = spec.onButton] { (this->*f)(); };
        bar.addPage(page);
    }
    showMachineStatus();
}

int TQBApp::page(const char* name) const
{
    return m_bar ? m_bar->indexOf(QLatin1String(name)) : -1;
}

// The screen closes before the program is dropped, so a screen that refuses to close still has its
// CurrentEcrPrg. Callers must stop on false.
bool TQBApp::releaseScreen()
{
    if (!m_host.closeCurrent())
        return false;
    CurrentEcrPrg.reset();
    return true;
}

// The machine chosen stays chosen while another mode is shown; the Polling mode frees
// CurrentMachine when it is left, so it is made again for the machine chosen here.
void TQBApp::showMachineStatus()
{
    if (!m_dm.state.QBModelName.isEmpty()) {
        if (!CurrentMachine)
            CurrentMachine = std::make_unique<tMachine>();
        CurrentMachine->SetMachineId(m_dm.state.QBMachineId);
    }
    // The machine above is restored even when there is no main menu to show its status.
    if (!frmMainMenu)
        return;
    if (m_dm.state.QBModelName.isEmpty())
        frmMainMenu->ShowNoMachineStatus();
    else
        frmMainMenu->ShowMachineStatus(m_dm.state.QBMachineId, m_programId);
}

void TQBApp::MachineListClick()
{
    if (!releaseScreen() || !m_bar)
        return;
    const int machinePage = page("btnMachineList");
    m_bar->clearItems(machinePage);
    QStringList ids;
    // A table that cannot be read is only logged. With no ids collected, the click goes on as if
    // there were no machines.
    try {
        platform::Table machines(dataPath(QStringLiteral("Polling")), QStringLiteral("Machine"));
        machines.open();
        for (bool more = machines.first(); more; more = machines.next())
            ids << machines.value(MachineColumns::MachineId.name()).toString();
    } catch (const platform::TableError& e) {
        qWarning() << "machines not listed:" << e.message();
    }
    if (ids.isEmpty()) {
        MachineItemClick(-1);
        return;
    }
    m_bar->setItemTexts(machinePage, ids);
    m_bar->setItemHandler(machinePage, [this](int item, const QString&) { MachineItemClick(item); });
}

void TQBApp::MachineItemClick(int item)
{
    if (!releaseScreen())
        return;
    // Turns the item's position into a record number counted from 1: item 0 is record 1, item 4 is
    // record 5. This holds because the items were listed in the table's own order from first to
    // last; sorting or filtering that list would open the wrong machine. -1 stays -1 for no
    // machine.
    const int recNo = item < 0 ? -1 : item + 1;
    auto* screen = static_cast<TfrmQBMachine*>(
        m_host.open([&](QWidget* panel) { return new TfrmQBMachine(frmMainMenu, recNo, panel, m_dm); }));
    if (!screen)
        return;
    screen->FormShow();
    // The program id and the status bar change only when the screen reports a machine chosen;
    // otherwise the earlier choice stands.
    if (screen->machineChosen()) {
        m_programId = screen->programId();
        showMachineStatus();
    }
}

void TQBApp::MapSetupClick()
{
    // Tested before releaseScreen, so a click without a machine leaves the current screen open.
    if (m_dm.state.QBModelName.isEmpty()) {
        platform::showMessage(QStringLiteral("In order to continue, a machine must be selected"));
        return;
    }
    if (!releaseScreen() || !m_bar)
        return;
    const int mapPage = page("btnMapSetup");
    m_bar->setItemTexts(mapPage, qb::mapTypeNames());
    m_bar->setItemHandler(mapPage, [this](int item, const QString&) { mapItemClick(item); });
}

// The item's position serves directly as the map kind, both for CreateMapProgram and in the
// switch, so qb::mapTypeNames must list the names in the order of those constants.
void TQBApp::mapItemClick(int item)
{
    if (!releaseScreen())
        return;
    m_dm.CreateMapProgram(m_dm.state.QBModelName, item);
    // releaseScreen has just emptied CurrentEcrPrg, so a null here means that no program was made
    // for this machine and map kind, not that an old one was lost.
    if (!CurrentEcrPrg) {
        // Time keeping names what is missing: the register has no employee file it maps.
        platform::showMessage(item == qb::TimeKeepingMap ? QStringLiteral("Time Keeping Not Supported for this Register")
                                                         : QStringLiteral("This option is not supported by the Machine selected"));
        return;
    }
    QbMapScreen* screen = nullptr;
    switch (item) {
    case qb::PluMap:
        screen = static_cast<QbMapScreen*>(m_host.open([this](QWidget* panel) { return new TPLUMap(frmMainMenu, panel, m_dm); }));
        break;
    case qb::FinancialMap:
        screen = static_cast<QbMapScreen*>(
            m_host.open([this](QWidget* panel) { return new TFinancialMap(frmMainMenu, panel, m_dm); }));
        break;
    case qb::GroupMap:
        screen = static_cast<QbMapScreen*>(m_host.open([this](QWidget* panel) { return new TGroupMap(frmMainMenu, panel, m_dm); }));
        break;
    case qb::TimeKeepingMap:
        screen = static_cast<QbMapScreen*>(m_host.open([this](QWidget* panel) { return new TTKMap(frmMainMenu, panel, m_dm); }));
        break;
    default:
        return;
    }
    if (screen)
        screen->FormShow();
}

void TQBApp::TransferClick()
{
    if (!releaseScreen() || !m_bar)
        return;
    const int transferPage = page("btnTransfer");
    m_bar->setItemTexts(transferPage, {QStringLiteral("Manual Transfer"), QStringLiteral("Automatic Transfer")});
    m_bar->setItemHandler(transferPage, [this](int item, const QString&) { transferItemClick(item); });
}

// Item 1, the automatic transfer, runs straight away without a screen; the other item opens the
// manual one.
void TQBApp::transferItemClick(int item)
{
    if (!releaseScreen())
        return;
    if (item == 1) {
        m_dm.RunAutoTransfer();
        return;
    }
    if (auto* screen = static_cast<TManualTransfer*>(
            m_host.open([this](QWidget* panel) { return new TManualTransfer(frmMainMenu, panel, m_dm); })))
        screen->FormShow();
}

void TQBApp::SetupOptionsClick()
{
    if (!releaseScreen())
        return;
    // releaseScreen dropped the previous program, so the one for the PLU map is made before the
    // setup screen is built. No machine is demanded here, unlike in MapSetupClick.
    m_dm.CreateMapProgram(m_dm.state.QBModelName, qb::PluMap);
    if (auto* screen = static_cast<TQBSetupArea*>(m_host.open([](QWidget* panel) { return new TQBSetupArea(frmMainMenu, panel); })))
        screen->FormShow();
}

void TQBApp::SecurityClick()
{
    if (!releaseScreen() || !m_bar)
        return;
    const int securityPage = page("btnSecurity");
    m_bar->setItemTexts(securityPage, {QStringLiteral("Password Protection")});
    m_bar->setItemHandler(securityPage, [this](int item, const QString&) { securityItemClick(item); });
}

// The position is ignored because the page has a single item.
void TQBApp::securityItemClick(int)
{
    if (!releaseScreen())
        return;
    if (auto* screen = static_cast<TfrmPwordMaint*>(m_host.open([](QWidget* panel) { return new TfrmPwordMaint(frmMainMenu, panel); })))
        screen->FormShow();
}
