/*
 * Converts between 0x00BBGGRR numbers and QColor. fromBgr tests the two special values first, then
 * the system-colour flag, and reads the channels only when neither applies. toBgr gives a special
 * value or three channels, never a system index, so a system colour does not survive the way there
 * and back.
 */
#include "platform/legacy/bgrcolor.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform::legacy {

namespace {

bool isSystemColour(quint32 bgr)
{
    // The top byte alone decides; those of kClNone (0x1F) and kClDefault (0x20) do not match.
    const quint32 high = bgr >> 24;
    return high == 0xFF || high == 0x80;
}

QColor systemColour(quint32 index)
{
    // Fetched on each call, so a changed application palette counts from the next conversion on.
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 4: return palette.color(QPalette::Window);           // COLOR_MENU
    case 5: return palette.color(QPalette::Base);             // COLOR_WINDOW
    case 7: return palette.color(QPalette::WindowText);       // COLOR_MENUTEXT
    case 8: return palette.color(QPalette::Text);             // COLOR_WINDOWTEXT
    case 13: return palette.color(QPalette::Highlight);       // COLOR_HIGHLIGHT
    case 14: return palette.color(QPalette::HighlightedText); // COLOR_HIGHLIGHTTEXT
    case 15: return palette.color(QPalette::Button);          // COLOR_BTNFACE
    case 16: return palette.color(QPalette::Dark);            // COLOR_BTNSHADOW
    case 17: return palette.color(QPalette::PlaceholderText); // COLOR_GRAYTEXT
    case 18: return palette.color(QPalette::ButtonText);      // COLOR_BTNTEXT
    case 20: return palette.color(QPalette::Light);           // COLOR_BTNHIGHLIGHT
    case 23: return palette.color(QPalette::ToolTipText);     // COLOR_INFOTEXT
    case 24: return palette.color(QPalette::ToolTipBase);     // COLOR_INFOBK
    default: return QColor(Qt::black);
    }
}

} // namespace

QColor fromBgr(quint32 bgr)
{
    if (bgr == kClNone)
        return QColor(Qt::transparent);
    if (bgr == kClDefault)
        return QColor();
    // The index is the low byte only: 0x8000000F gives 15, the button face.
    if (isSystemColour(bgr))
        return systemColour(bgr & 0xFF);
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 toBgr(const QColor& colour)
{
    // An invalid QColor still reports channels, those of black, so it must be caught before they
    // are read.
    if (!colour.isValid())
        return kClDefault;
    if (colour.alpha() == 0)
        return kClNone;
    const QColor rgb = colour.toRgb();
    return quint32(rgb.red()) | quint32(rgb.green()) << 8 | quint32(rgb.blue()) << 16;
}

} // namespace platform::legacy
