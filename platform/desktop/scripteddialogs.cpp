/*
 * Answers each dialog call from a queue of its own kind, first in, first out, so answers of one
 * kind must be queued in the order they will be asked for. Message, file and own dialogs are
 * recorded before their answer is taken. Message boxes alone can also pass through a function that
 * all instances share.
 */
#include "platform/desktop/scripteddialogs.h"

namespace platform {

namespace {

template <typename T, typename Fallback>
T takeOr(std::deque<T>& queue, Fallback fallback)
{
    if (queue.empty())
        return T(fallback);
    T value(std::move(queue.front()));
    queue.pop_front();
    return value;
}

ScriptedDialogs::RealBoxes& realBoxes()
{
    // Built on first use, so it can be set even while other statics are still being initialised.
    static ScriptedDialogs::RealBoxes show;
    return show;
}

} // namespace

void ScriptedDialogs::showBoxesWith(RealBoxes show)
{
    realBoxes() = std::move(show);
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const MessageRequest& m : messages)
        texts.append(m.text);
    return texts;
}

bool ScriptedDialogs::allAnswersUsed() const
{
    // Printer names are left out: they are a setting that is read again and again, not an answer
    // that gets used up.
    return m_buttons.empty() && m_files.empty() && m_folders.empty() && m_colors.empty() && m_fonts.empty()
        && m_prints.empty() && m_dialogs.empty();
}

MessageButton ScriptedDialogs::message(const MessageRequest& request)
{
    messages.append(request);
    // Taken before whileUp runs: an answer that onMessage queues goes to the next box, not this
    // one.
    const MessageButton answer = takeOr(m_buttons, request.fallbackAnswer());
    const std::function<void()> whileUp = [this, &request] {
        if (onMessage)
            onMessage(request);
    };
    if (realBoxes())
        return realBoxes()(request, answer, whileUp);
    whileUp();
    return answer;
}

FileDialogResult ScriptedDialogs::nextFile(const FileDialogRequest& request)
{
    fileDialogs.append(request);
    return takeOr(m_files, FileDialogResult{});
}

FileDialogResult ScriptedDialogs::openFile(const FileDialogRequest& request)
{
    return nextFile(request);
}

FileDialogResult ScriptedDialogs::saveFile(const FileDialogRequest& request)
{
    return nextFile(request);
}

std::optional<QString> ScriptedDialogs::chooseFolder(const QString&, const QString&)
{
    const QString folder = takeOr(m_folders, QString());
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<quint32> ScriptedDialogs::chooseColor(quint32, const QString&)
{
    return takeOr(m_colors, std::optional<quint32>{});
}

std::optional<FontChoice> ScriptedDialogs::chooseFont(const FontChoice&, const QString&)
{
    return takeOr(m_fonts, std::optional<FontChoice>{});
}

bool ScriptedDialogs::printDialog(QPrinter& printer, const QString&)
{
    const auto script = takeOr(m_prints, std::function<bool(QPrinter&)>{});
    // With nothing queued, script is an empty std::function, and calling that would throw; the
    // test turns it into a cancelled dialog.
    return script && script(printer);
}

int ScriptedDialogs::runDialog(QDialog& dialog, const QString& title)
{
    dialogTitles.append(title);
    const auto script = takeOr(m_dialogs, std::function<int(QDialog&)>{});
    return script ? script(dialog) : 0;   // QDialog::Rejected
}

} // namespace platform
