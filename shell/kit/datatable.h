#pragma once
// The table a screen edits: the table layer's cursor (platform::Table) as the screens use
// it. Its folder and name are set before it is opened (and may change while it is closed);
// its index, filter, range and master link may be set at any time and survive a close and
// reopen; and every change is told to the data sources bound to it, so grids, navigators and
// field controls follow the current record, its state and its values.
//
// Rules the screens rely on:
// - Moving to another record posts a record being edited first, through postOnLeaving() below.
// - A detail follows its master's current record: when the master moves, and when a new
//   master record is posted or a posted edit changed the values the detail is linked by.
//   While the master inserts a record the detail shows that record's rows (none yet), and
//   the master's row again when the insert is cancelled.
// - post() first lets the bound controls write what the user typed; a failed post (a veto
//   thrown from beforePost, a key violation, a required field left empty, a value that does
//   not fit) leaves the record in edit or insert state with nothing lost. When onPostError
//   is set it is called with the error (to show it), the bound control of the field at
//   fault takes the focus, and PostAborted is thrown: a silent abort the kit's own buttons
//   and keys swallow. Without onPostError the error itself is thrown.
// - cancel() first drops what the bound controls hold for the record and have not written
//   (a cell still open, a box typed in): it goes with the record, into no other.
// - A record being edited is posted only when a value changed: when, after beforePost, its
//   fields hold what the row holds (a field given the value it had, or only a stamp field
//   changed, is no change), post() writes nothing, takes it back to browse and runs no
//   afterPost. So a cell edit dropped with Esc, or a record put into edit and left as it
//   was, keeps its modification stamp on leaving it. A beforePost that begins a transaction
//   (rows of another table written with the record) makes it a change: the post goes on.
// - A new record nobody filled in (its fields, stamps aside, hold what append() put there:
//   defaults, a copy) is no record of the user's. Leaving it (a move, another "+", a close:
//   postOnLeaving()) drops it as cancel() does, whatever the checks would say of it; post(),
//   the user's own check mark, stores it.
// - A new record is refused, by post() and by leaving it alike, while a field of its primary
//   key that a bound control or grid column shows is empty (AutoInc aside); so is an edit
//   that empties such a field.
// - Hooks are plain std::function members, so a screen can chain or detach them.
// - Work done on table() directly (the cursor under this facade) is not announced; call
//   the data source's resync() afterwards, or use this facade.

#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/text/numberreading.h"

#include <QList>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;
namespace platform { class TableSession; }

namespace kit {

class DataSource;
class PendingEdit;

// A failed post whose error has already been shown by the table's onPostError.
class PostAborted : public platform::TableError {
public:
    explicit PostAborted(const platform::TableError& cause) : platform::TableError(cause) {}
};

// Thrown from beforePost when the user chose to drop the record instead of posting it: the
// post cancels the record (beforeCancel runs) and ends quietly.
class CancelRecord : public PostAborted {
public:
    CancelRecord() : PostAborted(platform::TableError(platform::TableError::NotOpen, QStringLiteral("Record dropped"))) {}
};

// A record to come back to: its row id, its position when it was taken and the values of
// its primary key (to find it again after other rows moved).
struct Bookmark {
    qint64 rowId = -1;
    int recNo = 0;
    QVariantList keyValues;
    bool isValid() const { return rowId >= 0; }
};

class DataTable {
public:
    using State = platform::Table::State;
    using Hook = std::function<void(DataTable&)>;
    using PostErrorHook = std::function<void(DataTable&, const platform::TableError&)>;

    DataTable();
    DataTable(const QString& databaseName, const QString& tableName);
    ~DataTable();
    DataTable(const DataTable&) = delete;
    DataTable& operator=(const DataTable&) = delete;

    // --- where the table lives (while closed) ----------------------------------------------
    void setDatabaseName(const QString& folder);
    QString databaseName() const { return m_folder; }
    void setTableName(const QString& name);
    QString tableName() const { return m_name; }
    // Shares `session`'s connection (one transaction over several tables); nullptr: own one.
    void setSession(std::shared_ptr<platform::TableSession> session);

    // --- opening ---------------------------------------------------------------------------
    void open();    // throws platform::TableError; runs afterOpen
    void close();   // an unposted edit is cancelled, as the cursor does
    bool isOpen() const;
    bool active() const { return isOpen(); }
    bool exists() const;
    const platform::TableSchema& schema() const;   // empty while never opened
    bool hasField(const QString& field) const;     // without regard to case
    const platform::FieldDef& fieldDef(const QString& field) const;
    QStringList fieldNames() const;                 // in table order
    // The controls bound to the table (boxes, grids), in the order they were bound: a check
    // of every post asks them rather than searching a screen's widgets for them.
    QList<PendingEdit*> boundControls() const;
    // The cursor under this facade, for code written against platform::Table (such as a
    // programming object's InsertDefaults). Throws when no name is set.
    platform::Table& table();
    platform::TableSession& session();

    // Rows the cursor reads first of a view (see platform::Table::setFirstChunk); a grid
    // sets the rows it shows.
    void setFirstChunk(int rows);

