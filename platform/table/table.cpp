#include "platform/table/table.h"

#include "platform/table/restructure.h"
#include "platform/table/rowstatement.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"
#include "platform/table/tablestorage.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <algorithm>

namespace platform {

namespace {
// A walk reads whole rows in chunks that double from a screenful up to a size that keeps a
// sequential reader near SQLite's own pace; a deep jump reads row ids only.
constexpr int kFirstChunk = 64;
constexpr int kRowChunk = 256;
constexpr int kIdChunk = 4096;
constexpr int kAllRows = 1 << 30;
// Rows read again by row id (prior(), a jump into ids read ahead): one for a jump, twice as
// many each time the cursor keeps going the same way.
constexpr int kMaxBatch = 256;
// Views, searches and edits of one opening rarely need more statements than this.
constexpr int kMaxStatements = 64;

QString columnList(const TableSchema& schema)
{
    QStringList names;
    for (const FieldDef& f : schema.fields)
        names << storage::quoteIdent(f.name);
    return names.join(QStringLiteral(", "));
}

QString marks(int n)
{
    QStringList list(n, QStringLiteral("?"));
    return list.join(QLatin1Char(','));
}

quint64 nextOpening()
{
    static quint64 openings = 0;
    return ++openings;
}
}  // namespace

Table::Table(const QString& folder, const QString& name)
    : m_folder(folder), m_name(name), m_path(tablefiles::filePath(folder, name)), m_firstChunk(kFirstChunk)
{
}

Table::Table(std::shared_ptr<TableSession> session, const QString& folder, const QString& name)
    : m_folder(folder), m_name(name), m_path(tablefiles::filePath(folder, name)), m_session(std::move(session)),
      m_firstChunk(kFirstChunk)
{
}

Table::~Table()
{
    try {
        close();
    } catch (...) {
        // A destructor must not throw; closing only fails on a broken connection.
    }
    if (m_master)
        m_master->m_details.removeAll(this);
    for (Table* detail : std::as_const(m_details))
        detail->m_master = nullptr;
}

bool Table::exists() const
{
    return QFileInfo::exists(tablefiles::filePath(m_folder, m_name));
}

const FieldDef& Table::fieldDef(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw TableError(TableError::NotFound,
                         QStringLiteral("Field '%1' not found in table '%2'").arg(name, m_name), name);
    return m_schema.fields[size_t(i)];
}

QString Table::data() const
{
    return storage::qualified(m_alias, QStringLiteral("data"));
}

// A statement of this opening, prepared on first use and kept. Callers bind every value
// and end each use with finish(); none holds the returned reference across another call.
QSqlQuery& Table::statement(const QString& sql)
{
    const auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return *found;
    if (m_statements.size() >= kMaxStatements)
        m_statements.clear();
    QSqlQuery q(m_session->database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q);
    return *m_statements.insert(sql, std::move(q));
}

// The same for the reads of whole rows, which go straight through SQLite (see
// rowstatement.h). One left half read by an exception lets go of the file here at the latest.
RowStatement& Table::rowStatement(const QString& sql)
{
    const auto found = m_rowStatements.constFind(sql);
    if (found != m_rowStatements.cend()) {
        (*found)->finish();
        return **found;
    }
    if (m_rowStatements.size() >= kMaxStatements)
        m_rowStatements.clear();
    auto read = std::make_shared<RowStatement>(m_session->database(), sql);
    if (!read->isValid())
        fail(*read);
    return **m_rowStatements.insert(sql, std::move(read));
}

void Table::exec(QSqlQuery& query)
{
    if (!query.exec())
        fail(query);
}

// Ends a read: a step that failed half way (a damaged page) must not pass for the end of
// the rows.
void Table::finish(QSqlQuery& query)
{
    if (query.lastError().isValid())
        fail(query);
    query.finish();
}

void Table::finish(RowStatement& read)
{
    if (read.failed())
        fail(read);
    read.finish();
}

void Table::fail(QSqlQuery& query)
{
    const QSqlError error = query.lastError();
    query.finish();   // never hold the file, not even after an error
    fail(error);
}

void Table::fail(RowStatement& read)
{
    const QSqlError error = read.error();
    read.finish();
    fail(error);
}

void Table::fail(const QSqlError& error)
{
    const QString what = QStringLiteral("table '%1'").arg(m_name);
    const QString text = error.text();
    if (text.contains(QLatin1String("UNIQUE constraint failed")))
        throw TableError(TableError::KeyViolation, QStringLiteral("Key violation in %1").arg(what));
    if (storage::isDamage(error)) {
        // The next createOrRestructure of the file checks it whole and salvages it.
        tablefiles::noteDamage(m_path, text);
        throw TableError(TableError::Damaged, QStringLiteral("%1 is damaged: %2").arg(what, text));
    }
    // A full disk or a read-only file names the file, so that the user knows which disk.
    const TableError classified = storage::errorFor(
        error, QStringLiteral("%1 (%2): %3")
                   .arg(what, QDir::toNativeSeparators(m_path), storage::failureText(error, m_session->database().driver())));
    if (classified.kind() == TableError::DiskFull || classified.kind() == TableError::ReadOnly)
        throw classified;
    const QSqlDriver* driver = m_session->database().driver();
    if (storage::isBusy(error))
        throw TableError(TableError::Database, storage::failureText(error, driver, QStringLiteral("the file of %1").arg(what)));
    throw TableError(TableError::Database, QStringLiteral("%1: %2").arg(what, storage::failureText(error, driver)));
}

// ----------------------------------------------------------------------------- opening

void Table::open()
{
    if (isOpen())
        return;
    m_path = tablefiles::filePath(m_folder, m_name);
    if (!QFileInfo::exists(m_path))
        throw TableError(TableError::NotFound, QStringLiteral("Table '%1' does not exist").arg(m_name));
    const bool ownSession = !m_session;
    if (ownSession)
        m_session = std::make_shared<TableSession>();
    m_alias.clear();
    try {
        m_alias = m_session->attach(m_path);
        // Screens check a table's definition before opening it: unchanged since, it is known.
        const std::optional<TableSchema> checked = checkedDefinition(m_path);
        m_schema = checked ? *checked : storage::readSchema(m_session->database(), m_alias);
        m_index = m_schema.index(m_indexName);
        if (!m_indexName.isEmpty() && !m_index)
            throw TableError(TableError::NotFound, QStringLiteral("Index '%1' not found in table '%2'")
                                                       .arg(m_indexName, m_name));
        m_columns = columnList(m_schema);
    } catch (const TableError& e) {
        if (ownSession)
            m_session.reset();
        else if (!m_alias.isEmpty())   // attached: let go of it; else there is nothing to let go
            m_session->release(m_alias);
        if (e.kind() == TableError::NotFound)
            throw;
        // A lock held too long or a refused open says nothing about the file.
        if (e.kind() != TableError::Damaged)
            throw TableError(e.kind(), QStringLiteral("Table '%1' cannot be opened: %2").arg(m_name, e.message()));
        tablefiles::noteDamage(m_path, e.message());
        throw TableError(TableError::Damaged,
                         QStringLiteral("Table '%1' cannot be opened: %2").arg(m_name, e.message()));
    }
    tablefiles::registerOpen(m_path);
    m_ownSession = ownSession;
    m_opening = nextOpening();
    m_fieldNames.clear();
    m_literalNames.clear();
    m_fileWrites = tablefiles::writeCounter(m_path);
    m_state = State::Browse;
    m_buffer = QVector<QVariant>(int(m_schema.fields.size()));
    m_changed = QVector<bool>(int(m_schema.fields.size()), false);
    m_stored = QVector<QVariant>(int(m_schema.fields.size()));
    m_before = QVector<QVariant>(int(m_schema.fields.size()));
    invalidateView();
    first();
}

void Table::close()
{
    if (!isOpen())
        return;
    m_state = State::Browse;
    m_statements.clear();   // before the connection goes
    m_rowStatements.clear();
    m_updates.clear();
    m_insertQuery = QSqlQuery();
    if (m_ownSession)
        m_session.reset();
    else
        m_session->release(m_alias);
    m_alias.clear();
    tablefiles::unregisterOpen(m_path);
    m_state = State::Inactive;
    invalidateView();
    m_rids.clear();
    m_seen.clear();
    m_positions.clear();
    m_window.clear();
    m_taken = -1;
    clearCurrent();
    for (Table* detail : std::as_const(m_details))
        if (detail->isOpen()) {
            detail->invalidateView();
            detail->first();
        }
}

void Table::requireOpen() const
{
    if (!isOpen())
        throw TableError(TableError::NotOpen, QStringLiteral("Table '%1' is not open").arg(m_name));
}

// Moving away from a record being edited posts it first, as the screens expect.
void Table::requireBrowse()
{
    requireOpen();
    if (m_state == State::Edit || m_state == State::Insert)
        post();
}

// ------------------------------------------------------------------------------- view

void Table::setIndexName(const QString& indexName)
{
    if (isOpen()) {
        requireBrowse();
        const IndexDef* index = m_schema.index(indexName);
        if (!index && !indexName.isEmpty())
            throw TableError(TableError::NotFound,
                             QStringLiteral("Index '%1' not found in table '%2'").arg(indexName, m_name));
        m_index = index;
    }
    m_indexName = indexName;
    m_rangeFrom.clear();
    m_rangeTo.clear();
    if (isOpen()) {
        invalidateView();
        first();
    }
}

void Table::setRange(const QVariantList& from, const QVariantList& to)
{
    requireBrowse();
    if (!m_index)
        throw TableError(TableError::NotFound, QStringLiteral("Table '%1' has no active index for a range").arg(m_name));
    m_rangeFrom = from;
    m_rangeTo = to;
    invalidateView();
    first();
}

void Table::cancelRange()
{
    setRange({}, {});
}

void Table::setFilter(const Filter& filter)
{
    if (isOpen()) {
        requireBrowse();
        QVariantList probe;
        filter.toSql(m_schema, probe);   // reports an unknown field now, not at the next move
    }
    m_filter = filter;
    if (isOpen()) {
        invalidateView();
        first();
    }
}

void Table::setMasterLink(Table* master, const QStringList& fields, const QStringList& masterFields)
{
    clearMasterLink();
    m_master = master;
    m_linkFields = fields;
    m_masterFields = masterFields.isEmpty() ? fields : masterFields;
    master->m_details.append(this);
    if (isOpen()) {
        invalidateView();
        first();
    }
}

void Table::clearMasterLink()
{
    if (m_master)
        m_master->m_details.removeAll(this);
    m_master = nullptr;
    m_linkFields.clear();
    m_masterFields.clear();
    if (isOpen()) {
        invalidateView();
        first();
    }
}

QString Table::viewWhere(QVariantList& binds) const
{
    // A detail whose master stands on no row shows none; asked before any value is bound,
    // as a condition of "0" binds nothing.
    if (m_master && (!m_master->isOpen() || m_master->m_rid < 0))
        return QStringLiteral("0");
    QStringList conditions;
    if (m_index && (!m_rangeFrom.isEmpty() || !m_rangeTo.isEmpty())) {
        auto bound = [&](const QVariantList& values, const char* op) {
            const int n = std::min<int>(int(values.size()), int(m_index->fields.size()));
            if (n == 0)
                return;
            QStringList terms, marks;
            for (int i = 0; i < n; ++i) {
                const FieldDef& f = fieldDef(m_index->fields[i]);
                terms << storage::compareTerm(f, m_index->isCaseInsensitive());
                marks << QStringLiteral("?");
                binds << storage::toComparable(f, values[i]);
            }
            conditions << QStringLiteral("(%1) %2 (%3)").arg(terms.join(QLatin1Char(',')), QLatin1String(op),
                                                            marks.join(QLatin1Char(',')));
        };
        bound(m_rangeFrom, ">=");
        bound(m_rangeTo, "<=");
    }
    if (!m_filter.isEmpty())
        conditions << m_filter.toSql(m_schema, binds);
    if (m_master) {
        for (int i = 0; i < m_linkFields.size(); ++i) {
            const FieldDef& f = fieldDef(m_linkFields[i]);
            conditions << storage::quoteIdent(f.name) + QStringLiteral(" = ?");
            binds << storage::toComparable(f, m_master->value(m_masterFields.value(i)));
        }
    }
    return conditions.isEmpty() ? QStringLiteral("1") : conditions.join(QStringLiteral(" AND "));
}

void Table::invalidateView()
{
    m_viewValid = false;
    m_stale = false;
    m_count = -1;
}

// Forgets the rows read; the view is read again from its start.
void Table::clearRows()
{
    m_rids.clear();
    m_seen.clear();
    m_positions.clear();
    m_positionsBuilt = 0;
    m_window.clear();
    m_taken = -1;
    m_windowStart = 0;
    m_count = -1;
    m_viewComplete = false;
    m_lastKey.clear();
    m_firstKey.clear();
    m_atStart = true;
    m_base = 0;
    m_chunk = m_firstChunk;
    m_batch = 1;
}

void Table::buildView()
{
    clearRows();
    m_movedFrom.clear();
    m_whereBinds.clear();
    m_where = viewWhere(m_whereBinds);
    m_order = storage::orderTerms(m_schema, m_index);
    m_keyFields.clear();
    QStringList reverse;
    if (m_index)
        for (const QString& name : m_index->fields) {
            m_keyFields << m_schema.fieldIndex(name);
            reverse << keyTerm(int(m_keyFields.size()) - 1) + (m_index->isDescending(name) ? QString() : QStringLiteral(" DESC"));
        }
    reverse << QStringLiteral("\"_rid\" DESC");
    m_reverseOrder = reverse.join(QStringLiteral(", "));
    // A change to a field the view orders, filters or links on may move its row.
    QStringList viewFields = m_filter.fields() + m_linkFields;
    if (m_index)
        viewFields += m_index->fields;
    m_movesRows = QVector<bool>(int(m_schema.fields.size()), false);
    for (const QString& name : std::as_const(viewFields)) {
        const int i = m_schema.fieldIndex(name);
        if (i >= 0)
            m_movesRows[i] = true;
    }
    m_writesSeen = *m_fileWrites;
    m_viewValid = true;
    m_stale = false;
}

// Reads the view afresh around the row of stored key `key` (its row id last): the rows before
// and after it are read as the cursor moves there, and its position is counted only when
// asked. With `row` (its values) the row is in the view and read; without, the key is where a
// row that left the view stood.
void Table::anchorAt(const QVariantList& key, qint64 rid, const QVector<QVariant>* row)
{
    clearRows();
    m_atStart = false;
    m_base = -1;
    m_firstKey = m_lastKey = key;
    if (row) {
        m_rids.append(rid);
        m_seen.insert(rid);
        m_window = *row;
    }
}

// The values of row `rid` if it is in the view.
bool Table::readViewRow(qint64 rid, QVector<QVariant>& row)
{
    RowStatement& q = rowStatement(QStringLiteral("SELECT \"_rid\", %1 FROM %2 WHERE (%3) AND \"_rid\" = ?")
                                       .arg(m_columns, data(), m_where));
    int b = 0;
    for (const QVariant& v : std::as_const(m_whereBinds))
        q.bind(b++, v);
    q.bind(b, rid);
    const bool found = q.next();
    if (found)
        readRow(q, 1, row);
    finish(q);
    return found;
}

QVariantList Table::storedKey(const QVector<QVariant>& row, qint64 rid) const
{
    QVariantList key;
    for (int field : std::as_const(m_keyFields))
        key << storage::toComparable(m_schema.fields[size_t(field)], row.value(field));
    key << rid;
    return key;
}

// The view position of the first row read: the rows before its key, counted by SQLite (or,
// when the rows read reach the view's end, the view's count less them).
int Table::basePosition()
{
    if (m_base >= 0)
        return m_base;
    if (m_viewComplete) {
        m_base = std::max(0, recordCount() - int(m_rids.size()));
        return m_base;
    }
    qint64 count = 0;
    for (const KeyRun& run : keyRuns(m_firstKey, true)) {
        QSqlQuery& q = statement(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2) AND %3").arg(data(), m_where, run.condition));
        int b = 0;
        for (const QVariant& v : std::as_const(m_whereBinds))
            q.bindValue(b++, v);
        for (const QVariant& v : run.binds)
            q.bindValue(b++, v);
        exec(q);
        q.next();
        count += q.value(0).toLongLong();
        finish(q);
    }
    m_base = int(count);
    return m_base;
}

void Table::ensureView()
{
    if (!m_viewValid || m_stale)
        buildView();
    else if (*m_fileWrites != m_writesSeen)
        forgetAhead();
}

// Another cursor of this program wrote the file: the rows read ahead of the current one may
// be gone, changed or joined by others. Forget them and read on after the current row.
void Table::forgetAhead()
{
    if (m_pos < 0 || m_rid < 0 || m_pos >= m_rids.size() || m_rids[m_pos] != m_rid) {
        buildView();
        return;
    }
    m_writesSeen = *m_fileWrites;
    m_count = -1;
    m_window.clear();
    m_taken = -1;
    for (int i = m_pos + 1; i < m_rids.size(); ++i)
        m_seen.remove(m_rids[i]);
    m_rids.resize(m_pos + 1);
    m_positions.clear();
    m_positionsBuilt = 0;
    m_viewComplete = false;
    m_lastKey.clear();
    for (int field : std::as_const(m_keyFields))
        m_lastKey << storage::toComparable(m_schema.fields[size_t(field)], m_buffer.value(field));
    m_lastKey << m_rid;
    m_chunk = kFirstChunk;
}

// The rest of the view after stored key `key` (its row id last), as stretches SQLite reads
// each as one range of the active index, in the view's order: the rows of the same key with
// a later row id, then for each key field from the last one up, the rows whose leading
// fields equal the key and whose field lies past it. Going down, the empty values of a field
// come after all the others, so a descending field gives two stretches (smaller values, then
// empty ones); going up, the values past an empty one are all that are not empty, which a
// bound below every value says as a range. No stretch needs an OR, so none is read from the
// index's start. `before` gives the rows before the key, nearest first: the same stretches
// with every direction turned round, read in the reverse order. An empty key: every row.
QVector<Table::KeyRun> Table::keyRuns(const QVariantList& key, bool before) const
{
    if (key.isEmpty())
        return {{QStringLiteral("1"), {}}};
    const int n = int(m_keyFields.size());
    QVector<KeyRun> runs;
    QString equal;   // the leading fields equal to the key's (IS: an empty value too)
    QVariantList equalBinds;
    QVector<QString> prefixes{equal};
    QVector<QVariantList> prefixBinds{equalBinds};
    for (int i = 0; i < n; ++i) {
        equal += keyTerm(i) + QStringLiteral(" IS ? AND ");
        equalBinds << key[i];
        prefixes << equal;
        prefixBinds << equalBinds;
    }
    runs.append({prefixes[n] + (before ? QStringLiteral("\"_rid\" < ?") : QStringLiteral("\"_rid\" > ?")),
                 prefixBinds[n] + QVariantList{key[n]}});
    for (int i = n - 1; i >= 0; --i) {
        const FieldDef& f = m_schema.fields[size_t(m_keyFields[i])];
        const QVariant& v = key[i];
        if (m_index->isDescending(f.name) == before) {
            if (v.isNull())
                runs.append({prefixes[i] + keyTerm(i) + QStringLiteral(" >= ?"), prefixBinds[i] + QVariantList{storage::lowestValue(f)}});
            else
                runs.append({prefixes[i] + keyTerm(i) + QStringLiteral(" > ?"), prefixBinds[i] + QVariantList{v}});
        } else if (!v.isNull()) {
            runs.append({prefixes[i] + keyTerm(i) + QStringLiteral(" < ?"), prefixBinds[i] + QVariantList{v}});
            runs.append({prefixes[i] + keyTerm(i) + QStringLiteral(" IS NULL"), prefixBinds[i]});
        }
    }
    return runs;
}

QString Table::keyTerm(int i) const
{
    return storage::compareTerm(m_schema.fields[size_t(m_keyFields[i])], m_index->isCaseInsensitive());
}

// Appends the query's current row, from `firstColumn` on, to `rows` (whole rows laid end to
// end: one allocation a chunk, not one a row).
void Table::readRow(const RowStatement& read, int firstColumn, QVector<QVariant>& rows) const
{
    for (size_t c = 0; c < m_schema.fields.size(); ++c)
        rows.append(read.value(firstColumn + int(c), m_schema.fields[c]));
}

int Table::windowRows() const
{
    return m_schema.fields.empty() ? 0 : int(m_window.size() / qsizetype(m_schema.fields.size()));
}

bool Table::inWindow(int position) const
{
    return position >= m_windowStart && position < m_windowStart + windowRows();
}

// The current row's values are moved (swapped) out of the window into the buffer rather
// than copied, and moved back when the cursor leaves the row: a walk copies no value. The
// window's place of the row taken holds whatever the buffer held before.
void Table::take(int position)
{
    const qsizetype width = m_buffer.size();
    QVariant* row = m_window.data() + qsizetype(position - m_windowStart) * width;
    std::swap_ranges(row, row + width, m_buffer.data());   // one detach check, not one a field
    m_taken = position;
}

void Table::giveBack()
{
    if (m_taken >= 0 && inWindow(m_taken))
        take(m_taken);
    m_taken = -1;
}

// The current row as it was before the edit under way changed it (as it is, out of an edit).
QVector<QVariant> Table::rowBeforeEdit() const
{
    QVector<QVariant> row = m_buffer;
    if (m_state == State::Edit)
        for (int i = 0; i < row.size(); ++i)
            if (m_changed[i])
                row[i] = m_before[i];
    return row;
}

void Table::fromWindow(int position, QVector<QVariant>& row) const
{
    const qsizetype width = row.size();
    std::copy_n(m_window.cbegin() + (position - m_windowStart) * width, width, row.begin());
}

// Reads the next part of the view, after the last row read, until a row is added or the
// view ends. Past a chunk of whole rows it reads row ids only (a deep jump), whose rows are
// read when the cursor reaches them.
bool Table::fetchMore(int minWanted)
{
    while (!m_viewComplete) {
        const bool idsOnly = minWanted > kRowChunk;
        const int limit = minWanted >= kAllRows ? -1 : idsOnly ? minWanted : std::max(m_chunk, minWanted);
        if (readChunk(limit, idsOnly) > 0)
            return true;
    }
    return false;
}

// Reads up to `limit` rows (all: -1) after the last row read, or before the first one when
// `backward`; returns how many were added.
// The same going back, before the first row read; returns how many rows were added in front.
int Table::fetchBefore(int minWanted)
{
    while (!m_atStart) {
        const bool idsOnly = minWanted > kRowChunk;
        const int added = readChunk(idsOnly ? minWanted : std::max(m_chunk, minWanted), idsOnly, true);
        if (added > 0)
            return added;
    }
    return 0;
}

int Table::readChunk(int limit, bool idsOnly, bool backward)
{
    const int n = int(m_keyFields.size());
    QString columns;
    if (idsOnly) {
        // The key is wanted only where a chunk ends; a read to the view's end needs none.
        for (int field : limit < 0 ? QVector<int>() : m_keyFields)
            columns += QStringLiteral(", ") + storage::quoteIdent(m_schema.fields[size_t(field)].name);
    } else {
        columns = QStringLiteral(", ") + m_columns;
    }
    QVector<qint64> rids;   // in the order read: going back, nearest first
    QVector<QVariant> rows;
    if (!idsOnly)
        rows.reserve(qsizetype(limit > 0 ? limit : 0) * qsizetype(m_schema.fields.size()));
    QVariantList key;   // stored key and row id of the row that fills the chunk
    int got = 0;
    for (const KeyRun& run : keyRuns(backward ? m_firstKey : m_lastKey, backward)) {
        RowStatement& q = rowStatement(QStringLiteral("SELECT \"_rid\"%1 FROM %2 WHERE (%3) AND %4 ORDER BY %5 LIMIT ?")
                                           .arg(columns, data(), m_where, run.condition, backward ? m_reverseOrder : m_order));
        int b = 0;
        for (const QVariant& v : std::as_const(m_whereBinds))
            q.bind(b++, v);
        for (const QVariant& v : run.binds)
            q.bind(b++, v);
        q.bind(b, limit < 0 ? -1 : limit - got);
        while (q.next()) {
            ++got;
            const qint64 rid = q.integer(0);
            // A row met already moved ahead of the walk: pass it over.
            if (m_seen.insert(rid)) {
                rids.append(rid);
                if (!idsOnly)
                    readRow(q, 1, rows);
            }
            if (got == limit) {
                for (int k = 0; k < n; ++k)
                    key << q.stored(1 + (idsOnly ? k : m_keyFields[k]));
                key << rid;
            }
        }
        finish(q);
        if (got == limit)
            break;
    }
    const int added = int(rids.size());
    if (backward)
        prependRows(rids, rows, idsOnly);
    else if (added > 0) {
        const int first = int(m_rids.size());
        m_rids += rids;
        if (!idsOnly) {
            m_window = std::move(rows);
            m_windowStart = first;
            m_taken = -1;
        }
    }
    if (got == limit)
        (backward ? m_firstKey : m_lastKey) = key;
    else if (backward)
        m_atStart = true;
    else
        m_viewComplete = true;
    if (m_atStart) {
        m_firstKey.clear();
        m_base = 0;
    }
    if (!idsOnly)
        m_chunk = std::min(m_chunk * 2, kRowChunk);
    return added;
}

// Puts rows read going back (nearest first) before the rows read; every position moves on.
void Table::prependRows(const QVector<qint64>& rids, QVector<QVariant>& rows, bool idsOnly)
{
    const int added = int(rids.size());
    if (added == 0)
        return;
    for (qint64 rid : rids)
        m_rids.prepend(rid);   // amortized constant in Qt 6: a long walk back stays linear
    if (m_pos >= 0)
        m_pos += added;
    if (m_base >= 0)
        m_base = std::max(0, m_base - added);
    m_positions.clear();
    m_positionsBuilt = 0;
    if (idsOnly) {
        m_windowStart += added;
        if (m_taken >= 0)
            m_taken += added;
        return;
    }
    const qsizetype width = qsizetype(m_schema.fields.size());
    QVector<QVariant> ordered;
    ordered.reserve(rows.size());
    for (int i = added - 1; i >= 0; --i)
        std::move(rows.begin() + i * width, rows.begin() + (i + 1) * width, std::back_inserter(ordered));
    m_window = std::move(ordered);
    m_windowStart = 0;
    m_taken = -1;
}

// The read of the rows with the ids at [start, end). Where those ids lie close together
// (a view in the order rows were added, or its reverse: the usual cases) one range of row
// ids is read, which costs SQLite far less than looking each id up; rows of the range
// outside the view are passed over by the caller, which places the rows by their ids.
RowStatement& Table::windowStatement(int start, int end)
{
    const int count = end - start;
    const auto [low, high] = std::minmax_element(m_rids.cbegin() + start, m_rids.cbegin() + end);
    if (count > 1 && *high - *low < 2 * qint64(count)) {
        RowStatement& q = rowStatement(QStringLiteral("SELECT \"_rid\", %1 FROM %2 WHERE \"_rid\" BETWEEN ? AND ?").arg(m_columns, data()));
        q.bind(0, *low);
        q.bind(1, *high);
        return q;
    }
    int places = 1;
    while (places < count)
        places *= 2;
    RowStatement& q = rowStatement(places == 1 ? QStringLiteral("SELECT \"_rid\", %1 FROM %2 WHERE \"_rid\" = ?").arg(m_columns, data())
                                              : QStringLiteral("SELECT \"_rid\", %1 FROM %2 WHERE \"_rid\" IN (%3)")
                                                    .arg(m_columns, data(), marks(places)));
    for (int i = 0; i < places; ++i)
        q.bind(i, m_rids[std::min(start + i, end - 1)]);
    return q;
}

// Reads the rows around `position` from ids read ahead, by row id. Rows deleted meanwhile
// leave the view; returns where the row at `position` (or, going back, the one before it)
// is now, -1 for none.
int Table::loadWindow(int position, bool backward)
{
    const int windowEnd = m_windowStart + windowRows();
    const bool adjacent = !m_window.isEmpty() && (position == windowEnd || position == m_windowStart - 1);
    m_batch = adjacent ? std::min(m_batch * 2, kMaxBatch) : 1;
    const int start = backward ? std::max(0, position - m_batch + 1) : position;
    const int end = std::min(int(m_rids.size()), start + m_batch);
    const qsizetype width = qsizetype(m_schema.fields.size());
    RowStatement& q = windowStatement(start, end);
    QHash<qint64, int> found;   // row id -> its row in `read`
    found.reserve(end - start);
    QVector<QVariant> read;
    read.reserve((end - start) * width);
    bool inOrder = true;   // the rows came as the ids stand: `read` is the window as it is
    while (q.next()) {
        const qint64 rid = q.integer(0);
        const int row = int(found.size());
        inOrder = inOrder && start + row < end && m_rids[start + row] == rid;
        found.insert(rid, row);
        readRow(q, 1, read);
    }
    finish(q);
    if (inOrder && found.size() == end - start) {
        m_window = std::move(read);
        m_windowStart = start;
        m_taken = -1;
        return position;
    }

    QVector<qint64> kept;
    QVector<int> sources;   // each kept row's row in `read`
    int targetAt = -1;
    int currentAt = -1;
    for (int i = start; i < end; ++i) {
        if (i == position)
            targetAt = int(kept.size());
        if (i == m_pos)
            currentAt = int(kept.size());
        const auto row = found.constFind(m_rids[i]);
        if (row == found.cend()) {
            m_seen.remove(m_rids[i]);
            continue;
        }
        kept << m_rids[i];
        sources << *row;
    }
    QVector<QVariant> rows(kept.size() * width);
    QVariant* out = rows.data();
    for (int source : std::as_const(sources)) {
        std::swap_ranges(out, out + width, read.data() + source * width);   // `read` goes after
        out += width;
    }
    const int removed = (end - start) - int(kept.size());
    if (removed > 0) {
        const bool targetGone = !found.contains(m_rids[position]);
        m_rids = m_rids.mid(0, start) + kept + m_rids.mid(end);
        m_positions.clear();
        m_positionsBuilt = 0;
        if (m_pos >= end)
            m_pos -= removed;
        else if (currentAt >= 0)
            m_pos = start + currentAt;
        position = start + targetAt - (targetGone && backward ? 1 : 0);
        m_count = -1;
    }
    m_window = std::move(rows);
    m_windowStart = start;
    m_taken = -1;
    return position;
}

void Table::dropRow(int position)
{
    giveBack();
    m_seen.remove(m_rids[position]);
    m_rids.remove(position);
    m_positions.clear();
    m_positionsBuilt = 0;
    if (position < m_windowStart)
        --m_windowStart;
    else if (inWindow(position))
        m_window.remove(qsizetype(position - m_windowStart) * qsizetype(m_schema.fields.size()),
                        qsizetype(m_schema.fields.size()));
}

int Table::positionOf(qint64 rid)
{
    ensureView();
    while (!m_seen.contains(rid) && fetchMore(std::max(kIdChunk, int(m_rids.size())))) {
    }
    if (!m_seen.contains(rid))
        return -1;
    if (m_pos >= 0 && m_pos < m_rids.size() && m_rids[m_pos] == rid)
        return m_pos;
    for (; m_positionsBuilt < m_rids.size(); ++m_positionsBuilt)
        m_positions.insert(m_rids[m_positionsBuilt], m_positionsBuilt);
    return m_positions.value(rid, -1);
}

// After a post that may have moved rows, re-read the view and find the current row again.
void Table::resyncIfStale()
{
    if (m_viewValid && !m_stale)
        return;
    const qint64 rid = m_rid;
    const int oldPos = m_pos;
    const QVariantList movedFrom = m_movedFrom;
    buildView();
    if (rid < 0)
        return;
    // Read the view afresh around the row's new place, or around its old one if it left the
    // view: a loop editing every row costs the same at its last row as at its first.
    QVector<QVariant> row;
    if (readViewRow(rid, row)) {
        anchorAt(storedKey(row, rid), rid, &row);
        m_pos = 0;
        return;
    }
    if (!movedFrom.isEmpty()) {
        anchorAt(movedFrom, -1, nullptr);
        m_pos = fetchBefore(1) > 0 ? int(m_rids.size()) - 1 : -1;
        return;
    }
    const int pos = positionOf(rid);
    // A row that left the view (its key no longer fits) leaves the cursor just before the
    // place it had, so next() goes on with the row that took that place.
    m_pos = pos >= 0 ? pos : std::max(-1, oldPos - 1);
}

// ------------------------------------------------------------------------------ moving

// `position` counts from the first row read; before it, the rows before are read first.
bool Table::moveTo(int position)
{
    ensureView();
    const bool backward = position < m_pos;
    for (;;) {
        while (position < 0) {
            const int added = fetchBefore(-position);
            if (added == 0)
                return false;
            position += added;
        }
        while (position >= m_rids.size() && fetchMore(position - int(m_rids.size()) + 1)) {
        }
        if (position >= m_rids.size())
            return false;
        if (inWindow(position))
            break;
        position = loadWindow(position, backward);
        if (position < 0 && m_atStart)
            return false;
    }
    m_pos = position;
    m_rid = m_rids[position];
    giveBack();
    take(position);
    std::fill(m_changed.begin(), m_changed.end(), false);
    return true;
}

void Table::clearCurrent()
{
    giveBack();
    m_pos = -1;
    m_rid = -1;
    m_eof = m_bof = true;
    std::fill(m_buffer.begin(), m_buffer.end(), QVariant());
    std::fill(m_changed.begin(), m_changed.end(), false);
}

void Table::notifyScroll()
{
    for (Table* detail : std::as_const(m_details))
        if (detail->isOpen()) {
            detail->invalidateView();
            detail->first();
        }
    if (afterScroll)
        afterScroll(*this);
}

bool Table::first()
{
    requireBrowse();
    if (m_stale || !m_atStart)
        invalidateView();
    ensureView();
    const bool moved = moveTo(0);
    if (!moved)
        clearCurrent();
    m_bof = true;
    m_eof = !moved;
    notifyScroll();
    return moved;
}

bool Table::last()
{
    requireBrowse();
    if (m_stale)
        invalidateView();
    ensureView();
    // Read from the view's end: the rows before are read only as the cursor goes back.
    if (!m_viewComplete) {
        anchorAt({}, -1, nullptr);
        m_viewComplete = true;
    }
    const bool moved = moveTo(int(m_rids.size()) - 1);
    if (!moved)
        clearCurrent();
    m_eof = true;
    m_bof = !moved;
    notifyScroll();
    return moved;
}

bool Table::next()
{
    requireBrowse();
    resyncIfStale();
    if (moveTo(m_pos + 1)) {
        m_bof = m_eof = false;
        notifyScroll();
        return true;
    }
    m_eof = true;
    return false;
}

bool Table::prior()
{
    requireBrowse();
    resyncIfStale();
    if ((m_pos > 0 || (m_pos == 0 && !m_atStart)) && moveTo(m_pos - 1)) {
        m_bof = m_eof = false;
        notifyScroll();
        return true;
    }
    m_bof = true;
    return false;
}

bool Table::gotoRowId(qint64 rid)
{
    requireBrowse();
    return landOn(rid);
}

// Makes row `rid` current, reading the view afresh when a post may have moved rows. `row`
// is the row's values when the caller has just read them.
bool Table::landOn(qint64 rid, const QVector<QVariant>* row)
{
    if (m_stale)
        invalidateView();
    ensureView();
    int pos = m_seen.contains(rid) ? positionOf(rid) : -1;
    if (pos < 0) {
        // Not among the rows read: read the view afresh around the row, not up to it.
        if (m_atStart && m_viewComplete)
            return false;
        QVector<QVariant> read;
        if (!row && !readViewRow(rid, read))
            return false;
        anchorAt(storedKey(row ? *row : read, rid), rid, row ? row : &read);
        pos = 0;
    } else if (row && !inWindow(pos)) {
        m_window = *row;
        m_taken = -1;
        m_windowStart = pos;
        m_batch = 1;
    }
    if (!moveTo(pos))
        return false;
    m_bof = m_eof = false;
    notifyScroll();
    return true;
}

bool Table::isEmpty()
{
    return recordCount() == 0;
}

int Table::recNo()
{
    requireOpen();
    if (m_state == State::Insert || m_rid < 0)
        return 0;
    resyncIfStale();
    return basePosition() + m_pos + 1;
}

bool Table::setRecNo(int recNo)
{
    requireBrowse();
    resyncIfStale();
    if (recNo < 1)
        return false;
    ensureView();
    // Far before the rows read, reading from the view's start is the shorter way.
    const int target = recNo - 1;
    if (!m_atStart && target < basePosition() - target)
        buildView();
    if (!moveTo(target - basePosition()))
        return false;
    m_bof = m_eof = false;
    notifyScroll();
    return true;
}

int Table::recordCount()
{
    requireOpen();
    const bool current = m_viewValid && !m_stale && *m_fileWrites == m_writesSeen;
    if (m_count >= 0 && current)
        return m_count;
    QVariantList binds;
    const QString where = viewWhere(binds);
    // Without a condition SQLite counts the table's pages, not its rows: no WHERE at all then.
    QSqlQuery& q = statement(where == QLatin1String("1") ? QStringLiteral("SELECT COUNT(*) FROM %1").arg(data())
                                                         : QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(data(), where));
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    exec(q);
    q.next();
    const int count = q.value(0).toInt();
    finish(q);
    if (current)
        m_count = count;
    return count;
}

bool Table::firstMatch(const QString& condition, const QVariantList& conditionBinds)
{
    requireBrowse();
    if (m_stale)
        invalidateView();
    ensureView();
    RowStatement& q = rowStatement(QStringLiteral("SELECT \"_rid\", %1 FROM %2 WHERE (%3) AND (%4) ORDER BY %5 LIMIT 1")
                                       .arg(m_columns, data(), m_where, condition, m_order));
    int i = 0;
    for (const QVariant& v : std::as_const(m_whereBinds))
        q.bind(i++, v);
    for (const QVariant& v : conditionBinds)
        q.bind(i++, v);
    const bool found = q.next();
    const qint64 rid = found ? q.integer(0) : -1;
    QVector<QVariant> row;
    if (found)
        readRow(q, 1, row);
    finish(q);
    return found && landOn(rid, &row);
}

bool Table::findKey(const QVariantList& keyValues)
{
    requireOpen();
    if (!m_index)
        throw TableError(TableError::NotFound, QStringLiteral("Table '%1' has no active index").arg(m_name));
    const int n = std::min<int>(int(keyValues.size()), int(m_index->fields.size()));
    QStringList terms;
    QVariantList binds;
    for (int i = 0; i < n; ++i) {
        const FieldDef& f = fieldDef(m_index->fields[i]);
        terms << storage::compareTerm(f, m_index->isCaseInsensitive()) + QStringLiteral(" = ?");
        binds << storage::toComparable(f, keyValues[i]);
    }
    if (terms.isEmpty())
        return false;
    return firstMatch(terms.join(QStringLiteral(" AND ")), binds);
}

bool Table::locate(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    requireOpen();
    const bool caseInsensitive = options.testFlag(LocateOption::CaseInsensitive);
    const QString collate = caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString();
    QStringList terms;
    QVariantList binds;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fieldDef(fields[i]);
        const QVariant v = values.value(i);
        if (v.isNull()) {
            terms << storage::quoteIdent(f.name) + QStringLiteral(" IS NULL");
        } else if (options.testFlag(LocateOption::PartialKey) && isTextType(f.type)) {
            const QString prefix = v.toString();
            terms << QStringLiteral("substr(%1, 1, ?)%2 = ?").arg(storage::quoteIdent(f.name), collate);
            binds << prefix.size() << prefix;
        } else {
            terms << storage::compareTerm(f, caseInsensitive) + QStringLiteral(" = ?");
            binds << storage::toComparable(f, v);
        }
    }
    if (terms.isEmpty())
        return false;
    return firstMatch(terms.join(QStringLiteral(" AND ")), binds);
}

