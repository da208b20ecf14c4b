// Mailing archives: straight to an SMTP server, or handed to the desktop's mail program.
#include "archive/archivesettings.h"
#include "archive/tdmarchive.h"

#include "platform/desktop/dialogservice.h"
#include "platform/ini/inierror.h"
#include "platform/mail/smtpclient.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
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

}  // namespace

bool TdmArchive::SendArchiveMail(const QString& zipPath, const QString& zipName, QString* message)
{
    return sendMail(currentMailSettings(), zipPath, zipName, message);
}

bool TdmArchive::sendMail(const MailSettings& settings, const QString& zipPath, const QString& zipName, QString* message)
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
    if (settings.type == MailSettings::MailClient) {
        const platform::MailHandOff handOff = m_mailClient ? m_mailClient(mail) : platform::MailHandOff::Refused;
        sent = handOff != platform::MailHandOff::Refused;
        if (!sent)
            text = kSetupError;
        else if (handOff == platform::MailHandOff::WithAttachment)
            text = QStringLiteral("The message for %1 was handed to your mail program with the archive attached.")
                       .arg(zipName);
        else if (!attachable)
            text = QStringLiteral("The message for %1 was handed to your mail program. ").arg(zipName) + notAttached;
        else
            // A mailto: message carries no attachment: the archive stays where it is for the user to attach.
            text = QStringLiteral("The message for %1 was handed to your mail program. Attach the archive %2 to "
                                  "it before you send it.")
                       .arg(zipName, zipPath);
    } else if (settings.type == MailSettings::Smtp && !settings.smtp.trimmed().isEmpty() && !settings.from.trimmed().isEmpty()) {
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
    result.ok = sendMail(settings, result.archivePath, QFileInfo(result.archivePath).fileName(), &result.message);
    // The mail program gets no attachment: the archive stays for the user to attach it.
    if (settings.type != MailSettings::MailClient)
        QFile::remove(result.archivePath);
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
