// The TEC 1595 messages against the bytes of the register's message tables, and replies cut
// out of a socket's bytes however they arrive.
#include "protocols/tec/tecmessages.h"

#include "platform/clock/fakeclock.h"
#include "platform/line/memoryline.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace tec;

namespace {

// The single-digit month, hour, minute and second show the zero padding, and the year 26 differs
// in binary (1a) and BCD (26).
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 5, 7));

std::string hexOf(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }
// Positions here count from 1 and include both ends, while mid() and [] count from 0: at(m, 31,
// 32) is the length word at offsets 30 and 31.
std::string at(const QByteArray& bytes, int from1, int to1) { return hexOf(bytes.mid(from1 - 1, to1 - from1 + 1)); }

// Terminal numbers run from 1 to 16 and land one slot lower: terminal 3 sets map[2].
TerminalMap terminals(std::initializer_list<int> numbers)
{
    TerminalMap map{};
    for (int n : numbers)
        map[size_t(n - 1)] = true;
    return map;
}

}  // namespace

TEST(TecMessages, HeadCounterAndTime)
{
    const QByteArray status = StatusRequest(1, kNow);
    // 32 bytes of head and 16 zero bytes of body.
    ASSERT_EQ(status.size(), 48);
    EXPECT_EQ(status.left(9), QByteArray("T CDG7D00"));
    EXPECT_EQ(status.mid(9, 4), QByteArray("0001"));
    EXPECT_EQ(at(status, 14, 19), "1a 03 14 09 05 07");
    // From the frame letter at 19 to offset 30, so the last zero is already the high byte of the
    // length word.
    EXPECT_EQ(status.mid(19, 12), QByteArray("O40000   ") + QByteArray(1, '\0') + QByteArray(" ") + QByteArray(1, '\0'));
    EXPECT_EQ(at(status, 31, 32), "00 10");
    EXPECT_EQ(CounterText(10000), QByteArray("0001"));
    EXPECT_EQ(hexOf(DateTimeBytes(QDateTime(QDate(2009, 12, 31), QTime(23, 59, 58)))), "09 12 31 23 59 58");
    // 2010 tells the two codings apart: binary gives 0a where BCD would give 10. The 2009 case
    // above reads 09 in both.
    EXPECT_EQ(hexOf(DateTimeBytes(QDateTime(QDate(2010, 1, 1), QTime(0, 0)))), "0a 01 01 00 00 00");
}

TEST(TecMessages, AcknowledgementAndProgramRequest)
{
    EXPECT_EQ(hexOf(Acknowledgement()), hexOf(QByteArray::fromHex("542043434A414330") + QByteArray(24, '\0')));
    const QByteArray request = ProgramRequest("4P5");
    // 32 bytes of head and a three-byte body, matching the length 00 03 checked below.
    ASSERT_EQ(request.size(), 35);
    EXPECT_EQ(request.left(13), QByteArray("T C4P58000001"));
    EXPECT_EQ(at(request, 14, 19), "04 06 09 14 19 03");
    EXPECT_EQ(at(request, 31, 35), "00 03 01 00 00");
}

