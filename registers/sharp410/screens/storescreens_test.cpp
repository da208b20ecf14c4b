// The department, cashier, tax, text, allocation and secret-code screens offscreen: what
// they fill in, what they show and hide, and what they refuse.
#include "registers/sharp410/screens/storescreens.h"

#include "engine/testing/ecrtestbed.h"
#include "registers/sharp410/programming/cashier.h"
#include "registers/sharp410/programming/dept.h"
#include "registers/sharp410/programming/fileallocations.h"
#include "registers/sharp410/programming/scaletare.h"
#include "registers/sharp410/programming/taxtable.h"
#include "registers/sharp410/programming/transtext.h"
#include "registers/sharp410/testing/taxbreakcells.h"
#include "registers/sharp410/tecrsharp410.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "engine/tabletext.h"
#include "shell/maint/tfrmimportoptions.h"
#include "shell/report/templatecatalog.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/keyboard.h"
#include "platform/testing/userinput.h"
#include "shell/polling/pollingscreens.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

void RegisterSharp410Screens();
void RegisterSharp410Templates(TemplateCatalog& catalog);

namespace storescreenstest {

class StoreScreenTest : public EcrTestBed {
protected:
    template <class Screen>
    std::unique_ptr<Screen> show(std::unique_ptr<tEcrPrg> prg, int rom = 0)
    {
        CurrentEcr = std::make_unique<tEcrMaintSharp410>(rom);
        CurrentEcrPrg = std::move(prg);
        auto screen = std::make_unique<Screen>(nullptr, nullptr);
        screen->resize(900, 700);
        screen->show();
        return screen;
    }

    // `prg`'s table holding `rows` of `columns`.
    void fill(tEcrPrg&& prg, const QStringList& columns, const QList<QVariantList>& rows)
    {
        FilePrgTable(prg, dataFolder(), columns, rows);
    }

