// The screens of the register's running state offscreen: the counters and totals read only
// under their labels, their row of zeros once; the clock's row; the Maintain page's way to them.
#include "registers/sharp410/screens/tfrmcounters.h"

#include "engine/testing/ecrtestbed.h"
#include "platform/testing/wallclockspan.h"
#include "registers/sharp410/programming/counters.h"
#include "registers/sharp410/tecrsharp410.h"
#include "shell/kit/dbedit.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"

#include <QFormLayout>
#include <QLabel>
#include <QToolButton>

void RegisterSharp410Screens();

namespace tfrmcounterstest {

// Builds each screen offscreen over a sandbox data folder, so that the tests can read its table
// and its form directly.
class CounterScreenTest : public EcrTestBed {
protected:
    template <class Screen, class Prg>
    std::unique_ptr<Screen> show()
    {
        // The program object has to be in place first, because the screen takes its table from
        // CurrentEcrPrg when it is shown. Each call replaces the previous one.
        CurrentEcrPrg = std::make_unique<Prg>();
        auto screen = std::make_unique<Screen>(nullptr, nullptr);
        screen->resize(600, 400);
        screen->show();
        return screen;
    }

    // The captions of the form an edit sits in, and whether each edit is read only.
    static QStringList captions(kit::DbEdit* edit, bool& allReadOnly)
    {
        auto* form = edit->parentWidget()->findChild<QFormLayout*>(QString(), Qt::FindDirectChildrenOnly);
        QStringList texts;
        // Starts true and turns false at the first editable field. A form without rows would also
        // give true, which is why the callers compare the captions as well.
        allReadOnly = true;
        for (int r = 0; r < form->rowCount(); ++r) {
            texts << static_cast<QLabel*>(form->itemAt(r, QFormLayout::LabelRole)->widget())->text();
            allReadOnly = allReadOnly && static_cast<kit::DbEdit*>(form->itemAt(r, QFormLayout::FieldRole)->widget())->isReadOnly();
        }
        return texts;
    }

    // Base classes are constructed before members, so dataFolder() can be used here; the sandbox
    // is also gone before the test bed is torn down.
    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

}  // namespace tfrmcounterstest

using namespace tfrmcounterstest;

TEST_F(CounterScreenTest, CountersAndTotalsAreShownReadOnlyOnTheirRowOfZeros)
{
    // Round one finds an empty table and inserts the zeros; its screen is destroyed at the end of
    // the round, and round two must find that row and leave the count at 1.
    for (int round = 0; round < 2; ++round) {   // the second show adds no row
        auto z = show<TfrmEcrPrgSharp410CurrentZ, tEcrPrgSharp410CurrentZ>();
        EXPECT_EQ(z->tblToUse.recordCount(), 1);
        EXPECT_EQ(z->tblToUse.value("DailyZ2"), 0);
        bool readOnly = false;
        EXPECT_EQ(captions(z->edtPBLUZ1, readOnly), (QStringList{"General Z1", "Hourly Z1", "PLU Z1", "Cashier Z1", "PBLU Z1",
                                                                 "General Z2", "Daily Z2"}));
        EXPECT_TRUE(readOnly);
        EXPECT_FALSE(z->btnImport->isVisible());
    }
    {
        // Stores a row with a balance before the screen exists. The inner block releases the table
        // before the screen opens it.
        auto table = tMachineContext("REG1").OpenPrgTable(tEcrPrgSharp410CurrentGT());
        tEcrPrgSharp410CurrentGT().InsertDefaults(*table);
        ASSERT_TRUE(table->first());
        table->edit();
        table->setValue("BalanceGT", -12.5);
        table->post();
    }
    auto gt = show<TfrmEcrPrgSharp410CurrentGT, tEcrPrgSharp410CurrentGT>();
    // A second row here would mean that defaults were inserted although the table was not empty;
    // the -12.5 below shows that the stored row is the one displayed.
    EXPECT_EQ(gt->tblToUse.recordCount(), 1);
    bool readOnly = false;
    EXPECT_EQ(captions(gt->edtGT1, readOnly), (QStringList{"GT 1", "GT 2", "GT 3", "Train GT", "Balance GT"}));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(gt->edtBalanceGT->dataField(), "BalanceGT");
    EXPECT_EQ(gt->tblToUse.value("BalanceGT"), -12.5);
}

TEST_F(CounterScreenTest, TheClockScreenStartsWithOneRowSendingThePCsTime)
{
    // The span is started before the show and ended after it, so the row's date is checked against
    // the time around the show and not against a single later reading of the clock.
    platform::testing::WallClockSpan span;
    auto clock = show<TfrmEcrPrgSharp410DateTime, tEcrPrgSharp410DateTime>();
    span.end();
    EXPECT_EQ(clock->tblToUse.recordCount(), 1);
    EXPECT_EQ(clock->tblToUse.value("sendCurrent"), 1);
    EXPECT_TRUE(span.holdsDate(clock->tblToUse.value("registerDate").toDate())) << span.text().toStdString();
}

TEST_F(CounterScreenTest, TheMaintainPageOpensThem)
{
    RegisterSharp410Screens();
    CurrentEcrPrg = std::make_unique<tEcrPrgSharp410CurrentZ>();
    const auto make = ProgramScreenModels().find("tEcrMaintSharp410");
    ASSERT_TRUE(make);
    QWidget panel;
    tEcrMaintSharp410 first(0);
    // The same program object is passed for every index, so it is the index that decides between
    // totals (2), counters (3) and clock (4). Each screen is deleted at the end of its statement,
    // before the panel that was passed to it.
    const auto screenOf = [&](int index) { return std::unique_ptr<QWidget>(make(&panel, first, index, *CurrentEcrPrg)); };
    EXPECT_NE(dynamic_cast<TfrmEcrPrgSharp410CurrentGT*>(screenOf(2).get()), nullptr);
    EXPECT_NE(dynamic_cast<TfrmEcrPrgSharp410CurrentZ*>(screenOf(3).get()), nullptr);
    EXPECT_NE(dynamic_cast<TfrmEcrPrgSharp410DateTime*>(screenOf(4).get()), nullptr);
    // The registered models outlive the test, so they are removed again for the tests that follow.
    ProgramScreenModels().clear();
}