TEST(TecMessages, ReportRequests)
{
    ReportRequestValues z;
    // Mode 1 and area 1 give 2 * 1 + 1 = 3, the letter "V", found again below as 56.
    z.requestLetter = "XRZV"[RequestIndex(1, 1)];
    z.reportLetter = 'A';
    z.terminals = terminals({1});
    const QByteArray request = ReportRequest(z, 1, kNow);
    ASSERT_EQ(request.size(), 78);
    EXPECT_EQ(at(request, 4, 6), "33 56 41");
    EXPECT_EQ(at(request, 7, 9), "38 30 30");
    // 78 - 32 = 46 = 0x2e, followed by the first two body bytes; the 10 says consolidateType2 is
    // off.
    EXPECT_EQ(at(request, 31, 34), "00 2e 00 10");
    EXPECT_EQ(at(request, 35, 48), hexOf(QByteArray(14, '\0')));
    EXPECT_EQ(at(request, 49, 62), hexOf(QByteArray(14, '\0'))) << "no range";
    EXPECT_EQ(at(request, 63, 78), hexOf(QByteArray::fromHex("40") + QByteArray(15, '\0')));

    // cashiers 2 and 5, one pass each
    EXPECT_EQ(hexOf(RangeCashier(2)), hexOf(QByteArray::fromHex("00000000000002") + QByteArray(7, '\0')));
    EXPECT_EQ(hexOf(RangeCashier(5).left(7)), "00 00 00 00 00 00 05");
    // The slice starts at the last two bytes of From (00 12) and runs through all seven of To, so
    // it would show a value packed across the border between the halves.
    EXPECT_EQ(hexOf(RangeFromTo(12, 345).mid(5, 9)), "00 12 00 00 00 00 00 03 45");

    ReportRequestValues consolidated = z;
    consolidated.consolidateType2 = true;
    EXPECT_EQ(at(ReportRequest(consolidated, 1, kNow), 34, 34), "00");
    EXPECT_EQ(at(NextTerminalRequest('X', 'A', 3, kNow), 31, 34), "00 10 00 01");
    EXPECT_EQ(ConsolidationRequest(4, kNow).mid(3, 6), QByteArray("DGE800"));
    const QByteArray clear = ClearCommand('Z', 'A', kNow);
    // ClearCommand takes no counter, so the 0001 can only come from the builder itself.
    EXPECT_EQ(clear.mid(9, 4), QByteArray("0001"));
    EXPECT_EQ(at(clear, 31, 34), "00 10 00 02");

    EXPECT_THROW(RequestIndex(0, 2), TecRangeError) << "an area with no letter";
    QByteArray field(2, '\0');
    // Two bytes hold four digits and 12345 has five. The field must also come through the failure
    // unchanged, with no digits half written.
    EXPECT_THROW(BcdPack(field, 0, 2, 12345), TecRangeError);
    EXPECT_EQ(field, QByteArray(2, '\0'));
}

// The first report request of an X reading of report "A" of the register alone, whole:
//   "T C" "3XA" "800" "0001", 2026-03-14 09:05:07 (year 26 as a binary byte), "O" "40000",
//   three blanks, 0x00, a blank, length 78 - 32 = 46 (0 and 46), 0x00, 0x10 (not
//   ConsolidateType 2), 14 zero bytes, no range (14 zero bytes), terminal 1 alone.
TEST(TecMessages, TheFirstReportRequestWhole)
{
    ReportRequestValues x;
    x.requestLetter = 'X';
    x.reportLetter = 'A';
    x.terminals = terminals({1});
    // Spelled out byte by byte without the module's own helpers, so an error in head() or word()
    // cannot appear on both sides of the comparison.
    const QByteArray golden = QByteArray::fromHex("542043" "335841" "383030" "30303031" "1a0314090507" "4f"
                                                  "3430303030" "202020" "00" "20" "002e" "00" "10") +
                              QByteArray(14, '\0') + QByteArray(14, '\0') + QByteArray::fromHex("40") + QByteArray(15, '\0');
    ASSERT_EQ(golden.size(), 78);
    EXPECT_EQ(hexOf(ReportRequest(x, 1, kNow)), hexOf(golden));
}