void Table::refresh()
{
    requireBrowse();
    const qint64 rid = m_rid;
    const QVariantList oldKey = rid >= 0 ? storedKey(m_buffer, rid) : QVariantList();
    buildView();
    QVector<QVariant> row;
    const bool lives = rid >= 0 && readViewRow(rid, row);
    if (lives)
        anchorAt(storedKey(row, rid), rid, &row);
    bool moved = lives && moveTo(0);
    // a row gone (deleted elsewhere, or out of the view): the row that took its place, else
    // the one before it
    if (!moved && !oldKey.isEmpty()) {
        anchorAt(oldKey, -1, nullptr);
        moved = moveTo(0) || (fetchBefore(1) > 0 && moveTo(int(m_rids.size()) - 1));
    }
    if (!moved)
        clearCurrent();
    else
        m_bof = m_eof = false;
    notifyScroll();
}

// ---------------------------------------------------------------------- current record

// Screens ask for the same names on every row of a wide table (the corrections and checks
// before each post): each name is looked for in the schema once per opening.
int Table::indexOf(const QString& name) const
{
    const auto known = m_fieldNames.constFind(name);
    if (known != m_fieldNames.cend())
        return *known;
    const int i = m_schema.fieldIndex(name);
    m_fieldNames.insert(name, i);
    return i;
}

