// The Casio 6500 on the Maintain and Most Recent pages of the real main window offscreen:
// every file but "Clerk" listed, Department and PLU on their own screens, every other file as
// its table, each fitting a window of 1280 x 800; a department edited, refused and posted
// through the screen.
#include "engine/testing/ecrtestbed.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/table/table.h"
#include "registers/casio/casiofamily.h"
#include "registers/casio6500/catalogue.h"
#include "registers/casio6500/screens/tfrmdept.h"
#include "registers/casio6500/screens/tfrmplu.h"
#include "registers/casio6500/screens/tfrmplusale.h"
#include "registers/casio6500/screens/tfrmtable.h"
#include "registers/casio6500/tecrcasio6500.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/kit/testing/keyboard.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/everytypedtext.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/testing/plupricerefusal.h"
#include "shell/maint/testing/plutypednumbers.h"
#include "shell/maint/testing/transferroundtrip.h"
#include "shell/polling/pollingscreens.h"
#include "shell/screenhost.h"
#include "shell/tfrmmainmenu.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <iostream>

void RegisterCasio6500Screens();

namespace {

class Casio6500MaintainTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        RegisterCasioFamily();
        RegisterCasio6500Family();
        RegisterCasio6500Screens();
        selectMachineAs("REG1", kCasioMfg, tEcrCasio6500::kModel, 0);
    }
    void TearDown() override
    {
        ProgramScreenModels().clear();
        EcrTestBed::TearDown();
    }

    static QStringList shown(const platform::NavPage& page)
    {
        QStringList texts;
        for (const platform::NavItem& item : page.items)
            if (item.visible && item.enabled && !item.text.trimmed().isEmpty())
                texts << item.text;
        return texts;
    }

    static void click(platform::NavBarModel& bar, int page, const QString& text)
    {
        const QList<platform::NavItem> items = bar.page(page).items;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].visible && items[i].text == text) {
                bar.clickItem(page, i);
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }

    // The screen of `entry` on the Maintain page, opened with a click there; nullptr when
    // another screen opened.
    template <class Screen> static Screen* opened(TfrmMainMenu& form, const QString& entry)
    {
        platform::NavBarModel& bar = form.navBarModel();
        click(bar, bar.indexOf(QStringLiteral("Maintain")), entry);
        return dynamic_cast<Screen*>(form.screenHost().current());
    }

    // A PLU stored, and a sale holding it, picked as a user picks it.
    void storeASaleWithAnItem(TfrmMainMenu& form)
    {
        auto* plus = opened<TfrmEcrPrgCasio6500PLU>(form, QStringLiteral("PLU"));
        ASSERT_NE(plus, nullptr);
        maint::testing::AppendRows(plus->tblToUse, {"PLUCode", "Description", "Price1"}, {{1, "SCONE", 2.0}});
        auto* sale = opened<TfrmEcrPrgCasio6500PluSale>(form, QStringLiteral("PLU Sale"));
        ASSERT_NE(sale, nullptr);
        platform::testing::userClick(sale->wwDBNavigator1->button(kit::DbNavigator::Insert));
        if (sale->tblToUse.state() != kit::DataTable::State::Browse)
            platform::testing::userClick(sale->wwDBNavigator1->button(kit::DbNavigator::Post));
        maint::testing::AnswerBrowserWithRows(box->dialogs, {0});
        platform::testing::userClick(sale->btnSelectPLUs);
        ASSERT_EQ(sale->tblPluSaleItems.recordCount(), 1);
        ASSERT_TRUE(form.screenHost().closeCurrent());
    }

    void walk(const QStringList& screens)
    {
        auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
        platform::testing::userActivate(form.get());
        if (screens.contains(QStringLiteral("PLU Sale")))
            storeASaleWithAnItem(*form);
        const maint::testing::TypingWalk walk = maint::testing::WalkEveryMaintainScreen(*form, screens);
        std::cout << "boxes " << walk.boxes << " cells " << walk.cells << " typed " << walk.typed << "\n"
                  << "unreached:\n" << walk.unreached.join("\n").toStdString() << "\n";
        EXPECT_TRUE(walk.unreached.isEmpty());
        EXPECT_TRUE(walk.faults.isEmpty()) << walk.faultList().toStdString();
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
};

}  // namespace

