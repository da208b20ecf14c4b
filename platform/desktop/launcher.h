#pragma once
// Hands addresses, folders and programs to the desktop. One installed launcher does it all,
// so tests record what would have been opened instead of starting a browser.
// The helper functions accept only what their name says: a web address only with http or
// https, a mail address only as a mail address, a folder only when it exists. Text from
// settings therefore cannot make the desktop run a program.

#include "platform/desktop/serviceslot.h"
#include "platform/mail/mailmessage.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace platform {


// How a program run to its end ended.
struct ProgramEnd {
    bool crashed = false;   // it died of a signal (`error` says how)
    int exitCode = 0;
    QString error;          // the system's words when it could not be run to its end
    bool ok() const { return !crashed && error.isEmpty() && exitCode == 0; }
};

class Launcher {
public:
    // The desktop's answer for an address handed to it: true when a program took it.
    using Verdict = std::function<void(bool opened)>;
    using Ended = std::function<void(const ProgramEnd& end)>;

    virtual ~Launcher() = default;
    // Hands `url` to the desktop's handler for its scheme without waiting for the handler:
    // false when it could not be handed over at all (`verdict` is then never called).
    // Otherwise `verdict`, when given, is called once, on this thread, with the desktop's
    // answer, however late it comes: xdg-open looks the desktop over before it tries a
    // browser (seconds on a plain Debian), and a browser it starts may run under it.
    virtual bool openUrl(const QUrl& url, Verdict verdict) = 0;
    // Starts `program` on its own (it outlives us); the arguments are passed as they are,
    // no shell reads them. False when it could not be started.
    virtual bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) = 0;
    // Runs a helper of the desktop that hands something on and then ends (xdg-open,
    // xdg-email), whose exit code is its answer, without waiting for it: false when it could
    // not be started (`ended` is then never called); otherwise `ended`, when given, is called
    // once, on this thread, however late the helper ends (a program it starts may run under
    // it until the user closes it). The arguments are passed as they are.
    virtual bool runHelper(const QString& program, const QStringList& arguments, Ended ended) = 0;
};

// The real desktop: xdg-open, whose end gives the verdict, so a desktop with no handler for an
// address says so; and detached processes.
class DesktopLauncher final : public Launcher {
public:
    bool openUrl(const QUrl& url, Verdict verdict) override;
    bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override;
    bool runHelper(const QString& program, const QStringList& arguments, Ended ended) override;
};

// Records the calls and answers `result`. An address handed over waits for its verdict in
// `verdicts` (the same place as in `urls`; empty where none was asked for), a helper run for
// its end in its `ended`: a test gives them, as the desktop would, by calling them.
class RecordingLauncher final : public Launcher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    struct Run {
        QString program;
        QStringList arguments;
        Ended ended;
    };
    QList<QUrl> urls;
    QList<Verdict> verdicts;
    QList<Start> starts;
    QList<Run> runs;
    bool result = true;

    bool openUrl(const QUrl& url, Verdict verdict) override
    {
        urls.append(url);
        verdicts.append(result ? std::move(verdict) : Verdict());
        return result;
    }
    bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        starts.append(Start{program, arguments, workingFolder});
        return result;
    }
    bool runHelper(const QString& program, const QStringList& arguments, Ended ended) override
    {
        runs.append(Run{program, arguments, result ? std::move(ended) : Ended()});
        return result;
    }
};

ServiceSlot<Launcher>& launcherSlot();
// The installed launcher (the desktop one until another is installed).
inline Launcher& launcher()
{
    return launcherSlot().get();
}
// Not owned; nullptr restores the desktop one.
inline void setLauncher(Launcher* launcher)
{
    launcherSlot().install(launcher);
}

class ScopedLauncher : public ScopedInstall<Launcher> {
public:
    explicit ScopedLauncher(Launcher& launcher) : ScopedInstall(launcherSlot(), launcher) {}
};

// Each of these opens what it is given through the installed launcher; false when it is
// refused or cannot be handed to the desktop. When the desktop finds only later that no
// program takes it, a message box says so then.
// "www.example.com" or "https://www.example.com/x"; a missing scheme means https.
bool openWebAddress(const QString& address);
// "someone@example.com" or "mailto:someone@example.com": a new mail to that address.
bool openMailAddress(const QString& address);
// A new message in the desktop's mail program with the recipients, subject and body of
// `message`, and its attachment where xdg-email is on the PATH and the file exists; else a
// mailto: address, which carries no attachment. Refused for a message whose headers hold
// line breaks, or when it cannot be handed to the desktop (`verdict` is then never called).
// Otherwise `verdict` is called once, on this thread, when the desktop has answered, or with
// no answer when xdg-email was stopped first (ended by a signal: a log-out); without one a
// message box tells a refusal, or the missing answer, then.
// With `message.answerFile` set, the helper's exit code is also written there (one line,
// whole or not at all) when it ends, whether this program still runs or not, and the
// helper's process id beside it ("<answerFile>.pid") while it runs: a caller ended before the
// answer finds it at its next start (readMailAnswer, mailmessage.h).
MailHandOff openMailMessage(const MailMessage& message, MailVerdict verdict = {});

// An existing local folder in the file manager.
bool openFolder(const QString& path);
bool startProgram(const QString& program, const QStringList& arguments = {}, const QString& workingFolder = {});

} // namespace platform
