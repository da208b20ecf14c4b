#pragma once
// A cursor on one table file, in the manner of the record-at-a-time tables the register
// programs were written against: an ordered view (index, range, filter, master link), a
// current record, and append/edit/post/cancel/delete on it.
//
// The view is read lazily: a walk reads whole rows in growing chunks, each continuing after
// the key of the last row read (or, going back, before the key of the first), and a deep jump
// reads row ids only. last(), a search and a post that moves its row read the view afresh
// around the row they land on; its position is counted only when recNo() asks. No statement stays open
// between calls, so a cursor walking a table never blocks another cursor posting to it. A
// cursor sees its own posts at once; the rows ahead of it that other cursors of this program
// posted, at its next move; anything else other cursors posted, after refresh().

#include "platform/table/fielddef.h"
#include "platform/table/filter.h"
#include "platform/table/ridset.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class QSqlError;

namespace platform {

class RowStatement;
class TableSession;

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

class Table {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    // A cursor with a connection of its own.
    Table(const QString& folder, const QString& name);
    // A cursor sharing `session`'s connection, so one transaction covers several tables.
    Table(std::shared_ptr<TableSession> session, const QString& folder, const QString& name);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // --- opening -----------------------------------------------------------------------
    void open();    // throws TableError when the file is missing or not a table
    void close();   // an unposted edit is cancelled
    bool isOpen() const { return m_state != State::Inactive; }
    bool exists() const;
    QString name() const { return m_name; }
    QString folder() const { return m_folder; }
    QString filePath() const { return m_path; }
    const TableSchema& schema() const { return m_schema; }
    bool hasField(const QString& name) const { return indexOf(name) >= 0; }
    const FieldDef& fieldDef(const QString& name) const;   // throws when absent
    TableSession& session() { return *m_session; }
    // The same, for another cursor to share this one's connection (and its transaction).
    std::shared_ptr<TableSession> sharedSession() const { return m_session; }

    // --- the view ----------------------------------------------------------------------
    // "" selects the primary index; without one the rows come in the order they were added.
    void setIndexName(const QString& indexName);
    QString indexName() const { return m_indexName; }
    // Rows whose leading fields of the active index lie between `from` and `to` (inclusive).
    void setRange(const QVariantList& from, const QVariantList& to);
    void cancelRange();
    void setFilter(const Filter& filter);
    void clearFilter() { setFilter(Filter()); }
    const Filter& filter() const { return m_filter; }
    // Shows only the rows whose `fields` equal `master`'s `masterFields` (same names when
    // empty) and follows the master's current row; appended rows take the master's values.
    void setMasterLink(Table* master, const QStringList& fields, const QStringList& masterFields = {});
    void clearMasterLink();

    // For readers that page through the view themselves (grids): the view's condition with
    // its stored-form values appended to `binds`, and the qualified name of the rows' SQL
    // table, both for statements on session()'s connection. The table must be open.
    QString viewCondition(QVariantList& binds) const { return viewWhere(binds); }
    QString sqlSource() const { return data(); }
    // The whole rows the cursor holds from the view's first row on (after open() or first(),
    // its first chunk), typed as value() gives them and laid end to end, with their row ids;
    // none unless they are known to be current. A grid of the same view takes them instead
    // of reading them again.
    struct HeldRows {
        QVector<qint64> ids;
        QVector<QVariant> values;
        bool wholeView = false;   // no row of the view follows them
    };
    HeldRows firstRowsHeld() const;
    // Ends a read such a reader ran itself on session()'s connection: a statement SQLite
    // refused or a step that failed throws as the cursor's own reads do (Damaged, the damage
    // noted for the next opening's repair, or Database) and never passes for the end of the
    // rows; the file is let go either way.
    void finishRead(RowStatement& read) { finish(read); }
    // Whole rows the first read of a view takes (at open(), first(), a new view): a grid
    // asks for the rows it shows, so that opening reads one screenful. Later reads of a
    // walk grow from it.
    void setFirstChunk(int rows);

    // --- moving ------------------------------------------------------------------------
    bool first();
    bool last();
    bool next();    // false and eof() at the end, staying on the last row
    bool prior();   // false and bof() at the start
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty();
    int recNo();                  // 1-based position in the view; 0 without a current row
    bool setRecNo(int recNo);
    int recordCount();
    bool findKey(const QVariantList& keyValues);   // on the active index; exact match
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = {});
    bool gotoRowId(qint64 rid);   // the row of rowId(), if it is in the view
    void refresh();               // re-reads the view, staying on the current row if it lives

