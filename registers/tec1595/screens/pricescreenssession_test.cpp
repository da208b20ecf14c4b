// What the TEC 1595's sale, price-change, preset-key and rate screens edit reaches the
// simulated register through the pending queue, and the RAM allocation screen shows what the
// register sent; the records the register took are read back against bytes worked by hand.
#include "registers/tec1595/screens/tfrmplusale.h"
#include "registers/tec1595/screens/tfrmpricechange.h"
#include "registers/tec1595/screens/tfrmrates.h"

#include "registers/tec1595/programming/dept.h"
#include "registers/tec1595/programming/plulinks.h"
#include "registers/tec1595/programming/plusale.h"
#include "registers/tec1595/programming/rates.h"
#include "registers/tec1595/programming/terminals.h"
#include "registers/tec1595/testing/tec1595screensessionbed.h"
#include "shell/maint/testing/gridpick.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace pricescreenssession {

// Drives one full round trip in a single test. Queued saves first fill the PC's tables from the
// simulated register, then each screen in turn picks or edits rows in them, and queued sends carry
// the result back, where the raw records are compared. The order matters: the screens look up
// names and prices the saves brought in, and the sends read what the screens stored. An early
// failure stops the test, since later steps would work on missing rows.
class PriceScreensSessionTest : public Tec1595ScreenSessionBed {
protected:
    // Places in the model's file table, carried by each queued job to say which file it moves.
    // kRam is only saved here, as its screen is only read.
    static constexpr int kDept = 11, kDeptPrice = 12, kRates = 33, kPlu = 34, kPresetKeys = 37, kPluPrice = 38,
                         kPluSale = 40, kRam = 44;

    // The register's record of terminal 1 for `command` whose first bytes are `head`.
    QByteArray recordStarting(const QByteArray& command, const QByteArray& head) const
    {
        for (const QByteArray& record : tec->tecRegister()->records(1, command))
            if (record.startsWith(head))
                return record;
        // An empty array means no record matched, so a caller checks for that before cutting bytes
        // out of it.
        return {};
    }
};

}  // namespace pricescreenssession

using pricescreenssession::PriceScreensSessionTest;

