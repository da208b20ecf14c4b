// The Sharp 600 and 700 customer screen offscreen: no more customers than the register's
// allocation holds, a new customer's defaults shown and posted, a value the record cannot
// hold refused at its post.
#include "registers/sharp600/screens/tfrmcustomerpreset.h"

#include "platform/testing/userinput.h"
#include "registers/sharp600/programming/customerpreset.h"
#include "registers/sharp600/testing/sharp600filebed.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/testing/fulltable.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/tfrmimportoptions.h"
#include "engine/tabletext.h"

#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QTest>

namespace sharp600customerscreentest {

class Sharp600CustomerScreenTest : public Sharp600FileBed {
protected:
    void customers(tEcrPrg& prg, int count)
    {
        Rows rows;
        for (int n = 1; n <= count; ++n)
            rows << QVariantList{double(n), QStringLiteral("C%1").arg(n), 0, 0};
        tableOf(prg, {"CustCode", "CustName", "GuestUse", "NewGuest"}, rows);
    }

    template <class File>
    std::unique_ptr<TfrmEcrPrgSharp600CustomerPreset> open()
    {
        CurrentEcrPrg = std::make_unique<File>();
        auto screen = std::make_unique<TfrmEcrPrgSharp600CustomerPreset>(nullptr, nullptr);
        screen->resize(1000, 700);
        screen->show();
        return screen;
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

} // namespace sharp600customerscreentest

using namespace sharp600customerscreentest;

// Ten allocated: a tenth customer is taken, an eleventh refused with the count and dropped;
// each model reads its own allocation.
TEST_F(Sharp600CustomerScreenTest, NoMoreCustomersThanTheAllocationHolds)
{
    allocate({{174, 13, 10, {{0, 7}, {1, 64}}}});
    allocate({{174, 13, 3, {{0, 7}, {1, 64}}}}, 3);
    tEcrPrgSharp600CustomerPreset file;
    customers(file, 9);
    auto screen = open<tEcrPrgSharp600CustomerPreset>();
    EXPECT_EQ(screen->AllocatedCustomers, 10);
    screen->tblToUse.append();
    EXPECT_EQ(screen->tblToUse.value("CustCode").toDouble(), 10.0);
    EXPECT_EQ(screen->cbGuestUse->currentText(), "Yes");
    screen->tblToUse.post();
    EXPECT_TRUE(box->dialogs.messageTexts().isEmpty());

    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Insert));
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{"You are only Allocated for 10 Customers"});
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(rowsOf(file, {"CustCode"}).size(), 10);

    auto screen700 = open<tEcrPrgSharp700CustomerPreset>();
    EXPECT_EQ(screen700->AllocatedCustomers, 3);
}

// With every allocated customer made, "+" is refused before the customer being edited is
// posted.
TEST_F(Sharp600CustomerScreenTest, APlusPastTheAllocationLeavesTheCustomerEditOpen)
{
    allocate({{174, 13, 10, {{0, 7}, {1, 64}}}});
    tEcrPrgSharp600CustomerPreset file;
    customers(file, 10);
    auto screen = open<tEcrPrgSharp600CustomerPreset>();
    maint::testing::ExpectPlusOnTheFullTableKeepsTheEditOpen(*screen, box->dialogs, 1, "CustName", "ZED",
                                                             "You are only Allocated for 10 Customers");
}

// A code of fifteen digits typed into the fourteen-character Code box is kept whole and refused
// by the check mark, naming the field as shown; the table keeps its rows.
TEST_F(Sharp600CustomerScreenTest, ACodeTheRegisterCannotHoldIsRefused)
{
    allocate({{174, 13, 10, {{0, 7}, {1, 64}}}});
    tEcrPrgSharp600CustomerPreset file;
    customers(file, 1);
    auto screen = open<tEcrPrgSharp600CustomerPreset>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
    kit::testing::TypeOver(screen->edtCode, "100000000000000");
    EXPECT_EQ(screen->edtCode->text(), "100000000000000") << "no key dropped";
    box->dialogs.messages.clear();
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    desktop.settle();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{R"("Code": "100000000000000" is above 99999999999999, the most the register takes)"});
    EXPECT_EQ(screen->edtCode->text(), "100000000000000") << "kept to mend";
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Edit);
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    EXPECT_EQ(rowsOf(file, {"CustCode"}), (Rows{{1.0}}));
}

