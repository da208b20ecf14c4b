#include "shell/kit/fieldformat.h"

#include <QDateTime>

namespace kit {

using platform::FieldType;

QString displayText(const platform::FieldDef& field, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (field.type) {
    case FieldType::Date: return value.toDate().toString(QLatin1String(kDateFormat));
    case FieldType::Time: return value.toTime().toString(QLatin1String(kTimeFormat));
    case FieldType::DateTime: return value.toDateTime().toString(QLatin1String(kDateTimeFormat));
    case FieldType::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Currency: return QString::number(value.toDouble(), 'f', 2);
    case FieldType::Float: return QString::number(value.toDouble(), 'g', 15);
    case FieldType::Bytes:
    case FieldType::Blob: return QStringLiteral("(Blob)");
    default: return value.toString();
    }
}

namespace {

bool isNumber(const QVariant& value)
{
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
        bool okA = false, okB = false;
        const double da = a.toString().toDouble(&okA);
        const double db = b.toString().toDouble(&okB);
        if (okA && okB)
            return da == db;
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

}  // namespace kit
