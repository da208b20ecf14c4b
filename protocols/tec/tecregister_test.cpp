// The simulated TEC 1595 against the program's messages: saves from its store, sends into
// it per terminal, replies cut and counted as the register's tables say.
#include "tools/simulator/tecregister.h"

#include "protocols/tec/tecmessages.h"

#include <gtest/gtest.h>

using namespace sim;

namespace {

// One fixed moment goes into every timed frame, so the bytes sent do not depend on the clock.
const QDateTime kAt(QDate(2026, 3, 14), QTime(9, 5, 7));

Fixture storeFixture()
{
    return Fixture::load(QStringLiteral(TEC_FIXTURES "/tec1595-store.txt"));
}

// Every reply of a save, acknowledging each.
QList<tec::Reply> saveAll(TecRegister& reg, const QByteArray& command)
{
    QList<tec::Reply> replies;
    QList<QByteArray> out = reg.take(tec::ProgramRequest(command));
    while (!out.isEmpty()) {
        for (const QByteArray& reply : out)   // the register answers with whole replies
            replies << tec::Reply{reply};
        // The closing 'E' reply or an error ends the save with no further acknowledgement. An
        // empty answer ends it too, so a register that falls silent cannot hang the test.
        if (replies.last().letter() == 'E' || replies.last().isError())
            break;
        out = reg.take(tec::Acknowledgement());
    }
    return replies;
}

tec::TerminalMap terminalSet(std::initializer_list<int> numbers)
{
    // The braces start every terminal at false. Terminals are numbered from 1 and the map from 0,
    // so {1, 3} sets entries 0 and 2; a number below 1 would index outside the map.
    tec::TerminalMap map{};
    for (int n : numbers)
        map[size_t(n - 1)] = true;
    return map;
}

}  // namespace

TEST(TecRegister, SavesAFileInRepliesOfItsBlockSize)
{
    TecRegister reg(storeFixture());
    const QList<tec::Reply> replies = saveAll(reg, "4P5");
    // 99 records at 14 a reply make seven full replies (98 records) and an eighth with the last
    // one. The sizes below follow from this: 43 bytes come before the records in the first reply,
    // 37 in the last, and a record is 32 bytes.
    ASSERT_EQ(replies.size(), 8);
    EXPECT_EQ(replies[0].programTotal(), 99);
    int records = 0;
    for (const tec::Reply& r : replies)
        records += r.programRecords();
    EXPECT_EQ(records, 99);
    EXPECT_EQ(replies[0].bytes.size(), 43 + 14 * 32);
    EXPECT_EQ(replies[7].bytes.size(), 37 + 32);
    EXPECT_EQ(replies[7].letter(), 'E');
    EXPECT_EQ(replies[0].bytes.mid(43, 1).toHex(), "01") << "department 1 first";

    // A table the store does not hold is answered with a single error reply, on which saveAll
    // stops at once.
    const QList<tec::Reply> missing = saveAll(reg, "4QS");
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing[0].isError());
    EXPECT_EQ(tec::ErrorText(missing[0].errorFirst(), missing[0].errorSecond()).value_or(""),
              "Poll Failed, Designated Table nonexistent.  Register may be in middle of sales transaction");
}

TEST(TecRegister, TakesASendForEachTerminalOfItsMap)
{
    TecRegister reg(storeFixture());
    const tec::TerminalMap map = terminalSet({1, 3});
    const QByteArray group1 = QByteArray("GROUP ONE   "), group2 = QByteArray("GROUP TWO   ");
    EXPECT_EQ(reg.take(tec::OpeningFrame("4P4", map, 1, kAt)).size(), 1);
    // split across reads, as TCP may deliver them
    const QByteArray data = tec::FirstDataFrame("4P4", map, 'S', 1, 2, group1, 1, kAt) +
                            tec::FurtherDataFrame("4P4", 'E', 1, group2, 2, kAt);
    QList<QByteArray> answers;
    for (qsizetype at = 0; at < data.size(); at += 7)
        answers += reg.take(data.mid(at, 7));
    EXPECT_EQ(answers.size(), 1) << "one answer after the last frame";
    // The records are not sent again for terminal 3: this frame alone gives it the data already
    // sent, which the check of its records below proves. Terminal 2 is not in the map and stays
    // empty.
    EXPECT_EQ(reg.take(tec::NextTerminalFrame("4P4", 3, kAt)).size(), 1);
    EXPECT_EQ(reg.take(tec::ClosingFrame("4P4", map, 1, kAt)).size(), 1);
    EXPECT_EQ(reg.records(1, "4P4"), QList<QByteArray>({group1, group2}));
    EXPECT_EQ(reg.records(3, "4P4"), QList<QByteArray>({group1, group2}));
    EXPECT_EQ(reg.records(2, "4P4"), QList<QByteArray>());

    // sent back: a save of terminal 1 gives what was sent
    const QList<tec::Reply> saved = saveAll(reg, "4P4");
    // Both 12-byte names fit one reply, so the first reply is also the last and its records start
    // at byte 43.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].bytes.mid(43), group1 + group2);

    // a count that does not match the bytes is refused
    reg.take(tec::OpeningFrame("4P4", map, 1, kAt));
    // group1 is one 12-byte record while the frame announces two, so the register must answer with
    // an error.
    const QList<QByteArray> refused = reg.take(tec::FirstDataFrame("4P4", map, 'O', 2, 2, group1, 1, kAt));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(tec::Reply{refused[0]}.isError());
}

TEST(TecRegister, AnswersWithTheErrorItIsGiven)
{
    TecRegister reg(storeFixture());
    reg.failNext(QStringLiteral("status"), "10");
    // value(0) gives an empty reply when the register returns nothing, so a missing answer fails
    // the checks instead of indexing an empty list.
    const tec::Reply busy{reg.take(tec::StatusRequest(1, kAt)).value(0)};
    ASSERT_TRUE(busy.isError());
    EXPECT_EQ(tec::ErrorText(busy.errorFirst(), busy.errorSecond()).value_or(""), "Poll Failed, BUSY - General.");
    // The error was set for one request only, so the next status request succeeds.
    const tec::Reply good{reg.take(tec::StatusRequest(2, kAt)).value(0)};
    EXPECT_FALSE(good.isError());
    EXPECT_EQ(reg.log().value(0), "O DG7D00");
}
