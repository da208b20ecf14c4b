#include "shell/kit/viewwindow.h"

#include "shell/kit/datatable.h"

#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"
#include "platform/table/tablestorage.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace kit {

namespace storage = platform::storage;
using platform::TableError;

namespace {

void execOrThrow(QSqlQuery& q, const QString& table)
{
    if (!q.exec())
        throw TableError(TableError::Database, QStringLiteral("Table '%1': %2").arg(table, q.lastError().text()));
}

}  // namespace

// The rows' SQL table as the cursor's connection names it.
QString ViewWindow::source() const
{
    if (!m_table.isOpen())
        throw TableError(TableError::NotOpen, QStringLiteral("Table '%1' is not open").arg(m_table.tableName()));
    return m_table.table().sqlSource();
}

// The cursor's own conditions (range, filter, master link), so a page shows what the
// cursor walks.
QString ViewWindow::where(QVariantList& binds) const
{
    return m_table.table().viewCondition(binds);
}

// The index's order (as the cursor sorts: its columns with their collation and
// directions, then the row id), or the chosen field's; `reverse` turns every term round.
QString ViewWindow::order(bool reverse) const
{
    const platform::TableSchema& schema = m_table.schema();
    const QString up = reverse ? QStringLiteral(" DESC") : QString();
    const QString down = reverse ? QString() : QStringLiteral(" DESC");
    QStringList terms;
    if (!m_orderField.isEmpty()) {
        terms << storage::compareTerm(m_table.fieldDef(m_orderField), false) + up;
    } else if (const platform::IndexDef* index = schema.index(m_table.indexName())) {
        for (const QString& name : index->fields)
            terms << storage::compareTerm(*schema.field(name), index->isCaseInsensitive())
                         + (index->isDescending(name) ? down : up);
    }
    terms << QStringLiteral("\"_rid\"") + up;
    return terms.join(QStringLiteral(", "));
}

int ViewWindow::count() const
{
    if (!m_table.isOpen())
        return 0;
    QVariantList binds;
    const QString w = where(binds);
    QSqlQuery q(m_table.table().session().database());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(source(), w));
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    ++m_statements;
    execOrThrow(q, m_table.tableName());
    q.next();
    const int n = q.value(0).toInt();
    q.finish();
    return n;
}

ViewWindow::Rows ViewWindow::select(bool reverse, int limit, int offset) const
{
    Rows rows;
    if (!m_table.isOpen() || limit <= 0)
        return rows;
    const platform::TableSchema& schema = m_table.schema();
    QStringList columns;
    for (const platform::FieldDef& f : schema.fields)
        columns << storage::quoteIdent(f.name);
    QVariantList binds;
    const QString w = where(binds);
    QSqlQuery q(m_table.table().session().database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT \"_rid\", %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ? OFFSET ?")
                  .arg(columns.join(QStringLiteral(", ")), source(), w, order(reverse)));
    int i = 0;
    for (const QVariant& v : std::as_const(binds))
        q.bindValue(i++, v);
    q.bindValue(i++, limit);
    q.bindValue(i, std::max(0, offset));
    ++m_statements;
    execOrThrow(q, m_table.tableName());
    while (q.next()) {
        rows.ids << q.value(0).toLongLong();
        QVector<QVariant> row(int(schema.fields.size()));
        for (int c = 0; c < row.size(); ++c)
            row[c] = q.value(c + 1);
        rows.values << std::move(row);
    }
    q.finish();   // never hold the file between calls, as the cursor does not
    m_rowsRead += int(rows.ids.size());
    return rows;
}

QVariant ViewWindow::typed(int field, const QVariant& stored) const
{
    const auto& fields = m_table.schema().fields;
    return field >= 0 && size_t(field) < fields.size() ? storage::fromStorage(fields[size_t(field)], stored) : QVariant();
}

ViewWindow::Rows ViewWindow::read(int first, int count) const
{
    return select(false, count, first);
}

ViewWindow::Rows ViewWindow::readFromEnd(int fromEnd, int count) const
{
    Rows rows = select(true, count, fromEnd);
    std::reverse(rows.ids.begin(), rows.ids.end());
    std::reverse(rows.values.begin(), rows.values.end());
    return rows;
}

QVector<QVariantList> ViewWindow::readSorted(const QStringList& fields) const
{
    QVector<QVariantList> rows;
    if (!m_table.isOpen() || fields.isEmpty())
        return rows;
    QStringList columns, order;
    QList<const platform::FieldDef*> defs;
    for (const QString& name : fields) {
        const platform::FieldDef& def = m_table.fieldDef(name);
        defs << &def;
        columns << storage::quoteIdent(def.name);
        order << storage::compareTerm(def, false);
    }
    QVariantList binds;
    const QString w = where(binds);
    QSqlQuery q(m_table.table().session().database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                  .arg(columns.join(QStringLiteral(", ")), source(), w, order.join(QStringLiteral(", "))));
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    ++m_statements;
    execOrThrow(q, m_table.tableName());
    while (q.next()) {
        QVariantList row;
        row.reserve(defs.size());
        for (int c = 0; c < defs.size(); ++c)
            row << storage::fromStorage(*defs[c], q.value(c));
        rows << std::move(row);
    }
    q.finish();
    m_rowsRead += int(rows.size());
    return rows;
}

// ------------------------------------------------------------------------------ cache

void RowCache::clear()
{
    m_pages.clear();
    m_recent.clear();
}

int RowCache::loadPage(int index, int total)
{
    const int page = index / m_pageSize;
    if (const auto it = m_pages.constFind(page); it != m_pages.cend()) {
        m_recent.removeOne(page);
        m_recent.append(page);
        return int(it->size());
    }
    const int start = page * m_pageSize;
    ViewWindow::Rows rows;
    if (total >= 0 && start >= total)
        return 0;
    if (total >= 0 && start > total / 2) {
        const int end = std::min(total, start + m_pageSize);
        rows = m_reader.readFromEnd(total - end, end - start);
    } else {
        rows = m_reader.read(start, m_pageSize);
    }
    QVector<Row> loaded;
    loaded.reserve(rows.ids.size());
    for (int i = 0; i < rows.ids.size(); ++i) {
        Row row;
        row.id = rows.ids[i];
        row.stored = std::move(rows.values[i]);
        row.typed.resize(row.stored.size());
        row.converted.fill(false, row.stored.size());
        loaded.append(std::move(row));
    }
    const int n = int(loaded.size());
    m_pages.insert(page, std::move(loaded));
    m_recent.append(page);
    while (m_recent.size() > m_maxPages)
        m_pages.remove(m_recent.takeFirst());
    return n;
}

QVariant RowCache::value(const Row& row, int field) const
{
    if (field < 0 || field >= row.stored.size())
        return QVariant();
    if (!row.converted[field]) {
        row.typed[field] = m_reader.typed(field, row.stored[field]);
        row.converted[field] = true;
    }
    return row.typed[field];
}

const RowCache::Row* RowCache::row(int index, int total)
{
    if (index < 0)
        return nullptr;
    loadPage(index, total);
    const auto it = m_pages.constFind(index / m_pageSize);
    if (it == m_pages.cend())
        return nullptr;
    const int offset = index % m_pageSize;
    return offset < it->size() ? &(*it)[offset] : nullptr;
}

}  // namespace kit
