/*
 * Both directions rest on one table of the 32 characters that differ from Latin-1: decoding
 * indexes it by byte, encoding searches it for the character. writeCp1252 and cp1252Lacks share
 * that search, so a character is replaced in the one exactly when the other reports it.
 */
#include "quickbooks/cp1252.h"

#include <QList>

namespace qb {

namespace {

// Entry i belongs to byte 0x80 + i. The codes without a character, such as 0x81, hold their own
// number, so each byte survives decoding and encoding.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return char(0x80 + i);
    // 0 can mean "lacking" because both callers deal with characters below 0x80, NUL among them,
    // before they ask.
    return 0;
}

}  // namespace

QChar cp1252Char(unsigned char byte)
{
    return QChar(byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t(byte));
}

int writeCp1252(QStringView text, char* out)
{
    int unmapped = 0;
    for (const QChar c : text) {
        const char16_t unicode = c.unicode();
        char byte = char(unicode);
        if (unicode >= 0x80) {
            byte = cp1252Byte(unicode);
            if (byte == 0) {
                byte = '?';
                ++unmapped;
            }
        }
        *out++ = byte;
    }
    return unmapped;
}

QString cp1252Lacks(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unicode = text[i].unicode();
        if (unicode < 0x80 || cp1252Byte(unicode) != 0)
            continue;
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        return text.mid(i, pair ? 2 : 1).toString();
    }
    return {};
}

QString characterName(const QString& character)
{
    const QList<uint> codes = character.toUcs4();
    const uint code = codes.isEmpty() ? 0 : codes.first();
    return QStringLiteral("\"%1\" (U+%2)").arg(character, QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper());
}

}  // namespace qb
