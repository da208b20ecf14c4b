#include "platform/testing/desktop/xtestinput.h"

#include "platform/testing/desktop/xserversession.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <csignal>

namespace platform::testing {

namespace {

// What the program's handling of an event may leave for later (a box it opens, a timer
// started) is its own: counted as handled once the program took the event.
int xErrorIgnored(Display*, XErrorEvent*)
{
    return 0;
}

struct KeyName {
    Qt::Key key;
    KeySym sym;
    KeySym keypadSym;   // NoSymbol: the key is not on the keypad
};

const KeyName kKeys[] = {
    {Qt::Key_Return, XK_Return, NoSymbol},     {Qt::Key_Enter, XK_KP_Enter, XK_KP_Enter},
    {Qt::Key_Escape, XK_Escape, NoSymbol},     {Qt::Key_Tab, XK_Tab, NoSymbol},
    {Qt::Key_Backtab, XK_Tab, NoSymbol},       {Qt::Key_Backspace, XK_BackSpace, NoSymbol},
    {Qt::Key_Delete, XK_Delete, XK_KP_Delete}, {Qt::Key_Insert, XK_Insert, XK_KP_Insert},
    {Qt::Key_Home, XK_Home, XK_KP_Home},       {Qt::Key_End, XK_End, XK_KP_End},
    {Qt::Key_Left, XK_Left, XK_KP_Left},       {Qt::Key_Right, XK_Right, XK_KP_Right},
    {Qt::Key_Up, XK_Up, XK_KP_Up},             {Qt::Key_Down, XK_Down, XK_KP_Down},
    {Qt::Key_PageUp, XK_Prior, XK_KP_Prior},   {Qt::Key_PageDown, XK_Next, XK_KP_Next},
    {Qt::Key_Space, XK_space, NoSymbol},       {Qt::Key_Period, XK_period, XK_KP_Decimal},
    {Qt::Key_Plus, XK_plus, XK_KP_Add},        {Qt::Key_Minus, XK_minus, XK_KP_Subtract},
    {Qt::Key_Asterisk, XK_asterisk, XK_KP_Multiply}, {Qt::Key_Slash, XK_slash, XK_KP_Divide},
};

// The key symbol of `key` (on the keypad when `keypad`); NoSymbol when the keyboard has none.
KeySym symbolOf(Qt::Key key, bool keypad)
{
    for (const KeyName& k : kKeys)
        if (k.key == key)
            return keypad && k.keypadSym != NoSymbol ? k.keypadSym : k.sym;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return XK_F1 + (key - Qt::Key_F1);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? XK_KP_0 + (key - Qt::Key_0) : XK_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);   // the letter's key; Shift, when held, makes it a capital
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return KeySym(key);
    return NoSymbol;
}

// The symbol of a character; Latin-1 symbols are their code points, the rest as X numbers them.
KeySym symbolOf(QChar c)
{
    if (c == QLatin1Char('\n'))
        return XK_Return;
    if (c == QLatin1Char('\t'))
        return XK_Tab;
    return c.unicode() < 0x100 ? KeySym(c.unicode()) : KeySym(0x01000000 + c.unicode());
}

// The program's window whose X window is `id`, else null.
QWidget* programWindow(unsigned long id)
{
    if (id == 0)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_WState_Created) && w->internalWinId() == WId(id))
            return w;
    return nullptr;
}

std::string nameOf(const QWidget* w)
{
    if (!w)
        return "none";
    std::string name = w->metaObject()->className();
    if (!w->windowTitle().isEmpty())
        name += " \"" + w->windowTitle().toStdString() + "\"";
    if (!w->isVisible())
        name += " (hidden)";
    return name;
}

std::string nameOfWindow(unsigned long id, unsigned long root)
{
    if (id == None)
        return "none";
    if (id == PointerRoot)
        return "pointer root";
    if (id == root)
        return "the root window";
    if (const QWidget* w = programWindow(id))
        return nameOf(w);
    return QStringLiteral("0x%1 (not a window of the program)").arg(id, 0, 16).toStdString();
}

// Counts the marks the program has seen: a property of the root window changed after the
// events sent, whose notice the server queues behind them. Keeps the last focus changes the
// program was told of, with what Qt held as each came, for a wait that fails to show.
class MarkWatch final : public QAbstractNativeEventFilter {
public:
    xcb_atom_t atom = 0;
    quint64 seen = 0;
    QStringList focusChanges;
    QElapsedTimer clock;
    bool holdAtBoxes = false;
    pid_t held = 0;   // the window manager, stopped as a box was mapped

