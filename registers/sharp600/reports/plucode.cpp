/*
 * Splits a register's 14-digit item number into a code and a form, then looks items up by that
 * pair in rows held from a programming table. ClassifyItemCode makes the pair, ItemCatalogue::find
 * uses it as the key, and name goes through find and falls back to a fixed text. The catalogue has
 * to be filled through readOnce before a lookup can hit. A pointer from find holds only until the
 * rows are cleared or read again.
 */
#include "registers/sharp600/reports/plucode.h"

#include "platform/table/table.h"
#include "registers/sharp/sharpplucode.h"

#include <QByteArray>

namespace sharp600 {

namespace {
constexpr int kCodeDigits = 14;
// The position is the type number, so both conversions below depend on this order.
constexpr const char* kTypeTexts[] = {"PLU", "EAN_13", "EAN_8", "UPC_A", "UPC_E"};
}  // namespace

QString ItemCodeTypeText(int type)
{
    return type >= 0 && type < int(std::size(kTypeTexts)) ? QString::fromLatin1(kTypeTexts[type]) : QString();
}

int ItemCodeTypeOf(const QString& text)
{
    for (int type = 0; type < int(std::size(kTypeTexts)); ++type)
        if (text == QLatin1String(kTypeTexts[type]))
            return type;
    return -1;
}

QString ItemCode::typeText() const
{
    return ItemCodeTypeText(type);
}

ItemCode ClassifyItemCode(qint64 digits)
{
    // Restores the leading zeros a number loses: 1234 becomes 00000000001234, matches the eight
    // zeros and leaves 001234, read as 1234.
    const QByteArray text = QByteArray::number(digits).rightJustified(kCodeDigits, '0');
    for (const sharp::PluCodeType& form : sharp::kPluCodeTypes) {
        const QByteArray prefix(form.prefix);
        if (text.startsWith(prefix))
            return {text.mid(prefix.size()).toLongLong(), form.type};
    }
    return {digits, -1};
}

void ItemCatalogue::read(platform::Table* table)
{
    m_rows.clear();
    // Set before the null check, so a missing table counts as read and is not opened again until
    // clear().
    m_loaded = true;
    if (!table)
        return;
    const auto column = [table](const QString& name) { return table->hasField(name) ? name : QString(); };
    const QString description = column(QStringLiteral("Description"));
    const QString dept = column(QStringLiteral("DeptNumber"));
    const QString price = column(QStringLiteral("Price1"));
    const QString sign = column(QStringLiteral("Sign"));
    std::array<QString, 5> priceNames;
    for (int level = 2; level <= 6; ++level)
        priceNames[size_t(level - 2)] = column(QStringLiteral("PriceName%1").arg(level));
    const auto valueOf = [table](const QString& name) { return name.isEmpty() ? QVariant() : table->value(name); };
    for (bool more = table->first(); more; more = table->next()) {
        // A double holds a 14-digit code exactly, being below 2^53.
        const QPair<qint64, int> key{qint64(table->value(QStringLiteral("PLUCode")).toDouble()),
                                     table->value(QStringLiteral("Type")).toInt()};
        if (m_rows.contains(key))
            continue;   // the first row of a code and form, as a search by key finds it
        ItemRow row;
        row.description = valueOf(description).toString();
        for (size_t i = 0; i < priceNames.size(); ++i)
            row.priceNames[i] = valueOf(priceNames[i]).toString();
        row.deptNumber = valueOf(dept).toInt();
        row.price1 = valueOf(price);
        row.negative = valueOf(sign).toInt() != 0;
        m_rows.insert(key, row);
    }
}

const ItemRow* ItemCatalogue::find(const ItemCode& code) const
{
    if (!code.hasForm())
        return nullptr;
    const auto it = m_rows.constFind({code.code, code.type});
    return it == m_rows.constEnd() ? nullptr : &*it;
}

QString ItemCatalogue::name(const ItemCode& code, int level, bool levelNames) const
{
    const ItemRow* row = find(code);
    if (!row)
        return undefined();
    // An empty level name is returned as it is, without falling back to the description.
    if (levelNames && level >= 2 && level <= 6)
        return row->priceNames[size_t(level - 2)];
    return row->description;
}

}  // namespace sharp600
