#pragma once
// A chosen font as the widgets draw it, and back.

#include "platform/desktop/dialogservice.h"

#include <QFont>

namespace platform {

QFont toQFont(const FontChoice& choice);
// A font sized in pixels gives pointSize -1.
FontChoice fontChoice(const QFont& font);

} // namespace platform
