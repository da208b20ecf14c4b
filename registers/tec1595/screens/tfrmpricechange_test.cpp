// The TEC 1595's price-change and preset-key screens in the main window offscreen: the name of
// the PLU or department a row names, rows picked from the machine's PLU and department tables
// (a picked item that has a row updates it), the register's 250 preset keys, and values the
// files refuse.
#include "registers/tec1595/screens/tfrmpricechange.h"

#include "registers/tec1595/programming/dept.h"
#include "registers/tec1595/programming/plu.h"
#include "registers/tec1595/programming/plulinks.h"
#include "registers/tec1595/testing/tec1595screenbed.h"
#include "platform/table/tablesession.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/testing/gridpick.h"

#include "shell/kit/dbdatetimeedits.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace tfrmpricechangetest {

class PriceChangeScreensTest : public Tec1595ScreenBed {
protected:
    static constexpr int kDeptPrice = 12, kPresetKeys = 37, kPluPrice = 38;

    void SetUp() override
    {
        Tec1595ScreenBed::SetUp();
        tEcrPrgTEC1595PLU plu;
        plu.SetMachine(SelectedMachineContext());
        tableOf(plu, {"PLUCode", "Description", "Price1"}, {{1.0, "COLA", 2.0}, {1234.0, "MILK", 2.5}});
        tEcrPrgTEC1595Dept dept;
        dept.SetMachine(SelectedMachineContext());
        tableOf(dept, {"DeptNumber", "Description", "PresetPrice"}, {{7, "GROCERY", 12.34}});
    }

    // "PLU Dialog" with the rows `rows` of the offered table chosen.
    void pick(TfrmEcrPrgTEC1595Referring& screen, const QList<int>& rows)
    {
        maint::testing::AnswerBrowserWithRows(box->dialogs, rows);
        screen.btnSelect->click();
    }

    QStringList labels(const QWidget& screen) const
    {
        QStringList texts;
        for (const QLabel* label : screen.findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }
};

}  // namespace tfrmpricechangetest

using tfrmpricechangetest::PriceChangeScreensTest;

// The PLU price change: captions, masks, the PLU's name beside its row ("PLU Not in PLU Table"
// for a code the PLU table lacks); picked PLUs become rows at their price with "Preset Price"
// and no package quantity, a PLU that has a row already has that row updated.
TEST_F(PriceChangeScreensTest, PluPriceChangeNamesItsPlusAndTakesPickedOnes)
{
    auto* screen = open<TfrmEcrPrgTEC1595PLUPriceChange>(kPluPrice);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(recentItems().value(0), "PLU Preset Price Change");
    for (const char* caption : {"PLU Code", "Unit Price", "Unit Price Information", "Whole Package Qty"})
        EXPECT_TRUE(labels(*screen).contains(caption)) << caption;
    EXPECT_EQ(screen->btnSelect->toolTip(), "PLU Dialog");
    EXPECT_EQ(screen->grdData->pictureMaskOf("PLUCode"), "*14[#]");
    EXPECT_EQ(screen->grdData->pictureMaskOf("Price"), "*4[#][.*2[#]]");
    EXPECT_EQ(screen->grdData->pictureMaskOf("WholePkgQty"), "*2[#]");
    kit::DataTable& table = screen->tblToUse;

    // a row of its own for PLU 1234, then one for a code the PLU table lacks
    table.append();
    table.setValue("PLUCode", 1234.0);
    table.setValue("Price", 9.0);
    table.setValue("PresetInfo", 0);
    table.setValue("WholePkgQty", 5);
    table.post();
    EXPECT_EQ(screen->lblName->text(), "MILK");
    table.append();
    table.setValue("PLUCode", 555.0);
    table.post();
    EXPECT_EQ(screen->lblName->text(), "PLU Not in PLU Table");

    const qsizetype said = box->dialogs.messageTexts().size();
    pick(*screen, {0, 1});
    EXPECT_EQ(box->dialogs.messageTexts().size(), said) << box->dialogs.messageTexts().join("|").toStdString();
    tEcrPrgTEC1595PLUPrice prg;
    prg.SetMachine(SelectedMachineContext());
    EXPECT_EQ(rowsOf(prg, {"PLUCode", "Price", "PresetInfo", "WholePkgQty"}),
              (Rows{{1.0, 2.0, 80, 0}, {555.0, 0.0, 0, 0}, {1234.0, 2.5, 80, 0}}));

    // a package quantity the record cannot hold: the file's reason, nothing stored changes
    table.first();
    table.edit();
    table.setValue("WholePkgQty", 100);
    const QString fault = CurrentEcrPrg->CheckTableRow(table.table());
    table.cancel();
    ASSERT_FALSE(fault.isEmpty());
    EXPECT_EQ(postValue(table, "WholePkgQty", 100), QString(fault).replace("WholePkgQty", "\"Whole Package Qty\""));
    EXPECT_EQ(rowsOf(prg, {"WholePkgQty"})[0], QVariantList{0});
}

