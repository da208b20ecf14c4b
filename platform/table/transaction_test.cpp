// The transaction object: a write over several files lands whole or not at all, and no
// events are served while it is open.
#include "platform/clock/delay.h"
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"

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

}  // namespace