TEST_F(Casio6500MaintainTest, ListsEveryFileButClerkAndOpensThemFromBothPages)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    platform::NavBarModel& bar = form->navBarModel();
    const int maintain = bar.indexOf(QStringLiteral("Maintain"));
    ASSERT_GE(maintain, 0);
    const QStringList listed = shown(bar.page(maintain));
    EXPECT_EQ(listed.size(), 28) << listed.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(listed.contains("Clerk"));
    for (const char* name : {"AT Command", "Department", "Dept Append", "Free Function", "General PGM", "PLU",
                             "Set Menu", "Tax Table", "Terminal Connection Table"})
        EXPECT_TRUE(listed.contains(QLatin1String(name))) << name;

    click(bar, maintain, QStringLiteral("Department"));
    EXPECT_NE(dynamic_cast<TfrmEcrPrgCasio6500Dept*>(form->screenHost().current()), nullptr);
    click(bar, maintain, QStringLiteral("AT Command"));
    auto* table = dynamic_cast<TfrmEcrPrgCasio6500Table*>(form->screenHost().current());
    ASSERT_NE(table, nullptr) << "the department screen gives way to the auto-key table";
    EXPECT_EQ(table->windowTitle(), "Auto Key");
    click(bar, maintain, QStringLiteral("PLU"));
    EXPECT_NE(dynamic_cast<TfrmEcrPrgCasio6500PLU*>(form->screenHost().current()), nullptr);

    const int recent = bar.indexOf(QStringLiteral("Most Recent"));
    ASSERT_GE(recent, 0);
    EXPECT_EQ(shown(bar.page(recent)), (QStringList{"PLU", "AT Command", "Department"}));
    ASSERT_TRUE(form->screenHost().closeCurrent());
    bar.clickItem(recent, 2);
    EXPECT_NE(dynamic_cast<TfrmEcrPrgCasio6500Dept*>(form->screenHost().current()), nullptr) << "opened from Most Recent";
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

TEST_F(Casio6500MaintainTest, EveryMaintainScreenFitsTheMaximizedWindow)
{
    auto form = maint::testing::MaximizedPollingMainWindowOnReg1();
    maint::testing::ExpectEveryMaintainScreenFits(*form);
    form->close();
}

// Every screen of the Maintain page exports its rows, a sale's items too, and imports that file
// back as the same rows.
TEST_F(Casio6500MaintainTest, EveryScreensOwnExportImportsBackAsTheSameRows)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    platform::testing::userActivate(form.get());
    storeASaleWithAnItem(*form);
    int pairs = 0;
    bool saleItems = false;
    maint::testing::ForEachMaintainScreen(*form, [&](QWidget* screen) {
        const int run = screen ? maint::testing::ExpectExportsImportBackTheSameRows(screen, box->dialogs) : 0;
        pairs += run;
        saleItems = saleItems || (dynamic_cast<TfrmEcrPrgCasio6500PluSale*>(screen) && run >= 1);
    });
    EXPECT_GE(pairs, 1);
    EXPECT_TRUE(saleItems) << "the sale's items exported and imported back";
    form->close();
}

// "+" on every screen of the Maintain page, clicked at its place, takes the keys typed at once.
TEST_F(Casio6500MaintainTest, PlusOnEveryScreenTakesTheKeysTypedAtOnce)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    maint::testing::ExpectEveryMaintainScreenTakesTypingAfterPlus(*form);
    form->close();
}

