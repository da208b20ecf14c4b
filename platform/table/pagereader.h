#pragma once
// A damaged table file read page by page, past SQLite: for a repair, where SQLite's walk
// stops at the first page it cannot read and so misses rows on sound pages below a damaged
// branch, or the highest row id beyond it. Only reads; every read stays inside the file.

#include <QFile>
#include <QList>
#include <QSet>
#include <QVariant>
#include <optional>

namespace platform::repair {

struct StoredRow {
    qint64 rid = 0;
    QVariantList columns;   // as SQLite stores them: qint64, double, QString, QByteArray or null
};

class PageReader {
public:
    // `file` must stay open while the reader is used.
    explicit PageReader(QFile& file);

    bool usable() const { return m_pageSize > 0; }
    qint64 pageCount() const;
    // The file lost its end: rows that were on the missing pages cannot even be counted.
    bool cutShort() const { return m_cutShort; }

    // Empty when the page is not wholly in the file.
    QByteArray page(qint64 number);

    // The highest row id of the table whose tree starts at `root`, down the right edge of the
    // tree; `whole` is false when a page on the way cannot be read (rows past `top` may then
    // have been lost uncounted).
    struct RightEdge {
        qint64 top = 0;
        bool whole = false;
    };
    RightEdge rightEdge(qint64 root);

    // Every page on the file's free list, or nothing when the list cannot be read whole.
    std::optional<QSet<qint64>> freePages();

    // The rows of a table leaf page; nothing for a page of another kind or one whose cells do
    // not all read as whole records and add up to the page.
    QList<StoredRow> leafRows(qint64 number);

private:
    // How much of a record of `size` bytes a table leaf keeps on the page itself.
    qint64 localSize(qint64 size) const;
    bool payload(const QByteArray& page, int at, qint64 size, QByteArray& bytes);
    quint32 headerWord(int at) const;

    QFile& m_file;
    QByteArray m_header;
    qint64 m_pageSize = 0;
    qint64 m_usable = 0;
    bool m_cutShort = false;
};

}  // namespace platform::repair
