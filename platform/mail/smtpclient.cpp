/*
 * Sends one message over SMTP with libcurl and returns an empty string on success or the reason
 * for a failure. sendSmtp() checks the message first, then gives curl the envelope (sender and
 * recipients), the header lines and the MIME parts, and blocks in curl_easy_perform() until the
 * transfer ends. Curl keeps pointers to the recipient list, the header list and the MIME tree, so
 * their owners have to live until that call returns.
 */
#include "platform/mail/smtpclient.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QUuid>
#include <curl/curl.h>
#include <memory>

namespace platform {

namespace {

// One deleter serves all three curl types; unique_ptr picks the overload by pointer type, so each
// is released with its own curl function.
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

QByteArray angle(const QString& address)
{
    return '<' + address.toUtf8() + '>';
}

// A header value outside ASCII goes as an RFC 2047 encoded word.
QByteArray headerText(const QString& text)
{
    // One such character encodes the whole text: "é" becomes "=?UTF-8?B?w6k=?=".
    for (QChar c : text)
        if (c.unicode() > 0x7e)
            return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
    return text.toUtf8();
}

// The right-hand side of a Message-ID: the sender's own domain, so the id is unique
// world-wide as the standard asks; the host's name when the address has none.
QByteArray messageIdDomain(const QString& from)
{
    // The last "@" counts, and an address ending in it has an empty domain and falls through to
    // the host name.
    const qsizetype at = from.lastIndexOf(QLatin1Char('@'));
    QString domain = at >= 0 ? from.mid(at + 1).trimmed() : QString();
    if (domain.isEmpty())
        domain = QSysInfo::machineHostName();
    if (domain.isEmpty())
        domain = QStringLiteral("localhost");
    return domain.toUtf8();
}

}  // namespace

QByteArray mailDate(const QDateTime& when)
{
    // English names whatever the user's locale: mail readers parse them.
    const int offsetMinutes = when.offsetFromUtc() / 60;
    // The sign is split off so that the digits come from a positive number: -210 minutes give 210
    // / 60 * 100 + 210 % 60 = 330, padded to "-0330".
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
           + (offsetMinutes < 0 ? '-' : '+')
           + QByteArray::number(magnitude / 60 * 100 + magnitude % 60).rightJustified(4, '0');
}

QString sendSmtp(const SmtpServer& server, const MailMessage& message)
{
    // This comes before anything is built, because the addresses go into envelope and header lines
    // as they are.
    if (const std::optional<QString> problem = invalidMessage(message))
        return *problem;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return QStringLiteral("the mail library could not start");
    // Starts out empty, so that a first character at the end shows that curl left a detailed text;
    // otherwise its general text for the result code is used.
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray url = "smtp://" + server.host.toUtf8() + ':' + QByteArray::number(server.port);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.constData());
    // TRY asks for TLS and carries on without it when the server does not offer it.
    curl_easy_setopt(curl.get(), CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, long(server.connectSeconds));
    // A transfer slower than one byte a second for stallSeconds is given up. No limit is set on
    // the total time, so a large attachment may take as long as it keeps moving.
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, long(server.stallSeconds));
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    const QByteArray from = angle(message.from);
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, from.constData());

    std::unique_ptr<curl_slist, CurlDeleter> recipients;
    // Blind recipients are in the envelope like the others, but no header below names them.
    // release() gives up the list before reset() stores the returned head; otherwise reset() would
    // free the list just extended.
    for (const QStringList* list : {&message.to, &message.cc, &message.bcc})
        for (const QString& address : *list)
            recipients.reset(curl_slist_append(recipients.release(), angle(address).constData()));
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());

    std::unique_ptr<curl_slist, CurlDeleter> headers;
    const auto header = [&headers](const QByteArray& line) {
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    };
    // Servers and spam filters drop or junk mail without a date or an id.
    header("Date: " + mailDate(QDateTime::currentDateTime()));
    header("Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@'
           + messageIdDomain(message.from) + '>');
    header("From: " + from);
    if (!message.to.isEmpty())
        header("To: " + message.to.join(QStringLiteral(", ")).toUtf8());
    if (!message.cc.isEmpty())
        header("Cc: " + message.cc.join(QStringLiteral(", ")).toUtf8());
    header("Subject: " + headerText(message.subject));
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(curl.get()));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    const QByteArray body = message.body.toUtf8();
    // The size is passed explicitly, so the body does not end at a NUL byte, and an empty body is
    // still a valid part.
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    if (!message.attachmentPath.isEmpty() && QFileInfo::exists(message.attachmentPath)) {
        curl_mimepart* file = curl_mime_addpart(mime.get());
        curl_mime_filedata(file, QFile::encodeName(message.attachmentPath).constData());
        const QString name = message.attachmentName.isEmpty() ? QFileInfo(message.attachmentPath).fileName()
                                                              : message.attachmentName;
        curl_mime_filename(file, name.toUtf8().constData());
        curl_mime_encoder(file, "base64");
    }
    curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = curl_easy_perform(curl.get());
    if (result == CURLE_OK)
        return {};
    return QString::fromUtf8(error[0] ? error : curl_easy_strerror(result));
}

}  // namespace platform