TEST_F(Casio6500MaintainTest, ADepartmentIsTypedPostedAndARefusedValueIsNamed)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    auto* screen = opened<TfrmEcrPrgCasio6500Dept>(*form, QStringLiteral("Department"));
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    ASSERT_TRUE(table.isOpen());

    table.append();
    screen->edtDeptNumber->setFocus();
    QTest::keyClicks(screen->edtDeptNumber, "12");
    QTest::keyClicks(screen->edtDescription, "BREAD");
    QTest::keyClicks(screen->edtPrice1, "1.50");
    kit::DbCheckBox* taxable3 = nullptr;
    kit::DbCheckBox* reg1 = nullptr;
    kit::DbCheckBox* foodStamp = nullptr;
    for (kit::DbCheckBox* check : screen->checks) {
        if (check->text() == "Taxable 3") taxable3 = check;
        if (check->text() == "Enable in Reg 1 Mode") reg1 = check;
        if (check->text() == "Food Stamp") foodStamp = check;
    }
    ASSERT_TRUE(taxable3 && reg1 && foodStamp);
    QTest::mouseClick(taxable3, Qt::LeftButton, {}, QPoint(4, taxable3->height() / 2));
    QTest::mouseClick(foodStamp, Qt::LeftButton, {}, QPoint(4, foodStamp->height() / 2));
    if (!reg1->isChecked())
        QTest::mouseClick(reg1, Qt::LeftButton, {}, QPoint(4, reg1->height() / 2));
    QTest::mouseClick(reg1, Qt::LeftButton, {}, QPoint(4, reg1->height() / 2));
    ASSERT_NO_THROW(table.post());
    ASSERT_TRUE(table.findKey({12}));
    EXPECT_EQ(table.value("Description").toString(), "BREAD");
    EXPECT_DOUBLE_EQ(table.value("Price1").toDouble(), 1.5);
    EXPECT_EQ(table.value("Taxable3").toInt(), 4) << "the box stores its bit's value";
    EXPECT_EQ(table.value("FoodStamp").toInt(), 16);
    EXPECT_EQ(table.value("Reg1Mode").toInt(), 4) << "clear: not enabled in Reg 1 mode";

    // a group of three digits does not fit the register's two: the refusal, as the box is left
    // for the check mark, names the field as the screen shows it and what it takes, and nothing
    // is stored
    kit::DbEdit* group = nullptr;
    for (kit::DbEdit* edit : screen->findChildren<kit::DbEdit*>())
        if (edit->dataField() == "Group1")
            group = edit;
    ASSERT_NE(group, nullptr);
    table.edit();
    group->setFocus();
    group->selectAll();
    QTest::keyClicks(group, "123");
    QTest::mouseClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post), Qt::LeftButton);
    ASSERT_FALSE(box->dialogs.messageTexts().isEmpty()) << "a group of 123 was posted";
    EXPECT_EQ(box->dialogs.messageTexts().last().toStdString(), R"("Group Link": "123" is above 99, the most the register takes)");
    table.cancel();
    EXPECT_EQ(table.value("Group1").toInt(), 0);
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

