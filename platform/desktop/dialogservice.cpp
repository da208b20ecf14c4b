/*
 * Turns the free message calls into requests for whichever service the slot holds, and supplies
 * the answers given when nobody can be asked. The three helper calls differ only in the request
 * fields they fill. UnattendedDialogs logs and returns at once, taking a message's answer from the
 * request itself. Filter conversion stands apart and touches no shared state.
 */
#include "platform/desktop/dialogservice.h"

#include <QDebug>

namespace platform {

MessageButton UnattendedDialogs::message(const MessageRequest& request)
{
    if (m_log)
        m_log(request.text);
    return request.fallbackAnswer();
}

int UnattendedDialogs::runDialog(QDialog&, const QString& title)
{
    if (m_log)
        m_log(QStringLiteral("dialog \"%1\" not shown").arg(title));
    return 0;   // QDialog::Rejected
}

MessageButton MessageRequest::fallbackAnswer() const
{
    if (defaultButton != MessageButton::None)
        return defaultButton;
    // Tries bits from lowest to highest, so enum values decide: Yes|No is 0xC, and 0x4 gives Yes.
    for (unsigned bit = 1; bit <= static_cast<unsigned>(MessageButton::Help); bit <<= 1) {
        if (buttons.testFlag(static_cast<MessageButton>(bit)))
            return static_cast<MessageButton>(bit);
    }
    return MessageButton::Ok;
}

ServiceSlot<DialogService>& dialogServiceSlot()
{
    // Nothing is installed (engine code run headless, a tool): never block, leave a trace.
    static UnattendedDialogs silent([](const QString& text) { qInfo().noquote() << "message:" << text; });
    // Built after `silent`, so destroyed before it.
    static ServiceSlot<DialogService> slot(silent);
    return slot;
}

void showMessage(const QString& text)
{
    dialogService().message(MessageRequest{MessageKind::Plain, {}, text, MessageButton::Ok});
}

MessageButton messageDlg(const QString& text, MessageKind kind, MessageButtons buttons, MessageButton defaultButton)
{
    return dialogService().message(MessageRequest{kind, {}, text, buttons, defaultButton});
}

MessageButton messageBox(const QString& text, const QString& caption, MessageButtons buttons, MessageKind kind)
{
    return dialogService().message(MessageRequest{kind, caption, text, buttons});
}

QStringList toQtFileFilters(const QString& legacyFilter)
{
    const QStringList parts = legacyFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        // Two-argument arg() substitutes in one pass, so a "%2" inside a filter name stays as
        // text.
        filters.append(QStringLiteral("%1 (%2)").arg(parts.at(i).trimmed(), patterns.join(QLatin1Char(' '))));
    }
    return filters;
}

} // namespace platform
