// The entry of norvapoll: one copy per program folder (a second one on the same folder brings
// the first to the front and ends, saying in a box when the first never answers; one that
// cannot tell whether another runs says why and ends), then the main window.
//
// --grab=<file.png>  saves a picture of the main window shortly after it is shown and ends
//                    (works with QT_QPA_PLATFORM=offscreen too), to look at the screen
//                    without a display.
// --from-scheduler  the scheduler started it, maybe at night with nobody at the PC: as a
//                    second copy it says on the console only that the running one does not
//                    answer, never in a box.
// --help-page=<keyword>  opens the help page of that keyword ("index", "qb_Overview") as the
//                    Help buttons do, says so when no browser opens it, and ends: the menu's
//                    help entries. It runs beside a copy already running on the program folder.
#include "engine/tdmpending.h"
#include "platform/cli/optionvalue.h"
#include "platform/clock/localzone.h"
#include "platform/desktop/dialogservice.h"
#include "platform/drive/driveprobe.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/ipc/singlecopyguard.h"
#include "shell/startup/startup.h"
#include "shell/tfrmmainmenu.h"
#include "shell/widgetdialogservice.h"

#include <QApplication>
#include <QTimer>
#include <optional>

namespace {

constexpr int kGrabDelayMs = 500;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("norvapoll"));

    WidgetDialogService dialogs;
    platform::ScopedDialogService installed(dialogs);
    const QString helpPage = platform::optionValue(QApplication::arguments(), QLatin1String("--help-page="));
    if (!helpPage.isEmpty()) {
        // It ends when the help is settled, not when its message box closes.
        QApplication::setQuitOnLastWindowClosed(false);
        QTimer::singleShot(0, &app, [helpPage] {
            showInstalledHelpPage(helpPage, [](bool opened) { QCoreApplication::exit(opened ? 0 : 1); });
        });
        return app.exec();
    }

    platform::SingleCopyGuard guard(TfrmMainMenu::kCaption);
    if (guard.toldRefusal(QStringLiteral("norvapoll")))
        return 1;
    // The running copy comes to the front and this one ends without a window of its own,
    // unless the running one ends meanwhile. One the scheduler started says on the console
    // only that the running one does not answer: nobody may be at the PC.
    if (!guard.isFirstCopy()) {
        const auto startedBy = QApplication::arguments().contains(platform::scheduler::startedBySchedulerOption())
                                   ? platform::SingleCopyGuard::StartedBy::Scheduler
                                   : platform::SingleCopyGuard::StartedBy::User;
        if (const std::optional<int> exitCode =
                guard.handOver(QStringLiteral("norvapoll"), TfrmMainMenu::windowId(), startedBy))
            return *exitCode;
    }

    installProgram();

    const platform::MountDriveProbe probe;
    TfrmMainMenu form(programOptions(&probe));
    if (form.terminateRequested())
        return 1;
    TdmPending pending;   // the queue, for the whole run
    // Dates read after a change of the system's zone are read in the new zone.
    platform::LocalZoneWatcher zone;
    form.show();

    const QString grabFile = platform::optionValue(QApplication::arguments(), QLatin1String("--grab="));
    if (!grabFile.isEmpty()) {
        QTimer::singleShot(kGrabDelayMs, &form, [&form, grabFile] {
            const bool saved = form.grab().save(grabFile);
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
