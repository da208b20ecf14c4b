#include "platform/desktop/messagebox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QSpacerItem>

#include <optional>

#include <xcb/xcb.h>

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

// Where the X server holds the keyboard focus as a box goes: on the program's window, on
// nobody's (as a server without a window manager leaves it when the focused box is gone),
// or elsewhere (another window, or the window manager moving it at its own pace).
enum class ServerFocus { OnWindow, Nobody, Elsewhere };

// The window the X server gives the keys to; none when the server did not answer.
std::optional<xcb_window_t> serverFocusWindow(xcb_connection_t* c)
{
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!reply)
        return std::nullopt;
    const xcb_window_t focus = reply->focus;
    free(reply);
    return focus;
}

ServerFocus serverFocus(xcb_connection_t* c, xcb_window_t window)
{
    const std::optional<xcb_window_t> held = serverFocusWindow(c);
    if (!held)
        return ServerFocus::Elsewhere;
    const xcb_window_t focus = *held;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root)
        return ServerFocus::Nobody;
    return focus == window ? ServerFocus::OnWindow : ServerFocus::Elsewhere;
}

// The server's word that `window` has the focus, as it gives it when the focus moves there.
void tellFocusIn(xcb_connection_t* c, xcb_window_t window)
{
    xcb_focus_in_event_t event{};
    event.response_type = XCB_FOCUS_IN;
    event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    event.event = window;
    event.mode = XCB_NOTIFY_MODE_NORMAL;
    xcb_send_event(c, false, window, XCB_EVENT_MASK_FOCUS_CHANGE, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// Whether a window manager runs on the server (an EWMH one names its check window on the
// root), which then owns the focus.
bool windowManagerRuns(xcb_connection_t* c)
{
    static const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, true, sizeof kCheck - 1, kCheck), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t check = atom->atom;
    free(atom);
    if (check == XCB_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* property =
        xcb_get_property_reply(c, xcb_get_property(c, false, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool runs = property && xcb_get_property_value_length(property) > 0;
    free(property);
    return runs;
}

// The window a box was shown over is the active one again once the box is gone, in the
// program as on the screen: else the user's keys go nowhere, no control hears it is left and
// no refusal can be told. Asked once the box's window is gone from the server (the answer
// comes after it), so the focus it held has gone back already. Qt may make a box its active
// window before the server gives the box the focus; when the box is answered and gone before
// the server ever moved the focus, the server has nothing to tell of the window (it never lost
// the focus) and Qt is left with no active window: the server's word is given again.
// Where the focus is not on the window, a server without a window manager has left it to
// nobody, and the window takes it. A window manager owns the focus: it gives it back at its
// own pace, as its handling of the box's going comes round, and a focus the program set
// itself meanwhile was taken again by that handling a moment later, the next key lost.
void giveFocusBack(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    const auto id = xcb_window_t(window->winId());
    switch (serverFocus(c, id)) {
    case ServerFocus::OnWindow:
        if (QApplication::activeWindow() != window)
            tellFocusIn(c, id);
        break;
    case ServerFocus::Nobody:
        if (windowManagerRuns(c))
            break;
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
        xcb_flush(c);
        break;
    case ServerFocus::Elsewhere:
        break;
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

namespace {

// The box shown and answered; it is gone when this returns.
MessageButton showBoxOver(QWidget* window, const MessageRequest& request)
{
    QMessageBox box(iconFor(request.kind), request.caption.isEmpty() ? defaultMessageCaption(request.kind) : request.caption,
                    request.text, QMessageBox::NoButton, window);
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

}  // namespace

namespace {

// The window the last box gave the focus back to. A box that follows another before the event
// loop ran (a refusal after a question) finds no active window yet: the server's word that the
// window has the focus again is still on its way. It goes over that window, and gives the focus
// back to it in turn, or the user's keys would go nowhere after it.
QPointer<QWidget>& windowGivenFocusBack()
{
    static QPointer<QWidget> window;
    return window;
}

// The program's window the X server gives the keys to. Qt may count no window active while
// the server still holds the focus on one (its word of a window blocked and unblocked again
// can go unanswered by a focus event): the keys go there, so the box goes over it and gives
// the focus back to it.
QWidget* windowWithServerFocus()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    const std::optional<xcb_window_t> focus = serverFocusWindow(x11->connection());
    if (!focus)
        return nullptr;
    QWidget* widget = QWidget::find(WId(*focus));
    return widget && widget->isWindow() && widget->isVisible() ? widget : nullptr;
}

QWidget* windowUnderBox()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (QWidget* focused = windowWithServerFocus())
        return focused;
    QWidget* last = windowGivenFocusBack();
    return last && last->isVisible() ? last : nullptr;
}

}  // namespace

MessageButton showMessageBox(const MessageRequest& request)
{
    const QPointer<QWidget> window = windowUnderBox();
    const MessageButton answer = showBoxOver(window, request);
    giveFocusBack(window);
    windowGivenFocusBack() = window;
    return answer;
}

} // namespace platform
