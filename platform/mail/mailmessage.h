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

// What the desktop's mail program answered a message handed to it: still to come, given
// (taken, or not and why, as far as the desktop says, in words that follow "not taken by a
// mail program: ", such as "none was found on this computer"), or never to come: its opener
// was stopped before it answered (a log-out ends it), so whether a mail program took the
// message is not known (`why` says so).
struct MailAnswer {
    enum State { Pending, Answered, Lost } state = Lost;
    bool taken = false;
    QString why;

    static MailAnswer given(bool taken, const QString& why = {}) { return {Answered, taken, why}; }
    static MailAnswer lost(const QString& why) { return {Lost, false, why}; }
};
// Called once with the answer, given or lost, never pending.
using MailVerdict = std::function<void(const MailAnswer& answer)>;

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
// What xdg-email's exit code answers: 0 taken, a code its manual lists (or any other) not
// taken and why; 128 + n, the code a shell gives a program ended by signal n (a log-out
// sends SIGTERM: 143), no answer: it was stopped before it answered.
MailAnswer xdgEmailAnswer(int exitCode, const QString& attachment);
// The words of an answer that never came.
QString xdgEmailStoppedText();

// What the desktop's mail program answered a message handed to it with an answer file
// (MailMessage::answerFile). `handedAt`: when the message was handed over; an opener that
// has not yet written down who it is (its process id, whole) is still starting, for a minute
// after: however late a busy machine starts it, it is waiting, not stopped.
MailAnswer readMailAnswer(const QString& answerFile, const QString& attachment, const QDateTime& handedAt);

// The text of a mail-client result code ("User cancelled request", ...; others
// "Unknown Error Code: <n>").
QString mapiErrorText(int code);

}  // namespace platform
