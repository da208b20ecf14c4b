#pragma once
// The 14 digits of a Sharp PLU code that carries its type: a prefix by type (PLU, EAN 13,
// EAN 8, UPC A, UPC E), then the code right-aligned in the digits the type leaves. No check
// digit is made or verified. Shared by the Sharp 410/420 (second ROM) and 600/700 PLU files,
// with the limits both check a PLU row against.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace sharp {

struct PluCodeType {
    int type;
    const char* prefix;
    int digits;   // digits the code may take after the prefix
};

inline constexpr PluCodeType kPluCodeTypes[] = {
    {0, "00000000", 5}, {1, "1", 13}, {2, "200000", 8}, {3, "50", 12}, {4, "60000000", 6},
};

// Types 0 to 4; nullptr for any other.
const PluCodeType* FindPluCodeType(int type);

// The 14 digits (as text) of `code` under `type`; empty when the code is negative or longer
// than the type's digits, which the register would cut.
QByteArray TypedPluCode(qint64 code, const PluCodeType& type);

// The code and type that 14 digits carry; the first prefix that matches decides (type 0 keeps
// the last five digits). Digits no prefix matches give `otherType` and lose their first digit.
std::pair<qint64, int> SplitTypedPluCode(qint64 digits, int otherType);

// Type `type` as a screen's Type box shows it, from its items ("text<TAB>type"); the number
// for a type it does not offer.
QString PluTypeName(const QStringList& items, int type);

// Why `code` (of a row of the type the screen shows as `typeName`) cannot go to the
// register: not a whole number of 0 or more, or, under `layout`, more digits than the type
// leaves; nothing for an empty code. `layout` nullptr: the register's file has no typed code.
QString PluCodeFault(const QVariant& code, const QString& typeName, const PluCodeType* layout);

// How a file turns a price or a stock count into the whole number it writes (each family
// rounds as its encoder does).
using PluRounding = qint64 (*)(double);

// Why `price` (column `column`) cannot go to the register: below 0, more than its six digits
// of cents (`cents` of the value), or a part finer than a cent; nothing for an empty price.
QString PluPriceFault(const QString& column, const QVariant& price, PluRounding cents);
// Why `stock` cannot go: more than seven digits and the sign (`units` of the value, in
// thousandths when `thousandths`); nothing for an empty count.
QString PluStockFault(const QVariant& stock, bool thousandths, PluRounding units);

} // namespace sharp
