// The TEC 1595 report base: the AllPolls row of each reading (its terminal text), the request
// letters, the record frame read from bytes worked by hand, the checks a block passes before
// its records are read, and the blocks "Consolidate Report Only" passes over.
#include "protocols/tec/tecfaces.h"

#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"
#include "protocols/tec/tecmessages.h"
#include "protocols/tec/testing/tectestmodel.h"

#include <QDateTime>

namespace tecreportbase {

QByteArray block(const QList<QByteArray>& records, char mark = 'E', int extra = 0)
{
    return TecReportReply(records, mark, extra);
}

QByteArray rec(const char* hex) { return QByteArray::fromHex(hex); }

// A line of type 31 with number `n` (below 100), 1.00 and a count of 1.
QByteArray line(int n)
{
    return QByteArray::fromHex("31000000" + QByteArray::number(n).rightJustified(2, '0') + "00000000100C000000001C");
}

// The test report, keeping the block number each decoded block counted as.
class CountingReport : public tEcrRptTecTestA {
public:
    int correction = 2;
    QList<int> blockNumbers;

protected:
    int ConsolidationCorrection() const override { return correction; }
    void DecodeRecords(platform::Table& table, const QByteArray& b) override
    {
        blockNumbers << BlockNo;
        tEcrRptTecTestA::DecodeRecords(table, b);
    }
};

class TecReportBaseTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        work = std::make_unique<tWorkFile>(home.filePath("work.ECR"));
    }

    // One reading of `rpt` from `blocks`, as the module stores it.
    void read(tEcrRptTEC1595& rpt, const QList<QByteArray>& blocks, int familyValue = 0)
    {
        WriteWholeFile(work->path(), WorkFileBytes(blocks));
        rpt.MachineId = "REG1";
        rpt.CreatePollRecord("N/A", "REG1", 4, 9, familyValue);
        rpt.RptFlToTbl(*work, rpt.GetTableName());
        work->close();
    }

    Rows polls(const QStringList& columns)
    {
        platform::Table t(reportFolder(), "AllPolls");
        return t.exists() ? ReadRows(t, columns) : Rows();
    }

    Rows reportRows()
    {
        platform::Table t(reportFolder(), tEcrRptTecTestA().GetTableName());
        return t.exists() ? ReadRows(t, {"Type", "Number", "Amount", "Count"}) : Rows();
    }

    std::unique_ptr<tWorkFile> work;
};

}  // namespace tecreportbase

using namespace tecreportbase;

// Data2 names the terminal each reading holds by the terminals flagged: a reading per
// terminal carries the value the module counts down (0 for the first, then the readings still
// to come), the consolidation 99.
TEST_F(TecReportBaseTest, EachReadingNamesItsTerminal)
{
    struct Case {
        int registerType;
        QList<int> flagged;
        int familyValue;
        const char* text;
    };
    const Case cases[] = {
        {1, {1, 3, 5}, 0, "Master"},
        {1, {1, 3, 5}, 2, "Sat3"},
        {1, {1, 3, 5}, 1, "Sat5"},
        {1, {1, 3, 5}, 99, "Master, Sat3, Sat5"},
        {1, {3, 5}, 0, "Sat3"},
        {1, {3, 5}, 1, "Sat5"},   // walked from terminal 2 this was "Sat3" again
        {1, {2, 16}, 1, "Sat16"},
        {1, {2, 16}, 0, "Backup Master"},
        {0, {1}, 0, "Stand Alone (TM1)"},
        {0, {1}, 99, "Stand Alone (TM1)"},
        {2, {1}, 0, ""},
        // names that do not fit Data2's 32 characters: every terminal by number instead
        {1, {1, 2, 3, 4}, 99, "TM 1-4"},
        {1, {1, 2, 3, 5, 6, 9, 10, 11, 12, 16}, 99, "TM 1-3, 5, 6, 9-12, 16"},
        {1, {1, 3, 5, 7, 9, 11, 13, 15}, 99, "TM 1, 3, 5, 7, 9, 11, 13, 15"},
        {1, {1, 2, 4, 5, 7, 8, 10, 11, 13, 14, 16}, 99, "TM 1,2,4,5,7,8,10,11,13,14,16"},
        {1, {1, 2, 3}, 99, "Master, Backup Master, Sat3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tEcrRptTecTestA rpt;
        rpt.SetOption(ReportOption::RegisterType, c.registerType);
        for (int t : c.flagged)
            rpt.SetConsolidateFlag(t, 1);
        EXPECT_EQ(rpt.TerminalText(c.familyValue), QString::fromLatin1(c.text));
    }
}

// The row of a reset of the period-to-date totals: typed Z, area 2, no Z counter, the
// register's date taken as the poll's.
TEST_F(TecReportBaseTest, APollRowIsTypedByModeAndAreaWithoutAZCounter)
{
    tEcrRptTecTestA rpt;
    rpt.SetOption(ReportOption::Mode, 1);
    rpt.SetOption(ReportOption::AreaToPoll, 1);
    rpt.SetOption(ReportOption::RegisterType, 1);
    for (int t : {1, 3, 5})
        rpt.SetConsolidateFlag(t, 1);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    read(rpt, {block({rec("31000000010000000001000000000100")})}, 99);
    const Rows rows = polls({"PollType", "PollArea", "ZCounter", "Data2", "EcrDate", "PollDate"});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].mid(0, 4), (QVariantList{"Z", 2, 0, "Master, Sat3, Sat5"}));
    EXPECT_GE(rows[0][4].toDateTime(), before);
    EXPECT_EQ(rows[0][4], rows[0][5]);
}

