// A Sharp 410 machine's tares sent to and saved back from the simulated register over a
// pseudo-terminal (real time, scaled ticks), on a direct line and through a modem; a file
// the register lacks; a row no register can hold.
#include "registers/sharp410/programming/scaletare.h"
#include "registers/sharp410/testing/sharp410sessionbed.h"

namespace sharp410sessiontest {

using Tares = QList<QVariantList>;   // TareNumber, Description, Tare

class Sharp410SessionTest : public Sharp410SessionBed {
protected:
    // The table is emptied first so that it holds just the given rows; a comparison with tares()
    // then meets nothing left by an earlier pass.
    void setTares(const Tares& tares)
    {
        auto table = OpenMachinePrgTable(*machine(), tEcrPrgSharp410ScaleTare());
        table->emptyTable();
        for (const QVariantList& t : tares) {
            table->append();
            table->setValue("TareNumber", t[0]);
            table->setValue("Description", t[1]);
            table->setValue("Tare", t[2]);
            table->post();
        }
    }

    Tares tares()
    {
        auto table = OpenMachinePrgTable(*machine(), tEcrPrgSharp410ScaleTare());
        Tares rows;
        // Description goes through toString() so that a null column reads as an empty string and
        // equals the QString() in nineTares().
        for (bool more = table->first(); more; more = table->next())
            rows << QVariantList{table->value("TareNumber"), table->value("Description").toString(), table->value("Tare")};
        return rows;
    }

    static Tares nineTares()
    {
        Tares rows;
        // Tare n takes weights[n - 1], so tare 9 has 99.99, the largest weight that four digits of
        // hundredths can hold.
        const double weights[] = {0.05, 1.5, 12.25, 0, 0, 0, 0, 0, 99.99};
        for (int n = 1; n <= 9; ++n)
            rows << QVariantList{n, n == 2 ? QStringLiteral("Tray") : QString(), weights[n - 1]};
        return rows;
    }
};

} // namespace sharp410sessiontest

using namespace sharp410sessiontest;

TEST_F(Sharp410SessionTest, TaresSentAndSavedBackOnADirectLineAndThroughAModem)
{
    for (const bool modem : {false, true}) {
        SCOPED_TRACE(modem ? "modem" : "direct");
        tCommList l = list(modem);
        setTares(nineTares());
        l.Items.push_back(sendJob(std::make_unique<tEcrPrgSharp410ScaleTare>()));
        l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410ScaleTare>()));
        run(l);
        EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        // After ten leading digits the data record gives each tare four digits in hundredths: 0.05
        // is 0005, 1.5 is 0150, 12.25 is 1225, tares 4 to 8 are twenty zeros and 99.99 is 9999. It
        // carries no description, so the "Tray" expected below has to survive in the table.
        EXPECT_EQ(core->fixture().stored("file-DA"),
                  (QList<QByteArray>{"/HDR1/00DA" + QByteArray(46, '0'),
                                     "0000001201000501501225" + QByteArray(20, '0') + "9999"}));
        EXPECT_EQ(tares(), nineTares()) << "the weights come back, the descriptions stay";
        EXPECT_EQ(core->modemCalls(), modem ? 1 : 0);
    }
}

TEST_F(Sharp410SessionTest, ASaveOfAFileTheRegisterLacksIsSkipped)
{
    tCommList l = list(false);
    setTares(nineTares());
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410ScaleTare>()));
    run(l);
    // A skipped file still ends as kGood, so the status alone cannot tell a skip from a real save;
    // the log and the untouched table do.
    EXPECT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("Got Status: 4 2.")) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains(" File Skipped ")) << sessionLog.toStdString();
    EXPECT_EQ(tares(), nineTares()) << "nothing stored over the table";
}

TEST_F(Sharp410SessionTest, ARowNoRegisterCanHoldSendsNoByteOfTheFile)
{
    tCommList l = list(false);
    Tares rows = nineTares();
    // Index 4 is tare 5, which the log names counting from one; 100.0 is 10000 hundredths, one
    // digit too many.
    rows[4][2] = 100.0;
    setTares(rows);
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSharp410ScaleTare>()));
    run(l);
    EXPECT_EQ(record.statuses, QList<int>{kBad});
    EXPECT_TRUE(sessionLog.contains("Scale Tare Preset, row 5: Tare 100 does not fit the register's 4 digits"))
        << sessionLog.toStdString();
    // Rows 1 to 4 fit, yet they are not stored either: row 5 stops the whole file.
    EXPECT_TRUE(core->fixture().stored("file-DA").isEmpty());
}