    // --- the current record --------------------------------------------------------------
    State state() const { return m_state; }
    qint64 rowId() const { return m_rid; }
    QVariant value(const QString& field) const;     // null QVariant for an empty field
    bool isNull(const QString& field) const { return value(field).isNull(); }
    void setValue(const QString& field, const QVariant& value);   // in Edit or Insert state
    // In an edit, the fields whose value differs from the one the row holds (a field given
    // the value it had is no change); empty in any other state.
    QStringList changedFields() const;
    // Values written into the record being edited so far (setValue): while the figure stays,
    // a check made of the record still holds for it.
    quint64 valuesWritten() const { return m_valuesWritten; }
    // The row being edited or inserted as a refusal names it: by its primary key's values
    // as stored ("row DeptNumber 3", "new row DeptNumber 3").
    QString rowText() const;
    // The value the row holds for `field`: in an edit, the one it had before the edit changed
    // it; in any other state the value held.
    QVariant rowValue(const QString& field) const;
    // Reading a field named by a literal, found again by the literal's address: a loop
    // reading fields by name makes no string and allocates nothing.
    template <qsizetype N>
    QVariant value(const char (&field)[N]) const { return m_buffer.value(fieldNo(field, N)); }
    template <qsizetype N>
    bool isNull(const char (&field)[N]) const { return value(field).isNull(); }
    void clearValue(const QString& field) { setValue(field, QVariant()); }

    // A field looked up once, for loops that read or write the same fields on every row.
    // It belongs to the table that resolved it and holds until the table is closed.
    class Field {
    public:
        Field() = default;
        bool isValid() const { return m_table != nullptr; }

    private:
        friend class Table;
        const Table* m_table = nullptr;
        int m_index = -1;
        quint64 m_opening = 0;
    };
    Field field(const QString& name) const;   // throws TableError when absent or not open
    // Whether `field` was resolved by this table's current opening (else it is refused on use).
    bool holds(const Field& field) const { return field.m_table == this && field.m_opening == m_opening && isOpen(); }
    // The current row's own value: it holds until the row changes or the cursor moves.
    const QVariant& value(const Field& field) const { return m_buffer.at(checked(field)); }
    bool isNull(const Field& field) const { return value(field).isNull(); }
    void setValue(const Field& field, const QVariant& value);

    void append();     // a new record with empty fields (and the master's link values)
    void edit();
    qint64 post();     // writes the record; returns its row id
    void cancel();
    void remove();     // deletes the current row; the cursor moves to the next one
    void emptyTable(); // deletes every row; AutoInc values still are not reused
    QVariant maxOf(const QString& field);   // over the whole table, for "last + 1" keys
    // Makes the AutoInc column `field` hand out only numbers above `used` from now on (a
    // counter already past it stays); TableError for a field of another type.
    void raiseAutoInc(const QString& field, qint64 used);

    // Hooks a screen uses: a new record gets its defaults, a post can be vetoed by throwing
    // TableError (with the field at fault), and the screen follows the current row.
    std::function<void(Table&)> onNewRecord;
    std::function<void(Table&)> beforePost;
    std::function<void(Table&)> afterScroll;

private:
    void requireOpen() const;
    void requireBrowse();
    int indexOf(const QString& name) const;   // -1 when absent
    int fieldNo(const QString& name) const;
    int fieldNo(const char* name, qsizetype capacity) const;
    int checked(const Field& field) const;
    void storeValue(int index, const QVariant& value);
    void invalidateView();
    void buildView();
    void clearRows();
    void anchorAt(const QVariantList& key, qint64 rid, const QVector<QVariant>* row);
    bool readViewRow(qint64 rid, QVector<QVariant>& row);
    QVariantList storedKey(const QVector<QVariant>& row, qint64 rid) const;
    int basePosition();
    void ensureView();
    void forgetAhead();
    bool fetchMore(int minWanted = 1);
    int fetchBefore(int minWanted);
    int readChunk(int limit, bool idsOnly, bool backward = false);
    void prependRows(const QVector<qint64>& rids, QVector<QVariant>& rows, bool idsOnly);
    struct KeyRun {
        QString condition;
        QVariantList binds;
    };
    QVector<KeyRun> keyRuns(const QVariantList& key, bool before) const;
    QString keyTerm(int i) const;
    void resyncIfStale();
    bool moveTo(int position);
    RowStatement& windowStatement(int start, int end);
    int loadWindow(int position, bool backward);
    void readRow(const RowStatement& read, int firstColumn, QVector<QVariant>& rows) const;
    int windowRows() const;
    bool inWindow(int position) const;
    void fromWindow(int position, QVector<QVariant>& row) const;
    void take(int position);
    void giveBack();
    QVector<QVariant> rowBeforeEdit() const;
    void dropRow(int position);
    void reloadCurrent();
    void clearCurrent();
    int positionOf(qint64 rid);
    bool landOn(qint64 rid, const QVector<QVariant>* row = nullptr);
    QString viewWhere(QVariantList& binds) const;
    bool firstMatch(const QString& condition, const QVariantList& conditionBinds);
    void notifyScroll();
    void insertRecord();
    qint64 nextAutoInc(const QString& field);
    void updateRecord();
    bool keepsItsPlace(const QVariantList& oldKey);
    void noteWrite();
    QSqlQuery& statement(const QString& sql);
    RowStatement& rowStatement(const QString& sql);
    void exec(QSqlQuery& query);
    void finish(QSqlQuery& query);
    void finish(RowStatement& read);
    [[noreturn]] void fail(QSqlQuery& query);
    [[noreturn]] void fail(RowStatement& read);
    [[noreturn]] void fail(const QSqlError& error);
    QString data() const;

