#pragma once
// Submits one mail to an SMTP server with libcurl: STARTTLS when the server offers it (its
// certificate checked), a bounded connect and a send that ends when the line stalls, so a
// dead server gives an error, never a hang.

#include "platform/mail/mailmessage.h"

#include <QByteArray>
#include <QDateTime>

namespace platform {

struct SmtpServer {
    QString host;
    int port = 25;
    int connectSeconds = 15;
    int stallSeconds = 30;   // no progress for this long ends the send
};

// The "Date:" header's value for a moment: "Tue, 15 Dec 2026 11:10:26 +0100".
QByteArray mailDate(const QDateTime& when);

// Empty when the server took the message, otherwise curl's text of what went wrong.
// Blocking: run it off the GUI thread.
QString sendSmtp(const SmtpServer& server, const MailMessage& message);

}  // namespace platform
