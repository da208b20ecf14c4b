#pragma once
#include <QColor>

namespace platform::legacy {

// Delphi TColor is 0x00BBGGRR. Two special values and the system colours use the high byte.
inline constexpr quint32 kClNone = 0x1FFFFFFF;    // "no colour": transparent
inline constexpr quint32 kClDefault = 0x20000000; // "the control's default": invalid QColor

// System colours (high byte 0xFF, or 0x80 from older Delphi) carry a Windows COLOR_* index;
// the usual ones (window, text, button face, highlight, tooltip...) map to the matching
// role of the application palette, the rest (desktop, caption bars...) to black.
QColor fromBgr(quint32 bgr);

// Alpha is dropped (TColor has none), except that a fully transparent colour is clNone and
// an invalid one clDefault.
quint32 toBgr(const QColor& colour);

} // namespace platform::legacy
