#include "platform/desktop/screenpaint.h"

#include "platform/clock/delay.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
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

// Puts `image` into window `id` at its origin; false when the window's pixels are of another
// kind.
bool putImage(xcb_connection_t* c, xcb_window_t id, const QImage& image)
{
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!g)
        return false;
    const uint8_t depth = g->depth;
    std::free(g);
    if (!takesRgb32(c, id, depth) || image.isNull())
        return false;
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, id, 0, nullptr);
    // a request holds at most the server's maximum length: the picture goes in bands of rows
    constexpr uint32_t kRequestHeader = 24;
    const uint32_t maximum = xcb_get_maximum_request_length(c) * 4;
    const auto line = uint32_t(image.bytesPerLine());
    const int rows = int(std::max<uint32_t>(1, (maximum - kRequestHeader) / line));
    for (int y = 0; y < image.height(); y += rows) {
        const int band = std::min(rows, image.height() - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc, uint16_t(image.width()), uint16_t(band), 0, int16_t(y),
                      0, depth, uint32_t(band) * line, image.constScanLine(y));
    }
    xcb_free_gc(c, gc);
    xcb_flush(c);
    return true;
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

}  // namespace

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
