#include "platform/desktop/screenpaint.h"

#include "platform/clock/delay.h"

#include <QElapsedTimer>
#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QInputEvent>
#include <QScopeGuard>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

xcb_connection_t* xConnection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether the X server shows window `id`: it and every window round it (a window manager's
// frame) are mapped.
bool viewable(xcb_connection_t* c, xcb_window_t id)
{
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return shown;
}

// The visual of window `id` of `depth`, when its pixels are 32-bit words of 8-bit red, green
// and blue in the order QImage::Format_RGB32 holds them in memory.
bool takesRgb32(xcb_connection_t* c, xcb_window_t id, uint8_t depth)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian)
        return false;
    bool words = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            words = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!words)
        return false;
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    if (!a)
        return false;
    const xcb_visualid_t visual = a->visual;
    std::free(a);
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
    return false;
}

// The depth of window `id` when its pixels are of the kind QImage::Format_RGB32 holds, else 0.
uint8_t rgb32Depth(xcb_connection_t* c, xcb_window_t id)
{
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!g)
        return 0;
    const uint8_t depth = g->depth;
    std::free(g);
    return takesRgb32(c, id, depth) ? depth : 0;
}

// Puts `image` at the origin of `into` (window `id` itself, or a pixmap of its depth); false
// when the window's pixels are of another kind.
bool putImage(xcb_connection_t* c, xcb_window_t id, const QImage& image, xcb_drawable_t into = XCB_NONE)
{
    const uint8_t depth = rgb32Depth(c, id);
    if (!depth || image.isNull())
        return false;
    if (into == XCB_NONE)
        into = id;
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, into, 0, nullptr);
    // a request holds at most the server's maximum length: the picture goes in bands of rows
    constexpr uint32_t kRequestHeader = 24;
    const uint32_t maximum = xcb_get_maximum_request_length(c) * 4;
    const auto line = uint32_t(image.bytesPerLine());
    const int rows = int(std::max<uint32_t>(1, (maximum - kRequestHeader) / line));
    for (int y = 0; y < image.height(); y += rows) {
        const int band = std::min(rows, image.height() - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, into, gc, uint16_t(image.width()), uint16_t(band), 0, int16_t(y),
                      0, depth, uint32_t(band) * line, image.constScanLine(y));
    }
    xcb_free_gc(c, gc);
    xcb_flush(c);
    return true;
}

// The X server shows a window the moment it is mapped, before the program paints it: with no
// background of its own, what lay under it. Its look as its background, set before it is
// mapped, is what the server shows in that first frame.
void lookAsBackground(QWidget* window)
{
    xcb_connection_t* c = xConnection();
    if (!c || window->isVisible())
        return;
    window->ensurePolished();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const auto id = xcb_window_t(window->winId());
    const QImage look = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const uint8_t depth = rgb32Depth(c, id);
    if (!depth || look.isNull())
        return;
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, depth, pixmap, id, uint16_t(look.width()), uint16_t(look.height()));
    if (putImage(c, id, look, pixmap)) {
        const uint32_t background = pixmap;
        xcb_change_window_attributes(c, id, XCB_CW_BACK_PIXMAP, &background);
    }
    xcb_free_pixmap(c, pixmap);   // the window holds it while it needs it
    xcb_flush(c);
}

// The program's other windows painted again where the screen shows them: a box answered just
// before the work began (no window manager repaints what it uncovers) left its pixels there,
// and no event that would have the window paint them over is served while the work runs.
void repaintOtherWindows(const QWidget* busy)
{
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != busy && other->isVisible() && other->windowHandle() && other->windowHandle()->isExposed())
            other->repaint();
    if (xcb_connection_t* c = xConnection())
        xcb_flush(c);
}

bool exposed(const QWidget* window)
{
    return window->windowHandle() && window->windowHandle()->isExposed();
}

// Whether the screen shows `window`, or Qt knows it exposed.
bool onScreen(const QWidget* window)
{
    if (exposed(window))
        return true;
    xcb_connection_t* c = xConnection();
    return c && window->testAttribute(Qt::WA_WState_Created) && viewable(c, xcb_window_t(window->internalWinId()));
}

// Drops the user's input stamped within the spans of work it is given: the X server stamps
// each key and click with its time, and the program reads them only once the work ends. A
// close the window manager asks for carries no stamp Qt hands on: one met before the event
// loop first comes to rest after the work is of the work's time too.
class InputOfWorkDropped : public QObject {
public:
    static InputOfWorkDropped& instance()
    {
        static auto* filter = [] {
            auto* made = new InputOfWorkDropped(qApp);
            qApp->installEventFilter(made);
            return made;
        }();
        return *filter;
    }

    void drop(quint32 from, quint32 to)
    {
        m_spans.push_back({from, to});
        if (m_spans.size() > 8)
            m_spans.erase(m_spans.begin());
        m_closesDropped = true;
        if (auto* dispatcher = QAbstractEventDispatcher::instance(); dispatcher && !m_watching) {
            m_watching = true;
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { m_closesDropped = false; });
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            return m_closesDropped && event->spontaneous() && watched->isWidgetType()
                   && static_cast<QWidget*>(watched)->isWindow();
        if (!isInput(event->type()))
            return QObject::eventFilter(watched, event);
        const auto stamp = quint32(static_cast<QInputEvent*>(event)->timestamp());
        for (const Span& span : m_spans)
            if (qint32(stamp - span.from) >= 0 && qint32(stamp - span.to) < 0)
                return true;
        return false;
    }

private:
    using QObject::QObject;
    struct Span {
        quint32 from, to;
    };
    static bool isInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: return true;
        default: return false;
        }
    }

    std::vector<Span> m_spans;
    bool m_closesDropped = false;
    bool m_watching = false;
};

}  // namespace

std::optional<quint32> serverTime()
{
    if (!xConnection())
        return std::nullopt;
    // a property changed on a window of our own: the server stamps the notice with its time
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    const auto disconnect = qScopeGuard([c] { xcb_disconnect(c); });
    if (xcb_connection_has_error(c))
        return std::nullopt;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int n = 0; n < screenNumber && screens.rem; ++n)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return std::nullopt;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, 0, window, screens.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
    std::optional<quint32> time;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const bool notice = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (notice)
            time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
        if (notice)
            break;
    }
    xcb_destroy_window(c, window);
    xcb_flush(c);
    return time;
}

void dropInputSince(std::optional<quint32> since)
{
    if (!since || !qApp)
        return;
    if (const std::optional<quint32> now = serverTime())
        InputOfWorkDropped::instance().drop(*since, *now);
}

bool paintOnScreen(QWidget* window)
{
    if (!window->isVisible())
        return false;
    xcb_connection_t* c = xConnection();
    if (exposed(window)) {
        window->repaint();
        if (c)
            xcb_flush(c);
        return true;
    }
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    const auto id = xcb_window_t(window->internalWinId());
    return viewable(c, id) && putImage(c, id, window->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

bool showOnScreen(QWidget* window)
{
    repaintOtherWindows(window);
    lookAsBackground(window);
    window->show();
    if (!pumpingRefused() && qApp && !onScreen(window)) {
        // A window manager places a window at once, unless the machine is very busy; a
        // platform that never tells of it costs the work no more than this.
        constexpr qint64 kLastResortMs = 5000;
        constexpr int kLookMs = 10;
        QEventLoop loop;
        QTimer look;
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (!window->isVisible() || onScreen(window) || waited.elapsed() >= kLastResortMs)
                loop.quit();
        });
        look.start(kLookMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return paintOnScreen(window);
}

}  // namespace platform
