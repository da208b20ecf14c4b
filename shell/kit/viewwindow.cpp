/*
 * Serves the rows of a table's view by position, through SQL made from the table's current index
 * and conditions, and keeps them in pages. The positioned reads of ViewWindow share select(),
 * which turns a position into LIMIT and OFFSET, while readSorted() runs a statement of its own
 * over the whole view. RowCache fills its pages from those reads, or from rows the cursor already
 * holds through adopt(), and converts a stored value when it is first asked for. It does not
 * notice a change of the view or its rows: a page stays as it was read until it is evicted or
 * clear() is called.
 */
#include "shell/kit/viewwindow.h"

#include "shell/kit/datatable.h"

#include "platform/table/bulk.h"
#include "platform/table/rowstatement.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablestorage.h"

#include <algorithm>

namespace kit {

namespace storage = platform::storage;
using platform::TableError;

// The rows' SQL table as the cursor's connection names it.
QString ViewWindow::source() const
{
    // select() and readSorted() return no rows for a closed table before they get here, so their
    // callers see an empty result and not this error.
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
        // For an index on "Group*;Name" the forward order is Group DESC, Name, _rid, and the
        // reverse is Group, Name DESC, _rid DESC. Each term has to turn, or the reversed read
        // would not be the same list backwards.
        for (const QString& name : index->fields)
            terms << storage::compareTerm(*schema.field(name), index->isCaseInsensitive())
                         + (index->isDescending(name) ? down : up);
    }
    // The row id settles ties between equal keys. Without it SQLite could order such rows
    // differently from one statement to the next, and neighbouring pages could repeat or miss a
    // row.
    terms << QStringLiteral("\"_rid\"") + up;
    return terms.join(QStringLiteral(", "));
}

// The cursor's own count: without a condition SQLite counts the table's pages rather than
// its rows, and the screen's record counter asks for the same number.
int ViewWindow::count() const
{
    return m_table.isOpen() ? m_table.recordCount() : 0;
}

// Rows with every field, or with fields number `fields` only.
ViewWindow::Rows ViewWindow::select(bool reverse, int limit, int offset, const QVector<int>* fields) const
{
    Rows rows;
    // SQLite takes a negative LIMIT as no limit at all, so a count below zero must not reach the
    // statement.
    if (!m_table.isOpen() || limit <= 0)
        return rows;
    const platform::TableSchema& schema = m_table.schema();
    QStringList columns;
    if (fields)
        for (int f : *fields)
            columns << storage::quoteIdent(schema.fields[size_t(f)].name);
    else
        for (const platform::FieldDef& f : schema.fields)
            columns << storage::quoteIdent(f.name);
    QVariantList binds;
    const QString w = where(binds);
    // The binds must follow the order of the placeholders in the text: those of the condition
    // first, then LIMIT, then OFFSET.
    binds << limit << std::max(0, offset);
    ++m_statements;
    const QString sql = QStringLiteral("SELECT \"_rid\"%1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ? OFFSET ?")
                            .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns.join(QStringLiteral(", ")),
                                 source(), w, order(reverse));
    const int width = int(columns.size());
    platform::readRows(m_table.table(), sql, binds, [&](const platform::RowStatement& read) {
        rows.ids << read.integer(0);
        QVector<QVariant> row(width);
        // Column 0 of the result is the row id, so field c of the row stands at c + 1.
        for (int c = 0; c < width; ++c)
            row[c] = read.stored(c + 1);
        rows.values << std::move(row);
    });
    // Counted only after the read is through: one that throws has raised the statement count but
    // not this one.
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

ViewWindow::Rows ViewWindow::readFields(int first, int count, const QVector<int>& fields) const
{
    return select(false, count, first, &fields);
}

ViewWindow::Rows ViewWindow::readFromEnd(int fromEnd, int count) const
{
    // Reads from the end in reversed order, so OFFSET skips only the `fromEnd` rows after the
    // stretch, then turns the rows back. With 200 rows, fromEnd 8 and count 64 give positions 128
    // to 191.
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
        // The listed fields alone decide the order, not the index or the order field. Rows equal
        // in all of them come in no fixed order, which matters little here since the view is read
        // whole and not in pages.
        order << storage::compareTerm(def, false);
    }
    QVariantList binds;
    const QString w = where(binds);
    ++m_statements;
    platform::readRows(m_table.table(),
                       QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                           .arg(columns.join(QStringLiteral(", ")), source(), w, order.join(QStringLiteral(", "))),
                       binds, [&](const platform::RowStatement& read) { rows << platform::typedRow(read, defs); });
    m_rowsRead += int(rows.size());
    return rows;
}

