#pragma once
// Every message box and every standard dialog of the programs goes through one installed
// service. The shell installs the one with real windows; tests install ScriptedDialogs, which
// answers from a script and records each text, so no test ever waits on a modal box. Until a
// service is installed the silent one answers: message boxes log their text and give their
// default button, dialogs count as cancelled.

#include "platform/desktop/serviceslot.h"

#include <QFlags>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;
class QPrinter;

namespace platform {

enum class MessageKind { Plain, Information, Warning, Error, Confirmation };

enum class MessageButton : unsigned {
    None = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
    NoToAll = 0x100,
    YesToAll = 0x200,
    Help = 0x400,
};
using MessageButtons = QFlags<MessageButton>;

struct MessageRequest {
    MessageKind kind = MessageKind::Plain;
    QString caption;             // empty: the application's title
    QString text;
    MessageButtons buttons = MessageButton::Ok;
    MessageButton defaultButton = MessageButton::None;   // None: the first of `buttons`

    // The button an unattended answer gives: the default, else the first button offered.
    MessageButton fallbackAnswer() const;
};

struct FileDialogRequest {
    QString title;
    QString folder;              // initial folder
    QString fileName;            // initial file name
    QString filter;              // legacy form "Text files|*.txt|All files|*.*"
    int filterIndex = 1;         // 1-based, as the legacy dialogs counted
    QString defaultSuffix;       // added when the name typed has none ("txt", no dot)
    bool multiple = false;       // open: several files may be chosen
    bool confirmOverwrite = true;   // save: ask before replacing a file
};

// A font as the font dialog shows and gives it; the screens turn it into the font they draw with.
struct FontChoice {
    QString name;
    int pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontChoice&) const = default;
};

struct FileDialogResult {
    bool accepted = false;
    QStringList files;
    int filterIndex = 1;         // the filter chosen, 1-based
    QString file() const { return files.value(0); }
};

class DialogService {
public:
    virtual ~DialogService() = default;

    virtual MessageButton message(const MessageRequest& request) = 0;
    virtual FileDialogResult openFile(const FileDialogRequest& request) = 0;
    virtual FileDialogResult saveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& folder) = 0;
    // Colours as the program stores them: 0x00BBGGRR, system colours in the high byte.
    virtual std::optional<quint32> chooseColor(quint32 initial, const QString& title) = 0;
    virtual std::optional<FontChoice> chooseFont(const FontChoice& initial, const QString& title) = 0;
    // The print dialog on `printer`; true when the user chose to print.
    virtual bool printDialog(QPrinter& printer, const QString& title) = 0;
    virtual QStringList printerNames() = 0;
    // Runs one of the program's own modal dialogs (password, options ...) and gives its
    // result code (QDialog::Accepted / Rejected). A template, so that this header, which
    // headless code includes, needs no widget header: the caller's dialog type is complete.
    template <typename Dialog>
    int execDialog(Dialog& dialog)
    {
        return runDialog(dialog, dialog.windowTitle());
    }
    // What execDialog does, with the dialog's window title read for it.
    virtual int runDialog(QDialog& dialog, const QString& title) = 0;
};

ServiceSlot<DialogService>& dialogServiceSlot();
// The installed service (the silent one until something is installed).
inline DialogService& dialogService()
{
    return dialogServiceSlot().get();
}
// Installs `service` (not owned); nullptr restores the silent one.
inline void setDialogService(DialogService* service)
{
    dialogServiceSlot().install(service);
}

// Stands in while nobody is at the machine (the scheduler's work at night, a tool run
// headless): every message box's text goes to `log` and gets its unattended answer, every
// dialog counts as cancelled. Nothing ever waits on a person.
class UnattendedDialogs final : public DialogService {
public:
    explicit UnattendedDialogs(std::function<void(const QString& text)> log) : m_log(std::move(log)) {}
    MessageButton message(const MessageRequest& request) override;
    FileDialogResult openFile(const FileDialogRequest&) override { return {}; }
    FileDialogResult saveFile(const FileDialogRequest&) override { return {}; }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<quint32> chooseColor(quint32, const QString&) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice&, const QString&) override { return std::nullopt; }
    bool printDialog(QPrinter&, const QString&) override { return false; }
    QStringList printerNames() override { return {}; }
    int runDialog(QDialog&, const QString& title) override;   // QDialog::Rejected

private:
    std::function<void(const QString&)> m_log;
};

// Installs a service for the life of the object, then puts the previous one back.
class ScopedDialogService : public ScopedInstall<DialogService> {
public:
    explicit ScopedDialogService(DialogService& service) : ScopedInstall(dialogServiceSlot(), service) {}
};

// The legacy calls, in one place each.
// ShowMessage: a plain box with the text and one OK button.
void showMessage(const QString& text);
// MessageDlg: a box of `kind` with the buttons given.
MessageButton messageDlg(const QString& text, MessageKind kind, MessageButtons buttons,
                         MessageButton defaultButton = MessageButton::None);
// Application.MessageBox: a box with its own caption.
MessageButton messageBox(const QString& text, const QString& caption, MessageButtons buttons,
                         MessageKind kind = MessageKind::Plain);

// "Text files|*.txt|All files|*.*" -> {"Text files (*.txt)", "All files (*.*)"}, the form Qt's
// file dialogs take. Patterns joined by ";" become blank-separated. A name without a pattern
// (an odd count of parts) is dropped.
QStringList toQtFileFilters(const QString& legacyFilter);

} // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::MessageButtons)
