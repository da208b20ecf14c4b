// The Financial report polled from the simulated Sam4s 7000 into a report folder whose poll
// index was lost, or whose Financial table is another report's: the Z poll shows its own 184
// totals and nothing else, and the register's report flag is cleared once it is stored. The
// work file holds nothing of the session once it is over.
#include "registers/sam4s7000/reports/daily.h"
#include "registers/sam4s7000/reports/financial.h"

#include "engine/tdmpolling.h"
#include "engine/workfile.h"
#include "registers/sam4s7000/testing/sam4ssimbed.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <functional>

namespace sam4spollstoretest {

const QStringList kTotalColumns{"TotalNum", "Description", "Amount", "Quantity"};

class Sam4sPollStoreTest : public Sam4sSimBed {
protected:
    QString reports() const { return reportPath("Polling"); }
    QString financialPath() const { return reports() + "/" + tEcrRptSam4s7000Financial().GetTableName(); }

    // One Z poll of the Financial report, which must succeed; its poll number.
    int zPoll()
    {
        tCommList l = list();
        l.Items.push_back(reportPoll<tEcrRptSam4s7000Financial>(1));
        run(l);
        EXPECT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
        EXPECT_TRUE(commands().contains("b0")) << "the report flag is cleared once the poll is stored";
        expectWorkFilesEmpty();
        return l.Items.front()->Rpt->PollId;
    }

    // Every total of the poll `pollId`, 184 of them as one reading of the fixture gives them.
    void expectOneReading(int pollId)
    {
        const QMap<int, Rows> byPoll = rowsByPoll(tEcrRptSam4s7000Financial().GetTableName(), kTotalColumns);
        const Rows rows = byPoll.value(pollId);
        ASSERT_EQ(rows.size(), 184) << "poll " << pollId;
        EXPECT_EQ(rows[0], (QVariantList{1, "Undefined", 150.0, 12.5}));
        EXPECT_EQ(rows[73], (QVariantList{74, "Undefined", 1000.0, 40}));
        EXPECT_EQ(rows[181], (QVariantList{182, "Gross", 12345.67, {}}));
    }

    void expectWorkFilesEmpty()
    {
        const QFileInfoList files = QDir(WorkFileFolder()).entryInfoList(QDir::Files);
        EXPECT_FALSE(files.isEmpty()) << "the session went through the work file";
        for (const QFileInfo& file : files)
            EXPECT_EQ(file.size(), 0) << file.fileName().toStdString();
    }
};

}  // namespace sam4spollstoretest

using namespace sam4spollstoretest;

// AllPolls zero-filled and repaired when the program starts, or deleted while the Financial
// table stayed (as "Delete All Report Files" leaves it when that table could not go): the
// next Z poll takes a number of its own and shows one reading, not two; the earlier poll's
// totals stay under its number.
TEST_F(Sam4sPollStoreTest, AZPollAfterAllPollsWasLostShowsOnlyItsOwnTotals)
{
    const struct {
        const char* what;
        std::function<void(const QString& allPolls)> lose;
        bool programStart;
    } cases[] = {
        {"zero-filled, repaired at the start",
         [](const QString& path) {
             QThread::msleep(20);   // a file changed since it was checked is checked again
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_EQ(f.write(QByteArray(int(f.size()), '\0')), f.size());
         },
         true},
        {"deleted while the report table stayed", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(reports() + "/AllPolls.dat");
        QFile::remove(financialPath());
        const int earlier = zPoll();
        c.lose(reports() + "/AllPolls.dat");
        if (c.programStart)
            TdmPolling start;

        const int next = zPoll();
        EXPECT_GT(next, earlier);
        expectOneReading(next);
        expectOneReading(earlier);
        EXPECT_EQ(pollsSeen(), QStringList{"Financial Z1003 area 1"});
    }
}

// The Financial table replaced by another report's (the Daily report's days, 30 rows): it is
// set aside as ".bad", whole, with a message, and the Z poll stores its 184 totals in a new
// table, which holds none of the days.
TEST_F(Sam4sPollStoreTest, AFinancialTableOfAnotherReportsColumnsIsSetAsideNotMerged)
{
    const QString daily = tEcrRptSam4s7000Daily().GetTableName();
    ASSERT_TRUE(CreateOrRestructureTable(reports(), tEcrRptSam4s7000Daily().GetFieldDefs(),
                                         tEcrRptSam4s7000Daily().GetIndexDefs(), daily));
    {
        platform::Table days(reports(), daily);
        days.open();
        for (int day = 1; day <= 30; ++day) {
            days.append();
            days.setValue("PollId", 1);
            days.setValue("Day", day);
            days.setValue("Amount", 9.99);
            days.post();
        }
    }
    ASSERT_TRUE(QFile::copy(reports() + "/" + daily, financialPath()));

    const int poll = zPoll();
    EXPECT_EQ(poll, 2) << "AllPolls, made for this poll, counts on past the days' number";
    const QMap<int, Rows> byPoll = rowsByPoll(tEcrRptSam4s7000Financial().GetTableName(), kTotalColumns);
    EXPECT_EQ(byPoll.keys(), QList<int>{poll});
    expectOneReading(poll);

    const QString told = "kept as 'tEcrRptSam4s7000Financial.dat.bad'";
    EXPECT_TRUE(sessionLog.contains(told)) << sessionLog.toStdString();
    ASSERT_FALSE(dialogs.messageTexts().isEmpty());
    EXPECT_TRUE(dialogs.messageTexts().last().contains(told)) << dialogs.messageTexts().last().toStdString();
    EXPECT_TRUE(dialogs.messageTexts().last().contains("the columns PollId, Day, Amount, Quantity"));
    ASSERT_TRUE(QFile::copy(financialPath() + ".bad", reports() + "/Kept.dat"));
    platform::Table kept(reports(), "Kept");
    EXPECT_EQ(ReadRows(kept, {"Day"}).size(), 30);
}
