#include "shell/kit/numberreader.h"

#include "platform/table/fielddef.h"
#include "platform/text/messagetext.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>
#include <algorithm>

namespace kit {

namespace {

// `text` as a plain number (platform::isPlainNumber) when it is written as the screens show an
// amount: the "$" and the commas between thousands taken off.
QString withoutMoneyForm(QString text)
{
    static const QRegularExpression kGrouped(QStringLiteral("^\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    QString sign;
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        sign = text.left(1), text.remove(0, 1);
    if (text.startsWith(u'$'))
        text.remove(0, 1);
    if (kGrouped.match(text).hasMatch())
        text.remove(u',');
    return sign + text;
}

QString takesInWords(int decimals)
{
    if (decimals == 0)
        return QStringLiteral("a whole number");
    if (decimals == 2)
        return QStringLiteral("an amount such as 12.50");
    return QStringLiteral("a number of at most %1 decimals").arg(decimals);
}

// The digits of the plain number `text` in units of its `decimals`-th decimal: nothing when
// more digits than 64 bits count; `finer` set when a digit past that decimal is not 0.
std::optional<qint64> unitsOf(const QString& text, int decimals, bool& finer)
{
    const bool negative = text.startsWith(u'-');
    QString number = text;
    if (number.startsWith(u'-') || number.startsWith(u'+'))
        number.remove(0, 1);
    const qsizetype point = number.indexOf(u'.');
    const QString whole = point < 0 ? number : number.left(point);
    const QString fraction = point < 0 ? QString() : number.mid(point + 1);
    finer = std::any_of(fraction.cbegin() + std::min<qsizetype>(decimals, fraction.size()), fraction.cend(),
                        [](QChar c) { return c != u'0'; });
    QString digits = whole + fraction.left(decimals).leftJustified(decimals, u'0');
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    constexpr int kMostDigits = 18;   // every number of 18 digits fits in 64 bits
    if (digits.size() > kMostDigits)
        return std::nullopt;
    const qint64 units = digits.isEmpty() ? 0 : digits.toLongLong();
    return negative ? -units : units;
}

}  // namespace

double TypedNumber::value() const
{
    double v = double(units.value_or(0));
    for (int d = 0; d < decimals; ++d)
        v /= 10;
    return v;
}

QString unitsText(qint64 units, int decimals)
{
    const quint64 magnitude = units < 0 ? quint64(-(units + 1)) + 1 : quint64(units);
    QString digits = QString::number(magnitude);
    if (decimals > 0) {
        digits = digits.rightJustified(decimals + 1, u'0');
        digits.insert(digits.size() - decimals, u'.');
    }
    return units < 0 ? QLatin1Char('-') + digits : digits;
}

TypedNumber readNumber(QStringView typed, const NumberRule& rule, const QString& box)
{
    TypedNumber result;
    result.decimals = rule.decimals;
    const QString text = typed.trimmed().toString();
    const auto refuse = [&](const QString& why) {
        result.refusal = box.isEmpty() ? why : box + QStringLiteral(": ") + why;
        return result;
    };
    const QString quoted = QLatin1Char('"') + platform::startOf(text) + QLatin1Char('"');
    if (text.isEmpty()) {
        result.units = 0;
        result.empty = true;
        return result;
    }
    const QString plain = withoutMoneyForm(text);
    if (!platform::isPlainNumber(plain))
        return refuse(QStringLiteral("%1 is not %2").arg(quoted, takesInWords(rule.decimals)));
    bool finer = false;
    const std::optional<qint64> units = unitsOf(plain, rule.decimals, finer);
    if (finer)
        return refuse(rule.decimals == 0
                          ? QStringLiteral("%1 is not a whole number").arg(quoted)
                          : QStringLiteral("%1 has more decimals than the register keeps (%2)").arg(quoted).arg(rule.decimals));
    const bool below = units ? *units < rule.least : plain.startsWith(u'-');
    const bool above = units ? *units > rule.most : !below;
    if ((below || above) && !rule.outOfRange.isEmpty())
        return refuse(rule.outOfRange);
    if (below)
        return refuse(rule.least == std::numeric_limits<qint64>::min()
                          ? QStringLiteral("%1 is less than the register can hold").arg(quoted)
                          : QStringLiteral("%1 is below %2, the least the register takes")
                                .arg(quoted, unitsText(rule.least, rule.decimals)));
    if (above)
        return refuse(rule.most == std::numeric_limits<qint64>::max()
                          ? QStringLiteral("%1 is more than the register can hold").arg(quoted)
                          : QStringLiteral("%1 is above %2, the most the register takes")
                                .arg(quoted, unitsText(rule.most, rule.decimals)));
    result.units = units;
    return result;
}

QString boxName(const QString& caption)
{
    return QLatin1Char('"') + caption + QLatin1Char('"');
}

QString cellName(const QAbstractItemView* grid, const QModelIndex& index)
{
    const QAbstractItemModel* model = grid->model();
    const QString title = model->headerData(index.column(), Qt::Horizontal).toString().simplified();
    const auto* table = qobject_cast<const QTableView*>(grid);
    if (table && table->verticalHeader()->isVisible())
        return QStringLiteral("%1, row %2").arg(title, model->headerData(index.row(), Qt::Vertical).toString());
    for (int column = 0; column < model->columnCount(index.parent()); ++column) {
        const QModelIndex cell = model->index(index.row(), column, index.parent());
        const QString text = cell.data().toString().trimmed();
        if (column != index.column() && !(cell.flags() & Qt::ItemIsEditable) && !text.isEmpty())
            return QStringLiteral("%1, %2").arg(title, text);
    }
    return QStringLiteral("%1, row %2").arg(title).arg(index.row() + 1);
}

}  // namespace kit
