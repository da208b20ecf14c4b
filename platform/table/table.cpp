#include "platform/table/table.h"

#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"
#include "platform/table/tablestorage.h"

#include <QFileInfo>
#include <QSqlError>
#include <algorithm>

namespace platform {

namespace {
// The view is read in chunks that double as the cursor walks (so a walk stays linear) and
// re-read a few rows it already has, to notice rows that moved under it meanwhile.
constexpr int kFirstChunk = 64;
constexpr int kOverlap = 16;
// Chunks larger than this read only row ids: a jump deep into the view (last(), a far
// record number) must not convert every row on the way; the rows are read when reached.
constexpr int kRowChunk = 512;
constexpr int kAllRows = 1 << 30;

void bindAll(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
}

QString columnList(const TableSchema& schema)
{
    QStringList names;
    for (const FieldDef& f : schema.fields)
        names << storage::quoteIdent(f.name);
    return names.join(QStringLiteral(", "));
}
}  // namespace

Table::Table(const QString& folder, const QString& name)
    : m_folder(folder), m_name(name), m_path(tablefiles::filePath(folder, name))
{
}

Table::Table(std::shared_ptr<TableSession> session, const QString& folder, const QString& name)
    : m_folder(folder), m_name(name), m_path(tablefiles::filePath(folder, name)), m_session(std::move(session))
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
    const FieldDef* f = m_schema.field(name);
    if (!f)
        throw TableError(TableError::NotFound,
                         QStringLiteral("Field '%1' not found in table '%2'").arg(name, m_name), name);
    return *f;
}

QString Table::data() const
{
    return storage::qualified(m_alias, QStringLiteral("data"));
}

QSqlQuery Table::prepare(const QString& sql) const
{
    QSqlQuery q(m_session->database());
    if (!q.prepare(sql))
        throw TableError(TableError::Database,
                         QStringLiteral("Table '%1': %2").arg(m_name, q.lastError().text()));
    return q;
}

void Table::execOrThrow(QSqlQuery& query, const QString& what)
{
    if (query.exec())
        return;
    const QString text = query.lastError().text();
    if (text.contains(QLatin1String("UNIQUE constraint failed")))
        throw TableError(TableError::KeyViolation, QStringLiteral("Key violation in %1").arg(what));
    if (text.contains(QLatin1String("malformed")) || text.contains(QLatin1String("not a database")))
        throw TableError(TableError::Damaged, QStringLiteral("%1 is damaged: %2").arg(what, text));
    throw TableError(TableError::Database, QStringLiteral("%1: %2").arg(what, text));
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
    try {
        m_alias = m_session->attach(m_path);
        m_schema = storage::readSchema(m_session->database(), m_alias);
        m_index = m_schema.index(m_indexName);
        if (!m_indexName.isEmpty() && !m_index)
            throw TableError(TableError::NotFound, QStringLiteral("Index '%1' not found in table '%2'")
                                                       .arg(m_indexName, m_name));
        const QString columns = columnList(m_schema);
        m_rowQuery = prepare(QStringLiteral("SELECT %1 FROM %2 WHERE \"_rid\" = ?").arg(columns, data()));
        QStringList marks(int(m_schema.fields.size()), QStringLiteral("?"));
        m_insertQuery = prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(data(), columns, marks.join(QLatin1Char(','))));
    } catch (const TableError& e) {
        m_rowQuery = QSqlQuery();
        m_insertQuery = QSqlQuery();
        if (ownSession)
            m_session.reset();
        else
            m_session->release(m_alias);
        if (e.kind() == TableError::NotFound)
            throw;
        throw TableError(TableError::Damaged,
                         QStringLiteral("Table '%1' cannot be opened: %2").arg(m_name, e.message()));
    }
    tablefiles::registerOpen(m_path);
    m_ownSession = ownSession;
    m_state = State::Browse;
    m_buffer = QVector<QVariant>(int(m_schema.fields.size()));
    m_changed = QVector<bool>(int(m_schema.fields.size()), false);
    m_stored = QVector<QVariant>(int(m_schema.fields.size()));
    invalidateView();
    first();
}

