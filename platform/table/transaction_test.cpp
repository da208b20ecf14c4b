// The transaction object: a write over several files lands whole or not at all, and no
// events are served while it is open.
#include "platform/clock/delay.h"
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform;

namespace {

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TableSchema s;
        s.fields = {{"Id", FieldType::Integer}};
        s.indexes = {{"", {"Id"}, IndexOption::Primary, {}}};
        for (const char* name : {"Pending", "History"})
            ASSERT_TRUE(createOrRestructure(dir.path(), name, s).ok);
        session = std::make_shared<TableSession>();
        pending = std::make_unique<Table>(session, dir.path(), "Pending");
        history = std::make_unique<Table>(session, dir.path(), "History");
        pending->open();
        history->open();
    }

    // Adds a row to both tables, then fails when `fail` says so.
    void moveRow(int id, bool commit, bool fail)
    {
        Transaction transaction = session->transaction();
        for (Table* t : {pending.get(), history.get()}) {
            t->append();
            t->setValue("Id", id);
            t->post();
        }
        if (fail)
            throw std::runtime_error("halfway");
        if (commit)
            transaction.commit();
    }

    int rows(const char* name) const
    {
        Table t(dir.path(), name);
        t.open();
        return t.recordCount();
    }

    QTemporaryDir dir;
    std::shared_ptr<TableSession> session;
    std::unique_ptr<Table> pending, history;
};

TEST_F(TransactionTest, OnlyACommittedWriteLandsInEveryFile)
{
    EXPECT_THROW(moveRow(1, true, true), std::runtime_error);
    moveRow(2, false, false);   // left without commit
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(rows("Pending"), 0);
    EXPECT_EQ(rows("History"), 0);

    moveRow(3, true, false);
    EXPECT_EQ(rows("Pending"), 1);
    EXPECT_EQ(rows("History"), 1);
}

TEST_F(TransactionTest, PumpingInsideIsRefusedAndServesNothing)
{
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    {
        Transaction transaction = session->transaction();
        EXPECT_TRUE(pumpingRefused());
        EXPECT_THROW(pumpEvents(), std::logic_error);
        EXPECT_THROW(delayTicks(1, Pump::Yes), std::logic_error);
        EXPECT_FALSE(fired);
        delayTicks(0, Pump::No);   // a plain wait serves nothing and stays allowed
        transaction.commit();
    }
    EXPECT_FALSE(pumpingRefused());
    pumpEvents();
    EXPECT_TRUE(fired);
}

// How many times the session's connection has `path` open: a file opened once per cursor
// would hold the file against itself, and the first write after a read of both fails
// with "database is locked".
int timesAttached(TableSession& session, const QString& path)
{
    QSqlQuery q(session.database());
    EXPECT_TRUE(q.exec("PRAGMA database_list"));
    int times = 0;
    while (q.next())
        times += QFileInfo(q.value(2).toString()) == QFileInfo(path) ? 1 : 0;
    return times;
}

// A second cursor on a file the session already holds (the main file or an attached one)
// shares its attachment: a write through it inside a transaction commits, both cursors see
// the row, and the file stays open until the last of them closes, whichever closes first.
TEST_F(TransactionTest, ASecondCursorOnOneFileSharesItsAttachment)
{
    struct Case {
        const char* table;
        bool firstClosesFirst;
    };
    const Case cases[] = {{"Pending", true}, {"Pending", false}, {"History", true}, {"History", false}};
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + (c.firstClosesFirst ? ", first closes first" : ", second closes first"));
        Table first(session, dir.path(), c.table);
        first.open();
        Table second(session, dir.path(), c.table);
        second.open();
        EXPECT_EQ(timesAttached(*session, first.filePath()), 1);

        {
            Transaction transaction = session->transaction();
            first.refresh();   // the first cursor has read the file inside the transaction
            second.append();
            second.setValue("Id", ++id);
            second.post();
            first.append();
            first.setValue("Id", ++id);
            first.post();
            ASSERT_NO_THROW(transaction.commit());
        }
        for (Table* t : {&first, &second}) {
            t->refresh();
            EXPECT_TRUE(t->findKey({id - 1}));
            EXPECT_TRUE(t->findKey({id}));
        }

        Table& closesFirst = c.firstClosesFirst ? first : second;
        Table& stays = c.firstClosesFirst ? second : first;
        closesFirst.close();
        EXPECT_EQ(timesAttached(*session, stays.filePath()), 1);
        {
            Transaction transaction = session->transaction();
            stays.append();
            stays.setValue("Id", ++id);
            stays.post();
            ASSERT_NO_THROW(transaction.commit());
        }
        EXPECT_TRUE(stays.findKey({id}));
        stays.close();
        // The fixture's own cursor still holds the file, through the one attachment.
        Table third(session, dir.path(), c.table);
        third.open();
        EXPECT_EQ(timesAttached(*session, third.filePath()), 1);
        EXPECT_TRUE(third.findKey({id}));
    }
    EXPECT_EQ(rows("Pending") + rows("History"), id - 100);
}