TEST_F(TecReportBaseTest, RequestLettersFollowModeAndArea)
{
    const struct {
        int mode, area;
        char letter;
    } cases[] = {{0, 0, 'X'}, {0, 1, 'R'}, {1, 0, 'Z'}, {1, 1, 'V'}};
    tEcrRptTecTestD cashier;
    for (const auto& c : cases)
        EXPECT_EQ(cashier.GetRequestCode(tec::RequestIndex(c.mode, c.area)), c.letter) << c.mode << c.area;
    EXPECT_EQ(cashier.GetReportCode(), 'D');
}

// The record frame, worked by hand: type 31, number 7, amount 00 00 00 12 34 5D (-12345
// cents), count 00 00 01 50 0C (1500), and the same amount with the positive nibble C.
TEST_F(TecReportBaseTest, TheRecordFrameReadsPackedDecimalsWithTheirSigns)
{
    tEcrRptTecTestA rpt;
    const QByteArray b = block({rec("31000000" "07" "00000012345D" "000001500C"),
                                rec("33FE0000" "99" "00000012345C" "000000000D")});
    const tEcrRptTEC1595::Record minus = rpt.ReadRecord(b, 0);
    EXPECT_EQ(minus.type, 31);
    EXPECT_EQ(minus.number, 7);
    EXPECT_EQ(minus.amountCents, -12345);
    EXPECT_DOUBLE_EQ(minus.amount(), -123.45);
    EXPECT_EQ(minus.count, 1500);
    const tEcrRptTEC1595::Record plus = rpt.ReadRecord(b, 1);
    EXPECT_EQ(plus.type, 33);
    EXPECT_EQ(plus.at(1), 0xFE);
    EXPECT_EQ(plus.number, 99);
    EXPECT_EQ(plus.amountCents, 12345);
    EXPECT_EQ(plus.count, 0) << "minus zero";
    EXPECT_THROW(rpt.ReadRecord(b, 2), std::range_error) << "no third record";
    EXPECT_EQ(rpt.ReadText(QByteArray("AB\xFD" "C\0DE", 6), 0, 6), "AB~C");
}

// A block of 48 + 16k bytes holds k records, up to 15 bytes more leave the count as it is;
// a block shorter than its head, longer than 4096 bytes, or whose length word does not match
// fails the reading, which stores nothing and leaves the poll before it as it was.
TEST_F(TecReportBaseTest, BlocksAreCheckedBeforeTheirRecordsAreRead)
{
    const QByteArray one = line(1);
    tEcrRptTecTestA first;
    read(first, {block({line(1), line(2)}), block({line(3)}, 'E', 14)});
    EXPECT_EQ(reportRows().size(), 3);
    EXPECT_EQ(first.PollNotes.filter("ends in 14 bytes").size(), 1) << first.PollNotes.join('\n').toStdString();

    QByteArray wrongLength = block({one});
    wrongLength[31] = char(wrongLength[31] + 16);
    const struct {
        QByteArray bad;
        const char* why;
    } cases[] = {{QByteArray(40, 'E'), "shorter than its 48-byte head"},
                 {wrongLength, "says 48 bytes follow"},
                 {block(QList<QByteArray>(256, one)), "outside 0 to 4096"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        tEcrRptTecTestA rpt;
        try {
            read(rpt, {block({one}), c.bad});
            ADD_FAILURE() << "the reading was stored";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.why)) << e.what();
        }
        EXPECT_EQ(reportRows().size(), 3);
        EXPECT_EQ(polls({"PollId"}).size(), 1);
    }
}

// "Consolidate Report Only": two blocks store nothing; of four, blocks 3 and 4 count as 1 and
// 2 (correction 2) or 2 and 3 (correction 1), and rows are numbered from them.
TEST_F(TecReportBaseTest, AConsolidationOnlyReadingPassesOverItsTwoOpeningAnswers)
{
    const QByteArray answer = block({}, 'O');
    const struct {
        int correction;
        int blocks;
        QList<int> numbers;
    } cases[] = {{2, 2, {}}, {2, 4, {1, 2}}, {1, 4, {2, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.correction * 10 + c.blocks);
        CountingReport rpt;
        rpt.correction = c.correction;
        rpt.SetOption(ReportOption::ConsolidateType, 2);
        QList<QByteArray> blocks{answer, answer};
        for (int b = 2; b < c.blocks; ++b)
            blocks << block({line(b)}, b + 1 == c.blocks ? 'E' : 'M');
        read(rpt, blocks, 99);
        EXPECT_EQ(rpt.blockNumbers, c.numbers);
    }
}