// Departments nobody changed keep their modification stamps: a cell typed over with what it
// held and left with the next-row shortcut (Ctrl and the keypad's point), and a description
// typed into the form and given back with Esc, then another row clicked.
TEST_F(Casio6500MaintainTest, DepartmentsLeftAsTheyWereKeepTheirStamps)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    auto* screen = opened<TfrmEcrPrgCasio6500Dept>(*form, QStringLiteral("Department"));
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    using maint::testing::ClickGridCell;
    using maint::testing::StoredColumn;
    maint::testing::AppendRows(table, {"DeptNumber", "Description"}, {{1, "BREAD"}, {2, "MILK"}, {3, "EGGS"}});
    const QVariantList stamps = StoredColumn(table, "DtModified");
    ASSERT_EQ(stamps.size(), 3);

    QApplication::setActiveWindow(form.get());
    ClickGridCell(screen->grdData, 0, "Description");
    QTest::keyClick(screen->grdData, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "BREAD");
    QTest::keyClick(editor, Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(table.value("Description").toString(), "MILK");
    screen->edtDescription->setFocus();
    QTest::keyClicks(screen->edtDescription, "FORMESC");
    QTest::keyClick(screen->edtDescription, Qt::Key_Escape);
    EXPECT_EQ(screen->edtDescription->text(), "MILK");
    ClickGridCell(screen->grdData, 2, "Description");
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(StoredColumn(table, "Description"), (QVariantList{"BREAD", "MILK", "EGGS"}));
    EXPECT_EQ(StoredColumn(table, "DtModified"), stamps);
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

// A unit price typed as no number of the price's form ("12,50", "1e5") or finer than the
// register's cents ("1.234") is refused naming the price and the rule broken, however it is
// left: Tab, a click on the other page's tab (which turns no page), a click on another row, the
// check mark; one box each time, and the file keeps its price. (Read as C reads numbers, "1e5"
// was stored as 100000.00; "1.234" passed Tab and the page tab and was refused only at the
// check mark.)
TEST_F(Casio6500MaintainTest, AUnitPriceNotInItsFormIsRefusedInWords)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    auto* screen = opened<TfrmEcrPrgCasio6500Dept>(*form, QStringLiteral("Department"));
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    using maint::testing::ClickGridCell;
    using maint::testing::StoredColumn;
    maint::testing::AppendRows(table, {"DeptNumber", "Description", "Price1"}, {{1, "BREAD", 1.5}, {2, "MILK", 0.9}});
    platform::testing::userActivate(form.get());
    QTabBar* pages = screen->PageControl1->tabBar();
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    const QList<std::pair<const char*, std::function<void()>>> leavings = {
        {"Tab", [&] { platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
        {"a click on the other page's tab", [&] { platform::testing::userClick(pages, pages->tabRect(1).center()); }},
        {"a click on another row", [&] { ClickGridCell(screen->grdData, 1, "Description"); }},
        {"the check mark", [&] { platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post)); }},
    };
    const std::pair<const char*, const char*> refusals[] = {
        {"12,50", R"("Unit Price": "12,50" is not an amount such as 12.50)"},
        {"1e5", R"("Unit Price": "1e5" is not an amount such as 12.50)"},
        {"1.234", R"("Unit Price": "1.234" has more decimals than the register keeps (2))"},
    };
    for (const auto& [typed, refusal] : refusals) {
        for (const auto& [how, leave] : leavings) {
            SCOPED_TRACE(std::string(typed) + ", left by " + how);
            ClickGridCell(screen->grdData, 0, "Description");
            ASSERT_EQ(pages->currentIndex(), 0);
            kit::testing::ClickIntoAndChooseAll(screen->edtPrice1);
            kit::testing::TypeAsAKeyboard(screen->edtPrice1, QLatin1String(typed));
            box->dialogs.messages.clear();
            leave();
            desktop.settle();
            EXPECT_EQ(box->dialogs.messageTexts().join(" | ").toStdString(), refusal);
            EXPECT_EQ(pages->currentIndex(), 0) << "no page turns";
            EXPECT_EQ(screen->edtPrice1->text(), QLatin1String(typed)) << "kept as typed";
            EXPECT_EQ(StoredColumn(table, "Price1"), (QVariantList{1.5, 0.9}));
            platform::testing::userKeyClick(screen->edtPrice1, Qt::Key_Escape);
            if (table.state() != kit::DataTable::State::Browse)
                table.cancel();
        }
    }
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

TEST_F(Casio6500MaintainTest, APluIsTypedPostedAndARefusedPriceIsNamed)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    platform::NavBarModel& bar = form->navBarModel();
    click(bar, bar.indexOf(QStringLiteral("Maintain")), QStringLiteral("PLU"));
    auto* screen = dynamic_cast<TfrmEcrPrgCasio6500PLU*>(form->screenHost().current());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), "Casio 6500 PLU");
    kit::DataTable& table = screen->tblToUse;
    ASSERT_TRUE(table.isOpen());

    table.append();
    QTest::keyClicks(screen->edtPLUCode, "7");
    QTest::keyClicks(screen->edtDescription, "SCONE");
    QTest::keyClicks(screen->edtPrice1, "2.25");
    ASSERT_NO_THROW(table.post());
    ASSERT_TRUE(table.locate({"PLUCode"}, {7}));
    EXPECT_EQ(table.value("Description").toString(), "SCONE");
    EXPECT_DOUBLE_EQ(table.value("Price1").toDouble(), 2.25);

    // eight digits of cents are the register's most
    table.edit();
    screen->edtPrice1->selectAll();
    QTest::keyClicks(screen->edtPrice1, "1000000");
    box->dialogs.messages.clear();
    EXPECT_ANY_THROW(table.post()) << "a price of 1,000,000.00 was posted";
    // the price as typed, not in exponent form ("1e+06"), and the register's most
    EXPECT_EQ(box->dialogs.messageTexts().join(" | ").toStdString(),
              R"("Price": "1000000" is above 999999.99, the most the register takes)");
    table.cancel();
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

// A code and a price typed as a shop owner types them: a code of 21 digits is refused naming
// "PLU Code" (a double would keep 1.2345678901234568e+20 of it), so is one of 17 digits, in
// words saying what the box keeps and no number the user did not type (never "15 significant
// digits", which a 16-digit code breaks and is kept); a price finer than the register's cents
// is refused naming "Price"; a code of 16 digits is kept and shown whole.
TEST_F(Casio6500MaintainTest, ANumberTypedIsKeptAsTypedOrRefusedNamingItsBox)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    auto* screen = opened<TfrmEcrPrgCasio6500PLU>(*form, QStringLiteral("PLU"));
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    maint::testing::AppendRows(table, {"PLUCode", "Description", "Price1"}, {{1, "SCONE", 2.0}, {2, "MUFFIN", 2.0}});
    const auto stored = [&] {
        return QList<QVariantList>{maint::testing::StoredColumn(table, "PLUCode"), maint::testing::StoredColumn(table, "Price1")};
    };
    maint::testing::ExpectTypedNumbersKeptAsTypedOrRefused(
        *screen, box->dialogs,
        {{screen->edtPLUCode, "PLUCode", "123456789012345678901",
          {R"("123456789012345678901" has more digits than field "PLU Code" keeps exactly)"}},
         {screen->edtPLUCode, "PLUCode", "12345678901234567",
          {R"("12345678901234567" has more digits than field "PLU Code" keeps exactly )"
           R"((every whole number up to 9007199254740992, and every number of up to 15 significant digits, is kept as typed))"}},
         {screen->edtPrice1, "Price1", "2.255", {R"("Price": "2.255" has more decimals than the register keeps (2))"}},
         {screen->edtPLUCode, "PLUCode", "9007199254740992", {}},
         {screen->edtPLUCode, "PLUCode", "1234567890123456", {}}},
        stored);
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