int Table::fieldNo(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0)
        fieldDef(name);   // throws with the table's name
    return i;
}

// A name met before at the same address is checked against its field's name (the array may
// be a buffer whose text changed) without making a string of it.
int Table::fieldNo(const char* name, qsizetype capacity) const
{
    const qsizetype size = qstrnlen(name, capacity);
    const auto known = m_literalNames.constFind(name);
    if (known != m_literalNames.cend() && size_t(*known) < m_schema.fields.size() &&
        QLatin1StringView(name, size).compare(m_schema.fields[size_t(*known)].name, Qt::CaseInsensitive) == 0)
        return *known;
    const int i = fieldNo(QString::fromUtf8(name, size));
    m_literalNames.insert(name, i);
    return i;
}

Table::Field Table::field(const QString& name) const
{
    requireOpen();
    Field f;
    f.m_index = fieldNo(name);
    f.m_table = this;
    f.m_opening = m_opening;
    return f;
}

int Table::checked(const Field& field) const
{
    if (!holds(field))
        throw TableError(TableError::NotFound,
                         QStringLiteral("A field handle of another table or opening was used on table '%1'").arg(m_name));
    return field.m_index;
}

QVariant Table::value(const QString& field) const
{
    return m_buffer.value(fieldNo(field));
}

void Table::setValue(const QString& field, const QVariant& value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw TableError(TableError::NotOpen,
                         QStringLiteral("Table '%1' is not in edit or insert mode").arg(m_name), field);
    storeValue(fieldNo(field), value);
}

