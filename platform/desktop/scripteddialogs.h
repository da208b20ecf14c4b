#pragma once
// The dialog service for tests: every call is recorded, answers come from queues the test
// fills beforehand. An unscripted message box gives its default button (or its first one);
// an unscripted dialog counts as cancelled. Install it with ScopedDialogService.
// When the tests run on a real desktop, each message box is also shown as a real window and
// given its scripted answer by the key a user presses (platform/testing/desktop).

#include "platform/desktop/dialogservice.h"

#include <QList>
#include <deque>
#include <functional>

namespace platform {

class ScriptedDialogs final : public DialogService {
public:
    // Shows `request` as a real box, runs `whileUp` while it is up, answers it with `answer` as
    // a user would and gives the answer the box took.
    using RealBoxes =
        std::function<MessageButton(const MessageRequest& request, MessageButton answer, const std::function<void()>& whileUp)>;
    // Every message box of every ScriptedDialogs goes through `show` from now on (empty: none is shown).
    static void showBoxesWith(RealBoxes show);

    // Every message box shown, in order.
    QList<MessageRequest> messages;
    // Every file dialog shown, in order (open and save alike).
    QList<FileDialogRequest> fileDialogs;
    // Window titles of the program's own dialogs run through execDialog, in order.
    QStringList dialogTitles;
    // Called as each message box is shown, so a test can look at the program's state then.
    std::function<void(const MessageRequest&)> onMessage;

    QStringList messageTexts() const;

    void answerMessage(MessageButton button) { m_buttons.push_back(button); }
    void answerFile(FileDialogResult result) { m_files.push_back(std::move(result)); }
    // An empty folder answers as Cancel.
    void answerFolder(const QString& folder) { m_folders.push_back(folder); }
    void answerColor(std::optional<quint32> color) { m_colors.push_back(color); }
    void answerFont(std::optional<FontChoice> font) { m_fonts.push_back(std::move(font)); }
    void answerPrint(bool print) { m_prints.push_back([print](QPrinter&) { return print; }); }
    // Sets up the printer as the user would in the dialog (a PDF file chosen) and answers.
    void answerPrint(std::function<bool(QPrinter&)> script) { m_prints.push_back(std::move(script)); }
    // Fills in the dialog (it is built but never shown) and gives its result code.
    void answerDialog(std::function<int(QDialog&)> script) { m_dialogs.push_back(std::move(script)); }
    void setPrinterNames(QStringList names) { m_printers = std::move(names); }

    // Answers still queued: a test may check that everything it scripted was asked for.
    bool allAnswersUsed() const;

    MessageButton message(const MessageRequest& request) override;
    FileDialogResult openFile(const FileDialogRequest& request) override;
    FileDialogResult saveFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& folder) override;
    std::optional<quint32> chooseColor(quint32 initial, const QString& title) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial, const QString& title) override;
    bool printDialog(QPrinter& printer, const QString& title) override;
    QStringList printerNames() override { return m_printers; }
    int runDialog(QDialog& dialog, const QString& title) override;

private:
    FileDialogResult nextFile(const FileDialogRequest& request);

    std::deque<MessageButton> m_buttons;
    std::deque<FileDialogResult> m_files;
    std::deque<QString> m_folders;
    std::deque<std::optional<quint32>> m_colors;
    std::deque<std::optional<FontChoice>> m_fonts;
    std::deque<std::function<bool(QPrinter&)>> m_prints;
    std::deque<std::function<int(QDialog&)>> m_dialogs;
    QStringList m_printers;
};

} // namespace platform
