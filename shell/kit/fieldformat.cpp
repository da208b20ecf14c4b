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

QVariant valueFromText(const platform::FieldDef& field, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() && field.type != FieldType::String && field.type != FieldType::Memo)
        return QVariant();
    if (text.isEmpty())
        return QVariant();
    auto firstValid = [&](auto parse, std::initializer_list<const char*> formats) -> QVariant {
        for (const char* f : formats) {
            const auto v = parse(t, QLatin1String(f));
            if (v.isValid())
                return v;
        }
        return t;
    };
    switch (field.type) {
    case FieldType::Date:
        return firstValid([](const QString& s, QLatin1String f) { return QDate::fromString(s, f); },
                          {kDateFormat, "M/d/yyyy", "yyyy-MM-dd"});
    case FieldType::Time:
        return firstValid([](const QString& s, QLatin1String f) { return QTime::fromString(s, f); },
                          {kTimeFormat, "h:mm AP", "HH:mm:ss", "HH:mm"});
    case FieldType::DateTime:
        return firstValid([](const QString& s, QLatin1String f) { return QDateTime::fromString(s, f); },
                          {kDateTimeFormat, "M/d/yyyy h:mm:ss AP", "M/d/yyyy", "yyyy-MM-ddTHH:mm:ss"});
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc: {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(t);
    }
    case FieldType::Float:
    case FieldType::Currency: {
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok ? QVariant(d) : QVariant(t);
    }
    case FieldType::Boolean: {
        const QString l = t.toLower();
        if (l == QLatin1String("true") || l == QLatin1String("t") || l == QLatin1String("1"))
            return true;
        if (l == QLatin1String("false") || l == QLatin1String("f") || l == QLatin1String("0"))
            return false;
        return t;
    }
    default: return text;
    }
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    bool okA = false, okB = false;
    const double da = a.toString().toDouble(&okA);
    const double db = b.toString().toDouble(&okB);
    if (okA && okB)
        return da == db;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

}  // namespace kit
