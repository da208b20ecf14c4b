#include "quickbooks/iiftext.h"

#include "quickbooks/cp1252.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <optional>

namespace qb::iif {

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString stripZeros(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString durationOfMinutes(qint64 minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(twoDigits(int(minutes % 60)));
}

}  // namespace

QString date(const QDate& day)
{
    return twoDigits(day.month()) + QLatin1Char('/') + twoDigits(day.day()) + QLatin1Char('/') +
           twoDigits(day.year() % 100);
}

// The text of a value that is a whole number of ten-thousandths (as register amounts and
// counts are) below 1e9, built from the integer: the same text the general form gives, since
// the value's noise lies far below its fifteenth digit. Unset for any other value. Written
// digit by digit, as a file of a year of polls holds millions of these.
static std::optional<QString> tenThousandthsText(double value)
{
    if (std::fabs(value) >= 1e9)
        return std::nullopt;
    const double scaled = value * 10000;
    const qint64 units = std::llround(scaled);
    if (units == 0 || std::fabs(scaled - double(units)) > 1e-4)
        return std::nullopt;
    char digits[24];
    char* const end = digits + sizeof digits;
    char* at = end;
    qint64 fraction = std::llabs(units) % 10000;
    if (fraction != 0) {
        int places = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        for (; places > 0; --places, fraction /= 10)
            *--at = char('0' + fraction % 10);
        *--at = '.';
    }
    qint64 whole = std::llabs(units) / 10000;
    do {
        *--at = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (units < 0)
        *--at = '-';
    return QString::fromLatin1(at, end - at);
}

QString generalNumber(double value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    if (const std::optional<QString> text = tenThousandthsText(value))
        return *text;
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        const int integerDigits = int(std::floor(std::log10(std::fabs(value)))) + 1;
        text = stripZeros(QString::number(value, 'f', std::clamp(15 - integerDigits, 0, 15)));
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString currencyText(double value)
{
    return generalNumber(std::round(value * 10000) / 10000);
}

QString twoDecimalText(double value)
{
    const QString fixed = QString::number(std::fabs(value), 'f', 2);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString grouped = fixed.left(point);
    for (qsizetype at = grouped.size() - 3; at > 0; at -= 3)
        grouped.insert(at, QLatin1Char(','));
    grouped += fixed.mid(point);
    return value < 0 && fixed != QLatin1String("0.00") ? QLatin1Char('-') + grouped : grouped;
}

double roundCents(double value)
{
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double cents = std::nearbyint(value * 100);
    std::fesetround(mode);
    return cents / 100;
}

QString hoursMinutesDuration(double value)
{
    if (value <= 0)
        return QStringLiteral("00:00");
    const double hours = std::floor(value);
    const auto minutes = qint64(std::llround((value - hours) * 100));
    return QStringLiteral("%1:%2").arg(qint64(hours), 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

QString decimalHoursDuration(double value)
{
    if (value <= 0)
        return QStringLiteral("00:00");
    return durationOfMinutes(std::llround(value * 60));
}

// `value` written at `out` in Windows-1252, a TAB or line break as a blank; returns whether
// it held one. One byte a character, and no other character becomes those bytes.
static bool writeValue(const QString& value, char* out, int* unmapped)
{
    const int missing = writeCp1252(value, out);
    if (unmapped)
        *unmapped += missing;
    bool changed = false;
    for (char* end = out + value.size(); out != end; ++out)
        if (*out == '\t' || *out == '\r' || *out == '\n') {
            *out = ' ';
            changed = true;
        }
    return changed;
}

QByteArray encode(const QList<Line>& lines, int* cleaned, int* unmapped)
{
    qsizetype size = 0;
    for (const Line& line : lines) {
        for (const QString& value : line)
            size += value.size() + 1;   // and its TAB, or the CR after the last
        size += line.isEmpty() ? 2 : 1;
    }
    QByteArray bytes(size, Qt::Uninitialized);
    char* out = bytes.data();
    for (const Line& line : lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (i > 0)
                *out++ = '\t';
            if (writeValue(line[i], out, unmapped) && cleaned)
                ++*cleaned;
            out += line[i].size();
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    return bytes;
}

}  // namespace qb::iif
