// uninstall: removes the per-user install it lies in ("<install>/bin/uninstall"), exactly what
// its "uninstall.log" lists, and keeps the user's data unless asked.
#include "installer/uninstall/tfrmuninstall.h"
#include "platform/home/programfolder.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("uninstall"));
    const QString install = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    TfrmUninstall form(install, platform::suiteDataFolder(), installer::userEntryFolders());
    form.show();
    return app.exec();
}