    // The 410's (or the 420's) tax screen shown on two stored taxes: 1 of `firstType` with
    // nothing set, 2 with a cycle, a lower limit, an initial tax and four breaks.
    std::unique_ptr<TfrmEcrPrgSharp410TaxTable> showTwoTaxes(bool fourTwenty, int firstType)
    {
        const auto prg = [fourTwenty]() -> std::unique_ptr<tEcrPrg> {
            if (fourTwenty)
                return std::make_unique<tEcrPrgSharp420TaxTable>();
            return std::make_unique<tEcrPrgSharp410TaxTable>();
        };
        fill(std::move(*prg()), {"Number", "Type", "Cycle", "LowerLimit", "InitialTax", "BreakPoint1", "BreakPoint2", "BreakPoint3", "BreakPoint4"},
             {{1, firstType, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {2, 2, 0.25, 0.10, 0.05, 0.12, 0.37, 0.50, 0.70}});
        return show<TfrmEcrPrgSharp410TaxTable>(prg());
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

} // namespace storescreenstest

using namespace storescreenstest;
using namespace sharptaxtesting;

TEST_F(StoreScreenTest, DepartmentsGetDefaultsTaresAndThePrintStationOnTheSecondRomOnly)
{
    fill(tEcrPrgSharp410ScaleTare(), {"TareNumber", "Description", "Tare"}, {{1, "Cup", 0.05}, {2, "Tray", 1.5}});
    auto screen = show<TfrmEcrPrgSharp410Dept>(std::make_unique<tEcrPrgSharp410Dept>());
    EXPECT_EQ(screen->cbxTareTable->items(), (QStringList{"N/A\t0", "Cup\t1", "Tray\t2"}));
    EXPECT_FALSE(screen->cbxDeptPrintStation->isVisible());
    EXPECT_FALSE(screen->lblDeptPrintStation->isVisible());

    kit::DataTable& table = screen->tblToUse;
    table.append();
    EXPECT_EQ(table.value("Description"), "Dept ");
    EXPECT_EQ(table.value("HALO"), 17);
    table.setValue("DeptNumber", 12);
    table.setValue("Price1", 10000.0);
    EXPECT_THROW(table.post(), platform::TableError) << "a price the register cannot hold";
    table.setValue("Price1", 9999.99);
    table.post();
    EXPECT_EQ(table.recordCount(), 1);

    // a group is one digit: "12" typed as a keyboard types it is kept as typed until the box is
    // left (a click into the next), then refused in one box naming it, the group stored as it was
    box->dialogs.messages.clear();
    platform::testing::userActivate(screen.get());
    kit::testing::TypeOver(screen->edtGroupNumber1, "12");
    EXPECT_EQ(screen->edtGroupNumber1->text(), "12");
    EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << "nothing said while typing";
    platform::testing::userClick(screen->edtAgeLimit, screen->edtAgeLimit->rect().center());
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{R"("Group Number": "12" is above 9, the most the register takes)"}) << box->dialogs.messageTexts().join("|").toStdString();
    EXPECT_TRUE(kit::within(QApplication::focusWidget(), screen->edtGroupNumber1)) << "the user stays in the box";
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(table.value("Group1").toInt(), 0);
    screen.reset();

    auto second = show<TfrmEcrPrgSharp410Dept2A>(std::make_unique<tEcrPrgSharp410Dept2A>(), tEcrSharp410::kSecondRom);
    EXPECT_TRUE(second->cbxDeptPrintStation->isVisible());
    EXPECT_TRUE(second->chkKP2Print->isVisible());
    EXPECT_EQ(second->windowTitle(), "TfrmEcrPrgSharp410Dept2A");
}

TEST_F(StoreScreenTest, CashierCodesStayHiddenUntilAskedFor)
{
    fill(tEcrPrgSharp410Cashier(), {"CashierNumber", "Name", "Code", "Drawer"}, {{1, "JOE", 1234, 1}});
    auto screen = show<TfrmEcrPrgSharp410Cashier>(std::make_unique<tEcrPrgSharp410Cashier>());
    kit::DbTableModel* model = screen->grdData->tableModel();
    const int code = model->columnOf("Code");
    ASSERT_GE(code, 0);
    EXPECT_EQ(model->data(model->index(0, code)).toString(), "****");
    EXPECT_EQ(screen->edtCashierCode->echoMode(), QLineEdit::Password);
    screen->btnShowCodes->click();
    EXPECT_EQ(model->data(model->index(0, code)).toString(), "1234");
    EXPECT_EQ(screen->edtCashierCode->echoMode(), QLineEdit::Normal);

    kit::DataTable& table = screen->tblToUse;
    table.append();
    EXPECT_EQ(table.value("Drawer"), 1);
    EXPECT_EQ(screen->cbxDrawer->currentText(), "Drawer 1");
    table.setValue("CashierNumber", 2);
    table.setValue("Code", 12345);
    EXPECT_THROW(table.post(), platform::TableError);
}

TEST_F(StoreScreenTest, TransactionTextsAreRebuiltBelowNinetyNineRows)
{
    for (const auto& [rows, expected] : {std::pair{98, 172}, {99, 99}}) {
        SCOPED_TRACE(rows);
        QList<QVariantList> texts;
        for (int n = 1; n <= rows; ++n)
            texts << QVariantList{n, "1", "USER"};
        fill(tEcrPrgSharp410TransText(), {"Number", "Label", "Description"}, texts);
        auto screen = show<TfrmEcrPrgSharp410TransText>(std::make_unique<tEcrPrgSharp410TransText>());
        EXPECT_EQ(screen->tblToUse.recordCount(), expected);
        screen->tblToUse.first();
        EXPECT_EQ(screen->tblToUse.value("Description"), rows < 99 ? "~(~-~)~1" : "USER");
    }
}

TEST_F(StoreScreenTest, AllocationsOfANewMachineAndAHiddenSecretCode)
{
    auto screen = show<TfrmEcrPrgSharp410FileAllocations2A>(std::make_unique<tEcrPrgSharp410FileAllocations2A>(), 2);
    EXPECT_EQ((QStringList{screen->edtDept->text(), screen->edtPLU->text(), screen->edtPBLU->text(), screen->edtCashier->text()}),
              (QStringList{"20", "500", "50", "20"}));
    EXPECT_TRUE(screen->edtKP->isReadOnly());
    screen.reset();

    auto code = show<TfrmEcrPrgSharp410SecretCode>(std::make_unique<tEcrPrgSharp410PGM2Code>());
    EXPECT_EQ(code->tblToUse.recordCount(), 1);
    EXPECT_EQ(code->edtSecretCode->echoMode(), QLineEdit::Password);
    code->btnShowCode->click();
    EXPECT_EQ(code->edtSecretCode->echoMode(), QLineEdit::Normal);
}

TEST_F(StoreScreenTest, TaxBreaksAreTakenOnlyWhereTheyKeepRising)
{
    QList<QVariantList> taxes{{1, 2, 0.25, 0.10, 0.05, 0.12, 0.37, 0.50, 0.60}, {2, 0, 0.0, 0.0, 0.0}, {3, 0, 0.0, 0.0, 0.0},
                              {4, 0, 0.0, 0.0, 0.0}};
    for (int n = 2; n <= 4; ++n)
        taxes[n - 1] = {n, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    fill(tEcrPrgSharp410TaxTable(),
         {"Number", "Type", "Cycle", "LowerLimit", "InitialTax", "BreakPoint1", "BreakPoint2", "BreakPoint3", "BreakPoint4"},
         taxes);
    auto screen = show<TfrmEcrPrgSharp410TaxTable>(std::make_unique<tEcrPrgSharp410TaxTable>());
    QTableWidget* grid = screen->grdBreaks;
    ASSERT_EQ(grid->rowCount(), 72);
    EXPECT_EQ(grid->item(0, 0)->text(), "$0.06");
    EXPECT_EQ(grid->item(2, 1)->text(), "$0.50");
    EXPECT_TRUE(grid->isVisible());

    const QString between = "Amount must be greater than the previous amount and less than the next amount.  "
                            "There can not be 0's between break points.";
    const QString above = "Amount must be greater than the previous amount.  There can not be 0's between break points.";
    const struct {
        int row;
        const char* typed;
        qint64 entry;   // the working entry after
        QString refusal;
    } edits[] = {
        {3, "0.45", 45, {}}, {3, "0.65", 45, "Break, row 3: " + between}, {3, "0.30", 45, "Break, row 3: " + between},
        {4, "0.55", 55, {}}, {4, "0.45", 55, "Break, row 4: " + above},   {4, "0", 0, {}},
        {5, "0.90", 0, "Break, row 5: " + above},   // no break after an empty one
        // no amount as typed: refused in words, never read as another amount (0.50, 1250)
        {4, "0.5x", 0, R"(Break, row 4: "0.5x" is not an amount such as 12.50)"},
        {4, "12,50", 0, R"(Break, row 4: "12,50" is not an amount such as 12.50)"},
        {4, "1e5", 0, R"(Break, row 4: "1e5" is not an amount such as 12.50)"},
        // finer than the register keeps: never rounded to a cent
        {4, "0.505", 0, R"(Break, row 4: "0.505" has more decimals than the register keeps (2))"},
        {4, "0.50", 50, {}},
        {2, "$0.40", 40, {}},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(QStringLiteral("row %1, %2").arg(e.row).arg(e.typed).toStdString());
        const qsizetype shown = box->dialogs.messageTexts().size();
        grid->item(e.row - 1, 1)->setText(e.typed);
        EXPECT_EQ(screen->WorkingBreak(e.row), e.entry);
        EXPECT_EQ(box->dialogs.messageTexts().mid(shown), e.refusal.isEmpty() ? QStringList() : QStringList{e.refusal});
    }
    EXPECT_EQ(screen->tblToUse.value("BreakPoint3"), 0.45);
    EXPECT_EQ(screen->tblToUse.value("BreakPoint4"), 0.50);
    EXPECT_EQ(grid->item(3, 1)->text(), "$0.50");

    // typed into the cell and left by Enter: taken, or refused in words with the cell still
    // open on the text typed, which Esc drops
    const auto type = [&](int row, const char* keys) {
        grid->setCurrentCell(row - 1, 1);
        grid->editItem(grid->item(row - 1, 1));
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();   // the view commits and closes its editor queued
    };
    const auto dropTyped = [&] {
        auto* editor = grid->indexWidget(grid->currentIndex());
        ASSERT_NE(editor, nullptr) << "the cell refused stays open";
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
    };
    qsizetype shown = box->dialogs.messageTexts().size();
    type(3, "0.4x8");
    EXPECT_EQ(box->dialogs.messageTexts().mid(shown), QStringList{R"(Break, row 3: "0.4x8" is not an amount such as 12.50)"});
    EXPECT_EQ(OpenCellText(grid), "0.4x8");
    EXPECT_EQ(screen->WorkingBreak(3), 45);
    dropTyped();
    shown = box->dialogs.messageTexts().size();
    type(3, "0.408");
    EXPECT_EQ(box->dialogs.messageTexts().mid(shown),
              QStringList{R"(Break, row 3: "0.408" has more decimals than the register keeps (2))"});
    EXPECT_EQ(screen->WorkingBreak(3), 45) << "never rounded to 0.41";
    dropTyped();
    EXPECT_EQ(grid->item(2, 1)->text(), "$0.45");
    type(3, "0.42");
    EXPECT_EQ(screen->WorkingBreak(3), 42);
    EXPECT_EQ(screen->tblToUse.value("BreakPoint3"), 0.42);
    EXPECT_EQ(grid->item(2, 1)->text(), "$0.42");

    screen->tblToUse.setValue("InitialTax", 0.10);
    EXPECT_EQ(grid->item(0, 0)->text(), "$0.11");
    EXPECT_EQ(grid->item(71, 0)->text(), "$0.82");

    screen->tblToUse.setValue("Cycle", 0.0);
    EXPECT_THROW(screen->tblToUse.post(), platform::TableError) << "a break table without a cycle";
    screen->tblToUse.setValue("Cycle", 0.25);
    screen->tblToUse.post();

    // a rate tax keeps no breaks, and a break table made of it again starts empty
    screen->tblToUse.edit();
    screen->tblToUse.setValue("Type", 1);
    screen->tblToUse.post();
    EXPECT_EQ(screen->tblToUse.value("BreakPoint1"), 0.0);
    EXPECT_FALSE(grid->isVisible());
    screen->tblToUse.edit();
    screen->tblToUse.setValue("Type", 2);
    screen->tblToUse.setValue("Cycle", 0.25);
    screen->tblToUse.post();
    EXPECT_EQ(grid->item(0, 1)->text(), "$0.00");

    // a type-3 table keeps the grid's 72 rows; the rows past 36 keep their text
    screen->tblToUse.edit();
    screen->tblToUse.setValue("Type", 3);
    EXPECT_EQ(grid->rowCount(), 72);
    EXPECT_EQ(screen->tblToUse.value("BreakPoint2"), 0.0);

    screen->tblToUse.append();
    EXPECT_NE(screen->tblToUse.state(), kit::DataTable::State::Insert) << "four taxes, no fifth";
}

// The breaks are edited in the screen's own list beside the record: a dropped edit (✗, Esc in
// the grid of taxes) takes them back there too, and so does Esc in the grid of breaks, so the
// list shows the breaks as stored and the next post of another field writes none of the
// dropped ones. A break posted stays. The Sharp 420 shares the screen.
TEST_F(StoreScreenTest, ADroppedEditGivesTheBreakListBackAsStored)
{
    using Screen = TfrmEcrPrgSharp410TaxTable;
    using Nav = kit::DbNavigator;
    const struct {
        const char* what;
        std::function<void(Screen&)> drop;   // empty: ✓ at once
        qint64 shown;      // break 3 in the list after
        double stored;     // BreakPoint3 after Lower Limit 0.11 and ✓
    } cases[] = {
        {"✗", [](Screen& screen) { kit::testing::ClickAtItsPlace(screen.wwDBNavigator1->button(Nav::Cancel)); }, 50, 0.50},
        {"Esc in the tax grid",
         [](Screen& screen) {
             // back on the tax being edited, where the user is
             maint::testing::ClickGridCell(screen.grdData, 1, "Rate");
             ASSERT_EQ(QApplication::focusWidget(), screen.grdData);
             platform::testing::userKeyClick(screen.grdData, Qt::Key_Escape);
         },
         50, 0.50},
        {"Esc in the grid of breaks",
         [](Screen& screen) {
             ASSERT_EQ(QApplication::focusWidget(), screen.grdBreaks);
             platform::testing::userKeyClick(screen.grdBreaks, Qt::Key_Escape);
         },
         50, 0.50},
        {"kept and posted", {}, 62, 0.62},
    };
    for (const bool fourTwenty : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(fourTwenty ? "420" : "410", c.what).toStdString());
            auto screen = showTwoTaxes(fourTwenty, 0);
            const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
            kit::DataTable& table = screen->tblToUse;
            maint::testing::ClickGridCell(screen->grdData, 1, "Rate");
            ASSERT_EQ(table.value("Number").toInt(), 2);
            // break 3 typed into its cell and taken by Enter
            ClickBreakCell(screen->grdBreaks, 3);
            TypeIntoBreakCell(screen->grdBreaks, "0.62");
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();   // the view commits and closes its editor queued
            ASSERT_EQ(screen->WorkingBreak(3), 62);
            if (c.drop)
                c.drop(*screen);
            EXPECT_EQ(screen->WorkingBreak(3), c.shown);
            EXPECT_EQ(screen->grdBreaks->item(2, 1)->text(), c.shown == 50 ? "$0.50" : "$0.62");
            kit::testing::TypeOver(screen->edtLowerLimit, "0.11");
            kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(Nav::Post));
            desktop.settle();
            EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
            platform::Table stored(dataFolder(), table.tableName());
            stored.open();
            ASSERT_TRUE(stored.findKey({2}));
            EXPECT_DOUBLE_EQ(stored.value("LowerLimit").toDouble(), 0.11);
            EXPECT_DOUBLE_EQ(stored.value("BreakPoint3").toDouble(), c.stored);
            EXPECT_DOUBLE_EQ(stored.value("BreakPoint4").toDouble(), 0.70);
            EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
            screen.reset();
        }
}

// A break the grid shows typed, without Enter, is the record's: the check mark or its key, a
// click on Lower Limit, then the check mark or a click on another tax, or closing the screen takes it
// (it was never stored nor sent, the grid still showing it), checked as Enter would check it.
// One the cell refuses is refused in words each time the user tries to leave it, the post with
// it, the cell still open on the text typed; Esc drops it and the post goes through. ✗ gives a
// taken break back. The Sharp 420 shares the screen.
TEST_F(StoreScreenTest, ABreakTypedWithoutEnterIsTakenOrRefusedByThePost)
{
    using Screen = TfrmEcrPrgSharp410TaxTable;
    const struct {
        const char* how;
        std::function<void(Screen&)> leave;
        int refusals;   // boxes for a break refused: one a try to leave it
    } leavings[] = {
        {"the check mark at once",
         [](Screen& s) { platform::testing::userClick(s.wwDBNavigator1->button(kit::DbNavigator::Post)); }, 1},
        {"Ctrl+F4, the check mark's key",
         [](Screen&) { platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier); }, 1},
        {"a click on Lower Limit, then the check mark",
         [](Screen& s) {
             kit::testing::ClickAtItsPlace(s.edtLowerLimit);
             platform::testing::userClick(s.wwDBNavigator1->button(kit::DbNavigator::Post));
         },
         2},
        {"a click on Lower Limit, then on the other tax",
         [](Screen& s) {
             kit::testing::ClickAtItsPlace(s.edtLowerLimit);
             maint::testing::ClickGridCell(s.grdData, 0, "Rate");
         },
         2},
        {"closing the screen",
         [this](Screen& s) { kit::testing::CloseItsWindow(&s, [this] { return !box->dialogs.messages.isEmpty(); }); }, 1},
    };
    const struct {
        const char* typed;
        double stored;     // BreakPoint3 after
        QString refusal;   // empty: taken
    } breaks[] = {
        {"0.62", 0.62, {}},
        {"0.80", 0.50,
         "Break, row 3: Amount must be greater than the previous amount and less than the next amount.  There can not be 0's between break points."},
        {"0.6x", 0.50, R"(Break, row 3: "0.6x" is not an amount such as 12.50)"},
    };
    for (const bool fourTwenty : {false, true})
        for (const auto& [how, leave, refusals] : leavings)
            for (const auto& b : breaks) {
                if (fourTwenty && how != leavings[0].how)
                    continue;   // the same screen: one way of leaving tells it is shared
                SCOPED_TRACE(QStringLiteral("%1, %2, %3").arg(fourTwenty ? "420" : "410", how, b.typed).toStdString());
                auto screen = showTwoTaxes(fourTwenty, 1);
                const QString tableName = screen->tblToUse.tableName();
                const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
                kit::DataTable& table = screen->tblToUse;
                maint::testing::ClickGridCell(screen->grdData, 1, "Rate");
                ASSERT_EQ(table.value("Number").toInt(), 2);
                ClickBreakCell(screen->grdBreaks, 3);
                TypeIntoBreakCell(screen->grdBreaks, QString::fromLatin1(b.typed));
                box->dialogs.messages.clear();
                leave(*screen);
                desktop.settle();
                EXPECT_EQ(box->dialogs.messageTexts(), b.refusal.isEmpty() ? QStringList{} : QStringList(refusals, b.refusal));
                platform::Table stored(dataFolder(), tableName);
                stored.open();
                ASSERT_TRUE(stored.findKey({2}));
                EXPECT_DOUBLE_EQ(stored.value("BreakPoint3").toDouble(), b.stored);
                EXPECT_DOUBLE_EQ(stored.value("BreakPoint4").toDouble(), 0.70);
                stored.close();
                if (!b.refusal.isEmpty()) {
                    EXPECT_EQ(table.value("Number").toInt(), 2) << "the user stays on his tax";
                    EXPECT_EQ(screen->grdBreaks->item(2, 1)->text(), "$0.50");
                    EXPECT_EQ(OpenCellText(screen->grdBreaks), b.typed) << "the break as typed, to mend";
                    EXPECT_TRUE(screen->isVisible()) << "the screen stays open";
                    // the refused break dropped, the post goes through
                    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
                    desktop.settle();
                    EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
                }
                screen.reset();
            }

