#include "shell/widgetdialogservice.h"

#include "platform/desktop/fontchoice.h"
#include "platform/drive/writablename.h"
#include "platform/legacy/bgrcolor.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpacerItem>

using platform::MessageButton;
using platform::MessageKind;

namespace {

struct ButtonText {
    MessageButton button;
    QMessageBox::StandardButton standard;   // NoButton: a button of our own with `text`
    const char* text;
};

const ButtonText kButtons[] = {
    {MessageButton::Yes, QMessageBox::Yes, nullptr},
    {MessageButton::No, QMessageBox::No, nullptr},
    {MessageButton::Ok, QMessageBox::Ok, nullptr},
    {MessageButton::Cancel, QMessageBox::Cancel, nullptr},
    {MessageButton::Abort, QMessageBox::Abort, nullptr},
    {MessageButton::Retry, QMessageBox::Retry, nullptr},
    {MessageButton::Ignore, QMessageBox::Ignore, nullptr},
    {MessageButton::All, QMessageBox::NoButton, "&All"},
    {MessageButton::NoToAll, QMessageBox::NoToAll, nullptr},
    {MessageButton::YesToAll, QMessageBox::YesToAll, nullptr},
    {MessageButton::Help, QMessageBox::Help, nullptr},
};

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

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
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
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
    result.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (result.filterIndex < 1)
        result.filterIndex = 1;
    return result;
}

} // namespace

QString WidgetDialogService::defaultCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Confirmation: return QStringLiteral("Confirm");
    case MessageKind::Plain: break;
    }
    return QApplication::applicationDisplayName();
}

namespace {

// A box as narrow as a short text ("Options Not OK") cuts its own title: it is made wide
// enough for the title and the title bar's buttons.
void keepTitleWhole(QMessageBox& box)
{
    constexpr int kTitleBarButtons = 120;
    const int wanted = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// A progress or busy window stays on top of the program's windows; a message shown while one
// is up (a merge's refusals, a skipped record) would open under it, its text covered.
void keepAboveBusyWindows(QMessageBox& box)
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != &box && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
            return;
        }
}

}  // namespace

MessageButton WidgetDialogService::message(const platform::MessageRequest& request)
{
    QMessageBox box(iconFor(request.kind), request.caption.isEmpty() ? defaultCaption(request.kind) : request.caption,
                    request.text, QMessageBox::NoButton, dialogParent());
    QHash<QAbstractButton*, MessageButton> answers;
    const MessageButton wantedDefault = request.fallbackAnswer();
    for (const ButtonText& b : kButtons) {
        if (!request.buttons.testFlag(b.button))
            continue;
        QAbstractButton* button = b.standard != QMessageBox::NoButton
            ? static_cast<QAbstractButton*>(box.addButton(b.standard))
            : box.addButton(QMessageBox::tr(b.text), QMessageBox::AcceptRole);
        answers.insert(button, b.button);
        if (b.button == wantedDefault)
            box.setDefaultButton(qobject_cast<QPushButton*>(button));
    }
    if (answers.isEmpty())
        answers.insert(box.addButton(QMessageBox::Ok), MessageButton::Ok);
    keepTitleWhole(box);
    keepAboveBusyWindows(box);
    box.exec();
    // Closing the box with Escape or its close button gives the Cancel-like answer Qt picks.
    return answers.value(box.clickedButton(), request.buttons.testFlag(MessageButton::Cancel) ? MessageButton::Cancel
                                                                                             : wantedDefault);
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
    const QFont font = QFontDialog::getFont(&ok, platform::toQFont(initial), dialogParent(), title);
    if (!ok)
        return std::nullopt;
    return platform::fontChoice(font);
}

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

int WidgetDialogService::runDialog(QDialog& dialog, const QString&)
{
    return dialog.exec();
}
