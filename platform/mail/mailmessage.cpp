/*
 * Builds and checks outgoing messages, and finds out what became of one handed to xdg-email. That
 * outcome travels through two files: the answer file, which receives the helper's exit code, and a
 * ".pid" file beside it, which names the shell waiting for the helper. readMailAnswer() looks at
 * both afresh on each call and keeps no state, so a caller can ask again while the answer is
 * pending. Exit codes pass through xdgEmailAnswer(), which separates a refusal from a helper that
 * was stopped.
 */
#include "platform/mail/mailmessage.h"

#include "platform/text/messagetext.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>

namespace platform {

QStringList splitAddresses(const QString& text)
{
    QStringList addresses;
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[,;]"))))
        if (!part.trimmed().isEmpty())
            addresses << part.trimmed();
    return addresses;
}

void addRecipientLine(MailMessage& message, const QString& line)
{
    if (line.startsWith(QStringLiteral("CC:"), Qt::CaseInsensitive))
        message.cc << line.mid(3);
    else if (line.startsWith(QStringLiteral("BCC:"), Qt::CaseInsensitive))
        message.bcc << line.mid(4);
    else
        message.to << line;
}

std::optional<QString> invalidMessage(const MailMessage& message)
{
    const auto breaks = [](const QString& text) { return text.contains(u'\r') || text.contains(u'\n'); };
    // An address goes between angle brackets on the SMTP command line: a bracket or a blank
    // in it would end the address and add parameters of its own.
    const auto unusable = [](const QString& address) {
        // isSpace() covers carriage return and line feed too, so addresses need no separate check
        // for line breaks. An empty address passes, as there is no character to object to.
        return std::any_of(address.cbegin(), address.cend(),
                           [](QChar c) { return c.isSpace() || c == u'<' || c == u'>'; });
    };
    if (breaks(message.subject))
        return QStringLiteral("The subject holds a line break.");
    // simplified() turns line breaks in the quoted address into blanks, which keeps the message on
    // one line.
    for (const QStringList* list : {&message.to, &message.cc, &message.bcc})
        for (const QString& address : *list)
            if (unusable(address))
                return QStringLiteral("The address \"%1\" cannot be used.").arg(address.simplified());
    if (unusable(message.from))
        return QStringLiteral("The sender address \"%1\" cannot be used.").arg(message.from.simplified());
    return std::nullopt;
}

QUrl mailtoUrl(const MailMessage& message)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(message.to.join(u','));
    QUrlQuery query;
    // Values are percent-encoded before they enter the query, so that an "&" or "=" in a subject
    // cannot start another field: "A & B" becomes "A%20%26%20B". Empty values leave no key behind.
    const auto add = [&query](const QString& key, const QString& value) {
        if (!value.isEmpty())
            query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    add(QStringLiteral("cc"), message.cc.join(u','));
    add(QStringLiteral("bcc"), message.bcc.join(u','));
    add(QStringLiteral("subject"), message.subject);
    add(QStringLiteral("body"), message.body);
    url.setQuery(query);
    return url;
}

QString mapiErrorText(int code)
{
    // The position in the table is the code, so entries must keep their places. Codes 0 and 7 have
    // no text and, like negative codes and those from 27 up, get the "Unknown Error Code" wording.
    static const char* const texts[] = {
        nullptr, "User cancelled request", "General MAPI failure", "Logon failure", "Disk full",
        "Insufficient memory", "Access denied", nullptr, "Too many sessions", "Too many files open",
        "Too many recipients", "Attachment not found", "Failed to open attachment", "Failed to write attachment",
        "Unknown recipient", "Invalid recipient type", "No messages", "Invalid message", "Text too large.",
        "Invalid session", "Type not supported", "Ambiguous recipient", "Message in use", "Network failure",
        "Invalid edit fields", "Invalid recipients", "Not supported"};
    if (code > 0 && code < int(std::size(texts)) && texts[code])
        return QString::fromLatin1(texts[code]);
    return QStringLiteral("Unknown Error Code: ") + QString::number(code);
}

namespace {

constexpr int kOpenerStartSeconds = 60;

// Whether process `pid` is the shell that waits for the helper of `answerFile`: a process id
// given again to another program is not it.
bool answerShellRuns(const QByteArray& pidText, const QString& answerFile)
{
    bool ok = false;
    const qint64 pid = pidText.trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    // The kernel separates the arguments with NUL bytes. The answer file must be one whole
    // argument, encoded as a file name, so a longer path that merely contains it does not match.
    return cmdline.readAll().split('\0').contains(QFile::encodeName(answerFile));
}

QByteArray readSmall(const QString& path, bool* exists)
{
    QFile file(path);
    *exists = file.open(QIODevice::ReadOnly);
    // The files read here hold a single number, so 64 bytes bound the read. A file that cannot be
    // opened counts as not there.
    return *exists ? file.read(64) : QByteArray();
}

// The process id its opener wrote down, once the line is whole: the shell makes the file
// before it writes into it, and a busy machine may hold it in between.
std::optional<QByteArray> writtenPid(const QString& answerFile)
{
    bool exists = false;
    const QByteArray text = readSmall(answerFile + QStringLiteral(".pid"), &exists);
    // The line feed proves the number complete: "123" may be the start of "12345".
    if (!exists || !text.endsWith('\n'))
        return std::nullopt;
    return text;
}

}  // namespace

QString xdgEmailExitText(int exitCode, const QString& attachment)
{
    QString why;
    switch (exitCode) {
    case 1: why = QStringLiteral("it did not understand what it was given"); break;
    case 2: why = QStringLiteral("the attachment \"%1\" was not found").arg(attachment); break;
    case 3: why = QStringLiteral("no mail program was found on this computer"); break;
    case 4: why = QStringLiteral("the mail program did not take the message"); break;
    case 5: why = QStringLiteral("the attachment \"%1\" could not be read").arg(attachment); break;
    // A code without a known reason returns here, without the comma and explanation that the
    // others get below.
    default: return QStringLiteral("xdg-email ended with exit code %1").arg(exitCode);
    }
    // The reason is filled in last, so a "%1" within an attachment's name stays as it is.
    return QStringLiteral("xdg-email ended with exit code %1, %2").arg(exitCode).arg(why);
}

QString xdgEmailStoppedText()
{
    return QStringLiteral("xdg-email was stopped before it answered");
}

MailAnswer xdgEmailAnswer(int exitCode, const QString& attachment)
{
    // 128 + a signal's number (1 to 64); xdg-email's own codes are 0 to 5.
    if (exitCode > 128 && exitCode <= 128 + 64)
        return MailAnswer::lost(xdgEmailStoppedText());
    // Code 128 and codes above 192 also end up here, as a refusal that names the bare code.
    return MailAnswer::given(exitCode == 0, exitCode == 0 ? QString() : xdgEmailExitText(exitCode, attachment));
}

MailAnswer readMailAnswer(const QString& answerFile, const QString& attachment, const QDateTime& handedAt)
{
    // The order of the looks matters: first the answer, then the shell, then the answer again. A
    // shell that writes its answer and ends between the first two looks would otherwise be
    // reported as lost, although the answer is there.
    bool answered = false;
    QByteArray code = readSmall(answerFile, &answered);
    bool running = false;
    if (!answered) {
        // With a process id on file, the shell itself decides whether to go on waiting, however
        // long that takes. Without one, the time since the hand-over decides: pending at 59
        // seconds, lost from 60. An invalid hand-over time allows no waiting.
        const std::optional<QByteArray> pid = writtenPid(answerFile);
        running = pid ? answerShellRuns(*pid, answerFile)
                      : handedAt.isValid() && handedAt.secsTo(QDateTime::currentDateTimeUtc()) < kOpenerStartSeconds;
        // It may have answered in between.
        if (!running)
            code = readSmall(answerFile, &answered);
    }
    if (answered) {
        bool ok = false;
        // Text that is not a number still counts as an answer, namely that the message was not
        // taken.
        const int exitCode = code.trimmed().toInt(&ok);
        if (!ok)
            return MailAnswer::given(
                false, QStringLiteral("xdg-email's answer \"%1\" is no exit code").arg(startOf(QString::fromLatin1(code.trimmed()))));
        return xdgEmailAnswer(exitCode, attachment);
    }
    if (running)
        return {MailAnswer::Pending, false, {}};
    return MailAnswer::lost(xdgEmailStoppedText());
}

}  // namespace platform