// A price no number of its form ("12,50") or finer than the register's cents ("1.234") typed
// into the first PLU's box: the wheel over the page tabs and a click on a tab meet its refusal
// first and turn no page; once Esc gave the price back, they turn the page. ("1.234" passed the
// page tabs and was refused only at the check mark.)
TEST_F(Casio6500MaintainTest, APriceRefusedTurnsNoPageHoweverThePageIsTurned)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    auto* screen = opened<TfrmEcrPrgCasio6500PLU>(*form, QStringLiteral("PLU"));
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    maint::testing::AppendRows(table, {"PLUCode", "Description", "Price1"}, {{1, "SCONE", 2.0}, {2, "MUFFIN", 2.0}});
    const std::pair<const char*, const char*> refusals[] = {
        {"12,50", R"("Price": "12,50" is not an amount such as 12.50)"},
        {"1.234", R"("Price": "1.234" has more decimals than the register keeps (2))"},
    };
    for (const auto& [typed, refusal] : refusals) {
        SCOPED_TRACE(typed);
        maint::testing::ExpectAPriceRefusedTurnsNoPageHoweverThePageIsTurned(
            *screen, box->dialogs, QLatin1String(refusal),
            [&] {
                QList<QVariantList> columns;
                for (const char* field : {"PLUCode", "Price1", "DtModified"})
                    columns << maint::testing::StoredColumn(table, field);
                return columns;
            },
            nullptr, QLatin1String(typed));
    }
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

// A class chosen, then a price no number of its form left by a click on another PLU's row:
// one box, the PLU stays open with what was typed; one Esc in the price and one in "Class 1"
// give them back, on a desktop with a window manager or none.
TEST_F(Casio6500MaintainTest, APriceRefusedByAClickOnAnotherPluIsOneBoxAndOneEscGivesBackTheClassChosen)
{
    maint::testing::StorePluClasses(dataFolder());
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    auto* screen = opened<TfrmEcrPrgCasio6500PLU>(*form, QStringLiteral("PLU"));
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    maint::testing::AppendRows(table, {"PLUCode", "Description", "Price1"},
                               {{1, "SCONE", 2.0}, {2, "MUFFIN", 2.0}, {3, "BAGEL", 2.0}});
    maint::testing::ExpectAPriceRefusedByAClickOnAnotherPluHoldsItAndOneEscGivesBackTheClass(
        *screen, box->dialogs, R"("Price": "12,50" is not an amount such as 12.50)",
        [&] {
            QList<QVariantList> columns;
            for (const char* field : {"PLUCode", "Price1", "UserGroup1", "DtModified"})
                columns << maint::testing::StoredColumn(table, field);
            return columns;
        });
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

TEST_F(Casio6500MaintainTest, ANewKeyTableOpensWithTheRegistersKeys)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    platform::NavBarModel& bar = form->navBarModel();
    const int maintain = bar.indexOf(QStringLiteral("Maintain"));
    for (const auto& [entry, title, rows] : {std::tuple{"Free Function", "Direct Key", 20},
                                             std::tuple{"Hourly Sales", "Keyboard", 141},
                                             std::tuple{"Tax Table", "Tax Table", 0}}) {
        click(bar, maintain, QLatin1String(entry));
        auto* screen = dynamic_cast<TfrmEcrPrgCasio6500Table*>(form->screenHost().current());
        ASSERT_NE(screen, nullptr) << entry;
        EXPECT_EQ(screen->windowTitle(), title);
        EXPECT_EQ(screen->tblToUse.recordCount(), rows) << entry;
    }
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

// The files whose defaults fill one row open empty without a word; each row added with the
// navigator's Insert takes the file's defaults, and a PLU sale, on the sale screen every
// model's sales have, is named "Sale n" and runs from now.
TEST_F(Casio6500MaintainTest, FilesOpenEmptyWithoutAWordAndAddedRowsTakeTheirDefaults)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    platform::NavBarModel& bar = form->navBarModel();
    const int maintain = bar.indexOf(QStringLiteral("Maintain"));
    const int opening = int(box->dialogs.messages.size());
    const auto said = [&] { return box->dialogs.messageTexts().mid(opening).join('\n').toStdString(); };
    const struct {
        const char* entry;
        const char* column;
        QVariant value;
    } files[] = {{"AT Command", "Key50", 0},
                 {"PLU Template", "Description", "PLU0001"},
                 {"PLU Template", "KPText1", "PL00001"},
                 {"Tax Table", "Number", 1}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.entry);
        click(bar, maintain, QLatin1String(file.entry));
        auto* screen = dynamic_cast<TfrmEcrPrgCasio6500Table*>(form->screenHost().current());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->tblToUse.recordCount(), 0);
        EXPECT_EQ(said(), "");
        screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->click();
        EXPECT_EQ(screen->tblToUse.value(QLatin1String(file.column)), file.value) << file.column;
        screen->tblToUse.cancel();
    }

    click(bar, maintain, QStringLiteral("PLU Sale"));
    auto* sale = dynamic_cast<TfrmEcrPrgCasio6500PluSale*>(form->screenHost().current());
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(said(), "");
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        sale->wwDBNavigator1->button(kit::DbNavigator::Insert)->click();
        kit::DataTable& t = sale->tblToUse;
        EXPECT_EQ(t.value("SaleNumber"), n);
        EXPECT_EQ(t.value("Description"), QStringLiteral("Sale %1").arg(n));
        for (const char* day : {"StartDate", "EndDate"})
            EXPECT_EQ(t.value(QLatin1String(day)).toDate(), QDate::currentDate()) << day;
        for (const char* time : {"StartTime", "EndTime"})
            EXPECT_TRUE(t.value(QLatin1String(time)).toTime().isValid()) << time;
        t.post();
    }
    EXPECT_EQ(sale->tblToUse.recordCount(), 2);
    EXPECT_EQ(said(), "");
    EXPECT_FALSE(sale->btnPrintSale->isEnabled()) << "no print of one sale is offered";
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

