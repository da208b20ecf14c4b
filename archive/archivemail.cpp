// Mailing archives: straight to an SMTP server, or handed to the desktop's mail program.
#include "archive/archivesettings.h"
#include "archive/mailhandoffs.h"
#include "archive/tdmarchive.h"

#include "platform/desktop/dialogservice.h"
#include "platform/ini/inierror.h"
#include "platform/mail/smtpclient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace archive {

namespace {

const QString kSetupError = QStringLiteral("There was an error trying to e-mail the file(s). Please make sure the "
                                           "e-mail options have been properly set up.");

// Runs `work` on a thread of its own; the window keeps painting meanwhile but takes no input.
QString offGuiThread(const std::function<QString()>& work)
{
    QString result;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        result = work();
        done = true;
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(5);
    }
    worker.join();
    return result;
}

// The mail settings as they stand; an unreadable settings file counts as no settings.
MailSettings currentMailSettings()
{
    try {
        return MailSettings::load();
    } catch (const platform::IniError&) {
        MailSettings none;
        none.type = -1;
        return none;
    }
}

bool tellSetupError(QString* message)
{
    platform::showMessage(kSetupError);
    if (message)
        *message = kSetupError;
    return false;
}

// Hands `mail` to the mail program. Its answer comes when the desktop's opener ends, seconds
// later or only once the user closes the program it started: the user is told then, and
// nothing waits for it meanwhile (`message` is the text told, empty while it is to come).
// False when it was refused, or got no answer, at once or by an answer that came before the
// hand-off returned. `whenRefused` runs before the user is told of a refusal, whenever it
// comes. Given it, the archive is one made for the mail: the hand-off is noted, so that an
// answer that comes after norvapoll was closed is told, and the archive of a refusal deleted,
// at the next start. An opener stopped before it answered (a log-out) refused nothing: the
// archive stays for the user, who is told so.
bool handToMailProgram(const TdmArchive::MailClient& client, platform::MailMessage mail, const QString& notAttached,
                       QString* message, const std::function<void()>& whenRefused)
{
    MailHandOffNote note;
    if (whenRefused) {
        note = noteMailHandOff(mail.attachmentPath, mail.attachmentName);
        mail.answerFile = note.answerFile;
    }
    struct Answer {
        std::optional<platform::MailHandOff> handOff;
        std::optional<platform::MailAnswer> verdict;
        QString told;
    };
    auto answer = std::make_shared<Answer>();
    const QString zipName = mail.attachmentName;
    const QString zipPath = mail.attachmentPath;
    // Once both the way it went and the program's answer are known (a client may answer
    // before it returns).
    const auto tell = [answer, zipName, zipPath, notAttached, whenRefused] {
        if (!answer->handOff || !answer->verdict || !answer->told.isEmpty())
            return;
        const platform::MailAnswer& verdict = *answer->verdict;
        const bool refused = verdict.state == platform::MailAnswer::Answered && !verdict.taken;
        if (refused && whenRefused)
            whenRefused();
        if (verdict.state == platform::MailAnswer::Lost)
            answer->told = QStringLiteral("The message for %1, handed to your mail program, got no answer: %2. The "
                                          "archive %3 was kept: attach it to a message yourself, or delete it.")
                               .arg(zipName, verdict.why, QDir::toNativeSeparators(zipPath));
        else if (refused)
            answer->told = kSetupError + QStringLiteral("\r\nThe message was not taken by a mail program: %1.").arg(verdict.why);
        else if (*answer->handOff == platform::MailHandOff::WithAttachment)
            answer->told = QStringLiteral("The message for %1 was handed to your mail program with the archive attached.")
                               .arg(zipName);
        else if (!notAttached.isEmpty())
            answer->told = QStringLiteral("The message for %1 was handed to your mail program. ").arg(zipName) + notAttached;
        else
            // A mailto: message carries no attachment: the archive stays where it is for the user to attach.
            answer->told = QStringLiteral("The message for %1 was handed to your mail program. Attach the archive %2 to "
                                          "it before you send it.")
                               .arg(zipName, zipPath);
        platform::showMessage(answer->told);
    };
    answer->handOff = client(mail, [answer, tell, note](const platform::MailAnswer& verdict) {
        dropMailHandOff(note);   // answered while norvapoll runs: told now
        answer->verdict = verdict;
        tell();
    });
    // Only the opener of an attachment writes its answer down; the others answer only while
    // norvapoll runs.
    if (*answer->handOff != platform::MailHandOff::WithAttachment)
        dropMailHandOff(note);
    if (*answer->handOff == platform::MailHandOff::Refused) {
        if (whenRefused)
            whenRefused();
        return tellSetupError(message);
    }
    tell();
    if (message)
        *message = answer->told;
    return !answer->verdict || answer->verdict->taken;
}

}  // namespace