    QString m_folder;
    QString m_name;
    QString m_path;
    std::shared_ptr<TableSession> m_session;
    bool m_ownSession = false;
    QString m_alias;
    TableSchema m_schema;
    quint64 m_opening = 0;         // tells the field handles of one opening from another's
    mutable QHash<QString, int> m_fieldNames;   // names as callers spell them; -1: no such field
    mutable QHash<const char*, int> m_literalNames;   // the same by the address of a literal
    State m_state = State::Inactive;

    // Statements prepared once and re-bound, keyed by their text. The file is never held
    // between calls: every use ends with finish().
    QHash<QString, QSqlQuery> m_statements;
    QHash<QString, std::shared_ptr<RowStatement>> m_rowStatements;   // reads of whole rows
    QString m_columns;             // every field, quoted, in schema order
    QSqlQuery m_insertQuery;
    QHash<QByteArray, std::shared_ptr<RowStatement>> m_updates;   // by the fields an edit changed ('1' each)

    // view
    QString m_indexName;
    const IndexDef* m_index = nullptr;
    QVariantList m_rangeFrom, m_rangeTo;
    Filter m_filter;
    Table* m_master = nullptr;
    QStringList m_linkFields, m_masterFields;
    QVector<Table*> m_details;

    bool m_viewValid = false;
    bool m_viewComplete = false;
    bool m_stale = false;           // an own post may have moved rows; re-read before moving
    quint64* m_fileWrites = nullptr;        // posts to the file by every cursor of this program
    quint64 m_writesSeen = 0;
    QString m_where;                // the view's condition and its bound values
    QVariantList m_whereBinds;
    QString m_order;
    QString m_reverseOrder;
    QVector<int> m_keyFields;       // schema positions of the active index's fields
    QVector<bool> m_movesRows;      // per field: does a change move its row in the view?
    QVariantList m_lastKey;         // stored key and row id of the last row read; empty: none yet
    QVariantList m_firstKey;        // the same of the first row read; empty: from the view's end
    bool m_atStart = true;          // the rows read begin with the view's first row
    int m_base = 0;                 // view position of m_rids[0]; -1 until recNo() counts it
    QVariantList m_movedFrom;       // the stored key an own post moved the current row from
    int m_chunk = 0;                // whole rows the next chunk of a walk reads
    int m_firstChunk;               // ... and the first one of a view
    int m_batch = 1;                // rows re-read by row id at a time
    QVector<qint64> m_rids;         // the view's rows read so far, in order
    RidSet m_seen;                  // the same, to meet no row twice
    QHash<qint64, int> m_positions; // row id -> position, built when a search needs it
    int m_positionsBuilt = 0;
    QVector<QVariant> m_window;     // whole rows of positions m_windowStart..., end to end
    int m_windowStart = 0;
    int m_taken = -1;               // the window's row whose values are in m_buffer
    int m_count = -1;

    // current record
    int m_pos = -1;
    qint64 m_rid = -1;
    bool m_eof = true;
    bool m_bof = true;
    QVector<QVariant> m_buffer;
    QVector<bool> m_changed;
    quint64 m_valuesWritten = 0;
    QVector<QVariant> m_stored;    // stored form of the changed fields
    QVector<QVariant> m_before;    // in an edit, the changed fields' values before it
};

}  // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::LocateOptions)