    SCOPED_TRACE("typed without Enter, then a click on Lower Limit and the cross");
    box->dialogs.messages.clear();
    fill(tEcrPrgSharp410TaxTable(),
         {"Number", "Type", "Cycle", "LowerLimit", "InitialTax", "BreakPoint1", "BreakPoint2", "BreakPoint3", "BreakPoint4"},
         {{1, 1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {2, 2, 0.25, 0.10, 0.05, 0.12, 0.37, 0.50, 0.70}});
    auto screen = show<Screen>(std::make_unique<tEcrPrgSharp410TaxTable>());
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
    maint::testing::ClickGridCell(screen->grdData, 1, "Rate");
    ClickBreakCell(screen->grdBreaks, 3);
    TypeIntoBreakCell(screen->grdBreaks, "0.62");
    kit::testing::ClickAtItsPlace(screen->edtLowerLimit);
    EXPECT_EQ(screen->grdBreaks->item(2, 1)->text(), "$0.62") << "taken as the cell was left";
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    EXPECT_EQ(screen->grdBreaks->item(2, 1)->text(), "$0.50");
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    EXPECT_EQ(screen->tblToUse.value("BreakPoint3").toDouble(), 0.50);
    EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
}

// A tax's values are typed into the boxes its type shows, each read as it is left in words of
// what the register's record holds ("Lower Limit" "-0.5" is below 0, never "does not fit the
// register's 8 digits"); the grid beside them only shows the taxes, so no value is typed there
// for a type that drops it (a rate of an inhibited tax, zeroed by the post without a word).
TEST_F(StoreScreenTest, TaxValuesAreTypedIntoTheBoxesOfTheTypeAndReadAsTheyAreLeft)
{
    auto screen = showTwoTaxes(false, 0);
    kit::DataTable& table = screen->tblToUse;
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
    for (int column = 0; column < screen->grdData->tableModel()->columnCount(); ++column)
        EXPECT_FALSE(screen->grdData->tableModel()->index(0, column).flags() & Qt::ItemIsEditable)
            << screen->grdData->tableModel()->headerData(column, Qt::Horizontal).toString().toStdString();

    maint::testing::ClickGridCell(screen->grdData, 1, "Rate");
    ASSERT_EQ(table.value("Number").toInt(), 2);
    const struct {
        kit::DbEdit* box;
        const char* typed;
        const char* refusal;
    } typings[] = {
        {screen->edtLowerLimit, "-0.5", R"("Lower Limit": "-0.5" is below 0.00, the least the register takes)"},
        {screen->edtLowerLimit, "1000000", R"("Lower Limit": "1000000" is above 999999.99, the most the register takes)"},
        {screen->edtInitialTax, "100", R"("Initial Tax": "100" is above 99.99, the most the register takes)"},
        {screen->edtCycle, "0.005", R"("Cycle": "0.005" has more decimals than the register keeps (2))"},
        {screen->edtRate, "1e2", R"("Rate": "1e2" is not a number such as 12.50)"},
    };
    for (const auto& t : typings) {
        SCOPED_TRACE(t.typed);
        box->dialogs.messages.clear();
        kit::testing::TypeOver(t.box, t.typed);
        platform::testing::userKeyClick(t.box, Qt::Key_Tab);
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts(), QStringList{t.refusal});
        EXPECT_TRUE(kit::within(QApplication::focusWidget(), t.box)) << "the user stays in the box";
        platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
        desktop.settle();
        platform::Table file(dataFolder(), table.tableName());
        file.open();
        ASSERT_TRUE(file.findKey({2}));
        EXPECT_EQ((QVariantList{file.value("Cycle").toDouble(), file.value("LowerLimit").toDouble(),
                                file.value("InitialTax").toDouble(), file.value("Rate").toDouble()}),
                  (QVariantList{0.25, 0.10, 0.05, 0.0}));
    }