// ------------------------------------------------------------------------------ cache

void RowCache::clear()
{
    m_pages.clear();
    m_recent.clear();
    // adopt() may have made the page size smaller. It can change only together with dropping the
    // pages, as they are filed under index / m_pageSize.
    m_pageSize = m_defaultPageSize;
}

int RowCache::loadPage(int index, int total)
{
    const int page = index / m_pageSize;
    // A kept page is returned whatever `total` now says, so a short last page stays short after
    // the view has grown. Being asked for makes it the most recent one.
    if (const auto it = m_pages.constFind(page); it != m_pages.cend()) {
        m_recent.removeOne(page);
        m_recent.append(page);
        return int(it->size());
    }
    const int start = page * m_pageSize;
    ViewWindow::Rows rows;
    if (total >= 0 && start >= total)
        return 0;
    // SQLite steps over the rows OFFSET skips, so a page is read from the nearer end. With 200
    // rows in pages of 64, page 1 starts at 64 and is read forward; page 2 starts at 128, past
    // 100, and is read with 8 rows left after it. A negative total means the size is unknown, and
    // the read goes forward.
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
        row.values = std::move(rows.values[i]);
        // Marks the values as still in stored form, so that value() converts them on first use.
        row.typed.fill(false, row.values.size());
        loaded.append(std::move(row));
    }
    return keep(page, std::move(loaded));
}

int RowCache::keep(int page, QVector<Row>&& rows)
{
    const int n = int(rows.size());
    m_pages.insert(page, std::move(rows));
    // Taking the page out first keeps each number in the list once; a second entry would evict the
    // page while it is still in use.
    m_recent.removeOne(page);
    m_recent.append(page);
    while (m_recent.size() > m_maxPages)
        m_pages.remove(m_recent.takeFirst());
    return n;
}

// Needs an empty cache, since it may change the page size under which pages are filed. With pages
// of 64, a partial view of 15 rows is refused, 40 rows make the page size 40, and 150 rows give
// two pages of 64 and leave 22 out, because a short page would read as the view's end.
int RowCache::adopt(const platform::Table::HeldRows& held)
{
    const int count = int(held.ids.size());
    const qsizetype width = count > 0 ? held.values.size() / count : 0;
    if (!held.wholeView && count < m_pageSize / 4)
        return 0;   // a row or two read again by row id, not a first read: read a page instead
    if (count < m_pageSize && !held.wholeView)
        m_pageSize = count;
    const int taken = held.wholeView ? count : count - count % m_pageSize;
    for (int start = 0; start < taken; start += m_pageSize) {
        QVector<Row> page;
        page.reserve(std::min(m_pageSize, taken - start));
        for (int i = start; i < std::min(taken, start + m_pageSize); ++i) {
            Row row;
            row.id = held.ids[i];
            row.values = held.values.mid(i * width, width);
            row.typed.fill(true, width);
            page.append(std::move(row));
        }
        keep(start / m_pageSize, std::move(page));
    }
    return taken;
}

QVariant RowCache::value(const Row& row, int field) const
{
    if (field < 0 || field >= row.values.size())
        return QVariant();
    // The flag keeps a value from being converted twice. The result replaces the stored form in
    // the row itself, which is why both lists are mutable.
    if (!row.typed[field]) {
        row.values[field] = m_reader.typed(field, row.values[field]);
        row.typed[field] = true;
    }
    return row.values[field];
}

const RowCache::Row* RowCache::row(int index, int total)
{
    if (index < 0)
        return nullptr;
    // Past a known total nothing is loaded, so the lookup below finds no page; on a short last
    // page the offset check gives null instead.
    loadPage(index, total);
    const auto it = m_pages.constFind(index / m_pageSize);
    if (it == m_pages.cend())
        return nullptr;
    const int offset = index % m_pageSize;
    // Points into the kept page, so it must not be held across a later load or clear(), which may
    // drop or move that page.
    return offset < it->size() ? &(*it)[offset] : nullptr;
}

}  // namespace kit
