#include "platform/desktop/messagebox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace platform {

namespace {

struct ButtonText {
    MessageButton button;
    QMessageBox::StandardButton standard;   // NoButton: a button of our own with `text`
    const char* text;
};

const ButtonText kButtons[] = {
    {MessageButton::Yes, QMessageBox::Yes, nullptr},
    {MessageButton::No, QMessageBox::No, nullptr},
    {MessageButton::Ok, QMessageBox::Ok, nullptr},
    {MessageButton::Cancel, QMessageBox::Cancel, nullptr},
    {MessageButton::Abort, QMessageBox::Abort, nullptr},
    {MessageButton::Retry, QMessageBox::Retry, nullptr},
    {MessageButton::Ignore, QMessageBox::Ignore, nullptr},
    {MessageButton::All, QMessageBox::NoButton, "&All"},
    {MessageButton::NoToAll, QMessageBox::NoToAll, nullptr},
    {MessageButton::YesToAll, QMessageBox::YesToAll, nullptr},
    {MessageButton::Help, QMessageBox::Help, nullptr},
};

// Each button carries its answer, so whoever presses it (a user, a test on a real desktop)
// knows what it says without reading its text.
constexpr const char* kAnswerProperty = "messageButton";

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

// A box as narrow as a short text ("Options Not OK") cuts its own title: it is made wide
// enough for the title and the title bar's buttons.
void keepTitleWhole(QMessageBox& box)
{
    constexpr int kTitleBarButtons = 120;
    const int wanted = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// A progress or busy window stays on top of the program's windows; a message shown while one
// is up (a merge's refusals, a skipped record) would open under it, its text covered.
void keepAboveBusyWindows(QMessageBox& box)
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != &box && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
            return;
        }
}

}  // namespace

QString defaultMessageCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Confirmation: return QStringLiteral("Confirm");
    case MessageKind::Plain: break;
    }
    return QApplication::applicationDisplayName();
}

MessageButton answerOf(const QAbstractButton& button)
{
    return MessageButton(button.property(kAnswerProperty).toUInt());
}

MessageButton showMessageBox(const MessageRequest& request)
{
    QMessageBox box(iconFor(request.kind), request.caption.isEmpty() ? defaultMessageCaption(request.kind) : request.caption,
                    request.text, QMessageBox::NoButton, QApplication::activeWindow());
    const MessageButton wantedDefault = request.fallbackAnswer();
    const auto add = [&box](QAbstractButton* button, MessageButton answer) {
        button->setProperty(kAnswerProperty, unsigned(answer));
        return button;
    };
    for (const ButtonText& b : kButtons) {
        if (!request.buttons.testFlag(b.button))
            continue;
        QAbstractButton* button = add(b.standard != QMessageBox::NoButton
                                          ? static_cast<QAbstractButton*>(box.addButton(b.standard))
                                          : box.addButton(QMessageBox::tr(b.text), QMessageBox::AcceptRole),
                                      b.button);
        if (b.button == wantedDefault)
            box.setDefaultButton(qobject_cast<QPushButton*>(button));
    }
    if (box.buttons().isEmpty())
        add(box.addButton(QMessageBox::Ok), MessageButton::Ok);
    keepTitleWhole(box);
    keepAboveBusyWindows(box);
    box.exec();
    // Closing the box with Escape or its close button gives the Cancel-like answer Qt picks.
    if (box.clickedButton())
        if (const MessageButton answer = answerOf(*box.clickedButton()); answer != MessageButton::None)
            return answer;
    return request.buttons.testFlag(MessageButton::Cancel) ? MessageButton::Cancel : wantedDefault;
}

} // namespace platform