    // an inhibited tax made a break table and posted without a cycle: one box naming Cycle
    maint::testing::ClickGridCell(screen->grdData, 0, "Rate");
    ASSERT_EQ(table.value("Number").toInt(), 1);
    box->dialogs.messages.clear();
    kit::testing::ClickAtItsPlace(screen->cbxType);   // its list opens: "<" finds the item, Return takes it
    kit::testing::TypeAsAKeyboard(QApplication::focusWidget(), "<");
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(table.value("Type").toInt(), 2);
    EXPECT_TRUE(screen->edtCycle->isVisible());
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    desktop.settle();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{"Must enter a value for Cycle that is greater than 0"});
    EXPECT_NE(table.state(), kit::DataTable::State::Browse);
    table.cancel();
}

// What the tax being edited cannot take, refused as the user leaves it by a click on the other
// tax's row (a cell, its mark, a column title) or on another break, is told in one box: a break typed
// without Enter and a cycle that is no amount, each kept as typed. The
// user stays on his tax, the row he clicked neither marked nor highlighted, with nothing
// stored; one Esc then gives back what is stored and asks nothing, and he moves on to the
// other tax.
TEST_F(StoreScreenTest, ARefusalLeftByAClickOnTheOtherTaxIsOneBoxAndOneEscGivesBackTheStored)
{
    using Screen = TfrmEcrPrgSharp410TaxTable;
    const struct {
        const char* what;
        std::function<QWidget*(Screen&)> control;
        std::function<QString(Screen&)> shown;
        std::function<void(Screen&)> type;
        QString keptAsTyped;
        QString refusal;
        bool leftByATitle;     // a title click takes no focus from the break cell: it waits for the post
    } typings[] = {
        {"break 3 typed without Enter", [](Screen& s) -> QWidget* { return s.grdBreaks; },
         [](Screen& s) {
             const QString typed = OpenCellText(s.grdBreaks);
             return typed.isEmpty() ? s.grdBreaks->item(2, 1)->text() : typed;
         },
         [](Screen& s) {
             ClickBreakCell(s.grdBreaks, 3);
             TypeIntoBreakCell(s.grdBreaks, "0.80");
         },
         "0.80",
         "Break, row 3: Amount must be greater than the previous amount and less than the next amount.  There can not be "
         "0's between break points.",
         false},
        {"a cycle that is no amount", [](Screen& s) -> QWidget* { return s.edtCycle; },
         [](Screen& s) { return s.edtCycle->text(); },
         [](Screen& s) { kit::testing::TypeOver(s.edtCycle, "0.2x"); }, "0.2x",
         R"("Cycle": "0.2x" is not an amount such as 12.50)", true},
    };
    // the clicks on the other tax's row (a cell, its mark, a column title), then on another break
    const auto leavings = [](Screen& s) {
        std::vector<maint::testing::GridClick> clicks = maint::testing::ClicksOnGridRow(s.grdData, 0, "Rate");
        clicks.push_back({"a click on another break", [&s] { ClickBreakCell(s.grdBreaks, 5); }});
        return clicks;
    };
    const size_t ways = 4;
    for (const auto& t : typings)
        for (const kit::testing::FocusAfterBox after : kit::testing::kEveryFocusAfterBox)
            for (size_t way = 0; way < ways; ++way) {
                auto screen = showTwoTaxes(false, 1);
                const maint::testing::GridClick leave = leavings(*screen).at(way);
                if (!t.leftByATitle && QString(leave.how).contains("title"))
                    continue;
                SCOPED_TRACE(std::string(t.what) + ", " + leave.how + ", " + kit::testing::describe(after));
                const kit::testing::DesktopBoxes desktop(box->dialogs, after, screen.get());
                kit::DataTable& table = screen->tblToUse;
                const auto stored = [&] {
                    platform::Table file(dataFolder(), table.tableName());
                    file.open();
                    EXPECT_TRUE(file.findKey({2}));
                    return QVariantList{file.value("Cycle").toDouble(), file.value("BreakPoint3").toDouble(),
                                        file.value("BreakPoint4").toDouble()};
                };
                const QVariantList asStored{0.25, 0.50, 0.70};
                maint::testing::ClickGridCell(screen->grdData, 1, "Rate");
                ASSERT_EQ(table.value("Number").toInt(), 2);
                const QString before = t.shown(*screen);
                t.type(*screen);
                box->dialogs.messages.clear();
                leave.click();
                desktop.settle();
                EXPECT_EQ(box->dialogs.messageTexts(), QStringList{t.refusal}) << box->dialogs.messageTexts().join("|").toStdString();
                EXPECT_EQ(table.value("Number").toInt(), 2) << "the user stays on his tax";
                EXPECT_EQ(screen->grdData->currentIndex().row(), 1) << "the row marked is the tax being edited";
                EXPECT_FALSE(screen->grdData->selectedRowList().contains(0)) << "the row clicked is not highlighted";
                EXPECT_EQ(t.shown(*screen), t.keptAsTyped.isEmpty() ? before : t.keptAsTyped);
                EXPECT_TRUE(kit::within(QApplication::focusWidget(), t.control(*screen)));
                EXPECT_EQ(stored(), asStored);

                box->dialogs.messages.clear();
                platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
                desktop.settle();
                EXPECT_EQ(t.shown(*screen), before);
                EXPECT_EQ(table.value("Number").toInt(), 2);
                EXPECT_EQ(screen->WorkingBreak(3), 50);
                maint::testing::ClickGridCell(screen->grdData, 0, "Rate");
                desktop.settle();
                EXPECT_EQ(table.value("Number").toInt(), 1) << "the user moves on";
                EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
                EXPECT_EQ(stored(), asStored);
                EXPECT_EQ(box->dialogs.messageTexts(), QStringList{}) << box->dialogs.messageTexts().join("|").toStdString();
                screen.reset();
            }
}