// The grid-only "Fixed Totalizer" (Department Group) screen: keys typed at once after "+"
// (clicked, or Control with keypad 9) go with the new row when it is dropped by the cross or
// by "-"; the group the cursor returns to keeps its number, on disk too, also once the user
// moves on. "-" on a group leaves the user in the column he was in.
TEST_F(Casio6500MaintainTest, ADroppedNewGroupTakesItsKeysWithItAndMinusKeepsTheColumn)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    form->activateWindow();
    platform::NavBarModel& bar = form->navBarModel();
    click(bar, bar.indexOf(QStringLiteral("Maintain")), QStringLiteral("Fixed Totalizer"));
    auto* screen = dynamic_cast<TfrmEcrPrgCasio6500Table*>(form->screenHost().current());
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    for (const auto& [number, name] : {std::pair{4, "DELTA"}, {12, "DISCOUNT #1"}, {20, "ZULU"}}) {
        table.append();
        table.setValue("DeptNumber", number);
        table.setValue("Description", QLatin1String(name));
        table.post();
    }
    const auto stored = [&] {
        platform::Table file(table.databaseName(), table.tableName());
        file.open();
        QStringList rows;
        for (file.first(); !file.eof(); file.next())
            rows << file.value("DeptNumber").toString() + " " + file.value("Description").toString();
        return rows;
    };
    const QStringList before = stored();
    ASSERT_EQ(before, (QStringList{"4 DELTA", "12 DISCOUNT #1", "20 ZULU"}));
    kit::DbGrid* grid = screen->grdData;
    const auto clickCell = [grid](int row, const QString& field) { maint::testing::ClickGridCell(grid, row, field); };
    kit::DbNavigator* navigator = screen->wwDBNavigator1;
    const struct {
        bool byKey;
        kit::DbNavigator::Button drop;
    } cases[] = {{false, kit::DbNavigator::Cancel}, {true, kit::DbNavigator::Cancel}, {false, kit::DbNavigator::Delete}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.byKey ? "Control with keypad 9" : "+") + " then " + std::to_string(c.drop));
        clickCell(1, "DeptNumber");
        ASSERT_EQ(table.value("DeptNumber"), 12);
        if (c.byKey)
            QTest::keyClick(grid, Qt::Key_9, Qt::ControlModifier | Qt::KeypadModifier);
        else
            maint::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Insert));
        ASSERT_EQ(table.state(), kit::DataTable::State::Insert);
        QTest::keyClicks(QApplication::focusWidget(), "15");
        maint::testing::ClickAtItsPlace(navigator->button(c.drop));
        EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
        EXPECT_EQ(table.value("DeptNumber"), 12);
        EXPECT_EQ(stored(), before);
        clickCell(2, "Description");
        EXPECT_EQ(stored(), before) << "moving on stored a group nobody changed";
    }

    clickCell(0, "Description");
    box->dialogs.answerMessage(platform::MessageButton::Yes);
    maint::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Delete));
    EXPECT_EQ(stored(), (QStringList{"12 DISCOUNT #1", "20 ZULU"}));
    EXPECT_EQ(table.value("DeptNumber"), 12);
    EXPECT_EQ(grid->currentField(), "Description") << "the next digit typed would renumber group 12";
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

