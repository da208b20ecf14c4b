// An IIF file on a disk that fills up: the file the last transfer wrote stays whole and the
// failure names the cause. The size limit stands in for the full disk: the write is cut
// short the same way. (The transfer's own table updates would meet the limit first, so the
// file is written here as the transfer writes it, block by block, then put in place.)
#include "platform/testing/filesizelimit.h"
#include "quickbooks/testing/qbexportbed.h"

using namespace qb;

namespace {

class IifFileTest : public QbExportBed {};

TEST_F(IifFileTest, AFullDiskKeepsTheLastFileAndNamesTheCause)
{
    const QDateTime day(QDate(2004, 3, 7), QTime(21, 15));
    const qint64 poll = addPoll("tEcrRptSam4s7000PLU", day, "Z", 1);
    fillPluPoll(poll);
    makePluMap("Daily");
    const iif::Block block = buildPollBlock(mapChoice(PluMap, "Daily"), {poll, day});
    ASSERT_EQ(block.outcome, iif::Block::Written);
    const QString target = home.filePath("a.iif");
    const QByteArray old = "!TIMEACT\tDATE\r\nTIMEACT\t03/01/04\r\n";
    WriteWholeFile(target, old);

    QString error;
    {
        const platform::FileSizeLimit limit(100);   // a cash sale takes about 400 bytes
        IifFile file(target);
        file.append(block);
        EXPECT_FALSE(file.commit(&error));
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(ReadWholeFile(target), old);
    EXPECT_EQ(QDir(home.path()).entryList({"a.iif*"}, QDir::Files), QStringList{"a.iif"});

    IifFile file(target);
    file.append(block);
    ASSERT_TRUE(file.commit(&error));
    EXPECT_EQ(ReadWholeFile(target), kGoldenCashSale);
}

}  // namespace