void Table::close()
{
    if (!isOpen())
        return;
    m_state = State::Browse;
    m_rowQuery = QSqlQuery();
    m_insertQuery = QSqlQuery();
    if (m_ownSession)
        m_session.reset();
    else
        m_session->release(m_alias);
    tablefiles::unregisterOpen(m_path);
    m_state = State::Inactive;
    invalidateView();
    m_rids.clear();
    m_seen.clear();
    m_rowCache.clear();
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
                binds << storage::toStorage(f, values[i]);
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
        if (!m_master->isOpen() || m_master->m_rid < 0)
            return QStringLiteral("0");
        for (int i = 0; i < m_linkFields.size(); ++i) {
            const FieldDef& f = fieldDef(m_linkFields[i]);
            conditions << storage::quoteIdent(f.name) + QStringLiteral(" = ?");
            binds << storage::toStorage(f, m_master->value(m_masterFields.value(i)));
        }
    }
    return conditions.isEmpty() ? QStringLiteral("1") : conditions.join(QStringLiteral(" AND "));
}

QStringList Table::viewFields() const
{
    QStringList fields = m_filter.fields() + m_linkFields;
    if (m_index)
        fields += m_index->fields;
    for (QString& f : fields)
        f = f.toLower();
    return fields;
}

void Table::invalidateView()
{
    m_viewValid = false;
    m_stale = false;
    m_count = -1;
}

void Table::buildView()
{
    m_rids.clear();
    m_seen.clear();
    m_rowCache.clear();
    m_count = -1;
    m_viewComplete = false;
    m_chunkBinds.clear();
    const QString where = viewWhere(m_chunkBinds);
    const QString order = storage::orderTerms(m_schema, m_index);
    m_chunkSql = QStringLiteral("SELECT \"_rid\", %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ? OFFSET ?")
                     .arg(columnList(m_schema), data(), where, order);
    m_idSql = QStringLiteral("SELECT \"_rid\" FROM %1 WHERE %2 ORDER BY %3 LIMIT ? OFFSET ?").arg(data(), where, order);
    m_viewValid = true;
    m_stale = false;
}

void Table::ensureView()
{
    if (!m_viewValid || m_stale)
        buildView();
}

bool Table::fetchMore(int minWanted)
{
    if (m_viewComplete)
        return false;
    const int have = int(m_rids.size());
    const int overlap = std::min(have, kOverlap);
    const int offset = have - overlap;
    const int want = std::min(kAllRows, std::max({kFirstChunk, have, minWanted})) + overlap;
    const bool idsOnly = want > kRowChunk;

    auto readChunk = [&](int limit, int from, int& got) {
        QSqlQuery q = prepare(idsOnly ? m_idSql : m_chunkSql);
        int i = 0;
        for (const QVariant& v : std::as_const(m_chunkBinds))
            q.bindValue(i++, v);
        q.bindValue(i++, limit);
        q.bindValue(i, from);
        execOrThrow(q, QStringLiteral("table '%1'").arg(m_name));
        int added = 0;
        got = 0;
        while (q.next()) {
            ++got;
            const qint64 rid = q.value(0).toLongLong();
            if (m_seen.contains(rid))
                continue;
            m_seen.insert(rid);
            m_rids.append(rid);
            ++added;
            if (idsOnly)
                continue;
            QVector<QVariant> row(int(m_schema.fields.size()));
            for (int c = 0; c < row.size(); ++c)
                row[c] = storage::fromStorage(m_schema.fields[size_t(c)], q.value(c + 1));
            m_rowCache.insert(rid, std::move(row));
        }
        q.finish();   // never hold the file between calls
        return added;
    };

    int got = 0;
    int added = readChunk(want, offset, got);
    if (got < want) {
        m_viewComplete = true;
    } else if (added == 0) {
        // Every row read was known: others moved rows under us. Read the rest in one go.
        added = readChunk(-1, 0, got);
        m_viewComplete = true;
    }
    return added > 0;
}

int Table::positionOf(qint64 rid)
{
    ensureView();
    while (!m_seen.contains(rid) && fetchMore()) {
    }
    return m_seen.contains(rid) ? int(m_rids.lastIndexOf(rid)) : -1;
}

// After a post that may have moved rows, re-read the view and find the current row again.
void Table::resyncIfStale()
{
    if (m_viewValid && !m_stale)
        return;
    const qint64 rid = m_rid;
    const int oldPos = m_pos;
    buildView();
    if (rid < 0)
        return;
    const int pos = positionOf(rid);
    // A row that left the view (its key no longer fits) leaves the cursor just before the
    // place it had, so next() goes on with the row that took that place.
    m_pos = pos >= 0 ? pos : std::max(-1, oldPos - 1);
}

