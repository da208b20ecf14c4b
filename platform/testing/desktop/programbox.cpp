// A box of another program on the test desktop (a second copy the test started, which tells
// why it ends before it has a window of its own), found as the user meets it: the window the
// X server sends the keys to, of that program's process.
#include "platform/testing/userinput.h"

#include "platform/testing/desktop/desktopmotion.h"
#include "platform/testing/desktop/xtestinput.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace platform::testing {

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// The property `name` of `window`, of `type` in items of `format` bits; empty when it has none.
QByteArray propertyOf(Display* display, Window window, const char* name, Atom type, int format)
{
    Atom typeGiven = None;
    int formatGiven = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    QByteArray value;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &typeGiven,
                           &formatGiven, &count, &left, &data)
            == Success
        && data && formatGiven == format)
        // (Xlib hands items of 32 bits as longs)
        value = QByteArray(reinterpret_cast<const char*>(data), int(count * (format == 32 ? sizeof(long) : format / 8)));
    if (data)
        XFree(data);
    return value;
}

// The process that made `window` (_NET_WM_PID), 0 when it does not say.
qint64 processOf(Display* display, Window window)
{
    const QByteArray pid = propertyOf(display, window, "_NET_WM_PID", XA_CARDINAL, 32);
    return pid.size() == sizeof(long) ? qint64(*reinterpret_cast<const long*>(pid.constData())) : 0;
}

QString titleOf(Display* display, Window window)
{
    return QString::fromUtf8(propertyOf(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False), 8));
}

// The window of `process` the X server sends the keys to (the focus, or the window round it
// that the program made), else None.
Window keysWindowOf(Display* display, qint64 process)
{
    Window window = None;
    int revert = 0;
    XGetInputFocus(display, &window, &revert);
    const Window root = DefaultRootWindow(display);
    while (window != None && window != PointerRoot && window != root) {
        if (processOf(display, window) == process)
            return window;
        Window rootBack = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &rootBack, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        window = parent;
    }
    return None;
}

} // namespace

std::optional<QString> userAnswerProgramBox(qint64 process, Qt::Key key)
{
    if (!onRealDesktop())
        return std::nullopt;
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        ADD_FAILURE() << "the test's X server cannot be reached";
        return std::nullopt;
    }
    AskedLessAndLess<Window> box([&] { return keysWindowOf(display.get(), process); });
    const DesktopWait shown = waitWhileMoving([&] { return box() != None; });
    if (!shown) {
        ADD_FAILURE() << "no window of process " << process << " took the keys: " << shown.stopped << "\n"
                      << XTestInput::instance()->focusReport();
        return std::nullopt;
    }
    const QString title = titleOf(display.get(), box());
    XTestInput::instance()->keyClickNoWait(key);
    return title;
}

} // namespace platform::testing
