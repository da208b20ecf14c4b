// How Qt's values read in a failed expectation or a case's name: as their text, not as
// GoogleTest's bytes of an object ("2-byte object <43-00>" a character). The compiler reads
// this header ahead of every test source (cmake/NorvaTests.cmake), so a value reads the same
// in every test program and no test declares a printer of its own for these types.
#pragma once

#include <iosfwd>

class QByteArray;
class QChar;
class QString;
class QVariant;

// Quoted as C++ would write them: "Café", "a\tb\r\n", "\x02" for a byte that is no text.
// GoogleTest then shows two values of several lines that differ as a diff of their lines.
void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os);
void PrintTo(QChar c, std::ostream* os);
// Its type and value as Qt's debug stream writes them: QVariant(QString, "GROCERY").
void PrintTo(const QVariant& value, std::ostream* os);