TEST_F(StoreScreenTest, ABreakLeftForAnotherCellIsTakenOrRefusedFirst)
{
    ExpectABreakLeftForAnotherCellTakenOrRefusedFirst([this] { return showTwoTaxes(false, 1); }, box->dialogs,
                                                      dataFolder());
}

// What the register cannot hold of the breaks the post finds (a step of a dollar in a type-2
// table) names the break as the grid shows it, never its column.
TEST_F(StoreScreenTest, ARefusalOfTheBreaksAtThePostNamesThemAsTheGridShowsThem)
{
    auto screen = showTwoTaxes(false, 1);
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
    maint::testing::ClickGridCell(screen->grdData, 1, "Rate");
    ClickBreakCell(screen->grdBreaks, 5);
    TypeIntoBreakCell(screen->grdBreaks, "1.80");
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(platform::testing::userWaitFor([&] { return screen->WorkingBreak(5) == 180; }));
    box->dialogs.messages.clear();
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    desktop.settle();
    EXPECT_EQ(box->dialogs.messageTexts(),
              QStringList{"Break, row 5: 1.8 is 1.10 above the amount before it; a type-2 table steps by less than 1.00"});
    EXPECT_NE(screen->tblToUse.state(), kit::DataTable::State::Browse);
}

TEST_F(StoreScreenTest, TheMaintainPageOpensEachFileOnTheScreenOfItsRom)
{
    RegisterSharp410Screens();
    const ProgramScreenRegistry::Maker make = ProgramScreenModels().find(QStringLiteral("tEcrMaintSharp410"));
    ASSERT_TRUE(make);
    CurrentEcrPrg = std::make_unique<tEcrPrgSharp410Dept>();
    QWidget panel;
    tEcrMaintSharp410 first(0), second(tEcrSharp410::kSecondRom);
    const struct {
        tEcr* ecr;
        int index;
        const char* screen;
    } cases[] = {
        {&first, 5, "TfrmEcrPrgSharp410Dept"},   {&second, 7, "TfrmEcrPrgSharp410Dept2A"},
        {&first, 1, "TfrmEcrPrgSharp410Cashier"}, {&second, 9, "TfrmEcrPrgSharp410FileAllocations2A"},
        {&first, 7, "TfrmEcrPrgSharp410FileAllocations"}, {&first, 16, "TfrmEcrPrgSharp410SecretCode"},
        {&first, 26, "TfrmEcrPrgSharp410TaxTable"}, {&second, 30, "TfrmEcrPrgSharp410TransText"},
        {&first, 30, nullptr},   // "Department Append" has no screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        std::unique_ptr<QWidget> screen(make(&panel, *c.ecr, c.index, *CurrentEcrPrg));
        EXPECT_EQ(screen ? QString::fromLatin1(screen->metaObject()->className()) : QString(),
                  c.screen ? QString::fromLatin1(c.screen) : QString());
    }
    ProgramScreenModels().clear();
}

