/*
 * Carries values kept on the PC over to rows of a PLU table. Load reads the table's "_Sav" copy
 * into memory, grouped by PLU code and, where the key names a type column, by type. apply then
 * looks up a row through the same keyOf and puts back user groups, the kept columns and a running
 * sale. Column names left empty in PluSavedKey switch the matching by type or by place off.
 */
#include "engine/plusavedcopy.h"

#include "platform/legacy/bankersround.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"

#include <cmath>

namespace {

const QString kSavedCode = QStringLiteral("PLUCode");
const QString kSavedPrice1 = QStringLiteral("Price1");
const QString kSavedOnSale = QStringLiteral("OnSale");
const QString kSavedSalePrice = QStringLiteral("SalePrice");

QString savedGroupColumn(int level) { return QStringLiteral("UserGroup%1").arg(level + 1); }
QString savedGroupDescColumn(int level) { return QStringLiteral("UserGroup%1Desc").arg(level + 1); }

qint64 savedCents(const QVariant& v)
{
    return platform::legacy::bankersRound(v.toDouble() * 100);
}

}  // namespace

// Codes of 13 and 14 digits are beyond 32 bits: the key is the whole code.
QPair<qint64, int> PluSavedCopy::keyOf(const QVariant& code, const QVariant& type) const
{
    // A missing code becomes -1, and without a type column the second part is 0 for every row.
    // Load and find both build keys here, so they cannot drift apart.
    return {code.isNull() ? -1 : qint64(std::llround(code.toDouble())), m_key.typeColumn.isEmpty() ? 0 : type.toInt()};
}

qint64 PluSavedCopy::cents(const QVariant& price) const
{
    // A conversion given in the key takes precedence over the default of price times 100, rounded.
    return m_key.cents ? m_key.cents(price) : savedCents(price);
}

std::shared_ptr<const PluSavedCopy> PluSavedCopy::Load(const platform::Table& table, const PluSavedKey& key)
{
    const QString name = table.name() + QStringLiteral("_Sav");
    // Without a saved copy the caller gets a null pointer, not an empty object.
    if (!platform::tablefiles::exists(table.folder(), name))
        return nullptr;
    auto saved = std::make_shared<PluSavedCopy>();
    saved->m_key = key;
    platform::Table t(table.folder(), name);
    t.open();
    const auto fieldOrNone = [&t](const QString& column) {
        return column.isEmpty() ? platform::Table::Field() : t.field(column);
    };
    const platform::Table::Field code = t.field(kSavedCode), type = fieldOrNone(key.typeColumn),
                                 place = fieldOrNone(key.placeColumn), onSale = t.field(kSavedOnSale),
                                 price = t.field(kSavedPrice1), salePrice = t.field(kSavedSalePrice);
    platform::Table::Field group[3], groupDesc[3];
    for (int level = 0; level < 3; ++level) {
        group[level] = t.field(savedGroupColumn(level));
        groupDesc[level] = t.field(savedGroupDescColumn(level));
    }
    QList<platform::Table::Field> kept;
    for (const QString& column : key.keptColumns)
        kept << t.field(column);
    for (bool more = t.first(); more; more = t.next()) {
        Row row;
        bool keptAny = false;
        for (int level = 0; level < 3; ++level) {
            row.group[level] = t.value(group[level]);
            row.groupDesc[level] = t.value(groupDesc[level]);
            keptAny = keptAny || !row.group[level].isNull();
        }
        for (const platform::Table::Field& f : kept) {
            row.kept << t.value(f);
            keptAny = keptAny || !row.kept.last().isNull();
        }
        row.onSale = t.value(onSale).toBool();
        if (row.onSale) {
            row.price1 = t.value(price);
            row.salePrice = t.value(salePrice);
        }
        // This creates an empty list for the key even when the row is then not stored, which is
        // why find also tests for empty lists.
        QList<Row>& rows = saved->m_rows[saved->keyOf(t.value(code), type.isValid() ? t.value(type) : QVariant())];
        if (place.isValid()) {
            // every row counts: the one at a received row's place decides even when it kept nothing
            row.place = t.value(place).toInt();
            rows << row;
        } else if (keptAny || row.onSale) {
            // Without places one row per key is held: a later row with something to keep replaces
            // an earlier one, and a row with nothing to keep replaces none.
            rows = {row};
        }
    }
    return saved;
}

const PluSavedCopy::Row* PluSavedCopy::find(const RecordRow& row) const
{
    const auto found = m_rows.constFind(
        keyOf(row.value(kSavedCode), m_key.typeColumn.isEmpty() ? QVariant() : row.value(m_key.typeColumn)));
    if (found == m_rows.cend() || found->isEmpty())
        return nullptr;
    if (!m_key.placeColumn.isEmpty()) {
        const int place = row.value(m_key.placeColumn).toInt();
        for (const Row& r : *found)
            if (r.place == place)
                return &r;
    }
    // Reached when no places are used or none matches; the first row saved for the key then stands
    // in.
    return &found->first();
}

void PluSavedCopy::apply(RecordRow& row) const
{
    const Row* found = find(row);
    if (!found)
        return;
    // A group that was empty in the copy leaves the row's own value alone; the description goes
    // along with its group.
    for (int level = 0; level < 3; ++level)
        if (!found->group[level].isNull()) {
            row.setValue(savedGroupColumn(level), found->group[level]);
            row.setValue(savedGroupDescColumn(level), found->groupDesc[level]);
        }
    for (int i = 0; i < m_key.keptColumns.size(); ++i)
        if (!found->kept[i].isNull())
            row.setValue(m_key.keptColumns[i], found->kept[i]);
    // Restores the sale only while the row still has the sale price. With a regular 2.49 and a
    // sale price of 1.99, a row at 1.99 gets Price1 2.49 and is marked on sale; a row at 2.29
    // keeps its price. Comparing in cents avoids mismatches from binary fractions.
    if (found->onSale && cents(row.value(kSavedPrice1)) == cents(found->salePrice)) {
        row.setValue(kSavedPrice1, found->price1);
        row.setValue(kSavedOnSale, true);
        row.setValue(kSavedSalePrice, found->salePrice);
    }
}
