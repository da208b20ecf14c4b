/*
 * Converts a key's caption font to and from the font choice that the platform's font code works
 * with; the colour takes no part.
 */
#include "shell/keyboard/buttonprops.h"

#include "platform/desktop/fontchoice.h"

QFont KeyFont::toQFont() const
{
    return platform::toQFont(choice());
}

platform::FontChoice KeyFont::choice() const
{
    return platform::FontChoice{Name, Size, Bold, Italic, Underline, StrikeOut};
}

void KeyFont::setFrom(const platform::FontChoice& font)
{
    Name = font.name;
    // A font without a size in points (zero or less) leaves the key's size as it was.
    Size = font.pointSize > 0 ? font.pointSize : Size;
    Bold = font.bold;
    Italic = font.italic;
    Underline = font.underline;
    StrikeOut = font.strikeOut;
}
