/*
 * Copies font settings field by field between the dialogs' FontChoice and Qt's QFont.
 */
#include "platform/desktop/fontchoice.h"

#include <algorithm>

namespace platform {

QFont toQFont(const FontChoice& choice)
{
    QFont font(choice.name);
    // QFont refuses sizes of 0 or less, so -1 from a pixel-sized font becomes 1.
    font.setPointSize(std::max(1, choice.pointSize));
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    font.setUnderline(choice.underline);
    font.setStrikeOut(choice.strikeOut);
    return font;
}

FontChoice fontChoice(const QFont& font)
{
    return FontChoice{font.family(), font.pointSize(), font.bold(), font.italic(), font.underline(), font.strikeOut()};
}

} // namespace platform