void Table::setValue(const Field& field, const QVariant& value)
{
    const int i = checked(field);
    if (m_state != State::Edit && m_state != State::Insert)
        throw TableError(TableError::NotOpen, QStringLiteral("Table '%1' is not in edit or insert mode").arg(m_name),
                         m_schema.fields[size_t(i)].name);
    storeValue(i, value);
}

void Table::storeValue(int i, const QVariant& value)
{
    const FieldDef& f = m_schema.fields[size_t(i)];
    // Convert now, so a bad value is reported at its field and not at the post; the stored
    // form is kept for the post.
    try {
        m_stored[i] = storage::toStorage(f, value);
    } catch (const TableError& e) {
        throw TableError(e.kind(), QStringLiteral("Table \"%1\", %2: %3").arg(m_name, rowText(), e.message()),
                         f.name, e.value());
    }
    if (m_state == State::Edit && !m_changed[i])
        m_before[i] = std::move(m_buffer[i]);
    m_buffer[i] = storage::fromStorage(f, m_stored[i]);
    m_changed[i] = true;
    ++m_valuesWritten;
}

QVariant Table::rowValue(const QString& field) const
{
    const int i = fieldNo(field);
    return m_state == State::Edit && m_changed.value(i) ? m_before.value(i) : m_buffer.value(i);
}

