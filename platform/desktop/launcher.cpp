#include "platform/desktop/launcher.h"

#include "platform/clock/localzone.h"
#include "platform/mail/mailmessage.h"

#include "platform/desktop/dialogservice.h"
#include "platform/text/messagetext.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace platform {

namespace {

// What the user is told when the desktop finds, after the hand-over, that no program takes
// what was handed to it.
Launcher::Verdict tellWhenNotOpened(const QString& message)
{
    return [message](bool opened) {
        if (!opened)
            showMessage(message);
    };
}

// The helpers running now, each until its end is answered. One still running when this
// program ends is left to run (a browser xdg-open started may run under it until the user
// closes it, and a watcher destroyed would end it): its watcher stays listed to the end.
QSet<QProcess*>& runningHelpers()
{
    static auto* running = new QSet<QProcess*>;
    return *running;
}

} // namespace

// The answer comes when xdg-open ends, not at a set time: on a plain Debian it looks the
// desktop over for seconds before it finds there is no browser, and a browser it starts may
// run under it until the user closes it.
bool DesktopLauncher::openUrl(const QUrl& url, Verdict verdict)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty())
        // A URL with a scheme: never an option.
        return runHelper(xdgOpen, {QString::fromUtf8(url.toEncoded())}, [verdict = std::move(verdict)](const ProgramEnd& end) {
            if (verdict)
                verdict(end.ok());
        });
    // Qt's own answer is all there is to go by; Qt starts the desktop's handler with our
    // environment, so for that moment it is the user's.
    bool opened = false;
    withUserTimeZone([&] { opened = QDesktopServices::openUrl(url); });
    if (!opened)
        return false;
    if (verdict)
        verdict(true);
    return true;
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

// Nothing waits for the helper meanwhile: its end brings the answer.
bool DesktopLauncher::runHelper(const QString& program, const QStringList& arguments, Ended ended)
{
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setProcessEnvironment(userProcessEnvironment());
    process->start();
    if (process->state() == QProcess::NotRunning) {
        // Not started at all: the return value says so.
        delete process;
        return false;
    }
    runningHelpers().insert(process);
    const auto answer = [process, ended = std::move(ended)](const ProgramEnd& end) {
        if (!runningHelpers().remove(process))
            return;   // answered already
        if (!end.ok())
            qWarning().noquote() << QFileInfo(process->program()).fileName() << startOf(process->arguments().join(u' '))
                                 << "ended with exit code" << end.exitCode << end.error;
        if (ended)
            ended(end);   // may show a message box: the process goes after it
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, process, [process, answer](int exitCode, QProcess::ExitStatus status) {
        ProgramEnd end;
        end.crashed = status != QProcess::NormalExit;
        end.exitCode = exitCode;
        if (end.crashed)
            end.error = process->errorString();
        answer(end);
    });
    // A start that fails later brings no finished signal (a crash brings both; the first counts).
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError) {
        if (process->state() != QProcess::NotRunning)
            return;
        ProgramEnd end;
        end.crashed = process->exitStatus() == QProcess::CrashExit;
        end.error = process->errorString();
        answer(end);
    });
    return true;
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
    return launcher().openUrl(url, tellWhenNotOpened(QStringLiteral("The web address \"%1\" could not be opened: no web "
                                                                    "browser was found on this computer.")
                                                         .arg(startOf(url.toString()))));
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
    return launcher().openUrl(QUrl(QStringLiteral("mailto:") + text),
                              tellWhenNotOpened(QStringLiteral("No mail program on this computer took the address \"%1\".")
                                                    .arg(startOf(text))));
}

bool openFolder(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) {
        qWarning().noquote() << "not a folder:" << path;
        return false;
    }
    return launcher().openUrl(QUrl::fromLocalFile(info.absoluteFilePath()),
                              tellWhenNotOpened(QStringLiteral("The folder \"%1\" could not be opened: no file manager "
                                                               "was found on this computer.")
                                                    .arg(QDir::toNativeSeparators(info.absoluteFilePath()))));
}

bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    return launcher().startProgram(program, arguments, workingFolder);
}

namespace {

// What xdg-email's end answers: ended by a signal (a log-out), itself or the shell that waits
// for it, it gave no answer; not run to its end, it took nothing; otherwise its exit code.
MailAnswer xdgEmailEnd(const ProgramEnd& end, const QString& attachment)
{
    if (end.crashed)
        return MailAnswer::lost(xdgEmailStoppedText());
    if (!end.error.isEmpty())
        return MailAnswer::given(false, QStringLiteral("xdg-email could not be run (%1)").arg(end.error));
    return xdgEmailAnswer(end.exitCode, attachment);
}

// Runs the helper under a shell that writes its end into the answer file when it comes,
// whether this program is there then or not: "$@" passes every argument as it is.
constexpr char kAnswerScript[] = "answer=$1; shift; printf '%s\\n' \"$$\" > \"$answer.pid\"; \"$@\"; code=$?; "
                                 "printf '%s\\n' \"$code\" > \"$answer.part\" && mv -f \"$answer.part\" \"$answer\"; "
                                 "rm -f \"$answer.pid\"; exit $code";

} // namespace

MailHandOff openMailMessage(const MailMessage& message, MailVerdict verdict)
{
    if (invalidMessage(message))
        return MailHandOff::Refused;
    // Without a verdict of the caller's, a refusal is told here.
    if (!verdict)
        verdict = [subject = startOf(message.subject)](const MailAnswer& answer) {
            if (answer.state == MailAnswer::Lost)
                showMessage(QStringLiteral("The message \"%1\" got no answer from a mail program: %2.").arg(subject, answer.why));
            else if (!answer.taken)
                showMessage(QStringLiteral("The message \"%1\" was not taken by a mail program: %2.").arg(subject, answer.why));
        };
    const QString url = mailtoUrl(message).toString(QUrl::FullyEncoded);
    const QFileInfo attachment(message.attachmentPath);
    // xdg-email hands the file to whichever mail program the desktop has; the address it is
    // given starts with "mailto:", so no part of the message is read as an option.
    const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    QString program = xdgEmail;
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--attach"), attachment.absoluteFilePath(), url};
    if (!message.answerFile.isEmpty()) {
        arguments = QStringList{QStringLiteral("-c"), QLatin1String(kAnswerScript), QStringLiteral("norva-mail-answer"),
                                message.answerFile, xdgEmail} +
                    arguments;
        program = QStringLiteral("/bin/sh");
    }
    if (!message.attachmentPath.isEmpty() && attachment.isFile() && !xdgEmail.isEmpty() &&
        launcher().runHelper(program, arguments, [verdict, path = attachment.absoluteFilePath()](const ProgramEnd& end) {
            verdict(xdgEmailEnd(end, path));
        }))
        return MailHandOff::WithAttachment;
    const bool handed = launcher().openUrl(mailtoUrl(message), [verdict](bool opened) {
        verdict(MailAnswer::given(opened, opened ? QString() : QStringLiteral("none was found on this computer")));
    });
    return handed ? MailHandOff::WithoutAttachment : MailHandOff::Refused;
}

} // namespace platform
