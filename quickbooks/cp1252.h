#pragma once
// Windows-1252, the code page QuickBooks reads and writes its interchange files in. Bytes
// 0x80..0x9F carry the code page's own characters; the rest of the byte range is Latin-1.

#include <QString>

namespace qb {

// The character of one byte (undefined codes stay as their Latin-1 control characters).
QChar cp1252Char(unsigned char byte);
// The bytes of the text written at `out`, one a character (room for text.size() bytes); a
// character the code page lacks becomes "?". Returns how many did.
int writeCp1252(QStringView text, char* out);
// The first character of `text` the code page lacks (a character beyond 16 bits whole);
// empty when the code page holds every one.
QString cp1252Lacks(QStringView text);
// "Ł" (U+0141): a character named for a message, by itself and by its number.
QString characterName(const QString& character);

}  // namespace qb