QStringList Table::changedFields() const
{
    QStringList names;
    if (m_state != State::Edit)
        return names;
    for (int i = 0; i < m_buffer.size(); ++i) {
        if (!m_changed[i])
            continue;
        const FieldDef& f = m_schema.fields[size_t(i)];
        bool same = false;
        try {
            same = storage::toStorage(f, m_before[i]) == m_stored[i];
        } catch (const TableError&) {
            // a value read from the file always has a stored form; should it not, it changed
        }
        if (!same)
            names << f.name;
    }
    return names;
}

QString Table::rowText() const
{
    const IndexDef* primary = m_schema.index(QString());
    QStringList key;
    if (primary) {
        for (const QString& name : primary->fields) {
            const int i = indexOf(name);
            const QVariant v = i < 0 ? QVariant() : m_state == State::Edit && m_changed[i] ? m_before[i] : m_buffer[i];
            if (!v.isNull())
                key << QStringLiteral("%1 %2").arg(name, v.toString());
        }
    }
    const QString newRow = m_state == State::Insert ? QStringLiteral("new row") : QStringLiteral("row");
    if (!key.isEmpty())
        return newRow + QLatin1Char(' ') + key.join(QStringLiteral(", "));
    return m_state == State::Insert ? QStringLiteral("a new row") : QStringLiteral("the row being edited");
}