// PLU 1 (BANANAS 0.59) and department 7 (GROCERY 12.34) picked on the price-change screens,
// key 1 set to PLU 1234, SI 2 set to 0.80 and a sale of PLU 1 at 0.49 running now: the
// register takes "00 00 00 00 00 00 01 | 00 00 59 | 80 | 00", "07 | 00 12 34 | 80", key 1 as
// "00 00 00 00 00 12 34", SI 2 as "00 80 00" at byte 9 and PLU 1 at "00 00 49" (byte 24).
TEST_F(PriceScreensSessionTest, WhatTheScreensEditGoesToTheRegister)
{
    const QList<QueuedJob> saves{{ActionType::SaveProgram, kDept},
                                 {ActionType::SaveProgram, kPlu},
                                 {ActionType::SaveProgram, kRates},
                                 {ActionType::SaveProgram, kRam}};
    ASSERT_EQ(run(saves), QList<int>(saves.size(), kGood)) << sessionLog.toStdString();
    // Boxes shown up to here are not counted against the screens; the same count is expected once
    // the last one has closed, so a box raised by any screen fails the test.
    const qsizetype said = box->dialogs.messageTexts().size();
    {
        auto screen = show<TfrmEcrPrgTEC1595PLUPriceChange>(std::make_unique<tEcrPrgTEC1595PLUPrice>());
        // The answer is set before the click because the browser asks for it while the click is
        // still running.
        maint::testing::AnswerBrowserWithRows(box->dialogs, {0});
        screen->btnSelect->click();
        EXPECT_EQ(screen->lblName->text().trimmed(), "BANANAS") << "the text as saved, blanks and all";
        EXPECT_EQ(screen->tblToUse.value("PLUCode").toDouble(), 1.0);
        EXPECT_EQ(screen->tblToUse.value("Price").toDouble(), 0.59);
        screen->close();
    }
    {
        auto screen = show<TfrmEcrPrgTEC1595DeptPriceChange>(std::make_unique<tEcrPrgTEC1595DeptPresetPrice>());
        // Rows count from 0, so row 6 is the seventh department, sent below as "07".
        maint::testing::AnswerBrowserWithRows(box->dialogs, {6});
        screen->btnSelect->click();
        EXPECT_EQ(screen->lblName->text().trimmed(), "GROCERY");
        screen->close();
    }
    {
        auto screen = show<TfrmEcrPrgTEC1595PLUPreset>(std::make_unique<tEcrPrgTEC1595PLUPreset1>());
        kit::DataTable& keys = screen->tblToUse;
        ASSERT_EQ(keys.recordCount(), 250);
        keys.first();
        keys.edit();
        keys.setValue("PLUCode", 1234.0);
        keys.post();
        // The label follows the key's new code to the name held in the saved PLU file.
        EXPECT_EQ(screen->lblName->text().trimmed(), "MILK");
        screen->close();
    }
    {
        auto screen = show<TfrmEcrPrgTec1595PercentRate>(std::make_unique<tEcrPrgTEC1595PercentRate>());
        kit::DataTable& rates = screen->tblToUse;
        EXPECT_EQ(rates.recordCount(), 1) << "the saved row, no second";
        EXPECT_EQ(rates.value("SI2").toDouble(), 0.75) << "as saved";
        rates.edit();
        rates.setValue("SI2", 0.8);
        screen->close();   // posted as the screen closes
    }
    {
        auto screen = show<TfrmEcrPrgTec1595RamAllocations>(std::make_unique<tEcrPrgTEC1595RamAllocations>());
        EXPECT_EQ(screen->lblSystemType->text(), "Master Satellite System");
        EXPECT_EQ(screen->lblExpMemory->text(), "Not Available");
        EXPECT_EQ(screen->lblFloatingCashier->text(), "Yes");
        EXPECT_EQ(screen->lblPluInquiry->text(), "Yes");
        EXPECT_EQ(screen->lblCStore->text(), "No");
        EXPECT_EQ(screen->grdCounts->item(0, 1)->text(), "20");
        EXPECT_EQ(screen->grdCounts->item(0, 2)->text(), "8000");
        screen->close();
    }
    {
        auto screen = show<TfrmEcrPrgTEC1595PluSale>(std::make_unique<tEcrPrgTEC1595PLUSale>());
        screen->tblToUse.append();   // from now to this time tomorrow
        screen->tblToUse.post();
        maint::testing::AnswerBrowserWithRows(box->dialogs, {0});
        screen->btnSelectPLUs->click();
        kit::DataTable& items = screen->tblPluSaleItems;
        // One row was picked in the browser, so the sale holds one item, current and ready to
        // edit.
        ASSERT_EQ(items.recordCount(), 1);
        items.edit();
        items.setValue("SalePrice", 0.49);
        items.post();
        screen->close();
    }
    CurrentEcrPrg.reset();
    EXPECT_EQ(box->dialogs.messageTexts().size(), said) << box->dialogs.messageTexts().join("|").toStdString();

    // The sale has no job of its own: its price is looked for in the PLU records that the last job
    // sends.
    const QList<QueuedJob> sends{{ActionType::SendProgram, kPluPrice},
                                 {ActionType::SendProgram, kDeptPrice},
                                 {ActionType::SendProgram, kPresetKeys},
                                 {ActionType::SendProgram, kRates},
                                 {ActionType::SendProgram, kPlu}};
    ASSERT_EQ(run(sends), QList<int>(sends.size(), kGood)) << sessionLog.toStdString();
    // Comparing the whole list also proves that no PLU other than the picked one was sent.
    EXPECT_EQ(reg().records(1, "4Pg"), QList<QByteArray>{QByteArray::fromHex("00000000000001" "000059" "80" "00")});
    EXPECT_EQ(reg().records(1, "4QU"), QList<QByteArray>{QByteArray::fromHex("07" "001234" "80")});
    const QList<QByteArray> keys = reg().records(1, "4PH");
    ASSERT_EQ(keys.size(), 250);
    EXPECT_EQ(keys[0], QByteArray::fromHex("00000000001234"));
    // Key 121, which no step edited, still goes out with PLU 1, so setting key 1 left it alone.
    EXPECT_EQ(keys[120], QByteArray::fromHex("00000000000001"));
    const QList<QByteArray> rates = reg().records(1, "4QX");
    ASSERT_EQ(rates.size(), 1);
    // Each rate takes three bytes, two digits before the point and four after: 0.8 is 00.8000,
    // hence "008000"; the saved 0.75 would read "007500".
    EXPECT_EQ(rates[0].mid(0, 12).toHex(), "050000100000025000008000");
    // The PLU send carries more than one field per item, so the record is found by its code, 14
    // digits packed two to a byte.
    const QByteArray bananas = recordStarting("4P7", QByteArray::fromHex("00000000000001"));
    ASSERT_FALSE(bananas.isEmpty());
    EXPECT_EQ(bananas.mid(24, 3).toHex(), "000049") << "on sale";
}