// ------------------------------------------------------------------------------ moving

bool Table::moveTo(int position)
{
    ensureView();
    if (position < 0)
        return false;
    while (position >= m_rids.size() && fetchMore(position - int(m_rids.size()) + 1)) {
    }
    if (position >= m_rids.size())
        return false;
    m_pos = position;
    m_rid = m_rids[position];
    loadCurrent();
    return true;
}

void Table::loadCurrent()
{
    const auto cached = m_rowCache.constFind(m_rid);
    if (cached != m_rowCache.cend())
        m_buffer = *cached;
    else
        loadRow(m_rid);
    std::fill(m_changed.begin(), m_changed.end(), false);
}

void Table::loadRow(qint64 rid)
{
    m_rowQuery.bindValue(0, rid);
    execOrThrow(m_rowQuery, QStringLiteral("table '%1'").arg(m_name));
    const bool found = m_rowQuery.next();
    for (int c = 0; c < m_buffer.size(); ++c)
        m_buffer[c] = found ? storage::fromStorage(m_schema.fields[size_t(c)], m_rowQuery.value(c)) : QVariant();
    m_rowQuery.finish();
    if (found)
        m_rowCache.insert(rid, m_buffer);
}

void Table::clearCurrent()
{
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
    if (m_stale)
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
    while (fetchMore(kAllRows)) {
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
    if (m_pos > 0 && moveTo(m_pos - 1)) {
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

// Makes row `rid` current, reading the view afresh when a post may have moved rows.
bool Table::landOn(qint64 rid)
{
    if (m_stale)
        invalidateView();
    const int pos = positionOf(rid);
    if (pos < 0 || !moveTo(pos))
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
    return m_pos + 1;
}

bool Table::setRecNo(int recNo)
{
    requireBrowse();
    resyncIfStale();
    if (!moveTo(recNo - 1))
        return false;
    m_bof = m_eof = false;
    notifyScroll();
    return true;
}

int Table::recordCount()
{
    requireOpen();
    if (m_count >= 0 && m_viewValid && !m_stale)
        return m_count;
    QVariantList binds;
    const QString where = viewWhere(binds);
    QSqlQuery q = prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(data(), where));
    bindAll(q, binds);
    execOrThrow(q, QStringLiteral("table '%1'").arg(m_name));
    q.next();
    const int count = q.value(0).toInt();
    q.finish();
    if (m_viewValid && !m_stale)
        m_count = count;
    return count;
}

bool Table::firstMatch(const QString& condition, const QVariantList& conditionBinds)
{
    requireBrowse();
    QVariantList binds;
    const QString where = viewWhere(binds);
    binds += conditionBinds;
    QSqlQuery q = prepare(QStringLiteral("SELECT \"_rid\" FROM %1 WHERE (%2) AND (%3) ORDER BY %4 LIMIT 1")
                              .arg(data(), where, condition, storage::orderTerms(m_schema, m_index)));
    bindAll(q, binds);
    execOrThrow(q, QStringLiteral("table '%1'").arg(m_name));
    const bool found = q.next();
    const qint64 rid = found ? q.value(0).toLongLong() : -1;
    q.finish();
    return found && landOn(rid);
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
        binds << storage::toStorage(f, keyValues[i]);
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
            binds << storage::toStorage(f, v);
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
    const int oldPos = m_pos;
    buildView();
    const int pos = rid >= 0 ? positionOf(rid) : -1;
    bool moved = pos >= 0 && moveTo(pos);
    if (!moved && oldPos >= 0)
        moved = moveTo(std::min(oldPos, int(m_rids.size()) - 1)) || moveTo(int(m_rids.size()) - 1);
    if (!moved)
        clearCurrent();
    else
        m_bof = m_eof = false;
    notifyScroll();
}

// ---------------------------------------------------------------------- current record

QVariant Table::value(const QString& field) const
{
    const int i = m_schema.fieldIndex(field);
    if (i < 0)
        fieldDef(field);   // throws with the table's name
    return m_buffer.value(i);
}

void Table::setValue(const QString& field, const QVariant& value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw TableError(TableError::NotOpen,
                         QStringLiteral("Table '%1' is not in edit or insert mode").arg(m_name), field);
    const int i = m_schema.fieldIndex(field);
    if (i < 0)
        fieldDef(field);   // throws with the table's name
    const FieldDef& f = m_schema.fields[size_t(i)];
    // Convert now, so a bad value is reported at its field and not at the post; the stored
    // form is kept for the post.
    m_stored[i] = storage::toStorage(f, value);
    m_buffer[i] = storage::fromStorage(f, m_stored[i]);
    m_changed[i] = true;
}

void Table::append()
{
    requireBrowse();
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

void Table::insertRecord()
{
    const QSqlDatabase db = m_session->database();
    for (size_t i = 0; i < m_schema.fields.size(); ++i) {
        const FieldDef& f = m_schema.fields[i];
        if (f.type != FieldType::AutoInc)
            continue;
        QVariant& v = m_buffer[int(i)];
        if (v.isNull())
            v = int(storage::nextAutoInc(db, m_alias, f.name));
        else
            storage::raiseAutoInc(db, m_alias, f.name, v.toLongLong());
    }
    for (int i = 0; i < m_buffer.size(); ++i)
        m_insertQuery.bindValue(i, m_changed[i] ? m_stored[i] : storage::toStorage(m_schema.fields[size_t(i)], m_buffer[i]));
    execOrThrow(m_insertQuery, QStringLiteral("table '%1'").arg(m_name));
    m_rid = m_insertQuery.lastInsertId().toLongLong();
    m_stale = true;    // the new row has its place in the view only after a re-read
    m_count = -1;
    m_bof = m_eof = false;
}

void Table::updateRecord()
{
    QStringList sets;
    QVariantList binds;
    bool movesRows = false;
    const QStringList ordered = viewFields();
    for (int i = 0; i < m_buffer.size(); ++i) {
        if (!m_changed[i])
            continue;
        const FieldDef& f = m_schema.fields[size_t(i)];
        sets << storage::quoteIdent(f.name) + QStringLiteral(" = ?");
        binds << m_stored[i];
        if (f.type == FieldType::AutoInc && !m_buffer[i].isNull())
            storage::raiseAutoInc(m_session->database(), m_alias, f.name, m_buffer[i].toLongLong());
        movesRows = movesRows || ordered.contains(f.name.toLower());
    }
    if (sets.isEmpty())
        return;
    QSqlQuery q = prepare(QStringLiteral("UPDATE %1 SET %2 WHERE \"_rid\" = ?").arg(data(), sets.join(QStringLiteral(", "))));
    binds << m_rid;
    bindAll(q, binds);
    execOrThrow(q, QStringLiteral("table '%1'").arg(m_name));
    m_rowCache.insert(m_rid, m_buffer);
    if (movesRows) {
        m_stale = true;
        m_count = -1;
    }
}

void Table::cancel()
{
    requireOpen();
    if (m_state == State::Browse)
        return;
    m_state = State::Browse;
    if (m_rid >= 0)
        loadCurrent();
    else
        clearCurrent();
}

void Table::remove()
{
    requireBrowse();
    if (m_rid < 0)
        throw TableError(TableError::NotFound, QStringLiteral("Table '%1' has no current record").arg(m_name));
    resyncIfStale();
    QSqlQuery q = prepare(QStringLiteral("DELETE FROM %1 WHERE \"_rid\" = ?").arg(data()));
    q.bindValue(0, m_rid);
    execOrThrow(q, QStringLiteral("table '%1'").arg(m_name));
    const int pos = m_pos;
    if (pos >= 0 && pos < m_rids.size() && m_rids[pos] == m_rid)
        m_rids.remove(pos);
    m_seen.remove(m_rid);
    m_rowCache.remove(m_rid);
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
    QSqlQuery q = prepare(QStringLiteral("DELETE FROM %1").arg(data()));
    execOrThrow(q, QStringLiteral("table '%1'").arg(m_name));
    invalidateView();
    first();
}

QVariant Table::maxOf(const QString& field)
{
    requireOpen();
    const FieldDef& f = fieldDef(field);
    QSqlQuery q = prepare(QStringLiteral("SELECT MAX(%1) FROM %2").arg(storage::quoteIdent(f.name), data()));
    execOrThrow(q, QStringLiteral("table '%1'").arg(m_name));
    q.next();
    const QVariant v = storage::fromStorage(f, q.value(0));
    q.finish();
    return v;
}

}  // namespace platform