TEST(TecMessages, SendFrames)
{
    // 30 records of 12 bytes, 360 in all.
    const QByteArray data(30 * 12, 'G');
    const QByteArray first = FirstDataFrame("4P4", terminals({1}), 'O', 30, 30, data, 1, kNow);
    // 32 of head, 27 of fixed fields and 360 of data. The length word leaves out the head: 387 = 1
    // * 256 + 131, hence 01 83.
    ASSERT_EQ(first.size(), 419);
    EXPECT_EQ(first.mid(3, 6), QByteArray("4P4700"));
    EXPECT_EQ(first[19], 'O');
    EXPECT_EQ(at(first, 31, 32), "01 83");
    EXPECT_EQ(at(first, 33, 35), "00 10 00");
    EXPECT_EQ(at(first, 36, 51), hexOf(QByteArray::fromHex("40") + QByteArray(15, '\0')));
    EXPECT_EQ(at(first, 52, 53), "00 1e");
    // The file's total, after four zero bytes. It equals the block's count because this file has
    // one block.
    EXPECT_EQ(at(first, 58, 59), "00 1e");
    EXPECT_EQ(first.mid(59), data);

    const QByteArray further = FurtherDataFrame("4P4", 'E', 2, QByteArray(24, 'X'), 3, kNow);
    ASSERT_EQ(further.size(), 37 + 24);
    // 5 + 24 = 29 = 0x1d, then 00 10 00 and the count of 2 records.
    EXPECT_EQ(at(further, 31, 37), "00 1d 00 10 00 00 02");

    const QByteArray opening = OpeningFrame("4P4", terminals({1, 3}), 1, kNow);
    const QByteArray closing = ClosingFrame("4P4", terminals({1, 3}), 1, kNow);
    ASSERT_EQ(opening.size(), 51);
    // 3 + 16 = 19 = 0x13. The kind byte is 00 here and 02 in the closing frame, and 40 00 shows
    // terminal 1 chosen and terminal 2 not.
    EXPECT_EQ(at(opening, 31, 37), "00 13 00 00 00 40 00");
    EXPECT_EQ(closing[19], 'O');
    EXPECT_EQ(at(closing, 34, 34), "02");
    EXPECT_EQ(at(NextTerminalFrame("4P4", 2, kNow), 31, 35), "00 03 00 01 00");
}

TEST(TecMessages, RecordsAFrameAnnounces)
{
    EXPECT_EQ(AnnouncedRecords("Group Name", 360, 12), 30);
    // Plain division would give 1 here and in the next case, so 2 and 6 can only come from the
    // fixed counts.
    EXPECT_EQ(AnnouncedRecords("Age Limit", 2, 2), 2);
    EXPECT_EQ(AnnouncedRecords("Negative Amt Entry Limit", 18, 18), 6);
}

TEST(TecMessages, ErrorTexts)
{
    // One case for each row of the table. The general rows are reached with a second byte that has
    // no row of its own, such as 31 39.
    const std::tuple<int, int, const char*> cases[] = {
        {0x31, 0x30, "Poll Failed, BUSY - General."},
        {0x31, 0x35, "Poll Failed, Resource not available in Execution.  Check RTR light on Register"},
        {0x31, 0x36, "Poll Failed, Post-Reset Condition Miscompare.  Register has sales data for this program"},
        {0x31, 0x39, "Poll Failed, Execution Condition Miscompare(General)."},
        {0x32, 0x30, "Poll Failed, Designated Data nonexistent.  Register may be in middle of sales transaction"},
        {0x32, 0x31, "Poll Failed, Designated Table nonexistent.  Register may be in middle of sales transaction"},
        {0x32, 0x32, "Poll Failed, Designated Code nonexistent in Table."},
        {0x32, 0x35, "Poll Failed, Table chock-full."},
        {0x32, 0x36, "Poll Failed, Data in use."},
        {0x32, 0x33, "Poll Failed, Data nonexistent."},
        {0x36, 0x31, "Poll Failed, Reservation Completed"},
        {0x36, 0x32, "Poll Failed, Collected Data existent"},
        {0x36, 0x33, "Poll Failed, Collected Data nonexistent"},
        {0x36, 0x34, "Poll Failed, Collected Data miscompare"},
        {0x36, 0x30, "Poll Failed, Errors as to BATCH Operation"},
        {0x37, 0x30, "Poll Failed, Error of Command/Procedure (general)"},
        {0x37, 0x31, "Poll Failed, Errors as to Command/Procedure"},
        {0x38, 0x31, "Poll Failed, APL Header abnormal"},
        {0x38, 0x32, "Poll Failed, SN Counter abnormal"},
        {0x38, 0x30, "Poll Failed, Errors as to Content of TEXT"},
        {0x39, 0x30, "Poll Failed, Error - General"},
        {0x39, 0x31, "Poll Failed, Line Trouble"},
    };
    for (const auto& [first, second, text] : cases)
        EXPECT_EQ(ErrorText(quint8(first), quint8(second)).value_or("(none)"), QString::fromLatin1(text));
    // No row starts with 33, not even a general one.
    EXPECT_FALSE(ErrorText(0x33, 0x30).has_value());

    // Requests and replies share the head layout, so a status request with four bytes changed
    // serves as an error reply. The "N" and the two code digits replace the three blanks at 25 to
    // 27.
    QByteArray error = StatusRequest(1, kNow);
    error[3] = '4';
    error[25] = 'N';
    error[26] = '2';
    error[27] = '6';
    const Reply reply{error};
    EXPECT_TRUE(reply.isError());
    EXPECT_EQ(ErrorText(reply.errorFirst(), reply.errorSecond()).value_or(""), "Poll Failed, Data in use.");
}