    // --- the view --------------------------------------------------------------------------
    void setIndexName(const QString& indexName);
    QString indexName() const { return m_indexName; }
    void setRange(const QVariantList& from, const QVariantList& to);
    void cancelRange();
    void setFilter(const platform::Filter& filter);
    void clearFilter() { setFilter(platform::Filter()); }
    const platform::Filter& filter() const { return m_filter; }
    // Rows whose `fields` equal `master`'s `masterFields` (same names when empty).
    void setMasterLink(DataTable* master, const QStringList& fields, const QStringList& masterFields = {});
    void clearMasterLink();
    QVariantList rangeFrom() const { return m_rangeFrom; }
    QVariantList rangeTo() const { return m_rangeTo; }
    DataTable* master() const { return m_master; }
    QStringList linkFields() const { return m_linkFields; }
    QStringList masterFields() const { return m_masterFields.isEmpty() ? m_linkFields : m_masterFields; }

    // --- moving ----------------------------------------------------------------------------
    bool first();
    bool last();
    bool next();
    bool prior();
    // Moves `distance` records (negative: back), stopping at the first or last; returns
    // false when it could not move at all.
    bool moveBy(int distance);
    bool eof() const;
    bool bof() const;
    bool isEmpty();
    int recNo();
    bool setRecNo(int recNo);
    int recordCount();
    // The rows of the view with a new record not yet posted counted among them; one nobody
    // filled in is not counted, as the next "+" drops it.
    int recordCountWithNew() { return recordCount() + (state() == State::Insert && !nothingFilledIn() ? 1 : 0); }
    bool findKey(const QVariantList& keyValues);
    bool locate(const QStringList& fields, const QVariantList& values, platform::LocateOptions options = {});
    void refresh();

    Bookmark bookmark();
    // Goes to a bookmarked record; false when it no longer exists in the view.
    bool gotoBookmark(const Bookmark& mark);
    // Back to the record a tool (an export, a print, an import, a mass update) found the
    // screen on: the bookmarked record, else, when the tool removed it or its view lost it,
    // the row now at its place (the last when fewer are left). False when it is gone.
    bool returnTo(const Bookmark& mark);
    // The primary-key values of the current record (empty when the table has no primary index).
    QVariantList primaryKeyValues() const;

    // --- the current record ----------------------------------------------------------------
    State state() const;
    qint64 rowId() const;
    QVariant value(const QString& field) const;
    bool isNull(const QString& field) const { return value(field).isNull(); }
    void setValue(const QString& field, const QVariant& value);
    void clearValue(const QString& field) { setValue(field, QVariant()); }
    // The value the current record holds as stored: an edited record's row's, a new record's
    // as it started (its defaults set), the value held while browsing. What Esc in a box
    // gives back.
    QVariant storedValue(const QString& field) const;

    // A new record at the end of the table's order (the cursor has no insert in place;
    // indexed views show it in key order once posted).
    void append();
    void insert() { append(); }
    void edit();
    qint64 post();
    // Posts the record as leaving it does: a new record nobody filled in is dropped instead
    // (-1). Moves post this way.
    qint64 postOnLeaving();
    void cancel();
    void remove();
    // Deletes the rows of `rowIds` as one write, in their order, calling `deleted` after each
    // (a progress window's step): beforeDeleteRows first, with them all; then, when the table
    // has a beforeDelete, each row in the view becomes the current record, its beforeDelete
    // runs and it goes; without one they go set-wise, whatever the view. The bound controls,
    // this table's and its details', follow only at the end, told that everything may have
    // changed; afterScroll runs once, for the row the table ends on, then afterDelete (what
    // they meet is told in a box: the rows are gone). A failure of the write anywhere undoes
    // every row, leaves the table on the record it stood on and is thrown, as remove() does.
    // Returns how many rows went.
    int removeRows(const QList<qint64>& rowIds, const std::function<void()>& deleted = {});
    void emptyTable();
    QVariant maxOf(const QString& field);

    // Fields a post sets for its own records (the modification stamp, set in beforePost):
    // a change of them alone is no change of the record. Compared without regard to case.
    void setStampFields(const QStringList& fields) { m_stampFields = fields; }
    QStringList stampFields() const { return m_stampFields; }

    // While set, a new record starts as a copy of the current one (AutoInc fields excepted)
    // before onNewRecord runs.
    void setCopyOnAppend(bool on) { m_copyOnAppend = on; }
    bool copyOnAppend() const { return m_copyOnAppend; }

    // Bound controls stop following the table until the matching enableControls, which then
    // tells them everything may have changed (for bulk work such as deleting many rows).
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // Whether the record cannot do without `field`: a field the table requires, or one of its
    // primary key the user types (an AutoInc numbers itself). A box emptied of it is refused.
    bool needsValue(const QString& field) const;
    // Whether `value` in `field`, one of the primary key, with the record's other key values
    // makes the key of another row than the record being edited.
    bool keyTakenElsewhere(const QString& field, const QVariant& value);