    void letWindowManagerGo()
    {
        if (held > 0)
            kill(held, SIGCONT);
        held = 0;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY && reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == atom)
            ++seen;
        if (type == XCB_MAP_NOTIFY && holdAtBoxes)
            holdAtBox(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window);
        if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT)
            noteFocusChange(type == XCB_FOCUS_IN, *reinterpret_cast<const xcb_focus_in_event_t*>(event));
        return false;
    }

    void note(const QString& change)
    {
        focusChanges << QStringLiteral("%1 ms: %2").arg(clock.elapsed()).arg(change);
        constexpr int kKept = 16;
        while (focusChanges.size() > kKept)
            focusChanges.removeFirst();
    }

private:
    // Told before the program hears of it, so before the program asks the window manager to
    // give the box the focus: the window manager mapped the box, and takes no turn after.
    void holdAtBox(xcb_window_t mapped)
    {
        const QWidget* window = programWindow(mapped);
        const pid_t windowManager = XServerSession::runningWindowManager();
        if (held == 0 && window && window->isModal() && windowManager > 0 && kill(windowManager, SIGSTOP) == 0)
            held = windowManager;
    }

    void noteFocusChange(bool in, const xcb_focus_in_event_t& e)
    {
        static const char* const kDetails[] = {"Ancestor", "Virtual", "Inferior", "Nonlinear", "NonlinearVirtual",
                                               "Pointer", "PointerRoot", "None"};
        static const char* const kModes[] = {"Normal", "Grab", "Ungrab", "WhileGrabbed"};
        const QWidget* modal = QApplication::activeModalWidget();
        note(QStringLiteral("X Focus%1 %2 (%3, %4); Qt then: active %5, modal %6")
                 .arg(in ? "In" : "Out")
                 .arg(QString::fromStdString(nameOfWindow(e.event, 0)))
                 .arg(kModes[e.mode & 3])
                 .arg(e.detail < 8 ? kDetails[e.detail] : "?")
                 .arg(QString::fromStdString(nameOf(QApplication::activeWindow())))
                 .arg(QString::fromStdString(nameOf(modal))));
    }
};

std::unique_ptr<XTestInput>& theInput()
{
    static std::unique_ptr<XTestInput> input;
    return input;
}

} // namespace

struct XTestInput::Connection {
    Display* display = nullptr;
    Window root = 0;
    Atom mark = 0;
    quint64 marksSent = 0;
    MarkWatch watch;
    QObject watchContext;
    QPoint lastClick{-100, -100};
    QElapsedTimer sinceLastClick;
    Connection() { watch.clock.start(); }
    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }
    KeyCode code(KeySym sym) const { return XKeysymToKeycode(display, sym); }
    void press(KeySym sym, bool down) const { XTestFakeKeyEvent(display, code(sym), down, CurrentTime); }
    bool windowManagerRunning() const { return XGetSelectionOwner(display, XInternAtom(display, "WM_S0", False)) != 0; }
};

XTestInput* XTestInput::instance()
{
    return theInput().get();
}

bool XTestInput::open()
{
    auto x = std::make_unique<Connection>();
    x->display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!x->display || !XTestQueryExtension(x->display, &event, &error, &major, &minor))
        return false;
    XSetErrorHandler(xErrorIgnored);
    x->root = DefaultRootWindow(x->display);
    x->mark = XInternAtom(x->display, "_NORVA_TEST_MARK", False);
    x->watch.atom = xcb_atom_t(x->mark);
    // Qt listens to the root window's property changes for its own use (the work area).
    qApp->installNativeEventFilter(&x->watch);
    MarkWatch* watch = &x->watch;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &x->watchContext, [watch](QWindow* w) {
        watch->note(QStringLiteral("Qt's focus window: %1").arg(QString::fromStdString(nameOfWindow(w ? w->winId() : 0, 0))));
    });
    QObject::connect(qApp, &QApplication::focusChanged, &x->watchContext, [watch](QWidget*, QWidget* now) {
        watch->note(QStringLiteral("Qt's focus widget: %1, active window %2")
                        .arg(QString::fromStdString(nameOf(now)))
                        .arg(QString::fromStdString(nameOf(QApplication::activeWindow()))));
    });
    theInput().reset(new XTestInput(std::move(x)));
    return true;
}

void XTestInput::close()
{
    theInput().reset();
}