// The PLUs picked are one write: a pick holding a PLU whose price the file cannot hold adds
// and changes nothing and says why once; the pick without it is one commit.
TEST_F(PriceChangeScreensTest, PickedPlusAreOneWriteAndARefusedOneLeavesEveryRow)
{
    tEcrPrgTEC1595PLU plu;
    plu.SetMachine(SelectedMachineContext());
    tableOf(plu, {"PLUCode", "Description", "Price1"}, {{1.0, "COLA", 2.0}, {1234.0, "MILK", 2.5}, {77.0, "CAKE", 10000.0}});
    auto* screen = open<TfrmEcrPrgTEC1595PLUPriceChange>(kPluPrice);
    ASSERT_NE(screen, nullptr);
    tEcrPrgTEC1595PLUPrice prg;
    prg.SetMachine(SelectedMachineContext());

    box->dialogs.messages.clear();
    // offered in the order of their codes: COLA, CAKE, MILK; CAKE's 10000.00 is past the
    // register's price, COLA written before it
    pick(*screen, {0, 1, 2});
    ASSERT_EQ(box->dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(lastMessage().startsWith("The preset price changes were left as they were: ")) << lastMessage().toStdString();
    EXPECT_TRUE(rowsOf(prg, {"PLUCode"}).isEmpty()) << "not COLA either";
    EXPECT_EQ(screen->tblToUse.recordCount(), 0);
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);

    const quint64 writes = platform::committedWrites();
    pick(*screen, {0, 2});
    EXPECT_EQ(platform::committedWrites() - writes, 1u);
    EXPECT_EQ(rowsOf(prg, {"PLUCode", "Price", "PresetInfo"}), (Rows{{1.0, 2.0, 80}, {1234.0, 2.5, 80}}));
    EXPECT_EQ(box->dialogs.messageTexts().size(), 1) << box->dialogs.messageTexts().join("|").toStdString();
}

// A package quantity typed as the user types it, "100" in the "Whole Package Qty" box: kept as
// typed and refused naming the box and the register's most, never stored as 10.
TEST_F(PriceChangeScreensTest, ATypedPackageQuantityTheRecordCannotHoldIsRefusedNotCut)
{
    auto* screen = open<TfrmEcrPrgTEC1595PLUPriceChange>(kPluPrice);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    table.append();
    table.setValue("PLUCode", 1234.0);
    table.setValue("Price", 9.0);
    table.post();
    kit::DbSpinEdit* quantity = nullptr;
    for (kit::DbSpinEdit* spin : screen->findChildren<kit::DbSpinEdit*>())
        if (spin->dataField() == "WholePkgQty")
            quantity = spin;
    ASSERT_NE(quantity, nullptr);
    QApplication::setActiveWindow(quantity->window());
    quantity->setFocus();
    auto* line = quantity->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, "100");
    EXPECT_EQ(line->text(), "100") << "kept as typed";
    const qsizetype said = box->dialogs.messageTexts().size();
    kit::runGuarded([&] {
        QTest::keyClick(line, Qt::Key_Return);   // the box's value goes to the field
        table.post();
    });
    ASSERT_GT(box->dialogs.messageTexts().size(), said) << "the post is refused";
    EXPECT_EQ(lastMessage(), R"("Whole Package Qty": "100" is above 99, the most the register takes)");
    if (table.state() != kit::DataTable::State::Browse)
        table.cancel();
    tEcrPrgTEC1595PLUPrice prg;
    prg.SetMachine(SelectedMachineContext());
    EXPECT_EQ(rowsOf(prg, {"WholePkgQty"}), (Rows{{0}})) << "nothing stored changes";
}

