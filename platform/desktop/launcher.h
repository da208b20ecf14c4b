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

namespace platform {


class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens `url` with the desktop's handler for its scheme; false when none would take it.
    virtual bool openUrl(const QUrl& url) = 0;
    // Starts `program` on its own (it outlives us); the arguments are passed as they are,
    // no shell reads them. False when it could not be started.
    virtual bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) = 0;
};

// The real desktop: xdg-open, whose verdict is awaited so a desktop with no handler for an
// address says so, and detached processes.
class DesktopLauncher final : public Launcher {
public:
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override;
};

// Records the calls and answers `result`.
class RecordingLauncher final : public Launcher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    QList<QUrl> urls;
    QList<Start> starts;
    bool result = true;

    bool openUrl(const QUrl& url) override
    {
        urls.append(url);
        return result;
    }
    bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        starts.append(Start{program, arguments, workingFolder});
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

// "www.example.com" or "https://www.example.com/x"; a missing scheme means https.
bool openWebAddress(const QString& address);
// "someone@example.com" or "mailto:someone@example.com": a new mail to that address.
bool openMailAddress(const QString& address);
// A new message in the desktop's mail program with the recipients, subject and body of
// `message`, and its attachment where xdg-email is on the PATH and the file exists; else a
// mailto: address, which carries no attachment. Refused for a message whose headers hold
// line breaks, or when no mail program takes it.
MailHandOff openMailMessage(const MailMessage& message);
// An existing local folder in the file manager.
bool openFolder(const QString& path);
bool startProgram(const QString& program, const QStringList& arguments = {}, const QString& workingFolder = {});

} // namespace platform