// An import of a customer whose date the register cannot keep (a year outside 2000 to 2099)
// imports nothing, naming the line, the date's column and the years the register keeps; a
// file of good dates comes in whole.
TEST_F(Sharp600CustomerScreenTest, AnImportOfADateOutsideTheRegistersYearsImportsNothing)
{
    tEcrPrgSharp600CustomerPreset file;
    customers(file, 1);
    const QString path = dataFolder() + "/customers.txt";
    const auto import = [&](const QByteArray& lines) -> QString {
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(lines);
        out.close();
        tabletext::ImportOptions options = ProgramImportOptions(&file);
        options.format.delimiter = QLatin1Char(',');
        options.columns = {"CustCode", "CustName", "MakeDate", "BuyDate"};
        try {
            tabletext::importTable(dataFolder(), file.GetTableName(), path, options);
        } catch (const tabletext::TransferError& e) {
            return e.message();
        }
        return {};
    };
    const struct {
        const char* lines;
        const char* message;
    } refused[] = {
        {"42,JONES,2026-05-01 00:00:00,2026-05-02 00:00:00\n43,SMITH,1999-12-31 00:00:00,2026-05-02 00:00:00\n",
         "Line 2: MakeDate 1999-12-31: the register keeps the years 2000 to 2099. Nothing was imported."},
        {"42,JONES,2026-05-01 00:00:00,2100-01-01 00:00:00\n",
         "Line 1: BuyDate 2100-01-01: the register keeps the years 2000 to 2099. Nothing was imported."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.lines);
        EXPECT_EQ(import(r.lines), r.message);
        EXPECT_EQ(rowsOf(file, {"CustCode"}), (Rows{{1.0}})) << "the table as it was";
    }
    EXPECT_EQ(import("42,JONES,2000-01-01 00:00:00,2099-12-31 00:00:00\n"), "");
    EXPECT_EQ(rowsOf(file, {"CustCode", "CustName"}), (Rows{{42.0, "JONES"}})) << "the import replaces the table";
}

// The dates are captioned pickers in the detail panel, typed into as a user types (a blank
// date too).
TEST_F(Sharp600CustomerScreenTest, TheDatePickersAreCaptionedAndTakeTypedDates)
{
    allocate({{174, 13, 10, {{0, 7}, {1, 64}}}});
    tEcrPrgSharp600CustomerPreset file;
    customers(file, 1);
    auto screen = open<tEcrPrgSharp600CustomerPreset>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    for (auto [picker, caption] : {std::pair{screen->dtpMakeDate, "Make Date"}, std::pair{screen->dtpBuyDate, "Buy Date"}}) {
        SCOPED_TRACE(caption);
        auto* form = qobject_cast<QFormLayout*>(picker->parentWidget()->layout());
        ASSERT_NE(form, nullptr);
        auto* label = qobject_cast<QLabel*>(form->labelForField(picker));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), caption);
    }
    kit::DbDateEdit* make = screen->dtpMakeDate;
    platform::testing::userClick(make, QPoint(6, make->height() / 2));   // on the month
    platform::testing::userKeyClick(make, Qt::Key_Home);
    platform::testing::userKeyClicks(make, "01052024");   // each full section moves on to the next
    platform::testing::userKeyClick(make, Qt::Key_Tab);
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    EXPECT_EQ(rowsOf(file, {"MakeDate"}).value(0).value(0).toDate(), QDate(2024, 1, 5));
}
