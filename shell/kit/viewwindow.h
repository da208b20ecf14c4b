#pragma once
// Reads a stretch of a table's view (the rows in the cursor's order, under its index,
// range, filter and master link) by position, without moving the cursor and without
// reading the rows before the stretch. Grids use it to show any screenful of a large
// table; the cursor itself only learns a position by reading the view up to it.
//
// It runs on the table's own connection with the cursor's own view condition, so it sees
// what the cursor sees (rows posted inside a running transaction included), and a read that
// fails throws as the cursor's do (a damaged page is never a short page).

#include "platform/table/table.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace kit {

class DataTable;

class ViewWindow {
public:
    // Values come in their stored form, in table field order: a row converts only the
    // fields that are shown (typed()), which is most of a screenful's cost otherwise.
    struct Rows {
        QVector<qint64> ids;
        QVector<QVector<QVariant>> values;
    };

    explicit ViewWindow(DataTable& table) : m_table(table) {}

    // Orders by `field`, ascending, in place of the index (empty: the index again).
    void setOrderField(const QString& field) { m_orderField = field; }
    QString orderField() const { return m_orderField; }

    // Rows in the view; 0 while the table is closed.
    int count() const;
    // The value of field number `field` from its stored form.
    QVariant typed(int field, const QVariant& stored) const;
    // `count` rows from position `first` (0-based) on, in view order.
    Rows read(int first, int count) const;
    // `count` rows ending `fromEnd` rows before the view's end, in view order (cheap for
    // the last rows of a large view).
    Rows readFromEnd(int fromEnd, int count) const;
    // Row ids and fields number `fields` (stored form) of `count` rows from position `first`
    // on: what bookmarks of many rows need, without the rest of each row.
    Rows readFields(int first, int count, const QVector<int>& fields) const;
    // `fields` of every row in the view, ordered by them in turn, typed (for scans of a whole
    // view such as a duplicate search: one statement, no other column read).
    QVector<QVariantList> readSorted(const QStringList& fields) const;
    // Statements run so far (tests and the bench watch that nothing reads the whole view).
    int statements() const { return m_statements; }
    int rowsRead() const { return m_rowsRead; }

private:
    QString source() const;
    QString where(QVariantList& binds) const;
    QString order(bool reverse) const;
    Rows select(bool reverse, int limit, int offset, const QVector<int>* fields = nullptr) const;

    DataTable& m_table;
    QString m_orderField;
    mutable int m_statements = 0;
    mutable int m_rowsRead = 0;
};

// The rows of a view by position, read a page at a time from a ViewWindow and kept for
// the most recently used pages.
class RowCache {
public:
    struct Row {
        qint64 id = -1;
        mutable QVector<QVariant> values;   // in stored form until typed (on first use)
        mutable QVector<bool> typed;
    };

    explicit RowCache(const ViewWindow& reader, int pageSize = 64, int maxPages = 256)
        : m_reader(reader), m_pageSize(pageSize), m_defaultPageSize(pageSize), m_maxPages(maxPages)
    {
    }

    int pageSize() const { return m_pageSize; }
    void clear();   // and back to the page size it was made with
    // The row at `index`, loading its page; nullptr past the view's end. With `total` (the
    // view's size) known, pages in the back half are read from the end.
    const Row* row(int index, int total);
    // Loads the page holding `index`; returns the number of rows it holds (fewer than the
    // page size at the end of the view).
    int loadPage(int index, int total);
    // Into an empty cache: takes the rows the cursor holds from the view's start (typed, as
    // it read them) as the first pages, so that they are not read twice. Fewer than a page
    // (the cursor read a screenful) make the page size for this view, unless they are too
    // few to page by; more, whole pages and a short last one only where the view ends.
    // Returns the rows taken.
    int adopt(const platform::Table::HeldRows& held);
    // Field number `field` of a row of this cache.
    QVariant value(const Row& row, int field) const;

private:
    int keep(int page, QVector<Row>&& rows);

    const ViewWindow& m_reader;
    int m_pageSize;
    int m_defaultPageSize;
    int m_maxPages;
    QHash<int, QVector<Row>> m_pages;
    QList<int> m_recent;   // page numbers, most recent last
};

}  // namespace kit