XTestInput::XTestInput(std::unique_ptr<Connection> connection) : m_x(std::move(connection))
{
    m_x->sinceLastClick.start();
}

XTestInput::~XTestInput()
{
    m_x->watch.letWindowManagerGo();
    if (qApp)
        qApp->removeNativeEventFilter(&m_x->watch);
}

// A window manager that takes a click first (to raise and focus the window under it) holds
// the pointer until it lets the click go on to the program: once nobody holds it, every
// click sent so far is on its way. A popup of the program holds it too, for itself.
bool XTestInput::pointerLetGo()
{
    if (XGrabPointer(m_x->display, m_x->root, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime)
        != GrabSuccess)
        return false;
    XUngrabPointer(m_x->display, CurrentTime);
    XSync(m_x->display, False);
    return true;
}

void XTestInput::waitForPointerLetGo()
{
    if (QApplication::activePopupWidget())
        return;
    // (the program must not take the click before it is let go: no events served meanwhile)
    const DesktopWait letGo = waitWhileMoving([this] { return pointerLetGo(); }, false);
    EXPECT_TRUE(letGo) << "something holds the pointer: " << letGo.stopped;
}

quint64 XTestInput::sendMark()
{
    const long mark = long(++m_x->marksSent);
    XChangeProperty(m_x->display, m_x->root, m_x->mark, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&mark), 1);
    XFlush(m_x->display);
    return m_x->marksSent;
}

bool XTestInput::markTaken(quint64 mark)
{
    return m_x->watch.seen >= mark && (QApplication::activePopupWidget() || pointerLetGo());
}

bool XTestInput::keysGoTo(QWidget* window) const
{
    return window->testAttribute(Qt::WA_WState_Created) && inputFocus() == Window(window->internalWinId());
}

bool XTestInput::keysGoToProgram() const
{
    return programWindow(inputFocus()) != nullptr;
}

void XTestInput::settleEvents()
{
    const quint64 mark = sendMark();
    const DesktopWait seen = waitWhileMoving([this, mark] { return m_x->watch.seen >= mark; });
    EXPECT_TRUE(seen) << "the program did not take the keys and clicks sent: " << seen.stopped;
    // The window system's events the marker came behind are delivered on the next round.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

void XTestInput::settle()
{
    settleEvents();
    if (const QPointer<QWidget> window = std::exchange(m_focusBack, nullptr); window && window->isVisible()) {
        const DesktopWait back = waitUntilActive(window, false);
        EXPECT_TRUE(back) << "the window a box was shown over never got the focus back: " << back.stopped << "\n"
                          << focusReport();
    }
}

void XTestInput::holdWindowManagerAtBoxes(bool hold)
{
    m_x->watch.holdAtBoxes = hold;
    if (!hold)
        m_x->watch.letWindowManagerGo();
}

void XTestInput::expectFocusBack(QWidget* window)
{
    if (!m_focusBack)
        m_focusBack = window;
}

unsigned long XTestInput::inputFocus() const
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_x->display, &focus, &revert);
    return focus;
}

unsigned long XTestInput::activeWindowProperty() const
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Window active = None;
    if (XGetWindowProperty(m_x->display, m_x->root, XInternAtom(m_x->display, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &left, &data)
            == Success
        && data && count == 1)
        active = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    return active;
}

std::string XTestInput::focusReport() const
{
    std::string report = "X holds: input focus " + nameOfWindow(inputFocus(), m_x->root);
    if (m_x->windowManagerRunning())
        report += ", _NET_ACTIVE_WINDOW " + nameOfWindow(activeWindowProperty(), m_x->root);
    const QWindow* focusWindow = QGuiApplication::focusWindow();
    report += "\nQt holds: active window " + nameOf(QApplication::activeWindow()) + ", focus window "
              + (focusWindow ? nameOfWindow(focusWindow->winId(), 0) : "none")
              + ", modal " + nameOf(QApplication::activeModalWidget()) + ", focus widget "
              + nameOf(QApplication::focusWidget());
    report += "\nthe last focus changes the program was told of:";
    for (const QString& change : m_x->watch.focusChanges)
        report += "\n  " + change.toStdString();
    return report;
}

void XTestInput::requestActivation(QWidget* window)
{
    const Window id = Window(window->winId());
    if (m_x->windowManagerRunning()) {
        // as a task bar asks the window manager for it
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = id;
        request.xclient.message_type = XInternAtom(m_x->display, "_NET_ACTIVE_WINDOW", False);
        request.xclient.format = 32;
        request.xclient.data.l[0] = 2;
        request.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_x->display, m_x->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    } else {
        XRaiseWindow(m_x->display, id);
        XSetInputFocus(m_x->display, id, RevertToParent, CurrentTime);
    }
    XFlush(m_x->display);
}

