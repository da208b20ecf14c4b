#include "platform/desktop/dialogservice.h"

#include <QDebug>

namespace platform {

namespace {

// Nothing is installed (engine code run headless, a tool): never block, leave a trace.
class SilentDialogs final : public DialogService {
public:
    MessageButton message(const MessageRequest& request) override
    {
        qInfo().noquote() << "message:" << request.text;
        return request.fallbackAnswer();
    }
    FileDialogResult openFile(const FileDialogRequest&) override { return {}; }
    FileDialogResult saveFile(const FileDialogRequest&) override { return {}; }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<quint32> chooseColor(quint32, const QString&) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice&, const QString&) override { return std::nullopt; }
    bool printDialog(QPrinter&, const QString&) override { return false; }
    QStringList printerNames() override { return {}; }
    int runDialog(QDialog&, const QString&) override { return 0; }   // QDialog::Rejected
};

} // namespace

MessageButton MessageRequest::fallbackAnswer() const
{
    if (defaultButton != MessageButton::None)
        return defaultButton;
    for (unsigned bit = 1; bit <= static_cast<unsigned>(MessageButton::Help); bit <<= 1) {
        if (buttons.testFlag(static_cast<MessageButton>(bit)))
            return static_cast<MessageButton>(bit);
    }
    return MessageButton::Ok;
}

ServiceSlot<DialogService>& dialogServiceSlot()
{
    static SilentDialogs silent;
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
        filters.append(QStringLiteral("%1 (%2)").arg(parts.at(i).trimmed(), patterns.join(QLatin1Char(' '))));
    }
    return filters;
}

} // namespace platform
