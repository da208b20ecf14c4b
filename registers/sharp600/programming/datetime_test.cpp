// The Sharp 600/700 clock file with the PC's clock set by the test: the PC's time or the
// stored one sent, a date the register cannot have had read as the PC's, the years the
// record can carry.
#include "registers/sharp600/programming/datetime.h"

#include "platform/testing/scopedtimezone.h"
#include "registers/sharp600/testing/sharp600filebed.h"

namespace {

class Sharp600DateTimeTest : public Sharp600FileBed {
protected:
    // Wednesday, 14 March 2007, 09:05:40.
    platform::FakeWallClock clock{QDateTime(QDate(2007, 3, 14), QTime(9, 5, 40))};
};

TEST_F(Sharp600DateTimeTest, ThePcsClockOrTheStoredOneInBothModes)
{
    for (const int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        tEcrPrgSharp600DateTime file;
        file.SetWallClock(clock);
        file.TransferMode = mode;
        const auto image = [mode](const char* hex) {
            return mode == 2 ? QByteArray::fromHex(hex) : QByteArray(hex);
        };
        const QTime pcTime(9, 5, 40);
        ExpectGoldenRecords(file, {
            {"the PC's clock", image("070314030905"), {{"sendCurrent", 1}}, GoldenWay::EncodeOnly},
            {"stored: a Friday", image("100101052359"),
             {{"sendCurrent", 2}, {"registerDate", QDate(2010, 1, 1)}, {"registerTime", QTime(23, 59)}},
             GoldenWay::EncodeOnly},
            {"read", image("100101052359"),
             {{"sendCurrent", 1}, {"registerDate", QDate(2010, 1, 1)}, {"registerTime", QTime(23, 59)},
              {"ComputerTime", pcTime}},
             GoldenWay::DecodeOnly},
            {"30 February", image("990230010101"),
             {{"sendCurrent", 1}, {"registerDate", QDate(2007, 3, 14)}, {"registerTime", pcTime}, {"ComputerTime", pcTime}},
             GoldenWay::DecodeOnly},
        });
    }
}

// The register's clock knows no summer time: 2:30 on the night New York's clocks skip it is a
// time it can show, read into the row and sent from it as its digits. 8 March 2026 is a
// Sunday (0).
TEST_F(Sharp600DateTimeTest, TheClockKeepsATimeThePCsClockSkipped)
{
    platform::testing::ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    for (const int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        tEcrPrgSharp600DateTime file;
        file.SetWallClock(clock);
        file.TransferMode = mode;
        const QByteArray image = mode == 2 ? QByteArray::fromHex("260308000230") : QByteArray("260308000230");
        ExpectGoldenRecords(file, {
            {"sent", image, {{"sendCurrent", 2}, {"registerDate", QDate(2026, 3, 8)}, {"registerTime", QTime(2, 30)}},
             GoldenWay::EncodeOnly},
            {"read", image,
             {{"sendCurrent", 1}, {"registerDate", QDate(2026, 3, 8)}, {"registerTime", QTime(2, 30)},
              {"ComputerTime", QTime(9, 5, 40)}},
             GoldenWay::DecodeOnly},
        });
    }
}

TEST_F(Sharp600DateTimeTest, OnlyTheYears2000To2099TravelAndDefaultsComeFromTheClock)
{
    tEcrPrgSharp600DateTime file;
    file.SetWallClock(clock);
    RecordRow row = RowOf(file.NewRow(), {{"sendCurrent", 2}, {"registerDate", QDate(2100, 1, 1)}, {"registerTime", QTime(8, 0)}});
    EXPECT_EQ(file.CheckRow(row), "registerDate 2100-01-01: the register keeps the years 2000 to 2099");
    row.setValue("registerDate", QDate(1999, 12, 31));
    EXPECT_FALSE(file.CheckRow(row).isEmpty());
    row.setValue("registerDate", QDate(2099, 12, 31));
    EXPECT_EQ(file.CheckRow(row), "");
    row.setValue("sendCurrent", 1);   // the PC's clock is checked when it is read
    row.setValue("registerDate", QDate(2100, 1, 1));
    EXPECT_EQ(file.CheckRow(row), "");
    platform::FakeWallClock late(QDateTime(QDate(2100, 1, 1), QTime(0, 0)));
    file.SetWallClock(late);
    QByteArray record(12, '0');
    int offset = 0;
    EXPECT_THROW(file.EncodeRecord(record, row, offset, 0), std::exception);

    file.SetWallClock(clock);
    auto table = tableOf(file, {"sendCurrent"}, {});
    table->open();
    table->append();
    file.InsertDefaults(*table);
    EXPECT_EQ(table->value("registerDate").toDate(), QDate(2007, 3, 14));
    EXPECT_EQ(table->value("registerTime").toTime().toString("hh:mm"), "09:05");
    EXPECT_EQ(table->value("sendCurrent"), 0);
    EXPECT_EQ(file.GetFileCodeText(), "4610");
}

} // namespace