// A PLU whose code the user typed over in the grid is named by the code the grid shows now
// when a price typed after it in the same row is refused: the old code is gone from the screen.
// The price finer than the register's cents is refused as its cell is left, the PLU file left
// as it was.
TEST_F(Casio6500MaintainTest, APluWhoseCodeWasTypedOverIsNamedByTheCodeShown)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    platform::testing::userActivate(form.get());
    auto* screen = opened<TfrmEcrPrgCasio6500PLU>(*form, QStringLiteral("PLU"));
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    maint::testing::AppendRows(table, {"PLUCode", "Description", "Price1"}, {{123456789012345.0, "SCONE", 2.0}});
    const auto stored = [&] {
        return QList<QVariantList>{maint::testing::StoredColumn(table, "PLUCode"),
                                   maint::testing::StoredColumn(table, "Price1")};
    };
    const QList<QVariantList> before = stored();
    const auto typeInto = [&](const char* field, const char* text) {
        maint::testing::walk::Place cell;
        cell.grid = screen->grdData;
        cell.column = screen->grdData->tableModel()->columnOf(QLatin1String(field));
        ASSERT_TRUE(maint::testing::walk::Enter(cell)) << field;
        maint::testing::walk::TypeText(QLatin1String(text));
        maint::testing::walk::Leave();
    };
    const qsizetype told = box->dialogs.messages.size();
    typeInto("PLUCode", "7");
    EXPECT_EQ(box->dialogs.messageTexts().mid(told).join(" | ").toStdString(), "");
    typeInto("Price1", "1.234");
    EXPECT_EQ(box->dialogs.messageTexts().mid(told).join(" | ").toStdString(),
              R"(Row "PLU Code" 7: "Price": "1.234" has more decimals than the register keeps (2))");
    if (QWidget* focus = QApplication::focusWidget())
        platform::testing::userKeyClick(focus, Qt::Key_Escape);
    table.cancel();
    EXPECT_EQ(stored(), before);
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

