/*
 * Carries the kept columns from a table's "_Sav" copy into rows being received. Load reads the
 * copy once into a hash from key text to kept values; apply builds the same text from a row's key
 * and writes the values found over the row's own. Both sides follow the order of m_key and m_kept,
 * so values and places match by position.
 */
#include "engine/savedcolumns.h"

#include "platform/table/table.h"
#include "platform/table/tablefiles.h"

#include <stdexcept>

QStringList SavedColumnsOf(const FileSpec& spec)
{
    // A declared list replaces the rule below; the two are not combined.
    if (spec.mergeColumns)
        return ColumnList(spec.mergeColumns);
    QStringList kept;
    for (const FieldSpec& f : spec.layout.fields)
        if (f.column && !f.inRecord())
            kept << QLatin1String(f.column);
    return kept;
}

QStringList SavedKeyOf(const FileSpec& spec)
{
    if (spec.layout.indexes.empty())
        return {};
    // The first index is taken as the primary key, so a spec has to declare that one first.
    return spec.layout.indexDefs().front().fields;
}

// Key values as text: a code read back as 2 and saved as 2.0 are the same key.
QString SavedColumns::keyText(const QVariantList& values)
{
    QString text;
    for (const QVariant& v : values) {
        bool number = false;
        const double d = v.toDouble(&number);
        // 17 significant digits keep different doubles apart, and the 0x1F after each value keeps
        // "a", "bc" from giving the same key as "ab", "c".
        text += (number ? QString::number(d, 'g', 17) : v.toString()) + QChar(0x1F);
    }
    return text;
}

std::unique_ptr<SavedColumns> SavedColumns::Load(const platform::Table& table, const FileSpec& spec)
{
    const QString name = table.name() + QStringLiteral("_Sav");
    if (!platform::tablefiles::exists(table.folder(), name))
        return nullptr;
    auto saved = std::make_unique<SavedColumns>();
    saved->m_key = SavedKeyOf(spec);
    saved->m_kept = SavedColumnsOf(spec);
    // An empty object, not null: null means there is no copy, while this one makes apply do
    // nothing.
    if (saved->m_key.isEmpty() || saved->m_kept.isEmpty())
        return saved;
    platform::Table t(table.folder(), name);
    t.open();
    QList<platform::Table::Field> key, kept;
    for (const QString& column : saved->m_key)
        key << t.field(column);
    for (const QString& column : saved->m_kept)
        kept << t.field(column);
    for (bool more = t.first(); more; more = t.next()) {
        QVariantList keyValues, values;
        for (const platform::Table::Field& f : key)
            keyValues << t.value(f);
        for (const platform::Table::Field& f : kept)
            values << t.value(f);
        saved->m_rows.insert(keyText(keyValues), values);
    }
    return saved;
}

void SavedColumns::resolve(const RecordLayout* layout) const
{
    if (layout == m_layout)
        return;
    const auto placeOf = [layout](const QString& column) {
        const int at = layout ? layout->columnIndex(column) : -1;
        if (at < 0)
            throw std::out_of_range(QStringLiteral("The row has no column \"%1\"").arg(column).toStdString());
        return at;
    };
    m_keyAt.clear();
    m_keptAt.clear();
    for (const QString& column : m_key)
        m_keyAt << placeOf(column);
    for (const QString& column : m_kept)
        m_keptAt << placeOf(column);
    // Set last: if placeOf throws, a later call with this layout looks the columns up again.
    m_layout = layout;
}

void SavedColumns::apply(RecordRow& row) const
{
    // Returns before resolve, so with nothing saved a row lacking one of the columns does not
    // throw.
    if (m_rows.isEmpty())
        return;
    resolve(row.layout());
    QVariantList keyValues;
    for (int at : m_keyAt)
        keyValues << row.at(at);
    const auto found = m_rows.constFind(keyText(keyValues));
    if (found == m_rows.cend())
        return;
    for (int i = 0; i < m_keptAt.size(); ++i)
        row[m_keptAt[i]] = found->at(i);
}
