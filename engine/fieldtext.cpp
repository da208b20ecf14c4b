#include "engine/fieldtext.h"

#include "platform/legacy/oledate.h"
#include "platform/text/numberreading.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace fieldtext {

using platform::FieldType;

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
                          {kTimeFormat, "h:mm AP", "H:mm:ss", "H:mm", "H:mm:ss.zzz"});
    case FieldType::DateTime:
        // A time the clocks skip is moved on by the gap, as the table reads it, not refused.
        return firstValid([](const QString& s, QLatin1String f) { return platform::legacy::wallMomentFromText(s, f); },
                          {kDateTimeFormat, "M/d/yyyy h:mm:ss AP", "M/d/yyyy", "yyyy-MM-ddTHH:mm:ss"});
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::LargeInt: {
        bool ok = false;
        // digits alone, as an export writes a whole number: read at once (an import reads
        // thousands of lines of them)
        if (const qsizetype sign = t.startsWith(QLatin1Char('-')) ? 1 : 0;
            t.size() > sign && t.size() - sign <= 18
            && std::all_of(t.cbegin() + sign, t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return QVariant(t.toLongLong());
        QString number = platform::plainNumber(t);
        // "12.0" is the whole number 12, as every reading of a number typed takes it
        static const QRegularExpression kWholeWithZeros(QStringLiteral("^([+-]?\\d+)\\.0*$"));
        if (const QRegularExpressionMatch m = kWholeWithZeros.match(number); m.hasMatch())
            number = m.captured(1);
        const qlonglong n = number.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(t);
    }
    case FieldType::Float:
    case FieldType::Currency: {
        // a number the column cannot keep as typed goes on as text, for the table to refuse in
        // its words; an amount too large for a double to carry to its last decimal goes on as
        // text too, which the table counts from its digits
        const QString number = platform::plainNumber(t);
        if (!platform::isPlainNumber(number) || !platform::inexactNumber(field, number).isEmpty())
            return t;
        const double d = number.toDouble();
        constexpr double kExactUnits = 9007199254740992.0;   // 2^53
        if (field.type == FieldType::Currency && std::abs(d) * 10000 >= kExactUnits)
            return t;
        return d;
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

}  // namespace fieldtext
