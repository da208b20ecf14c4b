// Placeholder entry until the main screen exists: resolves the data and report folders
// (creating the defaults on a first run) and shows an empty main window.
#include "engine/folders.h"
#include "engine/logfiles.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    LogFolder = exeFolder();
    const QString data = dataPath(QStringLiteral("Polling"));
    const QString reports = reportPath(QStringLiteral("Polling"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("norvapoll"));
    window.setCentralWidget(new QLabel(QStringLiteral("Data: %1\nReports: %2").arg(data, reports)));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
