#include "shell/keyboard/buttonprops.h"

#include <QFont>

QFont KeyFont::toQFont() const
{
    QFont font(Name);
    font.setPointSize(std::max(1, Size));
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setStrikeOut(StrikeOut);
    return font;
}

void KeyFont::setFrom(const QFont& font)
{
    Name = font.family();
    Size = font.pointSize() > 0 ? font.pointSize() : Size;
    Bold = font.bold();
    Italic = font.italic();
    Underline = font.underline();
    StrikeOut = font.strikeOut();
}