// A file no cursor holds is let go; one let go inside a write, as the write ends, however it
// ends: else the session would hold on to a file that a repair or a restructure replaces.
TEST_F(TransactionTest, AFileNoCursorHoldsIsLetGo)
{
    const QString path = history->filePath();
    history->close();
    EXPECT_EQ(timesAttached(*session, path), 0);
    Table again(session, dir.path(), "history.dat");   // the same file, named otherwise
    again.open();
    EXPECT_EQ(timesAttached(*session, path), 1);
    again.close();
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        Transaction write = session->transaction();
        {
            Table inside(session, dir.path(), "History");   // attached inside the write
            inside.open();
            inside.append();
            inside.setValue("Id", commit ? 1 : 2);
            inside.post();
        }
        EXPECT_EQ(timesAttached(*session, path), 1) << "held by the write until it ends";
        if (commit)
            write.commit();
        else
            write.rollback();
        EXPECT_EQ(timesAttached(*session, path), 0);
    }
    EXPECT_EQ(rows("History"), 1);
}

}  // namespace

namespace {

// A write the disk has no room for is told apart from other failures (the caller says the
// disk is full), and leaves the file as it was.
TEST_F(TransactionTest, AWriteTheDiskHasNoRoomForIsADiskFullError)
{
    QSqlQuery pages(session->database());
    ASSERT_TRUE(pages.exec("PRAGMA main.page_count") && pages.next());
    session->exec(QStringLiteral("PRAGMA main.max_page_count = %1").arg(pages.value(0).toInt()));
    try {
        Transaction transaction = session->transaction();
        for (int id = 1; id <= 5000; ++id) {
            pending->append();
            pending->setValue("Id", id);
            pending->post();
        }
        transaction.commit();
        FAIL() << "the file grew past its room";
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::DiskFull) << e.message().toStdString();
    }
    EXPECT_EQ(rows("Pending"), 0);
}

} // namespace

namespace {

// `rows` rows appended to `table` and posted, numbered on from `first`.
void appendRows(Table& table, int first, int rows)
{
    for (int id = first; id < first + rows; ++id) {
        table.append();
        table.setValue("Id", id);
        table.post();
    }
}

// Each post outside a transaction is a commit of its own, a sync of the disk; a batch in one
// transaction is one, and a batch written inside a larger write joins it and commits with it.
TEST_F(TransactionTest, ABatchOfRowsIsOneCommitAndJoinsAWriteAlreadyOpen)
{
    quint64 before = committedWrites();
    appendRows(*pending, 1, 20);
    EXPECT_EQ(committedWrites() - before, 20u) << "a post on its own commits";

    before = committedWrites();
    {
        Transaction batch = session->transactionOrJoin();
        appendRows(*pending, 100, 500);
        batch.commit();
    }
    EXPECT_EQ(committedWrites() - before, 1u);
    EXPECT_EQ(rows("Pending"), 520);

    before = committedWrites();
    {
        Transaction outer = session->transaction();
        appendRows(*history, 1, 10);
        {
            Transaction batch = session->transactionOrJoin();
            appendRows(*pending, 1000, 300);
            batch.commit();
        }
        EXPECT_TRUE(session->inTransaction()) << "the joined batch leaves the outer write open";
        EXPECT_EQ(committedWrites() - before, 0u);
        outer.commit();
    }
    EXPECT_EQ(committedWrites() - before, 1u);
    EXPECT_EQ(rows("Pending") + rows("History"), 830);
}

// A batch that fails inside a larger write leaves the ending to the write's owner, which
// rolls back the lot.
TEST_F(TransactionTest, ABatchFailingInsideAWriteGoesBackWithTheWholeWrite)
{
    try {
        Transaction outer = session->transaction();
        appendRows(*history, 1, 10);
        Transaction batch = session->transactionOrJoin();
        appendRows(*pending, 1, 100);
        batch.rollback();
        EXPECT_TRUE(session->inTransaction()) << "a joined batch ends nothing of the outer write";
        appendRows(*pending, 50, 1);   // the key is taken: refused
        outer.commit();
        FAIL() << "a row taken twice was written";
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::KeyViolation) << e.message().toStdString();
    }
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(rows("Pending") + rows("History"), 0);
}

}  // namespace