void Table::append()
{
    requireBrowse();
    giveBack();   // the current row stays in the window, for a cancel
    m_state = State::Insert;
    std::fill(m_buffer.begin(), m_buffer.end(), QVariant());
    std::fill(m_changed.begin(), m_changed.end(), false);
    if (m_master && m_master->m_rid >= 0)
        for (int i = 0; i < m_linkFields.size(); ++i)
            setValue(m_linkFields[i], m_master->value(m_masterFields.value(i)));
    if (onNewRecord)
        onNewRecord(*this);
}

void Table::edit()
{
    requireOpen();
    if (m_state != State::Browse)
        return;
    if (m_rid < 0) {   // nothing to edit: an empty view takes a new record instead
        append();
        return;
    }
    // The row stays taken from the window: the fields the edit changes keep their values
    // before it (m_before), for a cancel, and a post leaves the buffer as the row.
    m_state = State::Edit;
    std::fill(m_changed.begin(), m_changed.end(), false);
}

qint64 Table::post()
{
    requireOpen();
    if (m_state == State::Browse)
        return m_rid;
    if (beforePost)
        beforePost(*this);
    for (size_t i = 0; i < m_schema.fields.size(); ++i) {
        const FieldDef& f = m_schema.fields[i];
        if (f.required && f.type != FieldType::AutoInc && m_buffer[int(i)].isNull())
            throw TableError(TableError::RequiredMissing,
                             QStringLiteral("Field '%1' must have a value").arg(f.name), f.name);
    }
    if (m_state == State::Insert)
        insertRecord();
    else
        updateRecord();
    m_state = State::Browse;
    std::fill(m_changed.begin(), m_changed.end(), false);
    return m_rid;
}

