/*
 * Writes Qt values as readable text for test messages. Strings, characters and byte arrays all end
 * as UTF-8 bytes in one quoting routine, which keeps whole characters and escapes the rest; a
 * variant goes through Qt's debug stream instead.
 */
#include "platform/testing/qtprinters.h"

#include <QByteArray>
#include <QDebug>
#include <QString>
#include <QVariant>
#include <cctype>
#include <cstdio>
#include <ostream>

namespace {

// The bytes from `at` on that make one whole UTF-8 character of text (none: 0).
int utf8CharacterLength(const QByteArray& bytes, qsizetype at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    // Leads 0x80 to 0xC1 give 0; 0xF5 and above fall through to 3 here, so the next line must
    // refuse them by value.
    const int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (lead >= 0xF5 || length == 0 || at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(bytes[at + i]) & 0xC0) != 0x80)
            return 0;
    return length;
}

void printQuoted(const QByteArray& bytes, std::ostream* os)
{
    *os << '"';
    for (qsizetype at = 0; at < bytes.size();) {
        const char c = bytes[at];
        const auto byte = static_cast<unsigned char>(c);
        // A byte that starts no whole character gives 0 and is escaped alone below, so reading
        // resumes at the very next byte.
        if (const int length = byte >= 0x80 ? utf8CharacterLength(bytes, at) : 0) {
            os->write(bytes.constData() + at, length);
            at += length;
            continue;
        }
        switch (c) {
        case '"': *os << "\\\""; break;
        case '\\': *os << "\\\\"; break;
        case '\t': *os << "\\t"; break;
        case '\r': *os << "\\r"; break;
        case '\n': *os << "\\n"; break;
        default:
            if (byte < 0x20 || byte >= 0x7F) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                // A hex escape takes every hex digit after it: the next one starts a new string.
                *os << escaped;
                // Bytes 0x02 and 'A' print as "\x02""A"; unsplit, the escape would read as \x02A.
                if (at + 1 < bytes.size() && std::isxdigit(static_cast<unsigned char>(bytes[at + 1])))
                    *os << "\"\"";
            } else {
                *os << c;
            }
        }
        ++at;
    }
    *os << '"';
}

} // namespace

void PrintTo(const QString& text, std::ostream* os)
{
    printQuoted(text.toUtf8(), os);
}

void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    printQuoted(bytes, os);
}

void PrintTo(QChar c, std::ostream* os)
{
    PrintTo(QString(c), os);
}

void PrintTo(const QVariant& value, std::ostream* os)
{
    QString text;
    // The temporary stream ends with this statement, so its output is all in `text` before the
    // next line reads it.
    QDebug(&text).nospace() << value;
    *os << text.toStdString();
}
