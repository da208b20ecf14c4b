#include "platform/table/fielddef.h"

#include "platform/table/tableerror.h"
#include "platform/text/messagetext.h"

#include <QLocale>
#include <QSet>
#include <cmath>
#include <limits>
#include <array>
#include <utility>

namespace platform {

namespace {
// Stored in each file's column list, so these texts are part of the file format.
constexpr std::array<std::pair<FieldType, const char*>, 14> kTypeNames{{
    {FieldType::String, "String"},   {FieldType::Integer, "Integer"},
    {FieldType::Word, "Word"},       {FieldType::Boolean, "Boolean"},
    {FieldType::Float, "Float"},     {FieldType::Currency, "Currency"},
    {FieldType::Date, "Date"},       {FieldType::Time, "Time"},
    {FieldType::DateTime, "DateTime"}, {FieldType::Bytes, "Bytes"},
    {FieldType::AutoInc, "AutoInc"}, {FieldType::Blob, "Blob"},
    {FieldType::Memo, "Memo"},       {FieldType::LargeInt, "LargeInt"},
}};
}  // namespace

QString fieldTypeName(FieldType type)
{
    for (const auto& [t, name] : kTypeNames)
        if (t == type)
            return QString::fromLatin1(name);
    return {};
}

std::optional<FieldType> fieldTypeFromName(const QString& name)
{
    for (const auto& [t, n] : kTypeNames)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

bool isPlainNumber(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] == u'.' && !point)
            point = true;
        else if (text[i] >= u'0' && text[i] <= u'9')
            ++digits;
        else
            return false;
    }
    return digits > 0;
}

namespace {

// A number's significant digits (no leading or trailing zeros) and the power of ten of the
// first: "0012.500" is ("125", 1), "1.5e-4" ("15", -4); zero has no digits. Reads plain
// numbers and the exponent form QString::number writes.
struct Significant {
    QString digits;
    int exponent = 0;
    bool operator==(const Significant&) const = default;
    // digits after the point
    int decimals() const { return std::max(0, int(digits.size()) - 1 - exponent); }
};

Significant significantOf(QStringView text)
{
    const qsizetype e = text.indexOf(u'e', 0, Qt::CaseInsensitive);
    const int power = e < 0 ? 0 : text.mid(e + 1).toInt();
    Significant s;
    qsizetype point = -1;
    for (const QChar c : e < 0 ? text : text.left(e)) {
        if (c == u'.')
            point = s.digits.size();
        else if (c.isDigit())
            s.digits += c;
    }
    if (point < 0)
        point = s.digits.size();
    qsizetype lead = 0;
    while (lead < s.digits.size() && s.digits[lead] == u'0')
        ++lead;
    s.digits.remove(0, lead);
    point -= lead;
    while (s.digits.endsWith(u'0'))
        s.digits.chop(1);
    s.exponent = s.digits.isEmpty() ? 0 : int(point) - 1 + power;
    return s;
}

constexpr int kCurrencyDecimals = 4;

}  // namespace

QString inexactNumber(const FieldDef& field, QStringView text)
{
    if (field.type != FieldType::Float && field.type != FieldType::Currency)
        return {};
    const Significant typed = significantOf(text);
    if (field.type == FieldType::Currency && typed.decimals() > kCurrencyDecimals)
        return QStringLiteral("\"%1\" has more decimals than field \"%2\" keeps (%3)")
            .arg(startOf(text), field.name)
            .arg(kCurrencyDecimals);
    // A Float is kept when it is shown back as typed: a box, a grid and a print show
    // numberText, and a value shown otherwise ("1234567.123456789" as 1234567.12345679) would
    // be stored so at the next post of its box. A Currency is counted from its digits.
    bool ok = false;
    const double read = text.toDouble(&ok);
    const QString back = field.type == FieldType::Float ? numberText(read)
                                                        : QString::number(read, 'e', QLocale::FloatingPointShortest);
    if (ok && significantOf(back) == typed)
        return {};
    // What the field does keep, as a guarantee: a 16-digit code below 2^53 is kept, so "15
    // significant digits" alone would name a rule the user did not break. (Never the number
    // it would become: the user did not type it.)
    return QStringLiteral("\"%1\" has more digits than field \"%2\" keeps exactly (every whole number up to "
                          "9007199254740992, and every number of up to 15 significant digits, is kept as typed)")
        .arg(startOf(text), field.name);
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    constexpr double kWholeShown = 1e21;
    // The shortest digits that read back as the value, zeros after them: past 2^53 a double's
    // exact digits are not what was typed (12345678901234560000 is held as ...561024).
    if (value == std::trunc(value) && std::abs(value) < kWholeShown)
        return QString::number(value, 'f', QLocale::FloatingPointShortest);
    const QString text = QString::number(value, 'g', 15);
    if (!text.contains(u'e'))
        return text;
    return QString::number(text.toDouble(), 'f', QLocale::FloatingPointShortest);
}

