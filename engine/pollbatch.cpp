/*
 * Groups the writes of many polls into shared transactions, with a savepoint for each poll. The
 * tables hang on one session, so one commit covers them together. For each poll the caller runs
 * prepare, beginPoll, its writes through table(), then endPoll or failPoll; a last commit() is
 * needed, since the destructor rolls back.
 */
#include "engine/pollbatch.h"

#include "platform/table/tablesession.h"

namespace {
// Files one session may hold (the main one and the attached ones), kept below SQLite's limit.
constexpr int kTablesPerSession = 10;
}  // namespace

PollBatch::PollBatch(QString folder, int pollsPerBatch) : m_folder(std::move(folder)), m_perBatch(pollsPerBatch) {}

PollBatch::~PollBatch()
{
    if (m_session && m_session->inTransaction())
        m_session->rollback();
    m_tables.clear();
}

void PollBatch::openSession(const QStringList& names)
{
    m_tables.clear();
    m_session = std::make_shared<platform::TableSession>();
    for (const QString& name : names) {
        auto table = std::make_shared<platform::Table>(m_session, m_folder, name);
        table->open();
        m_tables.insert(name.toLower(), table);
    }
}

int PollBatch::prepare(const QStringList& names)
{
    QStringList missing;
    for (const QString& name : names)
        if (!m_tables.contains(name.toLower()))
            missing << name;
    if (missing.isEmpty())
        return 0;
    // Files are attached outside a transaction only.
    const int committed = commit();
    // Eight open tables and three missing make 11, above the limit of ten, so a new session opens
    // with this poll's tables alone; seven and three still fit and are attached.
    if (!m_session || m_tables.size() + missing.size() > kTablesPerSession) {
        openSession(names);
    } else {
        for (const QString& name : missing) {
            auto table = std::make_shared<platform::Table>(m_session, m_folder, name);
            table->open();
            m_tables.insert(name.toLower(), table);
        }
    }
    return committed;
}

platform::Table& PollBatch::table(const QString& name)
{
    // `name` must have been prepared, and the reference goes stale when a later prepare opens a
    // new session.
    return *m_tables.value(name.toLower());
}

void PollBatch::beginPoll()
{
    if (!m_session->inTransaction())
        m_session->begin();
    m_session->exec(QStringLiteral("SAVEPOINT poll"));
}

int PollBatch::endPoll()
{
    m_session->exec(QStringLiteral("RELEASE poll"));
    ++m_pending;
    return m_pending >= m_perBatch ? commit() : 0;
}

void PollBatch::failPoll()
{
    m_session->exec(QStringLiteral("ROLLBACK TO poll"));
    // ROLLBACK TO undoes the writes but leaves the savepoint standing; RELEASE takes it away.
    m_session->exec(QStringLiteral("RELEASE poll"));
}

int PollBatch::commit()
{
    const int committed = m_pending;
    // Also ends a transaction whose polls all failed; the count is then 0.
    if (m_session && m_session->inTransaction())
        m_session->commit();
    m_pending = 0;
    return committed;
}
