#pragma once
// One outgoing mail with at most one attachment, as the archive mode sends it, and the two
// ways it leaves: an SMTP submission (smtpclient.h) or a message handed to the desktop's mail
// program (launcher.h): through xdg-email with its attachment where the desktop has it, else
// as a mailto: address, which carries recipients, subject and body but no attachment.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace platform {

struct MailMessage {
    QString from;
    QStringList to;
    QStringList cc;
    QStringList bcc;
    QString subject;
    QString body;
    QString attachmentPath;   // empty: none
    QString attachmentName;   // empty: the file name of the path
    // Handed to the desktop's mail program: where its answer (the helper's exit code) is
    // written when it comes, also after this program has ended; empty: nowhere.
    QString answerFile;
};

// How the desktop's mail program took a message.
enum class MailHandOff { Refused, WithoutAttachment, WithAttachment };
// Whether the desktop's mail program took a message handed to it, and when not why, as far
// as the desktop says, in words that follow "not taken by a mail program: " ("none was found
// on this computer").
using MailVerdict = std::function<void(bool taken, const QString& why)>;

// Addresses typed in one box: split on "," and ";", trimmed, empty ones dropped.
QStringList splitAddresses(const QString& text);

// Recipient lines as the mail-client component took them: "CC:" and "BCC:" (any case)
// make copies and blind copies, the prefix removed; any other line is a main recipient.
void addRecipientLine(MailMessage& message, const QString& line);

// Why the message cannot be sent as it stands (a line break in the subject or an address
// could add headers or recipients; an angle bracket or a blank in an address, the sender's
// included, could add SMTP parameters), or nothing.
std::optional<QString> invalidMessage(const MailMessage& message);

// "mailto:a@x,b@y?cc=...&bcc=...&subject=...&body=..." for the desktop's mail program.
QUrl mailtoUrl(const MailMessage& message);

// Why xdg-email did not hand a message on, by its exit code as its manual lists them
// ("xdg-email ended with exit code 3, no mail program was found on this computer").
QString xdgEmailExitText(int exitCode, const QString& attachment);

// What the desktop's mail program answered a message handed to it with an answer file
// (MailMessage::answerFile): still to come, given, or never to come (its opener was stopped).
struct MailAnswer {
    enum State { Pending, Answered, Lost } state = Lost;
    bool taken = false;
    QString why;   // why not, in the words of MailVerdict
};
// `handedAt`: when the message was handed over; an opener that has not said it runs is taken
// for one still starting for a minute after.
MailAnswer readMailAnswer(const QString& answerFile, const QString& attachment, const QDateTime& handedAt);

// The text of a mail-client result code ("User cancelled request", ...; others
// "Unknown Error Code: <n>").
QString mapiErrorText(int code);

}  // namespace platform
