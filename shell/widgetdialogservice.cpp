/*
 * Shows the program's modal dialogs with Qt widgets and turns each outcome into a plain value for
 * the caller. Opening and saving files share one path: the filter text becomes a list, prepare()
 * loads the request into the dialog, and run() shows it and reads the answer back. The folder,
 * colour and font choosers return no value when the user cancels. Every call blocks until its
 * dialog closes, and nothing is kept between calls.
 */
#include "shell/widgetdialogservice.h"

#include "platform/desktop/fontchoice.h"
#include "platform/desktop/messagebox.h"
#include "platform/drive/writablename.h"
#include "platform/legacy/bgrcolor.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

using platform::MessageButton;

namespace {

// Looked up anew for each dialog, so it belongs to the window in use at that moment; null when
// none is active, which leaves the dialog without a parent.
QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

void prepare(QFileDialog& dialog, const platform::FileDialogRequest& request, const QStringList& filters)
{
    dialog.setWindowTitle(request.title);
    // A dialog no folder was named for opens in the user's home, never in whatever folder the
    // program happened to be started from.
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    else if (QFileInfo(request.fileName).isRelative())
        dialog.setDirectory(QDir::homePath());
    // An absolute name takes the dialog to that file's own folder, which is why the home is set
    // above only for a relative or empty name.
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1: with two filters, 2 picks the second, while 0 or 3 falls
        // outside the list and picks the first.
        dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.first()));
    }
    dialog.setDefaultSuffix(request.defaultSuffix);
}

platform::FileDialogResult run(QFileDialog& dialog, const QStringList& filters)
{
    platform::FileDialogResult result;
    if (dialog.exec() != QDialog::Accepted)
        return result;
    result.accepted = true;
    result.files = dialog.selectedFiles();
    // Back to counting from 1. A filter not in the list gives -1 + 1 = 0, as does an empty list,
    // and is raised to 1 below.
    result.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (result.filterIndex < 1)
        result.filterIndex = 1;
    return result;
}

} // namespace

MessageButton WidgetDialogService::message(const platform::MessageRequest& request)
{
    return platform::showMessageBox(request);
}

platform::FileDialogResult WidgetDialogService::openFile(const platform::FileDialogRequest& request)
{
    const QStringList filters = platform::toQtFileFilters(request.filter);
    QFileDialog dialog(dialogParent());
    prepare(dialog, request, filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    return run(dialog, filters);
}

platform::FileDialogResult WidgetDialogService::saveFile(const platform::FileDialogRequest& request)
{
    const QStringList filters = platform::toQtFileFilters(request.filter);
    QFileDialog dialog(dialogParent());
    // Names offered for a new file are often made from report names ("PLU/UPC"): offer one
    // that can be written.
    platform::FileDialogRequest offer = request;
    if (!offer.fileName.isEmpty())
        offer.fileName = platform::writableFilePath(offer.fileName);
    prepare(dialog, offer, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The option is worded the other way round, hence the negation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    return run(dialog, filters);
}

std::optional<QString> WidgetDialogService::chooseFolder(const QString& title, const QString& folder)
{
    const QString chosen = QFileDialog::getExistingDirectory(dialogParent(), title, folder);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<quint32> WidgetDialogService::chooseColor(quint32 initial, const QString& title)
{
    const QColor color = QColorDialog::getColor(platform::legacy::fromBgr(initial), dialogParent(), title);
    if (!color.isValid())
        return std::nullopt;
    return platform::legacy::toBgr(color);
}

std::optional<platform::FontChoice> WidgetDialogService::chooseFont(const platform::FontChoice& initial,
                                                                    const QString& title)
{
    bool ok = false;
    // On cancel Qt hands back the initial font, so only the flag tells a cancel from a choice.
    const QFont font = QFontDialog::getFont(&ok, platform::toQFont(initial), dialogParent(), title);
    if (!ok)
        return std::nullopt;
    return platform::fontChoice(font);
}

// Works on the caller's own printer: the user's settings land there, and the changed document name
// stays even after a cancel.
bool WidgetDialogService::printDialog(QPrinter& printer, const QString& title)
{
    // The dialog offers "<home>/<document name>.pdf" for a print to a file; a report's title
    // ("PLU/UPC") is no file name until it is made one.
    if (!printer.docName().isEmpty())
        printer.setDocName(platform::writableFileName(printer.docName()));
    QPrintDialog dialog(&printer, dialogParent());
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

QStringList WidgetDialogService::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

// The title is ignored; the caller's dialog keeps its own and its result code is returned
// unchanged.
int WidgetDialogService::runDialog(QDialog& dialog, const QString&)
{
    return dialog.exec();
}
