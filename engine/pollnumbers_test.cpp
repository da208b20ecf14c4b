// Poll numbers after AllPolls was lost: the counter made again or repaired counts on past
// every report table's rows, and a poll stored then shows only its own rows.
#include "engine/pollnumbers.h"

#include "engine/ecrrpt.h"
#include "engine/tdmpolling.h"
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/testing/testrpt.h"
#include "engine/workfile.h"

#include <QFile>
#include <QThread>
#include <functional>

namespace pollnumberstest {

QByteArray saleRecord(int code, qint32 amount)
{
    return QByteArray(1, char(code)) + '\0' + QByteArray::fromRawData(reinterpret_cast<const char*>(&amount), 4);
}

class PollNumbersTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        work = std::make_unique<tWorkFile>(home.filePath("work.ECR"));
    }

    // A poll of the test report from REG1 holding `blocks`; its number.
    int poll(const QList<QByteArray>& blocks)
    {
        tEcrRptTestSales rpt;
        WriteWholeFile(work->path(), WorkFileBytes(blocks));
        rpt.MachineId = "REG1";
        rpt.CreatePollRecord("N/A", "REG1", 1, 1, 0);
        rpt.RptFlToTbl(*work, rpt.GetTableName());
        work->close();
        return rpt.PollId;
    }

    // (Code, Amount) of the report rows stored under `pollId`.
    QList<QList<int>> rowsOf(int pollId)
    {
        QList<QList<int>> rows;
        platform::Table t(reportFolder(), "tEcrRptTestSales");
        t.open();
        for (bool more = t.first(); more; more = t.next())
            if (t.value("PollId").toInt() == pollId)
                rows << QList<int>{t.value("Code").toInt(), t.value("Amount").toInt()};
        return rows;
    }

    // The numbers AllPolls lists.
    QList<int> listedPolls()
    {
        QList<int> ids;
        platform::Table t(reportFolder(), "AllPolls");
        t.open();
        for (bool more = t.first(); more; more = t.next())
            ids << t.value("PollId").toInt();
        return ids;
    }

    QString allPollsPath() const { return reportFolder() + "/AllPolls.dat"; }

    // A table `name` of the test report's columns whose rows carry the numbers `pollIds`.
    void reportTable(const QString& name, const QList<int>& pollIds)
    {
        ASSERT_TRUE(CreateOrRestructureTable(reportFolder(), tEcrRptTestSales().GetFieldDefs(), {}, name));
        platform::Table t(reportFolder(), name);
        t.open();
        for (int id : pollIds) {
            t.append();
            t.setValue("PollId", id);
            t.setValue("Code", id);
            t.post();
        }
    }

    std::unique_ptr<tWorkFile> work;
};

}  // namespace pollnumberstest

using namespace pollnumberstest;

// However AllPolls went (deleted while the report table stayed, as "Delete All Report Files"
// leaves it when a report table could not be deleted; zero-filled; an older copy put back),
// the next poll takes a number none of the report's rows holds, whether the program start or
// the poll itself made the table again: it shows its own two rows, and the rows of the polls
// before stay under their numbers.
TEST_F(PollNumbersTest, APollAfterAllPollsWasLostShowsOnlyItsOwnRows)
{
    const auto deleted = [this](const QByteArray&) { ASSERT_TRUE(QFile::remove(allPollsPath())); };
    const auto zeroFilled = [this](const QByteArray&) {
        QThread::msleep(20);   // a file changed since it was checked is checked again
        QFile f(allPollsPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.write(QByteArray(int(f.size()), '\0')), f.size());
    };
    const auto olderCopy = [this](const QByteArray& older) {
        QThread::msleep(20);
        WriteWholeFile(allPollsPath(), older);
    };
    const struct {
        const char* what;
        std::function<void(const QByteArray&)> lose;
        bool programStart;   // the Polling data module opens the tables before the poll
    } cases[] = {
        {"deleted, made again by the poll", deleted, false},
        {"deleted, made again at the start", deleted, true},
        {"zero-filled, repaired by the poll", zeroFilled, false},
        {"zero-filled, repaired at the start", zeroFilled, true},
        {"an older copy put back", olderCopy, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(allPollsPath());
        QFile::remove(reportFolder() + "/tEcrRptTestSales.dat");
        const int first = poll({saleRecord(1, 100)});
        const QByteArray older = ReadWholeFile(allPollsPath());
        const int second = poll({saleRecord(1, 200) + saleRecord(2, 20)});
        c.lose(older);
        if (c.programStart)
            TdmPolling start;

        const int next = poll({saleRecord(1, 300) + saleRecord(3, 30)});
        EXPECT_GT(next, second);
        EXPECT_EQ(rowsOf(next), (QList<QList<int>>{{1, 300}, {3, 30}}));
        EXPECT_EQ(rowsOf(first), (QList<QList<int>>{{1, 100}}));
        EXPECT_EQ(rowsOf(second), (QList<QList<int>>{{1, 200}, {2, 20}}));
        EXPECT_TRUE(listedPolls().contains(next));
    }
}

// AllPolls made again counts on past the highest number of every report table of the folder,
// not only the one polled next; a table that is no report table, or cannot be read, adds
// none. A counter already past them stays where it is.
TEST_F(PollNumbersTest, AllPollsMadeAgainCountsOnPastEveryReportTable)
{
    reportTable("tEcrRptTestSales", {3, 7});
    reportTable("tEcrRptOther", {50, 12});
    reportTable("ManualTransfer", {900});
    WriteWholeFile(reportFolder() + "/tEcrRptBroken.dat", QByteArray(4096, 'x'));
    EXPECT_EQ(HighestReportPollId(reportFolder()), 50);

    ASSERT_TRUE(EnsureAllPollsTable(reportFolder()));
    const int next = poll({saleRecord(1, 1)});
    EXPECT_EQ(next, 51);
    EXPECT_EQ(rowsOf(next), (QList<QList<int>>{{1, 1}}));
    ASSERT_TRUE(EnsureAllPollsTable(reportFolder()));   // brought up to date only: no change
    EXPECT_EQ(poll({saleRecord(2, 2)}), 52);
}