// Once the server has given `window` the input focus, the program has been told so before
// it reads a mark sent after: Qt must then hold it as its active window too. Until then the
// window manager is asked again (`request`) whenever the desktop falls still without it, as
// a user clicks again on a window that did not come up; at most as many times as a wait
// would stand still.
DesktopWait XTestInput::waitUntilActive(QWidget* window, bool request)
{
    constexpr int kAskAgainStillMs = 1000;
    const QPointer<QWidget> watched = window;
    const auto active = [watched] { return watched && QApplication::activeWindow() == watched; };
    AskedLessAndLess<unsigned long> focus([this] { return inputFocus(); });
    const Window id = Window(window->winId());
    const auto focused = [&] { return active() || focus() == id; };
    if (request)
        requestActivation(window);
    DesktopWait wait = waitWhileMoving(focused, true, request ? kAskAgainStillMs : kDesktopStillMs);
    int asked = 1;
    for (; !wait && request && watched && asked < kDesktopStillMs / kAskAgainStillMs; ++asked) {
        requestActivation(window);
        wait = waitWhileMoving(focused, true, kAskAgainStillMs);
    }
    if (!wait && request)
        wait.stopped = "asked " + std::to_string(asked) + " times, each time " + wait.stopped;
    if (!wait || active())
        return wait;
    settleEvents();
    return waitWhileMoving(active);
}

// Where `window` lies with its frame on the screen: its outermost X window below the root
// (the window manager's frame round it, or itself on a bare server).
QRect XTestInput::frameOnScreen(QWidget* window) const
{
    Window frame = Window(window->winId());
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_x->display, frame, &root, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            break;
        frame = parent;
    }
    XWindowAttributes a{};
    if (!XGetWindowAttributes(m_x->display, frame, &a))
        return {};
    return QRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
}

QSize XTestInput::screenSize() const
{
    return QSize(DisplayWidth(m_x->display, DefaultScreen(m_x->display)),
                 DisplayHeight(m_x->display, DefaultScreen(m_x->display)));
}

void XTestInput::expectShownWhole(QWidget* window)
{
    window = window->window();
    const DesktopWait shown = waitWhileMoving([window] { return window->windowHandle() && window->windowHandle()->isExposed(); });
    EXPECT_TRUE(shown) << "the window " << nameOf(window) << " is not shown: " << shown.stopped;
    // what lies past the screen's edge no click reaches, as no user's can
    const QRect frame = frameOnScreen(window);
    EXPECT_TRUE(QRect(QPoint(0, 0), screenSize()).contains(frame))
        << "the window " << nameOf(window) << " (" << window->width() << "x" << window->height()
        << ") lies with its frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
        << ", past the edge of the test screen of " << screenSize().width() << "x" << screenSize().height();
}

bool XTestInput::placedAsHeld(QWidget* window) const
{
    int x = 0, y = 0;
    Window child = None;
    return XTranslateCoordinates(m_x->display, Window(window->winId()), m_x->root, 0, 0, &x, &y, &child)
           && QPoint(x, y) == window->mapToGlobal(QPoint(0, 0));
}

bool XTestInput::shows(QWidget* window) const
{
    XWindowAttributes a{};
    return window->testAttribute(Qt::WA_WState_Created)
           && XGetWindowAttributes(m_x->display, Window(window->internalWinId()), &a) && a.map_state == IsViewable;
}

QImage XTestInput::shownAt(QRect area) const
{
    // What the program asked of the server on its own connection is drawn once the server
    // has answered a request sent behind it.
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection()) {
        xcb_connection_t* c = x11->connection();
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    area &= QRect(QPoint(0, 0), screenSize());
    if (area.isEmpty())
        return {};
    XImage* shot = XGetImage(m_x->display, m_x->root, area.x(), area.y(), unsigned(area.width()),
                             unsigned(area.height()), AllPlanes, ZPixmap);
    if (!shot)
        return {};
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.setPixel(x, y, qRgb(int((pixel & shot->red_mask) >> 16), int((pixel & shot->green_mask) >> 8),
                                      int(pixel & shot->blue_mask)));
        }
    XDestroyImage(shot);
    return image;
}

