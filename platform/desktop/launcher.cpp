#include "platform/desktop/launcher.h"

#include "platform/clock/localzone.h"
#include "platform/mail/mailmessage.h"

#include <QDebug>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace platform {

namespace {

// xdg-open answers "no method available" within moments; a handler it did find keeps
// running under it (a browser started in the foreground), so still running by then is taken.
constexpr int kOpenVerdictMs = 2000;

// QDesktopServices reports success as soon as xdg-open starts, so a desktop with xdg-utils but
// no browser opened nothing and said nothing. Waiting for xdg-open's verdict (serving events
// meanwhile, as the program's other pauses do) tells that failure.
bool openWithXdgOpen(const QString& xdgOpen, const QUrl& url)
{
    auto* process = new QProcess;
    process->setProgram(xdgOpen);
    process->setArguments({QString::fromUtf8(url.toEncoded())});   // a URL with a scheme: never an option
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setProcessEnvironment(userProcessEnvironment());
    QEventLoop loop;
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(kOpenVerdictMs, &loop, &QEventLoop::quit);
    process->start();
    if (process->state() != QProcess::NotRunning)
        loop.exec();
    if (process->state() != QProcess::NotRunning) {
        // The handler runs on under xdg-open: let it, and free the process when it ends.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0 &&
                        process->error() == QProcess::UnknownError;
    if (!opened)
        qWarning().noquote() << "xdg-open could not open" << url.toString() << "(exit code" << process->exitCode() << ")";
    delete process;
    return opened;
}

} // namespace

bool DesktopLauncher::openUrl(const QUrl& url)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty())
        return openWithXdgOpen(xdgOpen, url);
    // Qt starts the desktop's handler with our environment: for that moment it is the user's.
    bool opened = false;
    withUserTimeZone([&] { opened = QDesktopServices::openUrl(url); });
    return opened;
}

// Programs we start get the user's environment (TZ as the user had it), never the zone this
// program named for itself.
bool DesktopLauncher::startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setProcessEnvironment(userProcessEnvironment());
    return process.startDetached();
}

ServiceSlot<Launcher>& launcherSlot()
{
    static DesktopLauncher desktop;
    static ServiceSlot<Launcher> slot(desktop);
    return slot;
}

bool openWebAddress(const QString& address)
{
    const QString text = address.trimmed();
    // A browser reads "\" as "/", so "https://a\@b" would open host a where we read host b;
    // a blank inside ("https ://x", "www.example.com x") leaves the desktop to guess which
    // part is the host (it opened host "https").
    const bool blank = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
    if (QUrl::fromPercentEncoding(text.toUtf8()).contains(QLatin1Char('\\')) || blank) {
        qWarning().noquote() << "not a web address:" << address;
        return false;
    }
    QUrl url = QUrl::fromUserInput(text);
    if (!text.contains(QLatin1String("://")))
        url.setScheme(QStringLiteral("https"));
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning().noquote() << "not a web address:" << address;
        return false;
    }
    return launcher().openUrl(url);
}

bool openMailAddress(const QString& address)
{
    QString text = address.trimmed();
    if (text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        text = text.mid(7);
    // One plain address: no second recipient, no header fields smuggled in after "?", also
    // not percent-encoded (the mail program decodes them).
    text = QUrl::fromPercentEncoding(text.toUtf8());
    static const QRegularExpression plainAddress(QStringLiteral(R"(^[^\s@?&,;:<>"%]+@[^\s@?&,;:<>"%]+$)"));
    if (!plainAddress.match(text).hasMatch()) {
        qWarning().noquote() << "not a mail address:" << address;
        return false;
    }
    return launcher().openUrl(QUrl(QStringLiteral("mailto:") + text));
}

bool openFolder(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) {
        qWarning().noquote() << "not a folder:" << path;
        return false;
    }
    return launcher().openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    return launcher().startProgram(program, arguments, workingFolder);
}

MailHandOff openMailMessage(const MailMessage& message)
{
    if (invalidMessage(message))
        return MailHandOff::Refused;
    const QString url = mailtoUrl(message).toString(QUrl::FullyEncoded);
    const QFileInfo attachment(message.attachmentPath);
    // xdg-email hands the file to whichever mail program the desktop has; the address it is
    // given starts with "mailto:", so no part of the message is read as an option.
    const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!message.attachmentPath.isEmpty() && attachment.isFile() && !xdgEmail.isEmpty() &&
        launcher().startProgram(xdgEmail, {QStringLiteral("--utf8"), QStringLiteral("--attach"),
                                           attachment.absoluteFilePath(), url}, {}))
        return MailHandOff::WithAttachment;
    return launcher().openUrl(mailtoUrl(message)) ? MailHandOff::WithoutAttachment : MailHandOff::Refused;
}

} // namespace platform
