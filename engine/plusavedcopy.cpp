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
    return {code.isNull() ? -1 : qint64(std::llround(code.toDouble())), m_typeColumn.isEmpty() ? 0 : type.toInt()};
}

std::shared_ptr<const PluSavedCopy> PluSavedCopy::Load(const platform::Table& table, const QString& typeColumn,
                                                       const QStringList& keptColumns)
{
    const QString name = table.name() + QStringLiteral("_Sav");
    if (!platform::tablefiles::exists(table.folder(), name))
        return nullptr;
    auto saved = std::make_shared<PluSavedCopy>();
    saved->m_typeColumn = typeColumn;
    saved->m_keptColumns = keptColumns;
    platform::Table t(table.folder(), name);
    t.open();
    const platform::Table::Field code = t.field(kSavedCode),
                                 type = typeColumn.isEmpty() ? platform::Table::Field() : t.field(typeColumn),
                                 onSale = t.field(kSavedOnSale), price = t.field(kSavedPrice1), salePrice = t.field(kSavedSalePrice);
    platform::Table::Field group[3], groupDesc[3];
    for (int level = 0; level < 3; ++level) {
        group[level] = t.field(savedGroupColumn(level));
        groupDesc[level] = t.field(savedGroupDescColumn(level));
    }
    QList<platform::Table::Field> kept;
    for (const QString& column : keptColumns)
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
        if (keptAny || row.onSale)
            saved->m_rows.insert(saved->keyOf(t.value(code), type.isValid() ? t.value(type) : QVariant()), row);
    }
    return saved;
}

void PluSavedCopy::apply(RecordRow& row) const
{
    const auto found =
        m_rows.constFind(keyOf(row.value(kSavedCode), m_typeColumn.isEmpty() ? QVariant() : row.value(m_typeColumn)));
    if (found == m_rows.cend())
        return;
    for (int level = 0; level < 3; ++level)
        if (!found->group[level].isNull()) {
            row.setValue(savedGroupColumn(level), found->group[level]);
            row.setValue(savedGroupDescColumn(level), found->groupDesc[level]);
        }
    for (int i = 0; i < m_keptColumns.size(); ++i)
        if (!found->kept[i].isNull())
            row.setValue(m_keptColumns[i], found->kept[i]);
    if (found->onSale && savedCents(row.value(kSavedPrice1)) == savedCents(found->salePrice)) {
        row.setValue(kSavedPrice1, found->price1);
        row.setValue(kSavedOnSale, true);
        row.setValue(kSavedSalePrice, found->salePrice);
    }
}