// A rule over two cells of a row (a menu entry's type and its PLU, a tax type and its break
// points) refuses the value that breaks it as its cell is left, whichever of the two was typed:
// one box naming the cell, quoting what was typed ("+1", not the 1 it reads as) and saying the
// rule; the file keeps what it held.
TEST_F(Casio6500MaintainTest, ARuleOverTwoCellsRefusesTheCellThatBreaksItAsItIsLeft)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    platform::testing::userActivate(form.get());
    platform::NavBarModel& bar = form->navBarModel();
    const int maintain = bar.indexOf(QStringLiteral("Maintain"));
    const struct {
        const char* entry;
        QStringList fields;
        QVariantList row;
        const char* cell;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"Receipt Message", {"Number", "MenuType1", "PLU1"}, {1, 0, 0}, "MenuType1", "2",
         R"(Row Number 1: MenuType1 "2" (a PLU entry) needs a PLU above 0: PLU1 "0" makes it come back as an empty )"
         R"(entry)"},
        {"Receipt Message", {"Number", "MenuType1", "PLU1"}, {1, 0, 0}, "PLU1", "+1",
         R"(Row Number 1: PLU1 "+1" is kept only with a MenuType1 of 1 (FC) or 2 (PLU): MenuType1 "0" is an empty entry)"},
        {"Receipt Message", {"Number", "MenuType1", "PLU1"}, {1, 2, 5}, "PLU1", "0",
         R"(Row Number 1: MenuType1 "2" (a PLU entry) needs a PLU above 0: PLU1 "0" makes it come back as an empty )"
         R"(entry)"},
        {"Tax Table", {"Number", "Type", "BreakPoint1"}, {1, 2, 50}, "Type", "0",
         R"(Row Number 1: BreakPoint1 "50" is not kept: Type "0" keeps no break points (only a Type of 2 keeps them, )"
         R"(up to 73, or of 3, up to 36))"},
        {"Tax Table", {"Number", "Type", "BreakPoint1"}, {1, 2, 50}, "BreakPoint2", "+150",
         R"(Row Number 1: BreakPoint2 "+150" is more than 99 hundredths above the one before it (50): a Type of 2 steps )"
         R"(by at most 99)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " / " + c.cell + " / " + c.typed);
        click(bar, maintain, QLatin1String(c.entry));
        auto* screen = dynamic_cast<TfrmEcrPrgCasio6500Table*>(form->screenHost().current());
        ASSERT_NE(screen, nullptr);
        kit::DataTable& table = screen->tblToUse;
        maint::testing::AppendRows(table, c.fields, {c.row});
        const auto stored = [&] {
            QList<QVariantList> columns;
            for (const QString& field : c.fields + QStringList{QLatin1String(c.cell)})
                columns << maint::testing::StoredColumn(table, field);
            return columns;
        };
        const QList<QVariantList> before = stored();
        const qsizetype told = box->dialogs.messages.size();
        // typed as a keyboard types, the cell left with Tab
        maint::testing::walk::Place cell;
        cell.grid = screen->grdData;
        cell.column = screen->grdData->tableModel()->columnOf(QLatin1String(c.cell));
        ASSERT_TRUE(maint::testing::walk::Enter(cell));
        maint::testing::walk::TypeText(QLatin1String(c.typed));
        maint::testing::walk::Leave();
        EXPECT_EQ(box->dialogs.messageTexts().mid(told).join(" | ").toStdString(), c.refusal);
        if (QWidget* focus = QApplication::focusWidget())
            platform::testing::userKeyClick(focus, Qt::Key_Escape);
        if (table.state() != kit::DataTable::State::Browse)
            table.cancel();
        EXPECT_EQ(stored(), before);
        table.first();
        table.remove();
    }
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

// Every box and cell of every screen of the Maintain page keeps what a keyboard types or refuses
// it as it is left, in words the screen explains. A PLU sale's items come from the PLU table by
// the PLU dialog only: a PLU is stored and picked into a sale first, so the items' cells are
// walked too. Every other screen starts as a new user's does, its first record added with "+".
// The walk is cut in parts, tests of their own that CTest runs side by side; the screens
// longest to walk (a grid of many rows each) are a part alone.
constexpr int kCasio6500WalkParts = 7;
const QStringList kCasio6500WalkedAlone{QStringLiteral("Tax Table"), QStringLiteral("Special Character"),
                                        QStringLiteral("AT Command"), QStringLiteral("PLU Template")};

class Casio6500WalkTest : public Casio6500MaintainTest, public ::testing::WithParamInterface<int> {};

TEST_P(Casio6500WalkTest, EveryBoxAndCellKeepsOrRefusesWhatIsTyped)
{
    auto form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    const QStringList screens = maint::testing::MaintainScreensOfPart(*form, GetParam(), kCasio6500WalkParts, kCasio6500WalkedAlone);
    form.reset();
    ASSERT_FALSE(screens.isEmpty());
    walk(screens);
}

INSTANTIATE_TEST_SUITE_P(MaintainPage, Casio6500WalkTest, ::testing::Range(0, kCasio6500WalkParts),
                         [](const ::testing::TestParamInfo<int>& part) {
                             return maint::testing::WalkPartName(part.param, kCasio6500WalkParts);
                         });

// The walk over a sample of the screens, a screen a test, as the desktop runs it with real key events, a window
// manager and real message boxes: the department screen's boxes, pages and grid, and the PLU
// screen's. (A table's cells held by a rule over two of them are on the desktop in
// ARuleOverTwoCellsRefusesTheCellThatBreaksItAsItIsLeft; walking a whole table there takes
// minutes: every typing waits for a real box.)
TEST_F(Casio6500MaintainTest, EveryBoxAndCellOfTheDepartmentScreenKeepsOrRefusesWhatIsTyped)
{
    walk({QStringLiteral("Department")});
}

TEST_F(Casio6500MaintainTest, EveryBoxAndCellOfThePluScreenKeepsOrRefusesWhatIsTyped)
{
    walk({QStringLiteral("PLU")});
}
