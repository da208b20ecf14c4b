// The TEC 1595's rate and RAM-allocation screens in the main window offscreen: the rate row
// made once, its three pages and limits, values the file refuses; the RAM allocation's texts
// from the row the register sent, and what shows while none has come. And the Maintain and
// Most Recent pages opening the sale, price-change, preset-key, rate and RAM screens.
#include "registers/tec1595/screens/tfrmrates.h"
#include "registers/tec1595/screens/tfrmplusale.h"
#include "registers/tec1595/screens/tfrmpricechange.h"

#include "registers/tec1595/programming/rates.h"
#include "registers/tec1595/programming/terminals.h"
#include "registers/tec1595/testing/tec1595screenbed.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace tfrmratestest {

class RateScreensTest : public Tec1595ScreenBed {
protected:
    static constexpr int kPercentRate = 33, kRam = 44;

    static QStringList texts(const QList<QLabel*>& labels)
    {
        QStringList out;
        for (const QLabel* label : labels)
            out << label->text();
        return out;
    }
    static QStringList texts(const TfrmEcrPrgTec1595RamAllocations& screen)
    {
        return texts({screen.lblSystemType, screen.lblExpMemory, screen.lblFloatingCashier, screen.lblExpCheckTrack,
                      screen.lblCStore, screen.lblPluInquiry});
    }
    struct RateBoxes {
        TfrmEcrPrgTec1595PercentRate* screen = nullptr;
        kit::DbSpinEdit* plus = nullptr;    // "%+"
        kit::DbSpinEdit* minus = nullptr;   // "%-"
    };
    // The rate screen opened from the Maintain page, on its first page with "%+" and "%-".
    RateBoxes openRateBoxes()
    {
        auto* screen = open<TfrmEcrPrgTec1595PercentRate>(kPercentRate);
        if (!screen)
            return {};
        return {screen, qobject_cast<kit::DbSpinEdit*>(screen->controls[0]), qobject_cast<kit::DbSpinEdit*>(screen->controls[1])};
    }
    static QStringList column(const QTableWidget& grid, int col)
    {
        QStringList out;
        for (int row = 0; row < grid.rowCount(); ++row)
            out << grid.item(row, col)->text();
        return out;
    }
};

}  // namespace tfrmratestest

using tfrmratestest::RateScreensTest;

