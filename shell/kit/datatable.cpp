#include "shell/kit/datatable.h"

#include "shell/kit/datasource.h"
#include "shell/kit/fieldcaption.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/bulk.h"
#include "platform/table/tablesession.h"

#include <QScopeGuard>
#include <QWidget>
#include <algorithm>
#include <type_traits>

namespace kit {

using platform::Table;
using platform::TableError;

namespace {
// Thrown from the cursor's beforePost when the record being posted changes no value.
struct NothingToPost {};
// Thrown from the cursor's beforePost when a new record nobody filled in is being left.
struct NobodyFilledIn {};

// What a user leaves empty: no value, or a text of nothing (a box typed in and cleared).
bool isEmptyValue(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool sameFilledIn(const QVariant& a, const QVariant& b)
{
    return isEmptyValue(a) ? isEmptyValue(b) : a == b;
}
}  // namespace

DataTable::DataTable() = default;

DataTable::DataTable(const QString& databaseName, const QString& tableName)
    : m_folder(databaseName), m_name(tableName)
{
}

DataTable::~DataTable()
{
    for (DataSource* s : std::as_const(m_sources))
        s->m_table = nullptr;
    for (DataTable* d : std::as_const(m_details))
        d->m_master = nullptr;
    if (m_master)
        m_master->m_details.removeAll(this);
    try {
        m_cursor.reset();
    } catch (...) {
        // closing only fails on a broken connection; nothing to tell anyone now
    }
}

// ------------------------------------------------------------------------ the cursor

// Where the table lives changes only while it is closed; the next open makes a new cursor.
void DataTable::dropCursor()
{
    if (isOpen())
        throw TableError(TableError::Database, QStringLiteral("Table '%1' is open: close it first").arg(m_name));
    m_cursor.reset();
}

void DataTable::setDatabaseName(const QString& folder)
{
    if (folder != m_folder) {
        dropCursor();
        m_folder = folder;
    }
}

void DataTable::setTableName(const QString& name)
{
    if (name != m_name) {
        dropCursor();
        m_name = name;
    }
}

void DataTable::setSession(std::shared_ptr<platform::TableSession> session)
{
    dropCursor();
    m_session = std::move(session);
}

void DataTable::makeCursor()
{
    if (m_cursor)
        return;
    if (m_name.isEmpty())
        throw TableError(TableError::NotFound, QStringLiteral("No table name is set"));
    m_cursor = m_session ? std::make_unique<Table>(m_session, m_folder, m_name) : std::make_unique<Table>(m_folder, m_name);
    m_cursor->onNewRecord = [this](Table&) { onCursorNewRecord(); };
    // The screen's checks and stamps first: they may write what the user changed elsewhere
    // (a list beside the fields) into the record. One that began a transaction has written
    // rows beside the record to go with it: the post goes on, and its afterPost (or the
    // failure) ends that transaction.
    // A new record nobody filled in is no record of the user's: left, it goes unstored, even
    // when the checks would refuse what "+" put there; posted with the check mark, it is
    // refused while its key is empty.
    m_cursor->beforePost = [this](Table& t) {
        const bool inTransaction = t.session().inTransaction();
        const auto workBeside = [&] { return !inTransaction && t.session().inTransaction(); };
        try {
            if (beforePost)
                beforePost(*this);
        } catch (const TableError&) {
            if (m_untouchedNew && m_leaving && !workBeside())
                throw NobodyFilledIn();
            throw;
        }
        if (!m_posting || workBeside())
            return;
        if (m_untouchedNew && m_leaving && nothingFilledIn())
            throw NobodyFilledIn();
        refuseEmptyKey(m_untouchedNew);
        if (changesNothing())
            throw NothingToPost();
    };
    m_cursor->afterScroll = [this](Table&) { onCursorScroll(); };
    applyView();
    relinkDetails();
}

platform::Table& DataTable::cursor() const
{
    const_cast<DataTable*>(this)->makeCursor();
    return *m_cursor;
}

platform::Table& DataTable::table()
{
    return cursor();
}

platform::TableSession& DataTable::session()
{
    return cursor().session();
}

// A fresh cursor takes the view this facade keeps.
void DataTable::setFirstChunk(int rows)
{
    m_firstChunk = rows;
    if (m_cursor && rows > 0)
        m_cursor->setFirstChunk(rows);
}

void DataTable::applyView()
{
    if (m_firstChunk > 0)
        m_cursor->setFirstChunk(m_firstChunk);
    m_cursor->setIndexName(m_indexName);
    m_cursor->setFilter(m_filter);
    if (m_master && !m_master->m_name.isEmpty())
        m_cursor->setMasterLink(&m_master->cursor(), m_linkFields, m_masterFields);
}

void DataTable::relinkDetails()
{
    for (DataTable* d : std::as_const(m_details))
        if (d->m_cursor)
            d->m_cursor->setMasterLink(m_cursor.get(), d->m_linkFields, d->m_masterFields);
}

// Runs one operation of the cursor and tells the data sources what it changed; a failed
// one may still have changed the state.
template <class F> auto DataTable::announce(int changes, F&& work)
{
    if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
        announce(changes, [&] {
            work();
            return true;
        });
    } else {
        const State before = state();
        ++m_busy;
        std::invoke_result_t<F> result;
        try {
            result = work();
        } catch (...) {
            --m_busy;
            notify(NoChange, before);
            throw;
        }
        --m_busy;
        notify(changes, before);
        return result;
    }
}

void DataTable::notify(int changes, State before)
{
    const bool stateChanged = before != state();
    if (changes == NoChange && !stateChanged)
        return;
    if (m_disabled > 0) {
        m_pendingChanges |= changes | (stateChanged ? RecordChange : NoChange);
        return;
    }
    const QList<DataSource*> sources = m_sources;
    for (DataSource* s : sources)
        s->announce(changes, stateChanged);
}

void DataTable::notifyField(const QString& field)
{
    if (m_disabled > 0) {
        m_pendingChanges |= RecordChange;
        return;
    }
    const QList<DataSource*> sources = m_sources;
    for (DataSource* s : sources) {
        emit s->fieldChanged(field);
        emit s->dataChange();
    }
}

// The cursor moved on its own: a master moved, or code used table() directly.
void DataTable::onCursorScroll()
{
    if (m_busy == 0)
        notify(ViewChange | RecordChange, state());
    if (afterScroll && !m_removingRows)
        afterScroll(*this);
}

void DataTable::onCursorNewRecord()
{
    if (m_copyOnAppend && !m_copy.isEmpty()) {
        const auto& fields = m_cursor->schema().fields;
        for (size_t i = 0; i < fields.size() && int(i) < m_copy.size(); ++i)
            if (fields[i].type != platform::FieldType::AutoInc)
                m_cursor->setValue(fields[i].name, m_copy[int(i)]);
    }
    if (onNewRecord)
        onNewRecord(*this);
    noteNewRecord();
}

// A new record's defaults are its stored values until it is posted: the user's typing is
// what comes after them.
void DataTable::noteNewRecord()
{
    m_newRecord.clear();
    for (const platform::FieldDef& f : m_cursor->schema().fields)
        m_newRecord << m_cursor->value(f.name);
}

void DataTable::flushControls()
{
    const QList<DataSource*> sources = m_sources;
    for (DataSource* s : sources)
        s->flushControls();
}

void DataTable::discardControls()
{
    const QList<DataSource*> sources = m_sources;
    for (DataSource* s : sources)
        s->discardControls();
}

// A write the file refused (another program's read holding it, a full disk), not a value: the
// words say first that what the user typed was not kept.
TableError DataTable::notSaved(const TableError& e, bool inserting)
{
    if (e.kind() != TableError::Database && e.kind() != TableError::DiskFull && e.kind() != TableError::ReadOnly)
        return e;
    return TableError(e.kind(),
                      QStringLiteral("%1 not saved: %2")
                          .arg(inserting ? QStringLiteral("The new record was") : QStringLiteral("The changes to the record were"),
                               e.message()),
                      e.field(), e.value());
}

void DataTable::reportPostFailure(const TableError& error)
{
    if (!onPostError)
        throw error;
    onPostError(*this, error);
    const QList<DataSource*> sources = m_sources;
    for (DataSource* s : sources)
        emit s->postFailed(error.field());
    throw PostAborted(error);
}

// Details first: moving the master re-reads them, which must not drop their edits.
void DataTable::autoPost()
{
    for (DataTable* d : std::as_const(m_details))
        if (d->isOpen())
            d->autoPost();
    if (isOpen() && (state() == State::Edit || state() == State::Insert))
        postOnLeaving();
}

void DataTable::leaveRecord()
{
    autoPost();
    if (beforeScroll && isOpen())
        beforeScroll(*this);
}

// --------------------------------------------------------------------------- opening

void DataTable::open()
{
    if (isOpen())
        return;
    platform::Table& c = cursor();
    announce(ViewChange | RecordChange, [&] {
        c.open();
        if (!m_rangeFrom.isEmpty() || !m_rangeTo.isEmpty())
            c.setRange(m_rangeFrom, m_rangeTo);
    });
    if (afterOpen)
        afterOpen(*this);
}

void DataTable::close()
{
    if (!isOpen())
        return;
    announce(ViewChange | RecordChange, [&] { m_cursor->close(); });
}

bool DataTable::isOpen() const
{
    return m_cursor && m_cursor->isOpen();
}

bool DataTable::exists() const
{
    return !m_name.isEmpty() && cursor().exists();
}

const platform::TableSchema& DataTable::schema() const
{
    return m_cursor ? m_cursor->schema() : m_noSchema;
}

bool DataTable::hasField(const QString& field) const
{
    return m_cursor && m_cursor->hasField(field);
}

const platform::FieldDef& DataTable::fieldDef(const QString& field) const
{
    return cursor().fieldDef(field);
}

QStringList DataTable::fieldNames() const
{
    QStringList names;
    for (const platform::FieldDef& f : schema().fields)
        names << f.name;
    return names;
}

// --------------------------------------------------------------------------- the view

// The view settings are recorded before the cursor takes them, so the controls told about
// the change read the new view; a refused setting is taken back.
void DataTable::setIndexName(const QString& indexName)
{
    if (indexName == m_indexName && m_cursor)
        return;   // the same index: the cursor keeps its place
    autoPost();
    const QString oldIndex = m_indexName;
    const QVariantList oldFrom = m_rangeFrom, oldTo = m_rangeTo;
    m_indexName = indexName;
    m_rangeFrom.clear();
    m_rangeTo.clear();
    try {
        if (m_cursor)
            announce(isOpen() ? ViewChange | RecordChange : NoChange, [&] { m_cursor->setIndexName(indexName); });
    } catch (...) {
        m_indexName = oldIndex;
        m_rangeFrom = oldFrom;
        m_rangeTo = oldTo;
        throw;
    }
}

void DataTable::setRange(const QVariantList& from, const QVariantList& to)
{
    autoPost();
    const QVariantList oldFrom = m_rangeFrom, oldTo = m_rangeTo;
    m_rangeFrom = from;
    m_rangeTo = to;
    try {
        if (isOpen())
            announce(ViewChange | RecordChange, [&] { m_cursor->setRange(from, to); });
    } catch (...) {
        m_rangeFrom = oldFrom;
        m_rangeTo = oldTo;
        throw;
    }
}

void DataTable::cancelRange()
{
    setRange({}, {});
}

void DataTable::setFilter(const platform::Filter& filter)
{
    autoPost();
    const platform::Filter old = m_filter;
    m_filter = filter;
    try {
        if (m_cursor)
            announce(isOpen() ? ViewChange | RecordChange : NoChange, [&] { m_cursor->setFilter(filter); });
    } catch (...) {
        m_filter = old;
        throw;
    }
}

void DataTable::setMasterLink(DataTable* master, const QStringList& fields, const QStringList& masterFields)
{
    clearMasterLink();
    m_master = master;
    m_linkFields = fields;
    m_masterFields = masterFields;
    master->m_details.append(this);
    if (m_cursor && !master->m_name.isEmpty())
        announce(isOpen() ? ViewChange | RecordChange : NoChange,
                 [&] { m_cursor->setMasterLink(&master->cursor(), fields, masterFields); });
}

void DataTable::clearMasterLink()
{
    if (!m_master)
        return;
    m_master->m_details.removeAll(this);
    m_master = nullptr;
    m_linkFields.clear();
    m_masterFields.clear();
    if (m_cursor)
        announce(isOpen() ? ViewChange | RecordChange : NoChange, [&] { m_cursor->clearMasterLink(); });
}

// --------------------------------------------------------------------------- moving

bool DataTable::move(bool (platform::Table::*step)())
{
    leaveRecord();
    return announce(RecordChange, [&] { return (cursor().*step)(); });
}

bool DataTable::first() { return move(&Table::first); }
bool DataTable::last() { return move(&Table::last); }
bool DataTable::next() { return move(&Table::next); }
bool DataTable::prior() { return move(&Table::prior); }

bool DataTable::moveBy(int distance)
{
    leaveRecord();
    const int from = recNo();
    if (distance == 0 || from == 0)
        return false;
    const int target = from + distance;
    return announce(RecordChange, [&] {
        if (target < 1)
            return cursor().first() && from != 1;
        if (cursor().setRecNo(target))
            return true;
        return cursor().last() && cursor().recNo() != from;
    });
}

bool DataTable::eof() const
{
    return !m_cursor || m_cursor->eof();
}

bool DataTable::bof() const
{
    return !m_cursor || m_cursor->bof();
}

bool DataTable::isEmpty()
{
    return cursor().isEmpty();
}

int DataTable::recNo()
{
    return cursor().recNo();
}

bool DataTable::setRecNo(int recNo)
{
    leaveRecord();
    return announce(RecordChange, [&] { return cursor().setRecNo(recNo); });
}

int DataTable::recordCount()
{
    return cursor().recordCount();
}

bool DataTable::findKey(const QVariantList& keyValues)
{
    leaveRecord();
    return announce(RecordChange, [&] { return cursor().findKey(keyValues); });
}

bool DataTable::locate(const QStringList& fields, const QVariantList& values, platform::LocateOptions options)
{
    leaveRecord();
    return announce(RecordChange, [&] { return cursor().locate(fields, values, options); });
}

void DataTable::refresh()
{
    autoPost();
    announce(RowsChange | RecordChange, [&] { cursor().refresh(); });
}

QVariantList DataTable::primaryKeyValues() const
{
    QVariantList values;
    const platform::IndexDef* primary = schema().index(QString());
    if (primary && m_cursor && m_cursor->rowId() >= 0)
        for (const QString& f : primary->fields)
            values << m_cursor->value(f);
    return values;
}

Bookmark DataTable::bookmark()
{
    Bookmark mark;
    if (!isOpen() || state() == State::Insert || rowId() < 0)
        return mark;
    mark.rowId = rowId();
    mark.recNo = recNo();
    mark.keyValues = primaryKeyValues();
    return mark;
}

bool DataTable::gotoBookmark(const Bookmark& mark)
{
    if (!mark.isValid())
        return false;
    leaveRecord();
    return findRow(mark.rowId, mark.recNo, mark.keyValues);
}

bool DataTable::returnTo(const Bookmark& mark)
{
    if (!mark.isValid() || !isOpen())
        return false;
    if (gotoBookmark(mark))
        return true;
    const int rows = recordCount();
    if (rows > 0)
        setRecNo(std::clamp(mark.recNo, 1, rows));
    return false;
}

// Tries the remembered position and its neighbours first (rows rarely move), then the key.
bool DataTable::findRow(qint64 rowId, int recNoHint, const QVariantList& keyValues)
{
    platform::Table& c = cursor();
    if (c.rowId() == rowId && c.state() == State::Browse)
        return true;
    return announce(RecordChange, [&] {
        for (int hint : {recNoHint, recNoHint - 1, recNoHint + 1})
            if (hint >= 1 && c.setRecNo(hint) && c.rowId() == rowId)
                return true;
        const platform::IndexDef* primary = c.schema().index(QString());
        if (primary && keyValues.size() == primary->fields.size() && c.locate(primary->fields, keyValues))
            return c.rowId() == rowId;
        return false;
    });
}

// --------------------------------------------------------------------- current record

DataTable::State DataTable::state() const
{
    return m_cursor ? m_cursor->state() : State::Inactive;
}

qint64 DataTable::rowId() const
{
    return m_cursor ? m_cursor->rowId() : -1;
}

QVariant DataTable::value(const QString& field) const
{
    return cursor().value(field);
}

QVariant DataTable::storedValue(const QString& field) const
{
    const platform::Table& c = cursor();
    if (c.state() == State::Insert) {
        const auto& fields = c.schema().fields;
        for (size_t i = 0; i < fields.size() && int(i) < m_newRecord.size(); ++i)
            if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
                return m_newRecord[int(i)];
    }
    return c.rowValue(field);
}

void DataTable::setValue(const QString& field, const QVariant& value)
{
    cursor().setValue(field, value);
    notifyField(field);
}

void DataTable::append()
{
    if (refuseInsert && isOpen())
        refuseInsert(*this);
    leaveRecord();
    if (beforeInsert)
        beforeInsert(*this);
    platform::Table& c = cursor();
    m_copy.clear();
    if (m_copyOnAppend && c.isOpen() && c.rowId() >= 0)
        for (const platform::FieldDef& f : c.schema().fields)
            m_copy << c.value(f.name);
    announce(RecordChange, [&] { c.append(); });
    m_copy.clear();
    detailsFollowNewRecord();
    if (afterInsert && c.state() == State::Insert)
        afterInsert(*this);
    // the record as "+" made it (defaults, a copy): what differs from this later is the user's
    if (c.state() == State::Insert)
        noteNewRecord();
}

void DataTable::edit()
{
    announce(RecordChange, [&] { cursor().edit(); });
}

qint64 DataTable::post()
{
    return postRecord(false);
}

qint64 DataTable::postOnLeaving()
{
    return postRecord(true);
}

qint64 DataTable::postRecord(bool leaving)
{
    platform::Table& c = cursor();
    if (!c.isOpen() || c.state() == State::Browse)
        return c.post();   // throws NotOpen when closed
    const bool inserting = c.state() == State::Insert;
    qint64 rid = -1;
    try {
        flushControls();
        m_posting = true;
        m_leaving = leaving;
        m_untouchedNew = nothingFilledIn();
        const auto posted = qScopeGuard([this] { m_posting = m_leaving = m_untouchedNew = false; });
        rid = announce(RecordChange | RowsChange, [&] { return c.post(); });
    } catch (const NothingToPost&) {
        // the row holds all of it already: back to browse, its stamps as they were
        announce(RecordChange, [&] { c.cancel(); });
        return c.rowId();
    } catch (const NobodyFilledIn&) {
        cancel();
        return -1;
    } catch (const CancelRecord&) {
        cancel();
        return -1;
    } catch (const PostAborted&) {
        throw;
    } catch (const TableError& e) {
        reportPostFailure(notSaved(e, inserting));
    }
    detailsFollowPostedRow(inserting);
    if (afterPost)
        afterPost(*this);
    return rid;
}

// An edited record whose fields, its stamps aside, hold what its row holds.
bool DataTable::changesNothing() const
{
    if (state() != State::Edit)
        return false;
    const QStringList changed = m_cursor->changedFields();
    return std::all_of(changed.cbegin(), changed.cend(),
                       [this](const QString& f) { return m_stampFields.contains(f, Qt::CaseInsensitive); });
}

// A new record whose fields, its stamps aside, hold what "+" put there (its defaults, a copy).
bool DataTable::nothingFilledIn() const
{
    if (state() != State::Insert || m_newRecord.isEmpty())
        return false;
    const auto& fields = m_cursor->schema().fields;
    for (size_t i = 0; i < fields.size() && int(i) < m_newRecord.size(); ++i)
        if (!m_stampFields.contains(fields[i].name, Qt::CaseInsensitive)
            && !sameFilledIn(m_cursor->value(fields[i].name), m_newRecord[int(i)]))
            return false;
    return true;
}

// A record is stored only with the key the user gives it, whether the check mark or leaving
// it posts it: a row with an empty key is no row the table can tell from the next one. So a
// new record is refused while a key field it shows is empty, and an edit that empties one
// (a row stored keyless before, from a register, may still be edited as it is). A key field no
// control shows is the screen's to fill (or to leave empty, for a table of one row), unless
// the check mark stores a record nobody filled in. An AutoInc key is given by the post itself.
void DataTable::refuseEmptyKey(bool nobodyFilledIn) const
{
    const platform::IndexDef* primary = schema().index(QString());
    if (!primary || (state() != State::Insert && state() != State::Edit))
        return;
    const bool inserting = state() == State::Insert;
    for (const QString& name : primary->fields) {
        const platform::FieldDef& f = fieldDef(name);
        const bool emptied = isEmptyValue(value(name)) && (inserting || !isEmptyValue(storedValue(name)));
        if (f.type != platform::FieldType::AutoInc && emptied && ((inserting && nobodyFilledIn) || shownToUser(name)))
            throw TableError(TableError::RequiredMissing, QStringLiteral("Field '%1' must have a value").arg(f.name),
                             f.name);
    }
}

bool DataTable::needsValue(const QString& field) const
{
    if (!isOpen() || !hasField(field))
        return false;
    const platform::FieldDef& f = fieldDef(field);
    if (f.required)
        return true;
    const platform::IndexDef* primary = schema().index(QString());
    return primary && f.type != platform::FieldType::AutoInc && primary->fields.contains(field, Qt::CaseInsensitive);
}

bool DataTable::keyTakenElsewhere(const QString& field, const QVariant& value)
{
    const platform::IndexDef* primary = isOpen() ? schema().index(QString()) : nullptr;
    if (!primary || primary->fields.isEmpty() || !primary->fields.contains(field, Qt::CaseInsensitive)
        || (state() != State::Insert && state() != State::Edit) || isEmptyValue(value))
        return false;
    QVariantList key;
    for (const QString& name : primary->fields)
        key << (name.compare(field, Qt::CaseInsensitive) == 0 ? value : this->value(name));
    // a cursor of its own on the same connection: it sees what this one wrote, moves nothing
    platform::Table other(cursor().sharedSession(), m_folder, m_name);
    try {
        other.open();
        other.setIndexName(QString());
        return other.findKey(key) && other.rowId() != (state() == State::Insert ? -1 : rowId());
    } catch (const TableError&) {
        return false;   // a value the key cannot hold is the field's own to refuse
    }
}

QList<PendingEdit*> DataTable::boundControls() const
{
    QList<PendingEdit*> controls;
    for (const DataSource* s : m_sources)
        controls += s->m_controls;
    return controls;
}

bool DataTable::shownToUser(const QString& field) const
{
    return std::any_of(m_sources.cbegin(), m_sources.cend(), [&](const DataSource* s) { return s->showsField(field); });
}

// A new row posted, or a row whose linking values were changed, is another master to the
// details: they show its rows (a new one has none yet) before afterPost or the user sees them.
// A detail with an unposted record keeps it; it follows when it is next moved.
void DataTable::detailsFollowPostedRow(bool inserted)
{
    for (DataTable* d : std::as_const(m_details)) {
        if (!d->isOpen() || d->state() != State::Browse || (!inserted && d->showsRowsOfMaster()))
            continue;
        d->announce(ViewChange | RecordChange, [&] {
            platform::Table& rows = d->cursor();
            const qint64 was = rows.rowId();
            rows.refresh();
            if (rows.rowId() < 0 || rows.rowId() != was)
                rows.first();   // the rows of another master, from the first
        });
    }
}

// Whether the current row of this detail belongs to its master's current row (false when
// there is none to tell by).
bool DataTable::showsRowsOfMaster() const
{
    if (!m_master || rowId() < 0)
        return false;
    const QStringList theirs = masterFields();
    for (int i = 0; i < m_linkFields.size(); ++i)
        if (value(m_linkFields[i]) != m_master->value(theirs.value(i)))
            return false;
    return true;
}

void DataTable::cancel()
{
    // What the controls hold for the record goes with it first: a cell still open would
    // otherwise be written into the record the cursor returns to.
    if (isOpen() && state() != State::Browse)
        discardControls();
    if (beforeCancel && isOpen() && state() != State::Browse)
        beforeCancel(*this);
    const bool dropping = isOpen() && state() != State::Browse;
    const bool inserting = dropping && state() == State::Insert;
    announce(RecordChange, [&] { cursor().cancel(); });
    if (inserting)
        detailsFollowNewRecord();
    if (afterCancel && dropping)
        afterCancel(*this);
}

// The details show the rows of the record the master now stands on: a new record's (none
// yet) while it is inserted, the master's row again after a cancelled insert.
void DataTable::detailsFollowNewRecord()
{
    for (DataTable* d : std::as_const(m_details)) {
        if (!d->isOpen() || d->state() != State::Browse)
            continue;
        d->announce(ViewChange | RecordChange, [&] {
            d->cursor().refresh();
            d->cursor().first();
        });
    }
}

void DataTable::remove()
{
    autoPost();
    // a delete refused (another program's read keeps its write from ending) leaves the user on
    // the record he tried to delete, not on the next one, which a second Delete would take
    const Bookmark standing = bookmark();
    const auto backOnRecord = [&] {
        try {
            returnTo(standing);
        } catch (const TableError&) {
            // the failure being reported says more than this one
        }
    };
    try {
        if (!beforeDelete && !beforeDeleteRows) {
            announce(RowsChange | RecordChange, [&] { cursor().remove(); });
        } else {
            inDeleteWrite([&] {
                if (beforeDeleteRows)
                    beforeDeleteRows(*this, {rowId()});
                if (beforeDelete)
                    beforeDelete(*this);
                announce(RowsChange | RecordChange, [&] { cursor().remove(); });
            });
        }
    } catch (...) {
        backOnRecord();
        throw;
    }
    if (afterDelete)
        afterDelete(*this);
}

int DataTable::removeRows(const QList<qint64>& rowIds, const std::function<void()>& deleted)
{
    leaveRecord();
    // a delete undone leaves the user on the record he stood on, not where the delete stopped
    const Bookmark standing = bookmark();
    QList<DataTable*> held{this};
    for (DataTable* d : std::as_const(m_details))
        held << d;
    for (DataTable* t : std::as_const(held))
        t->disableControls();
    m_removingRows = true;
    const auto release = [&] {
        m_removingRows = false;
        for (DataTable* t : std::as_const(held))
            t->enableControls();
    };
    int removed = 0;
    try {
        inDeleteWrite([&] {
            if (beforeDeleteRows)
                beforeDeleteRows(*this, rowIds);
            if (!beforeDelete) {
                removed = platform::deleteRowIds(cursor(), rowIds, deleted);
                announce(RowsChange | RecordChange, [&] { cursor().refresh(); });
                return;
            }
            for (const qint64 rid : rowIds) {
                if (!announce(RecordChange, [&] { return cursor().gotoRowId(rid); }))
                    continue;   // no longer in the view
                if (beforeDelete)
                    beforeDelete(*this);
                announce(RowsChange | RecordChange, [&] { cursor().remove(); });
                ++removed;
                if (deleted)
                    deleted();
            }
        });
    } catch (...) {
        release();
        try {
            returnTo(standing);
        } catch (const TableError&) {
            // the failure being reported says more than this one
        }
        if (afterScroll)
            runGuarded([this] { afterScroll(*this); });
        throw;
    }
    release();
    // The rows are gone whatever the screen's work after them meets: that is told, not thrown.
    runGuarded([&] {
        if (afterScroll)
            afterScroll(*this);
        if (removed > 0 && afterDelete)
            afterDelete(*this);
    });
    return removed;
}

// Runs `deletes` in one transaction on the table's session (or the one open there), which a
// failure rolls back: the rows come back, the cursors read them again, and the error is thrown.
void DataTable::inDeleteWrite(const std::function<void()>& deletes)
{
    platform::TableSession& s = session();
    const bool ownTransaction = !s.inTransaction();
    platform::Transaction write = s.transactionOrJoin();
    try {
        deletes();
        write.commit();
    } catch (...) {
        write.rollback();
        if (ownTransaction)
            refreshAfterRollback();
        if (deleteUndone)
            deleteUndone(*this);
        throw;
    }
}

void DataTable::refreshAfterRollback()
{
    try {
        announce(RowsChange | RecordChange, [&] { cursor().refresh(); });
        for (DataTable* d : std::as_const(m_details))
            if (d->isOpen())
                d->announce(RowsChange | RecordChange, [&] { d->cursor().refresh(); });
    } catch (const TableError&) {
        // the failure being reported says more than this one
    }
}

void DataTable::emptyTable()
{
    autoPost();
    announce(ViewChange | RecordChange, [&] { cursor().emptyTable(); });
}

QVariant DataTable::maxOf(const QString& field)
{
    return cursor().maxOf(field);
}

// ------------------------------------------------------------------------- controls

void DataTable::disableControls()
{
    ++m_disabled;
}

void DataTable::enableControls()
{
    if (m_disabled == 0 || --m_disabled > 0)
        return;
    const int pending = m_pendingChanges;
    m_pendingChanges = NoChange;
    if (pending != NoChange) {
        const QList<DataSource*> sources = m_sources;
        for (DataSource* s : sources)
            s->announce(ViewChange | RecordChange, true);
    }
}

bool runGuarded(const std::function<void()>& work, const QWidget* control, const DataTable* table)
{
    try {
        work();
        return true;
    } catch (const PostAborted&) {
    } catch (const TableError& e) {
        if (control && table)
            showRefusal(control->window(), *table, e.message());
        else
            platform::messageDlg(e.message(), platform::MessageKind::Error, platform::MessageButton::Ok);
    } catch (const std::exception& e) {
        platform::messageDlg(QString::fromLocal8Bit(e.what()), platform::MessageKind::Error,
                            platform::MessageButton::Ok);
    }
    return false;
}

}  // namespace kit
