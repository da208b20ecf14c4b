#include "platform/mail/mailmessage.h"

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
        return std::any_of(address.cbegin(), address.cend(),
                           [](QChar c) { return c.isSpace() || c == u'<' || c == u'>'; });
    };
    if (breaks(message.subject))
        return QStringLiteral("The subject holds a line break.");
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

}  // namespace platform