// The department price change: the department's name ("Department Not in Department Table"
// otherwise); a picked department's row takes its preset price; a code past the register's 99
// departments is refused with the file's reason.
TEST_F(PriceChangeScreensTest, DepartmentPriceChangeNamesItsDepartmentsAndTakesPickedOnes)
{
    auto* screen = open<TfrmEcrPrgTEC1595DeptPriceChange>(kDeptPrice);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->lblName->objectName(), "lblDeptName");
    kit::DataTable& table = screen->tblToUse;
    table.append();   // the file's defaults: the next code
    table.post();
    EXPECT_EQ(table.value("DeptCode").toInt(), 1);
    EXPECT_EQ(screen->lblName->text(), "Department Not in Department Table");

    pick(*screen, {0});
    EXPECT_EQ(screen->lblName->text(), "GROCERY");
    tEcrPrgTEC1595DeptPresetPrice prg;
    prg.SetMachine(SelectedMachineContext());
    EXPECT_EQ(rowsOf(prg, {"DeptCode", "Price", "PresetInfo"}), (Rows{{1, 0.0, 0}, {7, 12.34, 80}}));

    table.first();
    table.edit();
    table.setValue("DeptCode", 100);
    const QString fault = CurrentEcrPrg->CheckTableRow(table.table());
    table.cancel();
    ASSERT_FALSE(fault.isEmpty());
    EXPECT_EQ(postValue(table, "DeptCode", 100), QString(fault).replace("DeptCode", "\"PLU Code\""));
}

// The preset keys: an empty table gets the 250 keys once (keys 121 to 250 ring PLUs 1 to 130),
// no key is ever added, also right after the fill, and none deleted; the key's PLU is named.
TEST_F(PriceChangeScreensTest, PresetKeysHoldTheRegistersTwoHundredFiftyKeys)
{
    auto* screen = open<TfrmEcrPrgTEC1595PLUPreset>(kPresetKeys);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 250);
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(screen->lblName->text(), "PLU Not in PLU Table") << "key 1 rings no PLU";
    EXPECT_EQ(screen->btnSelect, nullptr);
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Delete)->isVisible());
    EXPECT_TRUE(labels(*screen).contains("Keys Numbered 1 - 90 refers to Normal Keyboard Key Locations. If the Keyboard "
                                         "is flat, Keys 1 - 120 are used. Keys 121 - 250 are used for an optional PK-2 "
                                         "Keyboard. "));
    ASSERT_TRUE(table.setRecNo(121));
    EXPECT_EQ(table.value("PLUCode").toDouble(), 1.0);
    EXPECT_EQ(screen->lblName->text(), "COLA");

    const int said = int(box->dialogs.messageTexts().size());
    kit::runGuarded([&] { table.append(); });
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(table.recordCount(), 250);
    EXPECT_EQ(box->dialogs.messageTexts().size(), said) << "refused without a word";

    open(kPresetKeys);
    tEcrPrgTEC1595PLUPreset1 prg;
    prg.SetMachine(SelectedMachineContext());
    const Rows keys = rowsOf(prg, {"KeyNumber", "PLUCode"});
    ASSERT_EQ(keys.size(), 250) << "filled once";
    EXPECT_EQ(keys[249], (QVariantList{250, 130.0}));
}