// The rate screen: its default row made once, its three pages (opening on the first), the
// limits of its spins with the decimals the file keeps, the 99 tax amounts each under its
// field's name; what it shows is posted as the screen closes; a value the record cannot hold is
// refused with the file's reason.
TEST_F(RateScreensTest, PercentRateScreenKeepsOneRowOnThreePages)
{
    auto* screen = open<TfrmEcrPrgTec1595PercentRate>(kPercentRate);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(recentItems().value(0), "Percent/SI/ExchangeRate/Tax");
    EXPECT_EQ(screen->tblToUse.recordCount(), 1);
    EXPECT_FALSE(screen->lblRecordCount->isVisible());
    QStringList pages;
    for (int page = 0; page < screen->PageControl1->count(); ++page)
        pages << screen->PageControl1->tabText(page);
    EXPECT_EQ(pages, QStringList({" %, SI %, CUR Rate", "Tax Table", "Tax Amount"}));
    EXPECT_EQ(screen->PageControl1->currentIndex(), 0);
    QStringList groups;
    for (const QGroupBox* box : screen->findChildren<QGroupBox*>())
        groups << box->title();
    for (const char* group : {" % Rate ", " SI % Rate ", " Foreign Currency Exchange Rate ", "1", "2", "3", "4"})
        EXPECT_TRUE(groups.contains(group)) << group;
    QStringList captions;
    for (const QLabel* label : screen->findChildren<QLabel*>())
        captions << label->text();
    for (const char* caption : {"SI 1/TL", "SI 2/TL", "CUR 1", "CUR 5", "A Break Pointer", "B Break Pointer",
                                "Dollar Amount", "Cent Amount", "A Break Amount", "% Preset Rate", "Amount1", "Amount99"})
        EXPECT_TRUE(captions.contains(caption)) << caption;

    const struct {
        int control;
        double maximum;
        int decimals;
    } spins[] = {{0, 99.9999, 4}, {4, 9999.999999, 6}, {9, 99, 0}, {11, 9999, 0}, {12, 99, 0}, {14, 99.9999, 4}};
    for (const auto& s : spins) {
        auto* spin = qobject_cast<kit::DbSpinEdit*>(screen->controls[s.control]);
        ASSERT_NE(spin, nullptr) << s.control;
        EXPECT_EQ(spin->minimum(), 0) << s.control;
        EXPECT_DOUBLE_EQ(spin->maximum(), s.maximum) << s.control;
        EXPECT_EQ(spin->decimals(), s.decimals) << s.control;
    }
    auto* amount = qobject_cast<kit::DbEdit*>(screen->controls.last());
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->pictureMask(), "*2[#][.*2[#]]");

    kit::DataTable& table = screen->tblToUse;
    table.edit();
    table.setValue("Exchange3", 1.234567);
    table.setValue("PosPrct", 12.3456);
    screen->PageControl1->setCurrentIndex(2);
    open(kPercentRate);   // the row is posted as the screen closes; opened again, no second row
    auto* again = dynamic_cast<TfrmEcrPrgTec1595PercentRate*>(form->screenHost().current());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->PageControl1->currentIndex(), 0);
    tEcrPrgTEC1595PercentRate prg;
    prg.SetMachine(SelectedMachineContext());
    EXPECT_EQ(rowsOf(prg, {"Exchange3", "PosPrct"}), (Rows{{1.234567, 12.3456}}));
    auto* rate = qobject_cast<kit::DbSpinEdit*>(again->controls[0]);
    EXPECT_DOUBLE_EQ(rate->value(), 12.3456) << "shown as stored";

    kit::DataTable& rows = again->tblToUse;
    rows.edit();
    rows.setValue("BreakAmt2", 10000);
    const QString fault = CurrentEcrPrg->CheckTableRow(rows.table());
    rows.cancel();
    ASSERT_FALSE(fault.isEmpty());
    EXPECT_EQ(postValue(rows, "BreakAmt2", 10000), QString(fault).replace("BreakAmt2", "\"A Break Amount of tax table 2\""));
}

// The %+ key's rate typed past what the register's record holds, then the screen closed by the
// status bar's Close: one box naming the box as the screen shows it ("%+", never the field
// "PosPrct"), and the screen stays with what was typed. A rate with more decimals than its box
// takes is refused as the box is left, for that rule (it lies within the box's range). One Esc
// gives the rate back each time; nothing is stored, and the screen then closes.
TEST_F(RateScreensTest, ARateRefusedNamesItsBoxAsShownAndTheRuleItBreaks)
{
    const auto [screen, plus, minus] = openRateBoxes();
    ASSERT_TRUE(screen && plus && minus);
    tEcrPrgTEC1595PercentRate prg;
    prg.SetMachine(SelectedMachineContext());
    const Rows stored = rowsOf(prg, {"PosPrct", "NegPrct"});
    platform::testing::userActivate(form.get());
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    const QString shown = plus->text();

    kit::testing::TypeOver(plus, "100");
    box->dialogs.messages.clear();
    EXPECT_FALSE(maint::testing::ClickCloseScreen(*form)) << "the screen closed";
    desktop.settle();
    ASSERT_EQ(box->dialogs.messageTexts().size(), 1) << box->dialogs.messageTexts().join("|").toStdString();
    const QString past = box->dialogs.messageTexts().first();
    EXPECT_EQ(past, R"("%+": "100" is above 99.9999, the most the register takes)");
    EXPECT_EQ(form->screenHost().current(), screen);
    EXPECT_TRUE(plus->text().startsWith("100")) << plus->text().toStdString();
    ASSERT_TRUE(platform::testing::userWaitFor([&] { return kit::testing::FocusIsIn(plus); })) << "the user is in the rate";
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(plus->text(), shown) << "one Esc gives the rate back";

    kit::testing::TypeOver(plus, "1.23456");
    box->dialogs.messages.clear();
    platform::testing::userClick(minus->findChild<QLineEdit*>());   // the rate left for "%-"
    desktop.settle();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{R"("%+": "1.23456" has more decimals than the register keeps (4))"});
    EXPECT_EQ(plus->text(), "1.23456") << "kept as typed";
    ASSERT_TRUE(platform::testing::userWaitFor([&] { return kit::testing::FocusIsIn(plus); })) << "the user is in the rate";
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(plus->text(), shown);

    box->dialogs.messages.clear();
    EXPECT_TRUE(maint::testing::ClickCloseScreen(*form));
    EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
    EXPECT_EQ(rowsOf(prg, {"PosPrct", "NegPrct"}), stored) << "nothing stored";
}

