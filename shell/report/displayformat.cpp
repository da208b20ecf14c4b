/*
 * Turns a field value and a format string into the text a report prints. A value passes through
 * text(), which tries the HEX and CHOICE pictures first and then goes by the value's type; numbers
 * with any other picture end in formatFloat(). There the picture is split at its semicolons and
 * each section parsed into prefix, digit slots and suffix, the result being kept per thread for
 * the next value. roundDecimal() turns the number into unsigned decimal digits, and
 * formatSection() fits these into the section that formatFloat() picked by sign and zero.
 */
#include "shell/report/displayformat.h"

#include "platform/legacy/decimaldigits.h"
#include "platform/legacy/delphifloat.h"
#include "platform/table/fielddef.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTime>
#include <cmath>
#include <optional>

namespace DisplayFormat {

namespace {

// |value| rounded half away from zero to `decimals` places, as integer digits (no leading
// zeros; "" for zero) and exactly `decimals` fraction digits.
struct Rounded {
    QString integer;
    QString fraction;
    // Looks at the digits left after rounding, so 0.004 at two decimals counts as zero.
    bool isZero() const
    {
        for (QChar c : integer + fraction)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    }
};

// The sign is dropped here; formatFloat() restores it, through the negative section or a leading
// "-".
Rounded roundDecimal(double value, int decimals)
{
    Rounded r;
    // Filled before the early returns, so that zero and values too small to show still carry all
    // their fraction digits.
    r.fraction.fill(QLatin1Char('0'), decimals);
    if (value == 0 || !std::isfinite(value))
        return r;
    const platform::legacy::DecimalDigits dd = platform::legacy::decimalDigits(std::fabs(value));
    std::string digits = dd.digits;
    int exponent = dd.exponent;   // place of digits[0] is 10^exponent
    // How many leading digits survive: 2.675 has exponent 0, so at two decimals 3 of its digits
    // stay, and the fourth, "5", rounds "267" up to "268".
    const int keep = exponent + 1 + decimals;
    // Below zero even the first digit lies past the rounding place, as for 0.0005 at two decimals.
    // Exactly zero goes on, because the first digit may still round up: 0.005 becomes 0.01.
    if (keep < 0)
        return r;
    if (keep < int(digits.size())) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = int(digits.size()) - 1;
            while (i >= 0 && digits[size_t(i)] == '9')
                digits[size_t(i--)] = '0';
            if (i >= 0)
                ++digits[size_t(i)];
            else {
                // Every kept digit was a 9, or none was kept: the carry becomes a new first digit
                // one place higher. 9.99 at one decimal goes from "99" to "00" to "100" with
                // exponent 1, which reads 10.0.
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    auto digitAt = [&](int place) {   // the digit for 10^place
        const int index = exponent - place;
        return index >= 0 && index < int(digits.size()) ? QLatin1Char(digits[size_t(index)]) : QLatin1Char('0');
    };
    for (int place = exponent; place >= 0; --place)
        r.integer.append(digitAt(place));
    while (r.integer.startsWith(QLatin1Char('0')))
        r.integer.remove(0, 1);
    for (int j = 0; j < decimals; ++j)
        r.fraction[j] = digitAt(-1 - j);
    return r;
}

// One section of a picture, split around its number pattern.
struct Section {
    QString prefix;
    QString suffix;
    QString integerSlots;   // '0', '#' and literal characters before the point
    bool grouping = false;
    bool hasPoint = false;
    int maxDecimals = 0;
    // Position of the last "0" after the point: "0.0##" gives 1 here and 3 in maxDecimals.
    int minDecimals = 0;
    // Stays false for a section of text alone, such as "Nil", which then prints without any
    // number.
    bool hasDigits = false;
};

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

// Splits the picture at ";" outside quotes.
QStringList sections(const QString& picture)
{
    QStringList parts{QString()};
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            // The quotes stay in the part, since parseSection() needs them to tell quoted text
            // from placeholders.
            parts.last().append(c);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            parts.last().append(c);
        } else if (c == QLatin1Char(';')) {
            parts.append(QString());
        } else {
            parts.last().append(c);
        }
    }
    return parts;
}

// Walks the section once, moving from Prefix to Number to Suffix and never back, so a "0" or "#"
// met after the number has ended is copied as text. "($#,##0.00)" gives the prefix "($", the slots
// "###0" with grouping, two decimals and the suffix ")".
Section parseSection(const QString& text)
{
    Section s;
    enum { Prefix, Number, Suffix } where = Prefix;
    QChar quote;
    bool afterPoint = false;
    int fractionSlot = 0;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (where == Prefix ? s.prefix : where == Number && !afterPoint ? s.integerSlots : s.suffix).append(c);
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            // Text cannot stand between fraction digits, so a quote after the point ends the
            // number. Before the point, quoted text joins the integer slots instead.
            if (where == Number && afterPoint)
                where = Suffix;
            continue;
        }
        if (isPlaceholder(c) && where != Suffix) {
            where = Number;
            s.hasDigits = s.hasDigits || c == QLatin1Char('0') || c == QLatin1Char('#');
            if (c == QLatin1Char('.')) {
                if (afterPoint) {
                    where = Suffix;
                    s.suffix.append(c);
                } else {
                    afterPoint = s.hasPoint = true;
                }
            } else if (c == QLatin1Char(',')) {
                if (!afterPoint)
                    s.grouping = true;
            } else if (afterPoint) {
                ++fractionSlot;
                s.maxDecimals = fractionSlot;
                if (c == QLatin1Char('0'))
                    s.minDecimals = fractionSlot;
            } else {
                s.integerSlots.append(c);
            }
            continue;
        }
        if (where == Number && !afterPoint && !isPlaceholder(c)) {
            s.integerSlots.append(c);   // literal inside the integer digits ("###-####")
            continue;
        }
        if (where == Number)
            where = Suffix;
        (where == Prefix ? s.prefix : s.suffix).append(c);
    }
    // Literal characters after the last integer digit belong to the suffix.
    while (!s.integerSlots.isEmpty() && !isPlaceholder(s.integerSlots.back()) && !s.hasPoint) {
        // Taken from the back and put in front, which keeps their order: "0 kg" first collects the
        // slots "0 kg", then leaves "0" with the suffix " kg".
        s.suffix.prepend(s.integerSlots.back());
        s.integerSlots.chop(1);
    }
    return s;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // Counts from the right end: in "1234567" commas go before the digits at index 1 and 4.
        if (i > 0 && (n - i) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(digits[i]);
    }
    return out;
}

