/*
 * Connects the parts of the program before the main window runs: one function registers the
 * families and installs the services, another hands over factories for the modes. A factory runs
 * when the main window first needs its mode, not at start-up. The help page route sets up help
 * alone.
 */
#include "shell/startup/startup.h"

#include "engine/shippedfiles.h"
#include "platform/desktop/helpservice.h"
#include "registers/families.h"
#include "quickbooks/ui/tqbapp.h"
#include "shell/archive/tarchiveapp.h"
#include "shell/calendar/tfrmcalendarmaint.h"
#include "shell/comms/tfrmcommwindow.h"
#include "shell/history/tfrmhistory.h"
#include "shell/maint/tabletransfer.h"
#include "shell/polling/tpollingapp.h"
#include "shell/polls/tfrmallpolls.h"
#include "shell/queue/tfrmcommselection.h"
#include "shell/report/pollreportwindows.h"
#include "shell/report/windowprogressservice.h"
#include "shell/setup/setupscreens.h"
#include "shell/setup/tdlgdatapath.h"
#include "shell/setup/tfrmprefsmaint.h"

namespace {

// The help pages ship with the program: they lie where it is installed.
void installHelp()
{
    platform::helpService().setBaseFolder(installFolder());
    platform::helpService().setHelpFile(platform::HelpService::kMainHelpFile);
}

} // namespace

void installProgram()
{
    RegisterFamilies();
    RegisterFamilyScreens();
    installHelp();
    installProgressWindows();
    TfrmCommWindow::install();
    installQueueScreens();
    installPollReportWindows();
    installTableTransferDialogs();
    installPollBrowser();
    installCalendarScreen();
    installHistoryScreen();
    installDataLocation();
    installPreferencesScreen();
    installSetupScreens();
}

MainMenuOptions programOptions(const platform::DriveProbe* probe)
{
    // The first factory can run many times, because the main window drops the Polling mode on
    // entering either of the others, whose objects it keeps. `probe` stays a bare pointer and must
    // outlive the main window's constructor, which reads it.
    return MainMenuOptions{probe, [] { return std::make_unique<tPollingApp>(); },
                           [](ScreenHost& host) { return std::make_unique<TArchiveApp>(host); },
                           [](ScreenHost& host) { return std::make_unique<TQBApp>(host); }};
}

void showInstalledHelpPage(const QString& keyword, std::function<void(bool opened)> done)
{
    installHelp();
    platform::helpService().showTopic(keyword, std::move(done));
}