// Counts an own write; one another cursor made before it stays noticed.
void Table::noteWrite()
{
    const bool noticed = *m_fileWrites == m_writesSeen;
    ++*m_fileWrites;
    if (noticed)
        m_writesSeen = *m_fileWrites;
}

void Table::insertRecord()
{
    for (size_t i = 0; i < m_schema.fields.size(); ++i) {
        const FieldDef& f = m_schema.fields[i];
        if (f.type != FieldType::AutoInc)
            continue;
        QVariant& v = m_buffer[int(i)];
        if (v.isNull())
            v = int(nextAutoInc(f.name));
        else
            storage::raiseAutoInc(statement(storage::raiseAutoIncSql(m_alias)), f.name, v.toLongLong(), m_path);
    }
    QSqlQuery& q = m_insertQuery;
    if (q.lastQuery().isEmpty()) {   // prepared at the first insert: most openings only read
        q = QSqlQuery(m_session->database());
        if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(data(), m_columns, marks(int(m_schema.fields.size())))))
            fail(q);
    }
    for (int i = 0; i < m_buffer.size(); ++i)
        q.bindValue(i, m_changed[i] ? m_stored[i] : storage::toStorage(m_schema.fields[size_t(i)], m_buffer[i]));
    exec(q);
    m_rid = q.lastInsertId().toLongLong();
    q.finish();
    noteWrite();
    m_movedFrom.clear();
    m_stale = true;    // the new row has its place in the view only after a re-read
    m_count = -1;
    m_bof = m_eof = false;
}

// Outside a transaction each statement commits on its own, so the counter is raised and read
// in one; inside one the write lock is held to its end, and two cheaper statements do.
qint64 Table::nextAutoInc(const QString& field)
{
    using storage::AutoIncStep;
    const auto run = [&](AutoIncStep step) {
        return storage::runAutoIncStep(statement(storage::nextAutoIncSql(m_alias, step)), step, field, m_path);
    };
    if (!m_session->inTransaction())
        return run(AutoIncStep::Counted);
    run(AutoIncStep::Count);
    return run(AutoIncStep::Read);
}

