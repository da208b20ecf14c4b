#include "platform/table/tablesession.h"

#include "platform/table/swapjournal.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablestorage.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <sqlite3.h>
#include <utility>

namespace platform {

namespace {
// SQLite's default limit on attached files per connection.
constexpr int kMaxAttached = 10;

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("norva-table-%1").arg(++counter);
}

std::atomic<quint64> g_committedWrites{0};
std::atomic<quint64> g_endedWrites{0};
std::atomic<bool> g_commitsWaitForTheDisk{true};

// A file's commits as setCommitsWaitForTheDisk() says, on the file `alias` names: the program's
// own wait as SQLite has it by default. SQLite keeps the setting within a transaction (a file
// attached then): that file's commits wait, as the program's do.
void followCommitWait(QSqlDatabase& db, const QString& alias)
{
    if (!g_commitsWaitForTheDisk)
        QSqlQuery(db).exec(QStringLiteral("PRAGMA %1.synchronous=OFF").arg(alias));
}

// SQLite calls it for every write transaction it commits, a statement's own included.
int countCommit(void*)
{
    g_committedWrites.fetch_add(1, std::memory_order_relaxed);
    g_endedWrites.fetch_add(1, std::memory_order_relaxed);
    return 0;   // let the commit go on
}

void countRollback(void*)
{
    g_endedWrites.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

void setCommitsWaitForTheDisk(bool wait)
{
    g_commitsWaitForTheDisk = wait;
}

quint64 committedWrites()
{
    return g_committedWrites.load(std::memory_order_relaxed);
}

quint64 endedWrites()
{
    return g_endedWrites.load(std::memory_order_relaxed);
}

TableSession::TableSession()
    : m_connectionName(nextConnectionName())
{
}

TableSession::~TableSession()
{
    if (m_inTransaction)
        m_db.rollback();
    m_noPump.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString TableSession::openMain(const QString& path)
{
    connect(path);
    // A rollback journal, not WAL: no lasting side files next to the tables (archives copy
    // the folder by name), and commits stay atomic across attached files.
    exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    followCommitWait(m_db, QStringLiteral("main"));
    return QStringLiteral("main");
}

void TableSession::openDamaged(const QString& path)
{
    connect(path);
    // Past the header's page count when it says more than the file holds (a file cut
    // short), so the pages that are there can still be read.
    exec(QStringLiteral("PRAGMA writable_schema=ON"));
    // A write transaction on such a file sets the header's count right, and would journal
    // that beside the file: the journal stays in memory instead (a repair never commits to the
    // damaged file, and a journal beside it would be played into the file that takes its name).
    // A file too damaged to say its journal mode keeps none anyway.
    QSqlQuery(m_db).exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
}

void TableSession::connect(const QString& path)
{
    if (m_db.isOpen())
        throw TableError(TableError::Database, QStringLiteral("The session is already open"));
    swapjournal::settleOnce(QFileInfo(path).absolutePath());
    if (!QFileInfo::exists(path))
        throw TableError(TableError::NotFound, QStringLiteral("Table file '%1' does not exist").arg(path));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    // Other cursors of this program may hold the file for a moment; wait rather than fail.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_db.open())
        throw storage::errorFor(m_db.lastError(),
                                QStringLiteral("Cannot open '%1': %2").arg(path, storage::failureText(m_db.lastError())));
    if (sqlite3* connection = storage::connectionOf(m_db.driver())) {
        sqlite3_commit_hook(connection, countCommit, nullptr);
        sqlite3_rollback_hook(connection, countRollback, nullptr);
    }
    m_files[fileKey(path)] = OpenFile{QStringLiteral("main")};
}

// One file named by several paths (relative, through a link) is still one file.
QString TableSession::fileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString TableSession::attach(const QString& path)
{
    if (!m_db.isOpen())
        openMain(path);
    const auto known = m_files.find(fileKey(path));
    if (known != m_files.end()) {
        ++known->second.users;
        return known->second.alias;
    }
    if (m_attached >= kMaxAttached)
        throw TableError(TableError::Database,
                         QStringLiteral("Too many tables in one session (at most %1)").arg(kMaxAttached + 1));
    swapjournal::settleOnce(QFileInfo(path).absolutePath());
    if (!QFileInfo::exists(path))
        throw TableError(TableError::NotFound, QStringLiteral("Table file '%1' does not exist").arg(path));
    const QString alias = QStringLiteral("a%1").arg(m_nextAlias++);
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias));
    q.addBindValue(path);
    if (!q.exec())
        throw storage::errorFor(q.lastError(), QStringLiteral("Cannot open '%1': %2").arg(path, storage::failureText(q.lastError())));
    ++m_attached;
    m_files[fileKey(path)] = OpenFile{alias, 1};
    followCommitWait(m_db, alias);
    return alias;
}

void TableSession::release(const QString& alias)
{
    if (!m_db.isOpen())
        return;
    const auto file = std::find_if(m_files.begin(), m_files.end(),
                                   [&alias](const auto& entry) { return entry.second.alias == alias; });
    if (file == m_files.end())
        return;
    OpenFile& open = file->second;
    open.users = std::max(0, open.users - 1);
    if (open.users > 0 || alias == QLatin1String("main"))
        return;
    detach(file);
}

// A detach inside a transaction fails; the file then stays attached, for the next attach() of
// it to take up, until the transaction ends (letGoOfUnheld).
bool TableSession::detach(std::map<QString, OpenFile>::iterator file)
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("DETACH DATABASE %1").arg(file->second.alias)))
        return false;
    m_files.erase(file);
    --m_attached;
    return true;
}