TEST_F(StoreScreenTest, AnImportOfAFifthTaxOrAStepTheRegisterCannotHoldImportsNothing)
{
    auto screen = show<TfrmEcrPrgSharp410TaxTable>(std::make_unique<tEcrPrgSharp410TaxTable>());
    screen.reset();
    const struct {
        const char* lines;
        const char* message;
    } cases[] = {
        {"1,1,0,0,0,0\n5,1,0,0,0,0\n", "Line 2: Table Only allows 4 Records: Number 5 is not between 1 and 4. Nothing was imported."},
        {"2,2,1.00,0.10,1.10,0\n", "Line 1: BreakPoint1 1.1 is 1.00 above the amount before it; a type-2 table steps by "
                                   "less than 1.00. Nothing was imported."},
        {"2,2,0,0.10,0.12,0.37\n", "Line 1: Cycle 0: must enter a value for Cycle that is greater than 0. Nothing was "
                                   "imported."},
        {"2,2,1.00,0.10,0,0.37\n", "Line 1: BreakPoint2 0.37 follows an empty BreakPoint1; there can not be 0's between "
                                   "break points. Nothing was imported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const QString file = dataFolder() + "/taxes.txt";
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.lines);
        out.close();
        tabletext::ImportOptions options = ProgramImportOptions(CurrentEcrPrg.get());
        options.format.delimiter = QLatin1Char(',');
        options.columns = {"Number", "Type", "Cycle", "LowerLimit", "BreakPoint1", "BreakPoint2"};
        try {
            tabletext::importTable(dataFolder(), CurrentEcrPrg->GetTableName(), file, options);
            ADD_FAILURE() << "the import passed";
        } catch (const tabletext::TransferError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        platform::Table table(dataFolder(), CurrentEcrPrg->GetTableName());
        table.open();
        EXPECT_EQ(table.recordCount(), 4) << "the four default taxes stay";
    }
}

TEST_F(StoreScreenTest, TheListingsLeaveTheCashierCodesOut)
{
    TemplateCatalog catalog;
    RegisterSharp410Templates(catalog);
    auto fieldsOf = [&catalog](const QString& name) {
        QStringList fields;
        for (const TemplateCatalog::Entry& e : catalog.entries()) {
            if (e.fileName != name)
                continue;
            const ReportTemplate report = e.build(false);   // the bands point into it
            for (const ReportBand* band : report.bands())
                for (const ReportItem& item : band->items)
                    if (!item.field.isEmpty())
                        fields << item.field;
        }
        return fields;
    };
    EXPECT_TRUE(fieldsOf(tEcrPrgSharp410Dept().GetReportTemplate()).contains("Price1"));
    const QStringList cashier = fieldsOf(tEcrPrgSharp410Cashier().GetReportTemplate());
    EXPECT_TRUE(cashier.contains("Name"));
    EXPECT_FALSE(cashier.contains("Code"));
}
