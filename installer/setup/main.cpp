// setup: installs Norva Polling for the user who runs it, without root, from the unpacked kit
// it lies in ("<kit>/libexec/norvapoll/setup", started by the script "<kit>/bin/setup" beside
// "<kit>/bin/norvapoll" and "<kit>/share/norvapoll"):
// into a folder of the user's own (by default "~/.local/opt/vantrel/norva"), with the menu
// entries in the user's applications folder and "uninstall" to take it away again.
#include "installer/setup/setupsequence.h"
#include "installer/setup/tform1.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("setup"));
    TForm1 form;
    form.show();
    const QString kit = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."));
    SetupSequence sequence(kit, installer::userEntryFolders(), &form);
    QObject::connect(&sequence, &SetupSequence::finished, &app, [](bool installed) { QApplication::exit(installed ? 0 : 1); },
                     Qt::QueuedConnection);
    sequence.start();
    return app.exec();
}