    // --- what a user types (shell/kit/typedvalue.h) ------------------------------------------
    // The register's rule for a number typed into `field`, where the table is a register's
    // file being edited; nothing: the column's own.
    std::function<std::optional<platform::NumberRule>(const QString& field)> typedNumberRule;
    // The register's refusal of `value` in `field` of the record being edited, checked with
    // the rest of the record; empty when the register takes it.
    std::function<QString(const QString& field, const QVariant& value)> refusalOfValue;

    // --- hooks -----------------------------------------------------------------------------
    // A new record is asked for, before anything else (a pending post too): throw to refuse it,
    // and the record being edited stays open as the user left it (a table with no room).
    Hook refuseInsert;
    Hook beforeInsert;       // a new record is about to start (after a pending post); throw to refuse it
    Hook onNewRecord;        // a new record: set its defaults (cancel() here refuses it)
    Hook afterInsert;        // the new record has started (after onNewRecord)
    Hook beforePost;         // throw platform::TableError (with the field) to veto a post
    Hook beforeCancel;       // a record being edited or inserted is about to be dropped
    Hook afterCancel;        // it was dropped: the table stands on a stored row again (or none)
    Hook afterPost;
    Hook beforeScroll;       // the table is about to leave the current record (after a pending post)
    Hook afterScroll;        // the current record changed
    Hook afterOpen;
    // Before the current record is deleted: work that must go with it (its detail rows).
    // It runs in one transaction with the delete (with every row of a removeRows), on this
    // table's session (tables it writes share that session to be part of it); throwing
    // refuses the delete and undoes it all.
    Hook beforeDelete;
    // The same for the rows of one delete at once (the current record's alone for remove()),
    // before any beforeDelete: work that reads them set-wise, however many they are.
    std::function<void(DataTable&, const QList<qint64>& rowIds)> beforeDeleteRows;
    Hook afterDelete;        // the record (every row of a removeRows) is gone and its transaction committed: once
    Hook deleteUndone;       // a delete's transaction was rolled back: what beforeDelete kept for afterDelete goes
    PostErrorHook onPostError;

private:
    friend class DataSource;
    enum Change { NoChange = 0, RecordChange = 0x1, RowsChange = 0x2, ViewChange = 0x4 };

    platform::Table& cursor() const;
    void makeCursor();
    void dropCursor();
    void applyView();
    void relinkDetails();
    void autoPost();
    void leaveRecord();   // autoPost, then beforeScroll
    bool move(bool (platform::Table::*step)());
    template <class F> auto announce(int changes, F&& work);
    void notify(int changes, State before);
    void notifyField(const QString& field);
    void onCursorScroll();
    void onCursorNewRecord();
    void noteNewRecord();
    void flushControls();
    void discardControls();
    static platform::TableError notSaved(const platform::TableError& e, bool inserting);
    void reportPostFailure(const platform::TableError& error);
    void detailsFollowPostedRow(bool inserted);
    void detailsFollowNewRecord();
    bool showsRowsOfMaster() const;
    bool changesNothing() const;
    qint64 postRecord(bool leaving);
    bool nothingFilledIn() const;
    void refuseEmptyKey(bool nobodyFilledIn) const;
    bool shownToUser(const QString& field) const;
    void refreshAfterRollback();
    void inDeleteWrite(const std::function<void()>& deletes);
    bool findRow(qint64 rowId, int recNoHint, const QVariantList& keyValues);

    QString m_folder;
    QString m_name;
    std::shared_ptr<platform::TableSession> m_session;
    std::unique_ptr<platform::Table> m_cursor;
    platform::TableSchema m_noSchema;

    int m_firstChunk = 0;   // 0: the cursor's own
    QString m_indexName;
    platform::Filter m_filter;
    QVariantList m_rangeFrom, m_rangeTo;
    DataTable* m_master = nullptr;
    QStringList m_linkFields, m_masterFields;
    QList<DataTable*> m_details;

    QList<DataSource*> m_sources;
    bool m_copyOnAppend = false;
    QStringList m_stampFields;
    bool m_posting = false;   // inside post(): an unchanged record is not written
    bool m_leaving = false;        // ... and the record is being left
    bool m_untouchedNew = false;   // ... and it is a new record nobody filled in
    int m_disabled = 0;
    int m_pendingChanges = NoChange;
    int m_busy = 0;           // inside one of our own operations
    bool m_removingRows = false;   // inside removeRows: its moves are no user's scrolling
    QVector<QVariant> m_copy;
    QVector<QVariant> m_newRecord;   // a new record's values as "+" made it, before the user's typing
};

// Runs `work` for a button, key or menu command: a PostAborted is swallowed (its message
// has been shown), any other table error or exception is shown in an error box. Returns
// false when `work` threw. Given the `table` worked on from `control`, a refusal names that
// table's columns as `control`'s screen shows them (see showRefusal).
bool runGuarded(const std::function<void()>& work, const QWidget* control = nullptr, const DataTable* table = nullptr);

}  // namespace kit