DesktopWait XTestInput::waitUntilKeysGoTo(QWidget* window)
{
    // the keys sent go where the server holds the focus, whatever the program counts active
    AskedLessAndLess<unsigned long> focus([this] { return inputFocus(); });
    const Window id = Window(window->winId());
    return waitWhileMoving([&] { return focus() == id; });
}

void XTestInput::activate(QWidget* window)
{
    window = window->window();
    if (!window->isVisible())
        window->show();
    expectShownWhole(window);
    if (QApplication::activeWindow() == window) {
        const DesktopWait keys = waitUntilKeysGoTo(window);
        EXPECT_TRUE(keys) << "the program counts " << nameOf(window)
                          << " its active window, the X server gives the keys elsewhere: " << keys.stopped << "\n"
                          << focusReport();
        return;
    }
    const DesktopWait active = waitUntilActive(window, true);
    EXPECT_TRUE(active) << "the window " << nameOf(window) << " never became the active window: " << active.stopped
                        << "\n" << focusReport();
}

QWidget* XTestInput::programWindowAt(QPoint global, std::string& there) const
{
    // down from the root, through a window manager's frame, to the first window of the program
    Window w = m_x->root;
    for (;;) {
        Window child = None;
        int x = 0, y = 0;
        if (!XTranslateCoordinates(m_x->display, m_x->root, w, global.x(), global.y(), &x, &y, &child) || child == None)
            break;
        w = child;
        if (QWidget* window = programWindow(w))
            return window;
    }
    there = nameOfWindow(w, m_x->root);
    return nullptr;
}

void XTestInput::doubleClickTitle(QWidget* window)
{
    window = window->window();
    activate(window);
    // the middle of the frame's strip above the window's own area
    const QRect frame = frameOnScreen(window);
    const QPoint client = window->mapToGlobal(QPoint(0, 0));
    EXPECT_GT(client.y(), frame.top()) << "the window " << nameOf(window) << " has no title bar";
    const QPoint title(frame.center().x(), (frame.top() + client.y()) / 2);
    waitOutDoubleClick(title);
    XTestFakeMotionEvent(m_x->display, -1, title.x(), title.y(), CurrentTime);
    for (int click = 0; click < 2; ++click) {
        XTestFakeButtonEvent(m_x->display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_x->display, 1, False, CurrentTime);
    }
    XFlush(m_x->display);
    waitForPointerLetGo();
    settle();
    m_x->lastClick = QPoint(-100, -100);   // a click after it is no third click of the double click
}

bool XTestInput::sendKey(unsigned long keysym, Qt::KeyboardModifiers modifiers)
{
    const KeyCode code = m_x->code(keysym);
    if (code == 0)
        return false;
    const bool plain = XkbKeycodeToKeysym(m_x->display, code, 0, 0) == keysym;
    const bool shifted = !plain && XkbKeycodeToKeysym(m_x->display, code, 0, 1) == keysym;
    const bool keypad = IsKeypadKey(keysym);
    // A keypad digit needs Num Lock on, as a user has it; anything else on the second level, Shift.
    const bool numLock = keypad && shifted;
    const bool shift = modifiers.testFlag(Qt::ShiftModifier) || (shifted && !keypad);
    const struct {
        bool held;
        KeySym sym;
    } around[] = {{modifiers.testFlag(Qt::ControlModifier), XK_Control_L},
                  {modifiers.testFlag(Qt::AltModifier), XK_Alt_L},
                  {shift, XK_Shift_L}};
    if (numLock) {
        m_x->press(XK_Num_Lock, true);
        m_x->press(XK_Num_Lock, false);
    }
    for (const auto& m : around)
        if (m.held)
            m_x->press(m.sym, true);
    XTestFakeKeyEvent(m_x->display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_x->display, code, False, CurrentTime);
    for (auto m = std::rbegin(around); m != std::rend(around); ++m)
        if (m->held)
            m_x->press(m->sym, false);
    if (numLock) {
        m_x->press(XK_Num_Lock, true);
        m_x->press(XK_Num_Lock, false);
    }
    XFlush(m_x->display);
    return true;
}

void XTestInput::keyClickNoWait(Qt::Key key)
{
    EXPECT_TRUE(sendKey(symbolOf(key, false), {})) << "no key on the keyboard for " << key;
}

void XTestInput::keyClick(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Backtab)
        modifiers |= Qt::ShiftModifier;
    const KeySym sym = symbolOf(key, modifiers.testFlag(Qt::KeypadModifier));
    EXPECT_TRUE(sym != NoSymbol && sendKey(sym, modifiers)) << "no key on the keyboard for " << key;
    settle();
}