// The files no cursor holds any more are let go once no transaction needs them: a file left
// attached would keep a handle on a file that a repair or a restructure then replaces, and
// what was written through it would go to the file replaced.
void TableSession::letGoOfUnheld()
{
    for (auto file = m_files.begin(); file != m_files.end();) {
        const auto next = std::next(file);
        if (file->second.users == 0 && file->second.alias != QLatin1String("main"))
            detach(file);
        file = next;
    }
}

void TableSession::begin()
{
    if (m_inTransaction)
        throw TableError(TableError::Database, QStringLiteral("A transaction is already running"));
    if (!m_db.transaction())
        throw TableError(TableError::Database,
                         QStringLiteral("Cannot start a transaction: %1").arg(storage::failureText(m_db.lastError())));
    m_inTransaction = true;
    m_noPump.emplace();
}

Transaction TableSession::transaction()
{
    return Transaction(*this);
}

void TableSession::beginWrite()
{
    if (m_inTransaction)
        throw TableError(TableError::Database, QStringLiteral("A transaction is already running"));
    QSqlQuery begin(m_db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw storage::errorFor(begin.lastError(),
                                QStringLiteral("Cannot start a write transaction: %1").arg(storage::failureText(begin.lastError())));
    m_inTransaction = true;
    m_noPump.emplace();
}

Transaction TableSession::writeTransaction()
{
    return Transaction(*this, Transaction::Lock::AtOnce);
}

Transaction TableSession::transactionOrJoin()
{
    return m_inTransaction ? Transaction() : Transaction(*this);
}

void TableSession::commit()
{
    if (!m_inTransaction)
        return;
    if (!m_db.commit()) {
        // A full disk or a folder that turned read-only is said as such; the rest as it came.
        const QString message = QStringLiteral("Cannot commit: %1").arg(storage::failureText(m_db.lastError(), m_db.driver()));
        const TableError classified = storage::errorFor(m_db.lastError(), message);
        if (classified.kind() == TableError::DiskFull || classified.kind() == TableError::ReadOnly)
            throw classified;
        throw TableError(TableError::Database, message);
    }
    m_inTransaction = false;
    m_noPump.reset();
    letGoOfUnheld();
}

void TableSession::rollback()
{
    if (!m_inTransaction)
        return;
    m_db.rollback();
    m_inTransaction = false;
    m_noPump.reset();
    letGoOfUnheld();
}

Transaction::Transaction(TableSession& session, Lock lock)
    : m_session(&session)
{
    if (lock == Lock::AtOnce)
        session.beginWrite();
    else
        session.begin();
}

Transaction::Transaction(Transaction&& other) noexcept
    : m_session(std::exchange(other.m_session, nullptr))
{
}

Transaction::~Transaction()
{
    if (m_session)
        m_session->rollback();
}

// A commit that fails (the disk full, the file locked by a reader past the wait) leaves the
// transaction open on the connection: it is still this one's to roll back.
void Transaction::commit()
{
    if (!m_session)
        return;
    m_session->commit();
    m_session = nullptr;
}

void Transaction::rollback()
{
    if (m_session)
        std::exchange(m_session, nullptr)->rollback();
}

void TableSession::exec(const QString& sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw storage::errorFor(q.lastError(), QStringLiteral("%1: %2").arg(sql, storage::failureText(q.lastError())));
}

}  // namespace platform
