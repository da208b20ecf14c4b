/*
 * Gives reports two kinds of cursor behind one interface: one forwards to an open table, the other
 * walks rows held in memory.
 */
#include "shell/report/reportdatasource.h"

#include "platform/table/table.h"

bool TableDataSource::first()
{
    return m_table.first();
}

bool TableDataSource::next()
{
    return m_table.next();
}

bool TableDataSource::eof() const
{
    return m_table.eof();
}

bool TableDataSource::hasField(const QString& field) const
{
    return m_table.hasField(field);
}

QVariant TableDataSource::value(const QString& field) const
{
    // Both ends at once is taken as an empty table; at eof() alone the table is still asked.
    if (m_table.eof() && m_table.bof())
        return {};
    return m_table.value(field);
}

RowsDataSource::RowsDataSource(QStringList fields, QList<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
    // Names differing only in case share one entry, and the later column wins.
    for (int i = 0; i < m_fields.size(); ++i)
        m_index.insert(m_fields[i].toLower(), i);
}

bool RowsDataSource::first()
{
    m_pos = 0;
    return !m_rows.isEmpty();
}

bool RowsDataSource::next()
{
    if (m_pos < m_rows.size())
        ++m_pos;
    return m_pos < m_rows.size();
}

bool RowsDataSource::hasField(const QString& field) const
{
    return m_index.contains(field.toLower());
}

QVariant RowsDataSource::value(const QString& field) const
{
    if (m_pos >= m_rows.size())
        return {};
    // An unknown field looks up column -1, and QList::value() answers an index out of range with
    // an empty QVariant, as it does for a short row.
    return m_rows[m_pos].value(m_index.value(field.toLower(), -1));
}