std::optional<qint64> currencyUnits(QStringView text)
{
    const Significant s = significantOf(text);
    if (s.digits.isEmpty())
        return 0;
    const int zeros = s.exponent - int(s.digits.size()) + 1 + kCurrencyDecimals;
    if (zeros < 0 || s.digits.size() + zeros > 19)
        return std::nullopt;
    bool ok = false;
    const bool negative = text.startsWith(u'-');
    QString number = negative ? QStringLiteral("-") : QString();
    number += s.digits + QString(zeros, u'0');
    const qint64 units = number.toLongLong(&ok);
    return ok ? std::optional<qint64>(units) : std::nullopt;
}

bool isTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo;
}

QString takesInWords(const FieldDef& field)
{
    const auto wholeNumbers = [](auto low, auto high) {
        return QStringLiteral("a whole number from %1 to %2").arg(low).arg(high);
    };
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::AutoInc:
        return wholeNumbers(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case FieldType::Word: return wholeNumbers(0, 65535);
    case FieldType::LargeInt:
        return wholeNumbers(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    case FieldType::Float:
    case FieldType::Currency: return QStringLiteral("a number such as 12.50");
    case FieldType::Boolean: return QStringLiteral("True or False");
    case FieldType::Date: return QStringLiteral("a date such as 12/31/2026");
    case FieldType::Time: return QStringLiteral("a time of day such as 1:00:00 PM or 13:00");
    case FieldType::DateTime: return QStringLiteral("a date and time such as 12/31/2026 1:00:00 PM");
    case FieldType::String:
        return field.size > 0 ? QStringLiteral("at most %1 characters").arg(field.size) : QString();
    case FieldType::Memo:
    case FieldType::Bytes:
    case FieldType::Blob: return {};
    }
    return {};
}

bool IndexDef::isDescending(const QString& field) const
{
    if (!options.testFlag(IndexOption::Descending))
        return false;
    if (descFields.isEmpty())
        return true;
    return descFields.contains(field, Qt::CaseInsensitive);
}

int TableSchema::fieldIndex(const QString& name) const
{
    // Case folds one code unit to one: names of another length never match, and checking
    // the length first spares screens that look up a field of a wide table on every row
    // the folding compare with each name before it.
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.size() == name.size() && fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const FieldDef* TableSchema::field(const QString& name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &fields[size_t(i)];
}

const IndexDef* TableSchema::index(const QString& name) const
{
    for (const auto& ix : indexes)
        if (ix.name.compare(name, Qt::CaseInsensitive) == 0)
            return &ix;
    return nullptr;
}

void TableSchema::validate() const
{
    if (fields.empty())
        throw TableError(TableError::BadDefinition, QStringLiteral("A table needs at least one field"));
    QSet<QString> seen;
    for (const auto& f : fields) {
        const QString key = f.name.toLower();
        if (f.name.trimmed().isEmpty() || f.name.startsWith(QLatin1Char('_')))
            throw TableError(TableError::BadDefinition,
                             QStringLiteral("Invalid field name '%1'").arg(f.name));
        if (seen.contains(key))
            throw TableError(TableError::BadDefinition,
                             QStringLiteral("Field '%1' is defined twice").arg(f.name));
        seen.insert(key);
    }
    QSet<QString> indexNames;
    for (const auto& ix : indexes) {
        if (indexNames.contains(ix.name.toLower()))
            throw TableError(TableError::BadDefinition,
                             QStringLiteral("Index '%1' is defined twice").arg(ix.name));
        indexNames.insert(ix.name.toLower());
        // A primary index without fields keeps the rows in the order they were stored.
        if (ix.fields.isEmpty() && !ix.isPrimary())
            throw TableError(TableError::BadDefinition,
                             QStringLiteral("Index '%1' has no fields").arg(ix.name));
        for (const auto& name : ix.fields + ix.descFields)
            if (!field(name))
                throw TableError(TableError::BadDefinition,
                                 QStringLiteral("Index '%1' names the unknown field '%2'")
                                     .arg(ix.name, name));
    }
}

}  // namespace platform