namespace {

// A commit the file's lock refuses (a reader of another program holding it past the wait)
// leaves no write open behind it: the transaction rolls back as it goes, events are served
// again, and the next write is one of its own.
TEST_F(TransactionTest, ACommitRefusedLeavesNoWriteOpen)
{
    session->exec(QStringLiteral("PRAGMA busy_timeout=50"));
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        reader.setDatabaseName(dir.filePath("Pending.dat"));
        ASSERT_TRUE(reader.open());
        QSqlQuery hold(reader);
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(hold.exec(QStringLiteral("SELECT COUNT(*) FROM data")) && hold.next());
        try {
            Transaction batch = session->transaction();
            appendRows(*pending, 1, 3);
            batch.commit();
            FAIL() << "a commit went through a reader's lock";
        } catch (const TableError& e) {
            // one sentence saying why and what to do, not SQLite's words run into the driver's
            // ("database is locked Unable to commit transaction")
            EXPECT_EQ(e.message(), "Cannot commit: another program is using the file (database is locked); try again "
                                   "once it has finished with it");
        }
        EXPECT_FALSE(session->inTransaction());
        EXPECT_FALSE(pumpingRefused());
        // a single write, its own transaction, names the table
        try {
            appendRows(*pending, 1, 3);
            FAIL() << "a write went through a reader's lock";
        } catch (const TableError& e) {
            EXPECT_EQ(e.message(), "another program is using the file of table 'Pending' (database is locked); try "
                                   "again once it has finished with it");
        }
        pending->cancel();
        hold.exec(QStringLiteral("COMMIT"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    EXPECT_EQ(rows("Pending"), 0);
    const quint64 before = committedWrites();
    appendRows(*pending, 10, 1);
    EXPECT_EQ(committedWrites() - before, 1u);
    EXPECT_EQ(rows("Pending"), 1);
}

}  // namespace

// The program's commits wait for the disk on every file a session holds, the main one and
// those attached; a test program's do not (its shared main says so before its tests), and
// every file of a session follows the switch as it is opened.
TEST(CommitWaitTest, EveryFileOfASessionWaitsForTheDiskUnlessATestProgramSaysNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TableSchema s;
    s.fields = {{"Id", FieldType::Integer}};
    for (const char* name : {"First", "Second"})
        ASSERT_TRUE(createOrRestructure(dir.path(), name, s).ok);
    const auto levels = [&dir] {
        auto session = std::make_shared<TableSession>();
        Table first(session, dir.path(), "First");
        Table second(session, dir.path(), "Second");
        first.open();
        second.open();
        QList<int> found;
        QSqlQuery q(session->database());
        for (const QString& schema : {QStringLiteral("main"), QStringLiteral("a1")})
            if (q.exec(QStringLiteral("PRAGMA %1.synchronous").arg(schema)) && q.next())
                found << q.value(0).toInt();
        return found;
    };
    EXPECT_EQ(levels(), (QList<int>{0, 0})) << "the test main turned the wait off";
    setCommitsWaitForTheDisk(true);
    EXPECT_EQ(levels(), (QList<int>{2, 2})) << "SQLite's full sync, as the program runs";
    setCommitsWaitForTheDisk(false);
}
