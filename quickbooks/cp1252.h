#pragma once
// Windows-1252, the code page QuickBooks reads and writes its interchange files in. Bytes
// 0x80..0x9F carry the code page's own characters; the rest of the byte range is Latin-1.

#include <QByteArray>
#include <QString>

namespace qb {

// The character of one byte (undefined codes stay as their Latin-1 control characters).
QChar cp1252Char(unsigned char byte);
// The bytes of the text; a character the code page lacks becomes "?", counted in `unmapped`.
QByteArray encodeCp1252(const QString& text, int* unmapped = nullptr);

}  // namespace qb