void Table::updateRecord()
{
    bool movesRows = false;
    if (m_movesRows.size() != m_buffer.size())
        buildView();
    QByteArray changed(m_buffer.size(), '0');
    for (int i = 0; i < m_buffer.size(); ++i) {
        if (!m_changed[i])
            continue;
        changed[i] = '1';
        const FieldDef& f = m_schema.fields[size_t(i)];
        if (f.type == FieldType::AutoInc && !m_buffer[i].isNull())
            storage::raiseAutoInc(statement(storage::raiseAutoIncSql(m_alias)), f.name, m_buffer[i].toLongLong(), m_path);
        movesRows = movesRows || m_movesRows[i];
    }
    if (!changed.contains('1'))
        return;
    // One statement for each set of changed fields, kept for the next post that changes them.
    // It runs straight through SQLite, as the reads do: a loop editing every row of a view
    // pays for QSqlQuery's binding by name on every post.
    auto update = m_updates.find(changed);
    if (update == m_updates.end()) {
        QStringList sets;
        for (int i = 0; i < m_buffer.size(); ++i)
            if (m_changed[i])
                sets << storage::quoteIdent(m_schema.fields[size_t(i)].name) + QStringLiteral(" = ?");
        auto write = std::make_shared<RowStatement>(
            m_session->database(), QStringLiteral("UPDATE %1 SET %2 WHERE \"_rid\" = ?").arg(data(), sets.join(QStringLiteral(", "))));
        if (!write->isValid())
            fail(*write);
        update = m_updates.insert(changed, std::move(write));
    }
    RowStatement& q = **update;
    int b = 0;
    for (int i = 0; i < m_buffer.size(); ++i)
        if (m_changed[i])
            q.bind(b++, m_stored[i]);
    q.bind(b, m_rid);
    q.next();   // an UPDATE gives no row: false, and failed() when it did not run
    finish(q);
    noteWrite();
    const bool inView = inWindow(m_pos) && m_rids.value(m_pos) == m_rid;
    if (movesRows && inView)   // where the row stood, should it leave the view
        m_movedFrom = storedKey(rowBeforeEdit(), m_rid);
    else if (movesRows)
        m_movedFrom.clear();
    if (inView && m_taken != m_pos)
        std::copy(m_buffer.cbegin(), m_buffer.cend(), m_window.begin() + qsizetype(m_pos - m_windowStart) * m_buffer.size());
    if (movesRows && (m_stale || !inView || !keepsItsPlace(m_movedFrom))) {
        m_stale = true;
        m_count = -1;
    }
}

// After a post that may have moved the current row (in the window, read where it was, at
// `oldKey`): does it still match the view and lie between the same neighbours? Then the view
// stays as read. SQLite compares the keys, under the index's collation; where a neighbour is
// not at hand the answer is no, and the view is read again around the row.
bool Table::keepsItsPlace(const QVariantList& oldKey)
{
    const QVariantList key = storedKey(m_buffer, m_rid);
    const qsizetype width = m_buffer.size();
    const auto neighbourKey = [&](int position) {
        QVector<QVariant> row(width);
        fromWindow(position, row);
        return storedKey(row, m_rids[position]);
    };
    // The rows of the view the current row must still come after (before, when `before`).
    const auto past = [&](const QVariantList& bound, bool before, QString& condition, QVariantList& binds) {
        QStringList terms;
        for (const KeyRun& run : keyRuns(bound, before)) {
            terms << QLatin1Char('(') + run.condition + QLatin1Char(')');
            binds += run.binds;
        }
        condition += QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    };
    QString condition = QStringLiteral("\"_rid\" = ? AND (") + m_where + QLatin1Char(')');
    QVariantList binds{m_rid};
    binds += m_whereBinds;
    if (key != oldKey) {
        if (inWindow(m_pos - 1))
            past(neighbourKey(m_pos - 1), false, condition, binds);
        else if (m_pos > 0 || !m_atStart)
            past(oldKey, false, condition, binds);   // moved on, or not at all
        if (inWindow(m_pos + 1))
            past(neighbourKey(m_pos + 1), true, condition, binds);
        else if (m_pos + 1 < m_rids.size() || !m_viewComplete)
            return false;
    }
    QSqlQuery& q = statement(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(data(), condition));
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    exec(q);
    const bool kept = q.next() && q.value(0).toInt() == 1;
    finish(q);
    return kept;
}

void Table::cancel()
{
    requireOpen();
    if (m_state == State::Browse)
        return;
    if (m_state == State::Edit && m_taken >= 0) {
        // the edited row is the one taken from the window: back as it was before the edit
        m_buffer = rowBeforeEdit();
        m_state = State::Browse;
    } else {
        m_state = State::Browse;
        if (m_rid >= 0 && inWindow(m_pos) && m_rids.value(m_pos) == m_rid)
            fromWindow(m_pos, m_buffer);
        else if (m_rid >= 0)
            reloadCurrent();
        else
            clearCurrent();
    }
    std::fill(m_changed.begin(), m_changed.end(), false);
}

void Table::reloadCurrent()
{
    RowStatement& q = rowStatement(QStringLiteral("SELECT \"_rid\", %1 FROM %2 WHERE \"_rid\" = ?").arg(m_columns, data()));
    q.bind(0, m_rid);
    QVector<QVariant> row;
    if (q.next())
        readRow(q, 1, row);
    finish(q);
    m_buffer = row.isEmpty() ? QVector<QVariant>(m_buffer.size()) : row;
}

void Table::remove()
{
    requireBrowse();
    if (m_rid < 0)
        throw TableError(TableError::NotFound, QStringLiteral("Table '%1' has no current record").arg(m_name));
    resyncIfStale();
    QSqlQuery& q = statement(QStringLiteral("DELETE FROM %1 WHERE \"_rid\" = ?").arg(data()));
    q.bindValue(0, m_rid);
    exec(q);
    q.finish();
    noteWrite();
    const int pos = m_pos;
    if (pos >= 0 && pos < m_rids.size() && m_rids[pos] == m_rid)
        dropRow(pos);
    else
        m_seen.remove(m_rid);
    m_count = -1;
    if (moveTo(pos)) {
        m_bof = m_eof = false;
    } else if (moveTo(pos - 1)) {
        m_bof = false;
        m_eof = true;
    } else {
        clearCurrent();
    }
    notifyScroll();
}

void Table::emptyTable()
{
    requireBrowse();
    QSqlQuery& q = statement(QStringLiteral("DELETE FROM %1").arg(data()));
    exec(q);
    q.finish();
    noteWrite();
    invalidateView();
    first();
}

QVariant Table::maxOf(const QString& field)
{
    requireOpen();
    const FieldDef& f = fieldDef(field);
    QSqlQuery& q = statement(QStringLiteral("SELECT MAX(%1) FROM %2").arg(storage::quoteIdent(f.name), data()));
    exec(q);
    q.next();
    const QVariant v = storage::fromStorage(f, q.value(0));
    finish(q);
    return v;
}

void Table::raiseAutoInc(const QString& field, qint64 used)
{
    requireOpen();
    const FieldDef& f = fieldDef(field);
    if (f.type != FieldType::AutoInc)
        throw TableError(TableError::Database,
                         QStringLiteral("Field '%1' of table '%2' hands out no numbers").arg(f.name, m_name), f.name);
    storage::raiseAutoInc(statement(storage::raiseAutoIncSql(m_alias)), f.name, used, m_path);
}

// ------------------------------------------------------------------------- held rows

Table::HeldRows Table::firstRowsHeld() const
{
    HeldRows held;
    const bool current = isOpen() && m_viewValid && !m_stale && *m_fileWrites == m_writesSeen;
    const int rows = windowRows();
    if (!current || !m_atStart || m_base != 0 || m_windowStart != 0 || rows == 0 || rows > m_rids.size())
        return held;
    held.ids = m_rids.first(rows);
    held.values = m_window;
    // The current row's values sit in the buffer (as stored while it is browsed; an edit's
    // changes are not stored yet).
    if (m_taken >= 0 && m_taken < rows) {
        const QVector<QVariant> current = rowBeforeEdit();
        std::copy(current.cbegin(), current.cend(), held.values.begin() + qsizetype(m_taken) * m_buffer.size());
    }
    held.wholeView = m_viewComplete && rows == m_rids.size();
    return held;
}

void Table::setFirstChunk(int rows)
{
    m_firstChunk = std::clamp(rows, 1, kRowChunk);
}

}  // namespace platform