void XTestInput::pressAlone(Qt::Key key)
{
    const struct {
        Qt::Key key;
        KeySym sym;
    } kAlone[] = {{Qt::Key_Shift, XK_Shift_L},       {Qt::Key_Control, XK_Control_L}, {Qt::Key_Alt, XK_Alt_L},
                  {Qt::Key_AltGr, XK_ISO_Level3_Shift}, {Qt::Key_Meta, XK_Super_L},      {Qt::Key_CapsLock, XK_Caps_Lock}};
    KeySym sym = NoSymbol;
    for (const auto& k : kAlone)
        if (k.key == key)
            sym = k.sym;
    const bool known = sym != NoSymbol && m_x->code(sym) != 0;
    EXPECT_TRUE(known) << "no key on the keyboard for " << key << " alone";
    if (!known)
        return;
    for (int times = key == Qt::Key_CapsLock ? 2 : 1; times > 0; --times) {
        m_x->press(sym, true);
        m_x->press(sym, false);
    }
    XFlush(m_x->display);
    settle();
}

void XTestInput::keyClicks(const QString& text)
{
    for (const QChar c : text)
        EXPECT_TRUE(sendKey(symbolOf(c), {})) << "no key on the keyboard for '" << QString(c).toStdString() << "'";
    settle();
}

void XTestInput::waitOutDoubleClick(QPoint global)
{
    // Two clicks meant apart, at one place within the double-click time, would be a double click.
    const qint64 left = QApplication::doubleClickInterval() - m_x->sinceLastClick.elapsed();
    if ((global - m_x->lastClick).manhattanLength() < 8 && left > 0)
        QTest::qWait(int(left) + 20);
}

void XTestInput::sendClick(QPoint global, Qt::MouseButton button)
{
    const unsigned number = button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 2 : 1;
    XTestFakeMotionEvent(m_x->display, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(m_x->display, number, True, CurrentTime);
    XTestFakeButtonEvent(m_x->display, number, False, CurrentTime);
    XFlush(m_x->display);
    m_x->lastClick = global;
    m_x->sinceLastClick.restart();
}

void XTestInput::moveTo(QPoint global)
{
    XTestFakeMotionEvent(m_x->display, -1, global.x(), global.y(), CurrentTime);
    XFlush(m_x->display);
    settle();
}

void XTestInput::clickNoWait(QPoint global, Qt::MouseButton button)
{
    waitOutDoubleClick(global);
    sendClick(global, button);
}

void XTestInput::click(QPoint global, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const struct {
        Qt::KeyboardModifier held;
        KeySym sym;
    } around[] = {{Qt::ControlModifier, XK_Control_L}, {Qt::ShiftModifier, XK_Shift_L}, {Qt::AltModifier, XK_Alt_L}};
    for (const auto& m : around)
        if (modifiers.testFlag(m.held))
            m_x->press(m.sym, true);
    clickNoWait(global, button);
    for (const auto& m : around)
        if (modifiers.testFlag(m.held))
            m_x->press(m.sym, false);
    XFlush(m_x->display);
    clickTaken();
}

void XTestInput::clickWhileBusy(QPoint global)
{
    sendClick(global, Qt::LeftButton);
    XSync(m_x->display, False);   // the server took the click: it holds its time from now on
}

void XTestInput::clickAgain(QPoint global)
{
    sendClick(global, Qt::LeftButton);
    clickTaken();
}

void XTestInput::clickTaken()
{
    waitForPointerLetGo();
    settle();
    // the server stamped the click later than it was sent, on a busy machine by much: the
    // double-click time is counted from when the program has taken it
    m_x->sinceLastClick.restart();
}

void XTestInput::wheel(QPoint global, int notches)
{
    // X gives each notch of a wheel as a click of a button of its own: 4 up, 5 down
    const unsigned number = notches > 0 ? 4 : 5;
    XTestFakeMotionEvent(m_x->display, -1, global.x(), global.y(), CurrentTime);
    for (int n = 0; n < std::abs(notches); ++n) {
        XTestFakeButtonEvent(m_x->display, number, True, CurrentTime);
        XTestFakeButtonEvent(m_x->display, number, False, CurrentTime);
    }
    XFlush(m_x->display);
    waitForPointerLetGo();
    settle();
}

} // namespace platform::testing
