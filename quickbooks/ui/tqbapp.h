#pragma once
// The QuickBooks mode ("Ledgrin"): five pages in the navigation bar - Machine, Map Setup,
// Transfer, Setup Options and Security - whose buttons and items open the mode's screens in
// the main window's client panel. Choosing the mode asks for its password when one is set.

#include "quickbooks/tdmqb.h"
#include "shell/tmainapp.h"

#include <QPointer>

class QWidget;
class ScreenHost;
namespace platform {
class NavBarModel;
}

class TQBApp final : public TMainApp, public IModuleApp {
public:
    static constexpr int kPictures[] = {4, 6, 5, 7, 10};   // Images rows of the five page buttons

    explicit TQBApp(ScreenHost& host);
    ~TQBApp() override;

    // The password dialog when a password is set: false when it was cancelled or wrong ("The
    // Password Entered is NOT Correct."); the bar then stays unbuilt.
    bool MayOpen() override;
    void BuildBar(platform::NavBarModel& bar) override;

    // Page buttons. Each first closes the screen shown; a screen that refuses keeps the page.
    void MachineListClick();
    void MapSetupClick();
    void TransferClick();
    void SetupOptionsClick();
    void SecurityClick();
    // A machine of the Machine page (-1: none, the screen then says there are no machines).
    void MachineItemClick(int item);

    qb::TdmQB& dmQB() { return m_dm; }

private:
    bool releaseScreen();
    void mapItemClick(int item);
    void transferItemClick(int item);
    void securityItemClick(int item);
    int page(const char* name) const;
    void showMachineStatus();

    ScreenHost& m_host;
    qb::TdmQB m_dm;
    QString m_programId;   // of the machine chosen, for the status bar
    QPointer<platform::NavBarModel> m_bar;
};
