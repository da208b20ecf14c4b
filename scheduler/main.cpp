// Chronova, the calendar poll scheduler: one copy per program folder (a second one brings the
// first forward and ends once it answers, saying in a box when it does not), started at log-on (its
// autostart entry names the folder) or by the calendar switch of norvapoll, which passes its
// own folder on ("--minimized": into the tray, else minimised).
#include "engine/folders.h"
#include "engine/shippedfiles.h"
#include "platform/clock/wallclock.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/ipc/singlecopyguard.h"
#include "scheduler/chronovacore.h"
#include "scheduler/chronovaprocess.h"
#include "scheduler/tfrmchronovamain.h"
#include "shell/widgetdialogservice.h"

#include <QApplication>
#include <optional>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chronova"));
    QApplication::setQuitOnLastWindowClosed(false);
    WidgetDialogService dialogs;
    platform::ScopedDialogService installed(dialogs);
    platform::SingleCopyGuard guard(QStringLiteral("Chronova"));
    if (guard.toldRefusal(QStringLiteral("Chronova")))
        return 1;
    if (!guard.isFirstCopy())
        if (const std::optional<int> exitCode = guard.handOver(QStringLiteral("Chronova"), platform::scheduler::schedulerWindow()))
            return *exitCode;
    // Its help page is one of norvapoll's: they lie where the suite is installed.
    platform::helpService().setBaseFolder(installFolder());

    // norvapoll lies beside us; NORVAPOLL_HOME moves the files, never the programs. A test
    // names a stand-in in NORVAPOLL_PROGRAM, so that no real main window it would not end
    // is started behind it when its own window is slow to answer.
    const platform::SystemWallClock clock;
    const QString norva = qEnvironmentVariable("NORVAPOLL_PROGRAM",
                                               QCoreApplication::applicationDirPath() + QStringLiteral("/norvapoll"));
    ChronovaCore core(clock, exeFolder(), norva);
    TfrmChronovaMain window(core, true);
    const ChronovaProcess process(app, core);
    if (app.arguments().contains(QStringLiteral("--minimized")))
        window.HideWindow();
    else
        window.show();
    core.Start(QCoreApplication::applicationFilePath());
    return app.exec();
}