bool TdmArchive::SendArchiveMail(const QString& zipPath, const QString& zipName, QString* message)
{
    return sendMail(currentMailSettings(), zipPath, zipName, message);
}

bool TdmArchive::sendMail(const MailSettings& settings, const QString& zipPath, const QString& zipName, QString* message,
                          const std::function<void()>& whenRefused)
{
    QString text;
    bool sent = false;
    platform::MailMessage mail;
    mail.subject = settings.subject + u' ' + zipName;
    mail.body = settings.body.join(QStringLiteral("\r\n"));
    mail.to = platform::splitAddresses(settings.to);
    mail.cc = platform::splitAddresses(settings.cc);
    mail.attachmentPath = zipPath;
    mail.attachmentName = zipName;
    // The message goes without it, as the mail settings say; the user hears it was not attached.
    const bool attachable = QFileInfo(zipPath).isFile();
    const QString notAttached = QStringLiteral("The archive %1 does not exist and was not attached.").arg(zipPath);
    if (settings.type == MailSettings::MailClient)
        return m_mailClient ? handToMailProgram(m_mailClient, mail, attachable ? QString() : notAttached, message, whenRefused)
                            : tellSetupError(message);
    if (settings.type == MailSettings::Smtp && !settings.smtp.trimmed().isEmpty() && !settings.from.trimmed().isEmpty()) {
        mail.from = settings.from.trimmed();
        platform::SmtpServer server;
        server.host = settings.smtp.trimmed();
        server.port = m_smtpPort;
        const QString error = offGuiThread([&] { return platform::sendSmtp(server, mail); });
        sent = error.isEmpty();
        text = sent ? zipName + QStringLiteral(" sent successful") : QStringLiteral("ERROR: ") + error;
        if (sent && !attachable)
            text += QStringLiteral("\r\n") + notAttached;
    } else {
        text = kSetupError;
    }
    platform::showMessage(text);
    if (message)
        *message = text;
    return sent;
}

ArchiveResult TdmArchive::ZipForMail(const QList<FolderRole>& folders, const QString& archiveFolder,
                                     const QString& typeName, const QStringList& masks, ArchiveMeters* meters)
{
    ArchiveResult result;
    if (refusedWhilePending(result))
        return result;
    const ArchiveOperation operation;
    result = writeArchive(folders, archiveFolder, typeName, masks, meters, true);
    if (!result.ok)
        return result;
    if (result.count == 0) {
        result.message = QStringLiteral("There were no files to email.");
        platform::showMessage(result.message);
        return result;
    }
    const MailSettings settings = currentMailSettings();
    // A mail program that took the message reads the archive later, or the user attaches it
    // (the message says where it lies): it stays then. When no mail program took it, at once
    // or when the desktop answers, it goes as after any other attempt.
    const QString archivePath = result.archivePath;
    result.ok = sendMail(settings, archivePath, QFileInfo(archivePath).fileName(), &result.message,
                         [archivePath] { QFile::remove(archivePath); });
    if (settings.type != MailSettings::MailClient)
        QFile::remove(archivePath);
    return result;
}

ArchiveResult TdmArchive::MailItem(int item, ArchiveMeters* meters)
{
    ArchiveResult result;
    const std::optional<QString> folder = itemFolder(item, result);
    if (!folder)
        return result;
    const ArchiveType& type = archiveTypes()[item];
    return ZipForMail(type.folders, *folder, QString::fromLatin1(type.typeName), type.masks, meters);
}

}  // namespace archive
