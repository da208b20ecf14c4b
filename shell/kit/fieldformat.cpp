/*
 * Turns field values into the text screens show, builds sample texts for measuring boxes and
 * columns, and decides whether two values count as equal. displayText chooses the form by the
 * field's declared type, not by what the QVariant holds, and sends Currency through amountText.
 * longestValue asks the picture first and falls back on the field's type, using textSample for
 * strings. No call depends on an earlier one.
 */
#include "shell/kit/fieldformat.h"

#include "shell/kit/picturemask.h"

#include <QDateTime>
#include <algorithm>

namespace kit {

using platform::FieldType;

namespace {

// An amount as money shows it, with two decimals, and with the third and fourth a Currency
// keeps where the value holds them: never shown rounded to a cent it does not hold.
QString amountText(double amount)
{
    constexpr int kCents = 2;
    constexpr int kCurrencyDecimals = 4;
    QString text = QString::number(amount, 'f', kCurrencyDecimals);
    // Counts the digits after the point and stops at two, so 12.5 goes from "12.5000" to "12.50",
    // 0.805 from "0.8050" to "0.805", and 0 keeps "0.00".
    while (text.endsWith(u'0') && text.size() - text.indexOf(u'.') - 1 > kCents)
        text.chop(1);
    return text;
}

}  // namespace

QString timeTakesInWords(const platform::FieldDef& field, const QString& format)
{
    if (format == QLatin1String(kLengthFormat))
        return QStringLiteral("a length in hours and minutes such as 0:30, the minutes below 60");
    return platform::takesInWords(field);
}

QString displayText(const platform::FieldDef& field, const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // A format applies to the three date and time types; given for another type it is ignored and
    // the switch below decides.
    if (!format.isEmpty()) {
        if (field.type == FieldType::Time)
            return value.toTime().toString(format);
        if (field.type == FieldType::Date)
            return value.toDate().toString(format);
        if (field.type == FieldType::DateTime)
            return value.toDateTime().toString(format);
    }
    switch (field.type) {
    case FieldType::Date: return value.toDate().toString(QLatin1String(kDateFormat));
    case FieldType::Time: return value.toTime().toString(QLatin1String(kTimeFormat));
    case FieldType::DateTime: return value.toDateTime().toString(QLatin1String(kDateTimeFormat));
    case FieldType::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Currency: return amountText(value.toDouble());
    case FieldType::Float: return platform::numberText(value.toDouble());
    case FieldType::Bytes:
    case FieldType::Blob: return QStringLiteral("(Blob)");
    default: return value.toString();
    }
}

QString textSample(int count)
{
    static const QString kCapitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString sample;
    // The alphabet repeats past Z, so a count of 40 or more ends at N; zero or a negative count
    // gives an empty text.
    for (int i = 0; i < std::min(count, kWidestShown); ++i)
        sample += kCapitals.at(i % kCapitals.size());
    return sample;
}

QString longestValue(const platform::FieldDef& field, const QString& picture)
{
    // A picture that yields no longest value falls through to the field's type.
    if (!picture.isEmpty())
        if (const QString longest = PictureMask(picture).longestValue(); !longest.isEmpty())
            return longest.size() > kWidestShown ? longest.left(kWidestShown) : longest;
    switch (field.type) {
    case FieldType::String: return textSample(field.size);
    case FieldType::Date: return QStringLiteral("12/28/2026");
    case FieldType::Time: return QStringLiteral("12:58:58 PM");
    case FieldType::DateTime: return QStringLiteral("12/28/2026 12:58:58 PM");
    default: return {};
    }
}

namespace {

bool isNumber(const QVariant& value)
{
    // Looks at the stored type, so a text of digits is no number, and neither is a bool: true
    // matches "True" through the text comparison.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    // Numbers compare by value when a number is stored; two texts compare as texts, so the
    // item "101" is not the item "000000000000101".
    if (isNumber(a) || isNumber(b)) {
        // Both sides go through text, so 101.0 and "000000000000101" both read as 101 and match.
        // If either cannot be read as a number, the text comparison below decides.
        bool okA = false, okB = false;
        const double da = a.toString().toDouble(&okA);
        const double db = b.toString().toDouble(&okB);
        if (okA && okB)
            return da == db;
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

}  // namespace kit