namespace {

// A reply framer on the PC's end of an in-memory line, as the module holds it.
struct FramerRig {
    platform::FakeClock clock;
    platform::MemoryLinePair pair;
    platform::PacketReader reader{pair.host(), clock};
    ReplyFramer framer;
    QList<QByteArray> replies;
    QStringList failures;

    FramerRig()
    {
        pair.host().open();
        pair.device().open();
        // reader.add() runs first, as an argument, and its id is what attach() sizes.
        framer.attach(reader, reader.add(ReplyFramer::Packet(), [this](const QByteArray& packet) {
            // Caught here, a refused reply becomes a string to compare and does not unwind through
            // the reader into the test.
            try {
                if (const auto reply = framer.take(packet))
                    replies << reply->bytes;
            } catch (const TecRangeError& e) {
                failures << QString::fromStdString(e.what());
            }
        }));
    }
    // Flushing the line and then sending the posted events lets a test check replies as soon as
    // this returns.
    void write(const QByteArray& bytes)
    {
        pair.device().write(bytes);
        pair.flush();
        QCoreApplication::sendPostedEvents();
    }
};

}  // namespace

TEST(TecMessages, RepliesAreCutByTheirLength)
{
    // 32 + 5 + 32 = 69 bytes, so the head announces 37.
    const QByteArray one = FurtherDataFrame("4P5", 'M', 1, QByteArray(32, 'a'), 1, kNow);
    const QByteArray two = FurtherDataFrame("4P5", 'E', 1, QByteArray(32, 'b'), 2, kNow);
    // A reply without a body: the framer must hand it over from the head alone.
    const QByteArray three = Acknowledgement();

    FramerRig split;
    for (char c : one + two)
        split.write(QByteArray(1, c));
    EXPECT_EQ(split.replies, QList<QByteArray>({one, two})) << "split at each byte";

    FramerRig joined;
    // All 170 bytes in one write: the framer must resize the packet between replies that have
    // already arrived together.
    joined.write(one + two + three);
    EXPECT_EQ(joined.replies, QList<QByteArray>({one, two, three}));

    FramerRig shortReply;
    // The whole head and 8 of the 37 body bytes.
    shortReply.write(one.left(40));
    EXPECT_TRUE(shortReply.replies.isEmpty());
    shortReply.write(one.mid(40));
    EXPECT_EQ(shortReply.replies, QList<QByteArray>({one})) << "the rest completes it";

    FramerRig tooLong;
    QByteArray big = one;
    // 4097 - 32 = 4065 = 0x0fe1, one byte more than the limit allows. Only the head is written, so
    // the refusal cannot depend on the body.
    big[30] = char((4097 - 32) >> 8);
    big[31] = char((4097 - 32) & 0xFF);
    tooLong.write(big.left(32));
    EXPECT_EQ(tooLong.failures, QStringList{"The register sent a reply of 4097 bytes, more than 4096"});
    EXPECT_TRUE(tooLong.replies.isEmpty());

    // 35 zero bytes put 00 0e at offsets 35 and 36; after four more zeros, 00 63 falls at 41 and
    // 42.
    const Reply program{QByteArray(35, '\0') + QByteArray::fromHex("000E00000000") + QByteArray::fromHex("0063")};
    EXPECT_EQ(program.programRecords(), 14);
    EXPECT_EQ(program.programTotal(), 99);
    // The length word is at offset 30 and this reply ends at 9, so the read throws and does not
    // return a made-up length.
    EXPECT_THROW(Reply{QByteArray(10, '\0')}.length(), TecRangeError) << "short of the bytes read";
}