QString integerText(const Section& s, QString digits)
{
    // Zero has no integer digits, so a picture without "0" before the point shows none: 0.5 in
    // "#.##" prints ".5", in "0.##" it prints "0.5".
    const int minDigits = int(s.integerSlots.count(QLatin1Char('0')));
    while (digits.size() < minDigits)
        digits.prepend(QLatin1Char('0'));
    bool hasLiterals = false;
    for (QChar c : s.integerSlots)
        hasLiterals = hasLiterals || !isPlaceholder(c);
    if (!hasLiterals)
        return s.grouping ? groupThousands(digits) : digits;
    // Fill the slots from the right; digits beyond the slots go in front.
    QString out;
    // With "###-####", 5551234 prints "555-1234". 1234 runs out of digits before the "-" and
    // prints without it, and 8005551234 prints "800555-1234". Grouping is not applied on this
    // path.
    int next = int(digits.size()) - 1;
    for (int i = int(s.integerSlots.size()) - 1; i >= 0; --i) {
        const QChar slot = s.integerSlots[i];
        if (isPlaceholder(slot)) {
            if (next >= 0)
                out.prepend(digits[next--]);
        } else if (next >= 0) {
            out.prepend(slot);
        }
    }
    if (next >= 0)
        out.prepend(digits.left(next + 1));
    return out;
}

QString formatSection(const Section& s, const Rounded& r)
{
    if (!s.hasDigits)
        return s.prefix + s.suffix;
    QString fraction = r.fraction;
    // Drops only zeros the picture marks as optional: 1.5 in "0.0##" goes from "500" to "5". When
    // nothing is left, the point goes as well.
    while (fraction.size() > s.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString number = integerText(s, r.integer);
    if (!fraction.isEmpty())
        number += QLatin1Char('.') + fraction;
    return s.prefix + number + s.suffix;
}

}  // namespace

namespace {

// A picture split into its positive, negative and zero sections.
struct Picture {
    Section positive;
    std::optional<Section> negative;
    std::optional<Section> zero;
};

Picture parsePicture(const QString& text)
{
    const QStringList parts = sections(text);
    Picture p{parseSection(parts.value(0)), {}, {}};
    // An empty section counts as absent, so formatFloat() falls back to the positive one.
    if (parts.size() >= 2 && !parts[1].isEmpty())
        p.negative = parseSection(parts[1]);
    if (parts.size() >= 3 && !parts[2].isEmpty())
        p.zero = parseSection(parts[2]);
    return p;
}

// A report formats every value of a column with the same picture: parse each one once.
const Picture& picture(const QString& text)
{
    // One cache per thread, so no lock is needed. The reference returned holds only until a later
    // call adds a picture or clears the cache; use it before asking for another.
    thread_local QHash<QString, Picture> parsed;
    const auto found = parsed.constFind(text);
    if (found != parsed.cend())
        return *found;
    if (parsed.size() >= 256)
        parsed.clear();
    return *parsed.insert(text, parsePicture(text));
}

}  // namespace