// What users type into the "%+" rate, each left by a click on "%-" and the screen then closed:
// 21 digits refused as the box is left in words of its range, the box still showing them (never
// another number, nor a rounding's inner words); an emptied rate holds 0, which the rate takes,
// shown and stored, never its old number given back without a word.
TEST_F(RateScreensTest, ARateTypedIsKeptAsTypedOrRefusedAsItsBoxIsLeft)
{
    const struct {
        const char* typed;
        const char* said;     // the one box, or none
        const char* shown;    // the box after it is left
        double stored;        // "PosPrct" after Esc and Close
    } cases[] = {
        {"123456789012345678901", R"("%+": "123456789012345678901" is above 99.9999, the most the register takes)",
         "123456789012345678901", -1},
        {"", "", "0.0000", 0.0},
        {"12.5", "", "12.5000", 12.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto [screen, plus, minus] = openRateBoxes();
        ASSERT_TRUE(screen && plus && minus);
        tEcrPrgTEC1595PercentRate prg;
        prg.SetMachine(SelectedMachineContext());
        const Rows before = rowsOf(prg, {"PosPrct"});
        platform::testing::userActivate(form.get());
        const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
        box->dialogs.messages.clear();

        kit::testing::TypeOver(plus, c.typed);
        platform::testing::userClick(minus->findChild<QLineEdit*>());
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts(), *c.said ? QStringList{c.said} : QStringList());
        EXPECT_EQ(plus->text(), c.shown) << plus->text().toStdString();
        if (*c.said) {
            ASSERT_TRUE(platform::testing::userWaitFor([&] { return kit::testing::FocusIsIn(plus); }));
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        box->dialogs.messages.clear();
        ASSERT_TRUE(maint::testing::ClickCloseScreen(*form));
        EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
        EXPECT_EQ(rowsOf(prg, {"PosPrct"}), c.stored < 0 ? before : (Rows{{c.stored}}));
    }
}

// The six texts follow the register's values ("N/A" for a number without a text); the counts
// follow the row; with no row saved yet the numbered items read "N/A", the flags "No", and the
// counts stay empty. Nothing is imported into a file only the register fills.
TEST_F(RateScreensTest, RamAllocationShowsTheRegistersMemory)
{
    auto* empty = open<TfrmEcrPrgTec1595RamAllocations>(kRam);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(texts(*empty), QStringList({"N/A", "N/A", "No", "No", "No", "No"}));
    EXPECT_EQ(column(*empty->grdCounts, 1), QStringList(7, QString()));
    EXPECT_EQ(column(*empty->grdCounts, 0), QStringList({"PLU", "Cashier", "Check Track", "TRAN 1", "TRAN 2",
                                                         "Neg Card No.", "Additional PLU"}));
    EXPECT_FALSE(empty->btnImport->isVisible());
    EXPECT_EQ(empty->tblToUse.recordCount(), 0) << "no row made up";

    const struct {
        int systemType, expMemory;
        bool floating, checkTrack, cStore, inquiry;
        QStringList shown;
    } cases[] = {
        {0, 0, true, false, false, true, {"Standalone System", "Not Available", "Yes", "No", "No", "Yes"}},
        {1, 2, false, true, true, false, {"Master Satellite System", "2 MB", "No", "Yes", "Yes", "No"}},
        {2, 4, false, false, false, false, {"N/A", "4 MB", "No", "No", "No", "No"}},
        {1, 1, false, false, false, false, {"Master Satellite System", "N/A", "No", "No", "No", "No"}},
        {0, 8, false, false, false, false, {"Standalone System", "N/A", "No", "No", "No", "No"}},
    };
    tEcrPrgTEC1595RamAllocations prg;
    prg.SetMachine(SelectedMachineContext());
    for (const auto& c : cases) {
        tableOf(prg, {"SystemType", "ExpMemory", "FloatingCashier", "ExpCheckTrack", "CStore", "PluInquiry", "NoPluRecs",
                      "MaxPluRecs"},
                {{c.systemType, c.expMemory, c.floating, c.checkTrack, c.cStore, c.inquiry, 500, 3000}});
        auto* screen = open<TfrmEcrPrgTec1595RamAllocations>(kRam);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(texts(*screen), c.shown) << c.systemType << " " << c.expMemory;
        EXPECT_EQ(screen->grdCounts->item(0, 1)->text(), "500");
        EXPECT_EQ(screen->grdCounts->item(0, 2)->text(), "3000");
    }
}

// The sale, price-change, preset-key, rate and RAM screens are listed on the Maintain page; a
// click there opens each, and a click on the Most Recent page's first item opens it again.
TEST_F(RateScreensTest, EachOpensFromMaintainAndMostRecent)
{
    const struct {
        int index;
        const char* name;
        std::function<bool(QWidget*)> isScreen;
    } cases[] = {
        {12, "Department Preset Price", [](QWidget* w) { return dynamic_cast<TfrmEcrPrgTEC1595DeptPriceChange*>(w); }},
        {33, "Percent/SI/ExchangeRate/Tax", [](QWidget* w) { return dynamic_cast<TfrmEcrPrgTec1595PercentRate*>(w); }},
        {37, "PLU Preset-Code Key", [](QWidget* w) { return dynamic_cast<TfrmEcrPrgTEC1595PLUPreset*>(w); }},
        {38, "PLU Preset Price Change", [](QWidget* w) { return dynamic_cast<TfrmEcrPrgTEC1595PLUPriceChange*>(w); }},
        {40, "PLU Sale", [](QWidget* w) { return dynamic_cast<TfrmEcrPrgTEC1595PluSale*>(w); }},
        {44, "RAM Allocations", [](QWidget* w) { return dynamic_cast<TfrmEcrPrgTec1595RamAllocations*>(w); }},
    };
    platform::NavBarModel& bar = form->navBarModel();
    const int maintain = bar.indexOf("Maintain");
    const int recent = bar.indexOf("Most Recent");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::NavItem item = bar.page(maintain).items.value(c.index);
        EXPECT_TRUE(item.visible);
        EXPECT_EQ(item.text, c.name);
        bar.clickItem(maintain, c.index);
        EXPECT_TRUE(c.isScreen(form->screenHost().current()));
        ASSERT_TRUE(form->screenHost().closeCurrent());
        EXPECT_EQ(recentItems().value(0), c.name);
        bar.clickItem(recent, 0);
        EXPECT_TRUE(c.isScreen(form->screenHost().current())) << "opened from Most Recent";
        ASSERT_TRUE(form->screenHost().closeCurrent());
    }
}
