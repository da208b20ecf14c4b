/*
 * Converts PLU codes between a plain number with its type and the prefixed digits of a record, and
 * checks codes, prices and stock against the record's limits. TypedPluCode and SplitTypedPluCode
 * both work from kPluCodeTypes. The fault functions return an empty string for a value that fits
 * and a message otherwise; PluCodeFault uses TypedPluCode's empty result as its length test.
 */
#include "registers/sharp/sharpplucode.h"

#include "engine/recordlayout.h"

#include <cmath>
#include <cstdlib>

namespace sharp {

namespace {

constexpr qint64 kMaxPriceCents = 999'999;   // six digits
constexpr qint64 kMaxStock = 9'999'999;      // seven digits and the sign

} // namespace

const PluCodeType* FindPluCodeType(int type)
{
    for (const PluCodeType& t : kPluCodeTypes)
        if (t.type == type)
            return &t;
    return nullptr;
}

QByteArray TypedPluCode(qint64 code, const PluCodeType& type)
{
    const QByteArray digits = QByteArray::number(code);
    // rightJustified does not cut longer text, so an oversized code has to be refused here.
    if (code < 0 || digits.size() > type.digits)
        return {};
    return type.prefix + digits.rightJustified(type.digits, '0');
}

std::pair<qint64, int> SplitTypedPluCode(qint64 digits, int otherType)
{
    // A number has lost its leading zeros; padding to 14 digits restores them so that the prefixes
    // can match.
    const QByteArray text = QByteArray::number(digits).rightJustified(14, '0');
    for (const PluCodeType& t : kPluCodeTypes)
        if (text.startsWith(t.prefix))
            return {text.right(t.digits).toLongLong(), t.type};
    // With no known prefix the first of the 14 digits is dropped and the caller's type is
    // returned.
    return {text.mid(1).toLongLong(), otherType};
}

QString PluTypeName(const QStringList& items, int type)
{
    // Each item is a name, a tab and the type number.
    for (const QString& item : items)
        if (item.section(QLatin1Char('\t'), 1).toInt() == type)
            return item.section(QLatin1Char('\t'), 0, 0);
    return QString::number(type);
}

QString PluCodeFault(const QVariant& code, const QString& typeName, const PluCodeType* layout)
{
    if (code.isNull())
        return {};
    const double value = code.toDouble();
    if (value < 0 || value != std::floor(value))
        return QStringLiteral("PLUCode %1 is not a whole number of 0 or more").arg(code.toString());
    if (layout && TypedPluCode(qint64(value), *layout).isEmpty())
        return QStringLiteral("PLUCode: \"%1\" is not a code of type %2, which takes at most %3 digits")
            .arg(QString::number(value, 'f', 0), typeName)
            .arg(layout->digits);
    return {};
}

QString PluPriceFault(const QString& column, const QVariant& price, PluRounding cents)
{
    if (price.isNull())
        return {};
    // The sign is tested before rounding, which could turn a tiny negative price into 0.
    if (price.toDouble() < 0 || cents(price.toDouble()) > kMaxPriceCents)
        return QStringLiteral("%1 %2 is not between 0 and 9999.99").arg(column, price.toString());
    // a price typed to the tenth of a cent is refused, never cut to the cents the record takes
    return FinerThan(column, price, 2);
}

QString PluStockFault(const QVariant& stock, bool thousandths, PluRounding units)
{
    // a stock finer than the register counts would go out rounded into another figure
    if (QString finer = FinerThan(QStringLiteral("StockQuantity"), stock, thousandths ? 3 : 0); !finer.isEmpty())
        return finer;
    // In thousandths, 9999.999 becomes 9,999,999 and fits, while 10000 becomes 10,000,000 and does
    // not.
    if (stock.isNull() || std::abs(units(stock.toDouble() * (thousandths ? 1000 : 1))) <= kMaxStock)
        return {};
    return QStringLiteral("StockQuantity %1 does not fit the register's 7 digits%2")
        .arg(QString::number(stock.toDouble(), 'g', 15), thousandths ? QStringLiteral(" in thousandths") : QString());
}

} // namespace sharp