QString formatFloat(const QString& pictureText, double value)
{
    if (!std::isfinite(value))
        return platform::legacy::delphiFloatText(value);
    // Whether the value is zero is judged at the positive section's decimals, so -0.004 in
    // "#,0.00;(#,0.00);Nil" prints "Nil".
    const Picture& p = picture(pictureText);
    const Rounded asPositive = roundDecimal(value, p.positive.maxDecimals);

    if (p.zero && asPositive.isZero())
        return formatSection(*p.zero, asPositive);
    // Rounded anew, because the negative section may have a different number of decimals.
    if (value < 0 && p.negative)
        return formatSection(*p.negative, roundDecimal(value, p.negative->maxDecimals));
    const QString text = formatSection(p.positive, asPositive);
    // No "-" before a value that rounded to zero: -0.004 in "0.00" prints "0.00".
    return value < 0 && !asPositive.isZero() ? QLatin1Char('-') + text : text;
}

namespace {

// A value with no picture to show it by. A floating-point number as the screens show it: a
// whole number with every digit (a code of 20 digits prints as it was typed, never rounded to
// 15 digits or in exponent form), another to 15 significant digits.
QString plainText(const QVariant& value)
{
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float)
        return value.toString();
    const double number = value.toDouble();
    return std::isfinite(number) ? platform::numberText(number) : platform::legacy::delphiFloatText(number);
}

// A number in the "HEX<digits>" picture; nothing when `format` is no such picture.
std::optional<QString> hexText(const QVariant& value, const QString& format)
{
    const int type = value.typeId();
    const bool number = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong ||
                        type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::UShort ||
                        type == QMetaType::Double || type == QMetaType::Float;
    if (!number || !format.startsWith(QLatin1String("HEX")))
        return std::nullopt;
    bool ok = false;
    const int digits = format.mid(3).toInt(&ok);
    const double whole = value.toDouble();
    // The comparison with floor() also turns away NaN. Above the bound a double no longer holds
    // every whole number, so the hexadecimal digits could be off.
    if (!ok || whole < 0 || whole != std::floor(whole) || whole > 9007199254740991.0)
        return plainText(value);   // no code: the number as it stands
    // Pads but does not cut: 255 in "HEX4" gives "00FF", while a longer code keeps all its digits.
    return QString::number(qint64(whole), 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// A number in the "CHOICE:a|b|c" picture; nothing when `format` is no such picture.
std::optional<QString> choiceText(const QVariant& value, const QString& format)
{
    static const QLatin1String kChoice("CHOICE:");
    // Strings and booleans are left to text(), which shows them without regard to the picture.
    if (!format.startsWith(kChoice) || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool)
        return std::nullopt;
    const QStringList texts = format.mid(kChoice.size()).split(QLatin1Char('|'));
    bool ok = false;
    const double number = value.toDouble(&ok);
    // In "CHOICE:Inhibit|Open|Preset" 1 gives "Open", while 3, -1 and 1.5 have no entry and print
    // as numbers.
    if (ok && number >= 0 && number < double(texts.size()) && number == std::floor(number))
        return texts.at(qsizetype(number));
    return plainText(value);
}

}  // namespace

QString choicePicture(const QStringList& texts)
{
    // A text must not contain "|" itself: choiceText() would split it in two and shift the names
    // after it.
    return QStringLiteral("CHOICE:") + texts.join(QLatin1Char('|'));
}

QString text(const QVariant& value, const QString& format)
{
    if (value.isNull() || !value.isValid())
        return {};
    // These two must come before the switch: formatFloat() would find no digit slots in "HEX4" and
    // print the picture itself in place of the number.
    if (const std::optional<QString> hex = hexText(value, format))
        return *hex;
    if (const std::optional<QString> choice = choiceText(value, format))
        return *choice;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return format.isEmpty() ? plainText(value) : formatFloat(format, value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return format.isEmpty() ? value.toString() : formatFloat(format, value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return value.toDate().toString(format.isEmpty() ? QStringLiteral("M/d/yyyy") : format);
    case QMetaType::QTime:
        return value.toTime().toString(format.isEmpty() ? QStringLiteral("h:mm:ss AP") : format);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!format.isEmpty())
            return dt.toString(format);
        // Without a format, a time of exactly midnight is taken as a date alone and left out.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("M/d/yyyy"))
                                        : dt.toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
    }
    default:
        return value.toString();
    }
}

}  // namespace DisplayFormat
