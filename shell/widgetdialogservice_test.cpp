// The message boxes the program shows, on the offscreen platform.
#include "shell/widgetdialogservice.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <gtest/gtest.h>

// A box with a short text ("Options Not OK") is still wide enough for its whole title.
TEST(WidgetDialogService, AShortMessageKeepsItsWholeTitle)
{
    WidgetDialogService service;
    int width = 0;
    int titleWidth = 0;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                width = box->width();
                titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
                box->done(0);
            }
    });
    platform::MessageRequest request;
    request.caption = QStringLiteral("Consolidating Department Zero Sales");
    request.text = QStringLiteral("Options Not OK");
    service.message(request);
    ASSERT_GT(titleWidth, 0) << "no box was shown";
    EXPECT_GT(width, titleWidth);
}

// A message shown while a progress window is up (a merge's refusals) comes above it, never
// under it with its text covered; with no such window it takes no special place.
TEST(WidgetDialogService, AMessageShownDuringAProgressComesAboveIt)
{
    WidgetDialogService service;
    for (const bool busy : {true, false}) {
        // As the progress windows are: a dialog that stays on top.
        QDialog progress(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
        progress.setWindowTitle(QStringLiteral("Merging Reports"));
        if (busy)
            progress.show();
        bool shown = false;
        bool onTop = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    shown = true;
                    onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                    box->done(0);
                }
        });
        platform::MessageRequest request;
        request.text = QStringLiteral("No reports were merged.");
        service.message(request);
        ASSERT_TRUE(shown);
        EXPECT_EQ(onTop, busy);
    }
}

// A file dialog given no folder opens in the user's home, whatever the working folder is; a
// named folder is kept.
TEST(WidgetDialogService, AFileDialogOpensInItsFolderOrTheHome)
{
    WidgetDialogService service;
    const QString started = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    for (const QString& folder : {QString(), QDir::rootPath()}) {
        QString shown;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    shown = dialog->directory().absolutePath();
                    dialog->reject();
                }
        });
        platform::FileDialogRequest request;
        request.folder = folder;
        service.openFile(request);
        EXPECT_EQ(shown, folder.isEmpty() ? QDir::homePath() : QDir(folder).absolutePath());
    }
    QDir::setCurrent(started);
}

// A name made from a report's ("PLU/UPC") is offered as one file in the dialog's folder, and a
// print to a file is offered under the document's name made writable.
TEST(WidgetDialogService, OfferedNamesAreNamesThatCanBeWritten)
{
    WidgetDialogService service;
    QStringList offered;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                offered = dialog->selectedFiles();
                dialog->reject();
            }
    });
    platform::FileDialogRequest request;
    request.folder = QDir::tempPath();
    request.fileName = QStringLiteral("PLU/UPC.txt");
    service.saveFile(request);
    EXPECT_EQ(offered, QStringList{QDir(QDir::tempPath()).filePath(QStringLiteral("PLU_UPC.txt"))});

    QPrinter printer;
    printer.setDocName(QStringLiteral("PLU/UPC"));
    QString docNameShown;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible()) {
                docNameShown = dialog->printer()->docName();
                dialog->reject();
            }
    });
    service.printDialog(printer, QStringLiteral("Print"));
    EXPECT_EQ(docNameShown, QStringLiteral("PLU_UPC"));
}
