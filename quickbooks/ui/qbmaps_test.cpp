// The QuickBooks map screens along the user's path: a Sam4s register chosen on the mode's
// Machine page, its map opened from the Map Setup page, maps created, filled from the
// register's own rows, checked, deleted, and the screen closed.
#include "quickbooks/ui/testing/qbmodebed.h"
#include "quickbooks/ui/tfinancialmap.h"
#include "quickbooks/ui/tgroupmap.h"
#include "quickbooks/ui/tmanualtransfer.h"
#include "quickbooks/ui/tplumap.h"
#include "quickbooks/ui/ttkmap.h"

#include "engine/ecrregistry.h"
#include "engine/tableschema.h"
#include "quickbooks/qblistimport.h"
#include "quickbooks/qbtables.h"
#include "platform/table/fielddef.h"
#include "platform/table/tablesession.h"
#include "quickbooks/testing/qbexportbed.h"
#include "shell/maint/testing/gridpick.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the map screens through their buttons, grids and message boxes, and then checks the
// tables on disk. Data reaches a screen through tables: registerFile writes what the register
// would have polled, listRow what an import from QuickBooks would have left, and openMap walks the
// pages until the screen shows. Answers to questions are queued in `dialogs` before the click that
// raises them. Checks made with rows() read the stored records, so they see what was posted and
// not what a control displays.
class QbMapsTest : public QbModeTest {
protected:
    void SetUp() override
    {
        QbModeTest::SetUp();
        selectMachineAs("REG2", 1, 0, 0);   // Sam4s "ER - 7000", program id "22"
        // The lists start out present but empty, since a missing list table makes a screen report
        // it or not open at all.
        for (const QString& failure : qb::QbListImport::createTables())
            ADD_FAILURE() << qPrintable(failure);
    }

    // The register's programming file of `className` under program id 22, with `rows`.
    void registerFile(const QString& className, const QList<QList<QPair<QString, QVariant>>>& rows)
    {
        // A screen finds the register's file in two steps: the MachinePrgs row whose PrgName
        // equals GetPrgName gives the program id, and that id stands before the class name in the
        // table name. Both are written here, so empty `rows` still leaves a file that exists but
        // holds nothing.
        const std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(className);
        ASSERT_TRUE(prg);
        appendRow("MachinePrgs", {{"MachineId", "REG2"}, {"PrgName", prg->GetPrgName()}, {"PrgId", "22"}});
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), prg->GetFieldDefs(), prg->GetIndexDefs(), "22." + className));
        for (const auto& row : rows)
            appendRow("22." + className, row);
    }
    // Writes to the QuickBooks module folder, whereas the register's own files go to the data
    // folder.
    void listRow(const char* table, const QList<QPair<QString, QVariant>>& values)
    {
        platform::Table t(qb::moduleFolder(), table);
        t.open();
        t.append();
        for (const auto& [field, value] : values)
            t.setValue(field, value);
        t.post();
    }
    // `type` is the position on the Map Setup page and also the MapType stored in AutoTransfer: 0
    // PLU, 1 financial, 2 group, 3 time keeping. Callers that go on to use the screen assert the
    // result first, as it is null when no such screen is shown.
    template <typename T>
    T* openMap(int type)
    {
        choose(TMainApp::Ledgrin);
        press("Machine");
        click("Machine", 1);
        press("Map Setup");
        click("Map Setup", type);
        return shown<T>();
    }
    // Clicks the button instead of calling the table, so that the checks the screen makes on
    // Insert, Post and Delete take part.
    static void pressNav(kit::DbNavigator* nav, kit::DbNavigator::Button which)
    {
        QTest::mouseClick(nav->button(which), Qt::LeftButton);
    }
    // Types `text` into the cell of `field` in the current row, as a user does.
    static void typeCell(kit::DbGrid* grid, const char* field, const QString& text)
    {
        // ASSERT leaves only this helper, so the test itself goes on after a cell that could not
        // be typed into.
        ASSERT_TRUE(maint::testing::TypeIntoGridCell(grid, QString::fromLatin1(field), text));
    }
    static void pick(QComboBox* box, const QString& text)
    {
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << qPrintable(text);
        box->setCurrentIndex(at);
        // setCurrentIndex alone does not emit activated, which QComboBox sends only for a user's
        // choice, so it is emitted here for the screen's handlers to run.
        emit box->activated(at);
    }
    // Chooses `text` in the drop-down of the cell of `field` in the current row.
    static QStringList cellChoices(kit::DbGrid* grid, const char* field)
    {
        // Only reads the list: F2 opens the cell's editor, its texts are copied, and Escape closes
        // it without a choice. When the editor is not a combo box the result is empty.
        grid->setCurrentIndex(grid->tableModel()->index(grid->currentIndex().row(), grid->tableModel()->columnOf(field)));
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QComboBox*>(QApplication::focusWidget());
        QStringList texts;
        for (int i = 0; editor && i < editor->count(); ++i)
            texts << editor->itemText(i);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        return texts;
    }
    static void chooseCell(kit::DbGrid* grid, const char* field, const QString& text)
    {
        // focusWidget() finds the editor only while this window is active and the focus is in the
        // grid, so both are set before F2. The choice stays in the record being edited until the
        // caller posts it.
        QApplication::setActiveWindow(grid->window());
        grid->setFocus();
        grid->setCurrentIndex(grid->tableModel()->index(grid->currentIndex().row(), grid->tableModel()->columnOf(field)));
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        pick(editor, text);
    }
    // Each row as its values' texts joined by "|".
    QStringList rows(const QString& folder, const QString& table, const QStringList& fields)
    {
        platform::Table t(folder, table);
        t.open();
        QStringList all;
        for (bool more = t.first(); more; more = t.next()) {
            QStringList row;
            for (const QString& field : fields) {
                const QVariant value = t.value(field);
                // A PLU code is stored as a double. numberText gives 1234567890123456 as plain
                // digits, where a general conversion may switch to an exponent. Null and empty
                // values both read as nothing between the bars.
                row << (value.typeId() == QMetaType::Double ? platform::numberText(value.toDouble()) : value.toString());
            }
            all << row.join('|');
        }
        return all;
    }
    QStringList transferRows()
    {
        return rows(reportFolder(), "AutoTransfer", {"MapName", "MapType", "MachineId", "ModelName", "ReportName", "Include"});
    }
};

// The register's PLU list beside the map at the room a 1280x800 main window gives the screen:
// thirteen-digit codes and their descriptions read whole, from the first row, and the map's
// own items give a code the same room.
TEST_F(QbMapsTest, PluMapRegisterListReadsWholeAt1280By800)
{
    // The code exceeds a 32-bit integer and is therefore given as a double. The checks below
    // expect it in row 0 although 17 is the smaller code.
    registerFile("tEcrPrgSam4s7000PLU", {{{"PLUCode", 4006381333931.0}, {"Description", "Organic Bananas"}},
                                         {{"PLUCode", 17}, {"Description", "Milk"}}});
    listRow("QBAccounts", {{"AcctName", "Undeposited Funds"}, {"AcctType", "OCASSET"}});
    // Sized before the screen opens, so that the screen is laid out for this window from the
    // start; the events processed below let the layout finish before anything is measured.
    form->resize(1280, 800);
    auto* screen = openMap<TPLUMap>(0);
    ASSERT_TRUE(screen) << qPrintable(dialogs.messageTexts().join('|'));
    QApplication::processEvents();
    kit::DbGrid* grid = screen->grdAvailPLUs;
    ASSERT_TRUE(grid->isVisible());
    const QModelIndex code = grid->model()->index(0, 0);
    const QModelIndex description = grid->model()->index(0, 1);
    ASSERT_EQ(code.data().toString(), "4006381333931");
    ASSERT_EQ(description.data().toString(), "Organic Bananas");
    const QFontMetrics fm = grid->fontMetrics();
    // The widths are compared with the text measured in the grid's own font, so no pixel count is
    // tied to one font.
    EXPECT_GE(grid->columnWidth(0), fm.horizontalAdvance("4006381333931"));
    EXPECT_GE(grid->columnWidth(1), fm.horizontalAdvance("Organic Bananas"));
    // Both cells of the first row lie whole in the grid's view, and the grid in the window.
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(code))) << grid->viewport()->width();
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(description))) << grid->viewport()->width();
    // mapTo turns the grid's corner into window coordinates. A grid can show its cells whole and
    // still reach past the window's edge, which this comparison notices.
    EXPECT_LE(grid->mapTo(form.get(), QPoint(grid->width(), grid->height())).x(), form->width());
    EXPECT_LE(screen->minimumSizeHint().width(), 1280);
    const int codeColumn = screen->grdSelected->tableModel()->columnOf("PLUCode");
    ASSERT_GE(codeColumn, 0);
    EXPECT_GE(screen->grdSelected->columnWidth(codeColumn), fm.horizontalAdvance("4006381333931"));
}

TEST_F(QbMapsTest, PluMapIsCreatedFilledMatchedCheckedAndDeleted)
{
    // Each PLU stands for one way of matching: 4011 has an item under its plain code and one
    // padded to 15 digits, 17 only a padded one, 99 none, and the last code has 16 digits, more
    // than the padded length. That code still fits a double exactly, as whole numbers do up to
    // 2^53, about 9.0e15.
    registerFile("tEcrPrgSam4s7000PLU", {{{"PLUCode", 4011}, {"Description", "Bananas"}},
                                         {{"PLUCode", 17}, {"Description", "Milk"}},
                                         {{"PLUCode", 99}, {"Description", "Bread"}},
                                         {{"PLUCode", 1234567890123456.0}, {"Description", "Coffee"}}});
    // The padded name is listed before the plain 4011, so a search that took the first fitting
    // item in list order would pick the wrong one.
    listRow("QBInvItems", {{"ItemName", "000000000004011"}, {"ItemType", "INVENTORY"}});
    listRow("QBInvItems", {{"ItemName", "1234567890123456"}, {"ItemType", "INVENTORY"}});
    listRow("QBInvItems", {{"ItemName", "4011"}, {"ItemType", "INVENTORY"}});
    listRow("QBInvItems", {{"ItemName", "000000000000017"}, {"ItemType", "INVENTORY"}});
    listRow("QBInvItems", {{"ItemName", "State Tax"}, {"ItemType", "COMPTAX"}});
    listRow("QBInvItems", {{"ItemName", "A grocery item named well past twenty"}, {"ItemType", "INVENTORY"}});
    listRow("QBAccounts", {{"AcctName", "Checking"}, {"AcctType", "BANK"}});
    // OASSET is not offered as a deposit account here, in contrast to BANK and OCASSET; the group
    // screen does offer it.
    listRow("QBAccounts", {{"AcctName", "Furniture"}, {"AcctType", "OASSET"}});
    listRow("QBAccounts", {{"AcctName", "Undeposited Funds"}, {"AcctType", "OCASSET"}});

    auto* screen = openMap<TPLUMap>(0);
    ASSERT_TRUE(screen) << qPrintable(dialogs.messageTexts().join('|'));
    EXPECT_TRUE(screen->opened());
    EXPECT_EQ(screen->lblCurrentProgram->text(), "PLU/UPC Mapping");
    EXPECT_LE(screen->minimumSizeHint().width(), 1280);
    EXPECT_LE(screen->minimumSizeHint().height(), 800);
    EXPECT_EQ(screen->cboDeposit->items(), (QStringList{"Checking", "Undeposited Funds"}));
    EXPECT_EQ(screen->cboSalesTax->items(), QStringList{"State Tax"});
    // A COMPTAX item is offered in the sales tax box alone and must not turn up among the items a
    // PLU can be mapped to.
    EXPECT_FALSE(screen->invItems().contains("State Tax"));
    EXPECT_EQ(screen->grdAvailPLUs->model()->rowCount(), 4);
    // No maps yet: nothing to add to.
    EXPECT_FALSE(screen->grdSelected->isEnabled());
    EXPECT_FALSE(screen->btnAdd->isEnabled());
    EXPECT_FALSE(screen->btnAddAllMatch->isEnabled());

    // A new map: a name, a deposit account, and an answer about the missing tax item.
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Insert);
    // The checks on Post run in a fixed order: name, then deposit account, then tax item. Each
    // refusal keeps the new record, so the next step only fills in what was asked for.
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    EXPECT_EQ(dialogs.messageTexts().last(), "Please Specify a Map Name");
    typeCell(screen->wwDBGrid1, "MapName", "Front");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    EXPECT_EQ(dialogs.messageTexts().last(), "Please Specify a Deposit Account");
    pick(screen->cboDeposit, "Checking");
    // Queued before the click, because the question is raised and answered inside it. No means
    // going back to the record, so the map stays in Insert and the tax item can still be chosen.
    dialogs.answerMessage(platform::MessageButton::No);
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    EXPECT_TRUE(dialogs.messageTexts().last().startsWith("You have not Selected a Sales Tax Item."));
    EXPECT_EQ(screen->tblMainMap.state(), kit::DataTable::State::Insert);
    pick(screen->cboSalesTax, "State Tax");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    EXPECT_EQ(screen->tblMainMap.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(screen->tblMainMap.value("MapNum").toInt(), 1);
    EXPECT_EQ(screen->lblMapName->text(), "Front");
    EXPECT_TRUE(screen->btnAdd->isEnabled());
    // The two accounts are kept in a table of their own, tied by MapNum, and are written together
    // with the map.
    EXPECT_EQ(rows(qb::moduleFolder(), "REG2.tEcrPrgSam4s7000PLUQBDepTax", {"MapNum", "DepAcct", "TaxAcct"}),
              QStringList{"1|Checking|State Tax"});
    // Registered for the automatic transfer as soon as it is posted, switched off.
    EXPECT_EQ(transferRows(), QStringList{"Front|0|REG2|ER - 7000|tEcrRptSam4s7000PLU|false"});

    // An existing map keeps its name.
    screen->tblMainMap.edit();
    // The edit was started on the table and not by a click. Events are run here so that a screen
    // that ends the edit from the event loop has done so before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->tblMainMap.state(), kit::DataTable::State::Browse);

    // "<" with nothing chosen, then Milk; adding it again adds nothing.
    QTest::mouseClick(screen->btnAdd, Qt::LeftButton);
    EXPECT_EQ(dialogs.messageTexts().last(), "You have not made any selections. Please select some items \r\nand try again.");
    ASSERT_TRUE(screen->tblToUse.locate({"PLUCode"}, {17}));
    // recNo counts from 1 and grid rows from 0, hence the subtraction.
    screen->grdAvailPLUs->gotoRow(screen->tblToUse.recNo() - 1);
    QTest::mouseClick(screen->btnAdd, Qt::LeftButton);
    QTest::mouseClick(screen->btnAdd, Qt::LeftButton);
    EXPECT_EQ(screen->tblSelected.recordCount(), 1);

    // Chosen by hand, then kept by Add All And Match; 4011 is matched by its own name first,
    // 17 by its padded one, 99 by none, a code of 16 digits by all its digits.
    screen->grdSelected->gotoRow(0);
    chooseCell(screen->grdSelected, "QBItem", "A grocery item named well past twenty");
    pressNav(screen->wwDBNavigator1, kit::DbNavigator::Post);
    QTest::mouseClick(screen->btnAddAllMatch, Qt::LeftButton);
    // PLU 17 was already in the map with an item chosen by hand, so it keeps that one even though
    // 000000000000017 is in the list. Bread is added with an empty item, which matters at closing.
    // The rows come back in order of the code, while the register file began with 4011.
    EXPECT_EQ(rows(qb::moduleFolder(), "REG2.tEcrPrgSam4s7000PLUQBMapItems", {"MapNum", "PLUCode", "Description", "QBItem"}),
              (QStringList{"1|17|Milk|A grocery item named well past twenty", "1|99|Bread|", "1|4011|Bananas|4011",
                            "1|1234567890123456|Coffee|1234567890123456"}));
    // The grid shows the item the map holds ("4011"), not the padded item listed before it.
    EXPECT_EQ(screen->grdSelected->tableModel()->index(2, screen->grdSelected->tableModel()->columnOf("QBItem")).data().toString(),
              "4011");

    // A second map gets the next number; deleting it takes its items and transfer row along.
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Insert);
    EXPECT_EQ(screen->grdSelected->model()->rowCount(), 0) << "the new map's items: none, not the previous map's";
    // Items are tied to their map by MapNum, and the map has no stored number before it is posted,
    // so adding stays off during the insert.
    EXPECT_FALSE(screen->btnAddAll->isEnabled());
    typeCell(screen->wwDBGrid1, "MapName", "Back of the shop, till two");   // 26: more than a name holds
    pick(screen->cboDeposit, "Undeposited Funds");
    pick(screen->cboSalesTax, "State Tax");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    // A name that is too long is refused with the field named, and not cut short. The record stays
    // in Insert, so the shorter name below goes into the same new map.
    EXPECT_TRUE(dialogs.messageTexts().last().contains("\"Map Name\"")) << qPrintable(dialogs.messageTexts().last());
    EXPECT_EQ(screen->tblMainMap.state(), kit::DataTable::State::Insert);
    typeCell(screen->wwDBGrid1, "MapName", "Back");
    pick(screen->cboDeposit, "Undeposited Funds");
    pick(screen->cboSalesTax, "State Tax");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    EXPECT_EQ(screen->tblMainMap.value("MapNum").toInt(), 2);
    EXPECT_EQ(screen->grdSelected->model()->rowCount(), 0) << "the new map's items: none yet";
    // Taken before the click and subtracted after it, so the writes of earlier steps do not count.
    quint64 before = platform::committedWrites();
    QTest::mouseClick(screen->btnAddAll, Qt::LeftButton);
    EXPECT_EQ(screen->tblSelected.recordCount(), 4);
    EXPECT_EQ(platform::committedWrites() - before, 1u) << "the items added at once are one write";
    EXPECT_EQ(transferRows().size(), 2);
    // Clear asks first, and leaves the map, its settings and its transfer row.
    dialogs.answerMessage(platform::MessageButton::No);
    QTest::mouseClick(screen->btnClear, Qt::LeftButton);
    EXPECT_EQ(dialogs.messageTexts().last(),
              "This will clear out ALL the items for the Map Selected, are you sure \r\nyou wish to proceed?");
    EXPECT_EQ(screen->tblSelected.recordCount(), 4);
    dialogs.answerMessage(platform::MessageButton::Yes);
    before = platform::committedWrites();
    QTest::mouseClick(screen->btnClear, Qt::LeftButton);
    EXPECT_EQ(screen->tblSelected.recordCount(), 0);
    EXPECT_EQ(platform::committedWrites() - before, 1u) << "the items cleared at once are one write";
    EXPECT_EQ(rows(qb::moduleFolder(), "REG2.tEcrPrgSam4s7000PLUQBDepTax", {"MapNum"}), (QStringList{"1", "2"}));
    // The map is filled again before it is deleted; with no items in it, the check on the item
    // rows below could not tell whether Delete removes them. The four rows left are those of map
    // 1.
    QTest::mouseClick(screen->btnAddAll, Qt::LeftButton);
    dialogs.answerMessage(platform::MessageButton::Yes);
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Delete);
    EXPECT_EQ(transferRows(), QStringList{"Front|0|REG2|ER - 7000|tEcrRptSam4s7000PLU|false"});
    EXPECT_EQ(rows(qb::moduleFolder(), "REG2.tEcrPrgSam4s7000PLUQBMapItems", {"MapNum"}).size(), 4);
    EXPECT_EQ(rows(qb::moduleFolder(), "REG2.tEcrPrgSam4s7000PLUQBDepTax", {"MapNum"}), QStringList{"1"});

    // While a new map is inserted, the items shown are its own (none) and nothing can be added.
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Insert);
    EXPECT_EQ(screen->grdSelected->model()->rowCount(), 0);
    EXPECT_FALSE(screen->grdSelected->isEnabled());
    EXPECT_FALSE(screen->btnAdd->isEnabled());
    EXPECT_FALSE(screen->btnAddAllMatch->isEnabled());
    // Cancel returns to the map that was current before, and its four items and the add buttons
    // come back with it.
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Cancel);
    ASSERT_EQ(screen->tblMainMap.value("MapName").toString(), "Front");
    EXPECT_EQ(screen->grdSelected->model()->rowCount(), 4);
    EXPECT_TRUE(screen->btnAdd->isEnabled());

    // Bread has no QuickBooks item: No keeps the screen, Yes drops the item and closes.
    ASSERT_EQ(screen->tblMainMap.value("MapName").toString(), "Front");
    dialogs.answerMessage(platform::MessageButton::No);
    // Leaving for another page is what closes the screen, so the check for rows without an item
    // runs inside this press. With No, the page does not change and nothing is deleted.
    press("Machine");
    EXPECT_EQ(dialogs.messageTexts().last(), "There are records that contain incomplete data. \r\nContinuing will delete "
                                              "these records. \r\nAre you sure you want to proceed?");
    EXPECT_EQ(shown<TPLUMap>(), screen);
    dialogs.answerMessage(platform::MessageButton::Yes);
    press("Machine");
    // The screen is no longer shown after Yes, so the rest is checked on the tables alone. PLU 99
    // is the one row that had no item.
    EXPECT_FALSE(shown<TPLUMap>());
    EXPECT_EQ(rows(qb::moduleFolder(), "REG2.tEcrPrgSam4s7000PLUQBMapItems", {"PLUCode"}),
              (QStringList{"17", "4011", "1234567890123456"}));
    // An answer left in the queue would mean that an expected question was not asked.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

// Two map names that differ only in case are one name, whatever the letters.
TEST_F(QbMapsTest, MapNamesDifferingOnlyInCaseAreOneName)
{
    registerFile("tEcrPrgSam4s7000PLU", {{{"PLUCode", 1}, {"Description", "Coffee"}}});
    listRow("QBInvItems", {{"ItemName", "State Tax"}, {"ItemType", "COMPTAX"}});
    listRow("QBAccounts", {{"AcctName", "Checking"}, {"AcctType", "BANK"}});
    auto* screen = openMap<TPLUMap>(0);
    ASSERT_TRUE(screen);
    for (const QString& name : {QString::fromUtf8("\u00c9dition"), QString::fromUtf8("\u00e9dition")}) {
        pressNav(screen->wwDBNavigator2, kit::DbNavigator::Insert);
        typeCell(screen->wwDBGrid1, "MapName", name);
        pick(screen->cboDeposit, "Checking");
        // Chosen each time, because a missing tax item raises a question and no answer is queued
        // in this test.
        pick(screen->cboSalesTax, "State Tax");
        pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    }
    // The second Post was refused, so the record is still being inserted. Cancel drops it, and the
    // first spelling remains in both the map table and AutoTransfer.
    EXPECT_EQ(screen->tblMainMap.state(), kit::DataTable::State::Insert);
    EXPECT_TRUE(dialogs.messageTexts().last().contains("already")) << qPrintable(dialogs.messageTexts().last());
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Cancel);
    EXPECT_EQ(rows(qb::moduleFolder(), "REG2.tEcrPrgSam4s7000PLUQBMap", {"MapName"}), QStringList{QString::fromUtf8("\u00c9dition")});
    EXPECT_EQ(transferRows(), QStringList{QString::fromUtf8("\u00c9dition|0|REG2|ER - 7000|tEcrRptSam4s7000PLU|false")});
}

// "+" on the maps' navigator, clicked at its place, puts the cursor in the new map's name:
// a name typed at once is the map's.
TEST_F(QbMapsTest, PlusPutsTheCursorInTheNewMapsName)
{
    registerFile("tEcrPrgSam4s7000PLU", {{{"PLUCode", 1}, {"Description", "Coffee"}}});
    listRow("QBAccounts", {{"AcctName", "Checking"}, {"AcctType", "BANK"}});
    auto* screen = openMap<TPLUMap>(0);
    ASSERT_TRUE(screen);
    // Focus is reported only within the active window, and focusWidget() below would otherwise
    // give null.
    screen->window()->activateWindow();
    QToolButton* plus = screen->wwDBNavigator2->button(kit::DbNavigator::Insert);
    QWidget* window = plus->window();
    const QPoint at = plus->mapTo(window, plus->rect().center());
    // childAt finds the topmost visible child at that point, so a button that is hidden or covered
    // by another widget fails here. A click sent straight to the button would not show that.
    ASSERT_EQ(window->childAt(at), plus);
    QTest::mouseClick(plus, Qt::LeftButton, Qt::NoModifier, plus->rect().center());
    QApplication::processEvents();
    ASSERT_EQ(screen->tblMainMap.state(), kit::DataTable::State::Insert);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // The focus is expected on the cell's editor, which lies inside the grid, so ancestry is
    // tested and not equality.
    EXPECT_TRUE(screen->wwDBGrid1->isAncestorOf(focused)) << focused->metaObject()->className();
    // The keys go to whatever holds the focus, without a cell being opened first; typeCell would
    // hide a missing focus.
    QTest::keyClicks(focused, "MAIN MAP");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    // The Post is refused for want of a deposit account, but the typed name must already have
    // reached the record by then.
    EXPECT_EQ(screen->tblMainMap.value("MapName"), "MAIN MAP");
    EXPECT_EQ(dialogs.messageTexts().last(), "Please Specify a Deposit Account");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Cancel);
}

// Nothing is registered here, so the machine has no MachinePrgs row for a PLU file. The screen is
// still shown, with opened() false, and a message tells why.
TEST_F(QbMapsTest, PluMapWithoutPlusSaysSo)
{
    auto* screen = openMap<TPLUMap>(0);
    EXPECT_EQ(dialogs.messageTexts().last(), "You currently have no PLUs set up in Polling for this Machine.");
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->opened());
    // No map was made: closing leaves no transfer row.
    press("Machine");
    EXPECT_TRUE(transferRows().isEmpty());
}

TEST_F(QbMapsTest, TimeKeepingIsNotOfferedWithoutAnEmployeeFile)
{
    // A Sharp 410, a TEC 1595 and a Casio keep no employee file for QuickBooks.
    for (int maker : {2, 3, 4}) {
        // Puts the maker into any failure message, as the same checks run once for each of the
        // three.
        SCOPED_TRACE(maker);
        selectMachineAs("REG2", maker, 0, 0);
        openMap<QbMapScreen>(3);
        EXPECT_EQ(dialogs.messageTexts().last(), "Time Keeping Not Supported for this Register");
        EXPECT_FALSE(shown<QbMapScreen>());
    }
}

// Employee 1 clocks in as a cook (job code 3) and a server (5), employee 2 as a server; the
// register's job codes and the QuickBooks payroll items and employees as imported.
class QbTimeKeepingTest : public QbMapsTest, public QbExportFixtures {
protected:
    void SetUp() override
    {
        // The base makes the machine and the list tables; prepareExport comes after it and adds
        // AllPolls and AutoTransfer. The employee file is registered further down because
        // prepareExport covers only the other three map types.
        QbMapsTest::SetUp();
        prepareExport();
        // ANNA's second code sits in JobCode3, behind a 0, so the screen has to look at all six
        // fields and not stop at the first empty one.
        registerFile("tEcrPrgSam4s7000Employee",
                     {{{"EmpNumber", 1}, {"Description", "ANNA"}, {"JobCode1", 3}, {"JobCode2", 0}, {"JobCode3", 5},
                       {"JobCode4", 0}, {"JobCode5", 0}, {"JobCode6", 0}},
                      {{"EmpNumber", 2}, {"Description", "BOB"}, {"JobCode1", 5}, {"JobCode2", 0}, {"JobCode3", 0},
                       {"JobCode4", 0}, {"JobCode5", 0}, {"JobCode6", 0}}});
        registerFile("tEcrPrgSam4s7000JobCode", {{{"JobCode", 3}, {"Description", "Cook"}},
                                                 {{"JobCode", 5}, {"Description", "Server"}}});
        for (const char* pay : {"Hourly Wage", "Overtime"})
            listRow("QBPayItems", {{"PayItemName", pay}});
        for (const char* name : {"Jane Doe", "John Roe"})
            listRow("QBEmployee", {{"EmpName", name}});
    }
    QStringList items()
    {
        // A row reads map, employee, job code, overtime switch, pay item, QuickBooks employee,
        // overtime item. Thus 2|1|3|||| is employee 1 of map 2 as a cook with nothing chosen yet,
        // the switch included.
        return rows(qb::moduleFolder(), "REG2.tEcrPrgSam4s7000EmployeeQBMapItems",
                    {"MapNum", "EmployeeNum", "JobCode", "IncludeOT", "QBPayItem", "QBEmployee", "OTPayItem"});
    }
    static QString shownCell(kit::DbGrid* grid, int row, const char* field)
    {
        // Gives the text the grid displays, which in a looked-up column differs from the stored
        // value: ANNA for employee 1, Server for job code 5.
        return grid->tableModel()->index(row, grid->tableModel()->columnOf(field)).data().toString();
    }
};

// Follows one map from an empty screen to the written file, so each stage builds on the rows that
// the stage before it left behind.
TEST_F(QbTimeKeepingTest, MapIsCreatedFilledCheckedDeletedAndTransferred)
{
    auto* screen = openMap<TTKMap>(3);
    ASSERT_TRUE(screen) << qPrintable(dialogs.messageTexts().join('|'));
    EXPECT_TRUE(screen->opened());
    EXPECT_EQ(screen->lblCurrentProgram->text(), "Time Keeping Mapping");
    EXPECT_LE(screen->minimumSizeHint().width(), 1280);
    EXPECT_LE(screen->minimumSizeHint().height(), 800);
    EXPECT_EQ(screen->btnAddAll->text(), "Add All Employees");
    EXPECT_EQ(screen->btnAddAll->toolTip(), "Adds all Register Groups to the Table");
    // Each entry is the text shown, a tab, and the value stored. In the two QuickBooks lists both
    // halves are the same name.
    EXPECT_EQ(screen->employees(), (QStringList{"ANNA\t1", "BOB\t2"}));
    EXPECT_EQ(screen->jobCodes(), (QStringList{"Cook\t3", "Server\t5"}));
    EXPECT_EQ(screen->payItems(), (QStringList{"Hourly Wage\tHourly Wage", "Overtime\tOvertime"}));
    EXPECT_EQ(screen->qbEmployees(), (QStringList{"Jane Doe\tJane Doe", "John Roe\tJohn Roe"}));
    EXPECT_FALSE(screen->grdSelected->isEnabled());
    EXPECT_FALSE(screen->btnAddAll->isEnabled());

    // The table numbers the maps: a deleted map's number is not given again, and its items
    // and transfer row go with it.
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Insert);
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    EXPECT_EQ(dialogs.messageTexts().last(), "Please Specify a Map Name");
    typeCell(screen->wwDBGrid1, "MapName", "Weekly");
    // A time map needs a name and nothing more, so this Post goes through without accounts or a
    // question.
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    EXPECT_EQ(screen->tblMainMap.value("MapNum").toInt(), 1);
    QTest::mouseClick(screen->btnAddAll, Qt::LeftButton);
    // ANNA has codes 3 and 5 and BOB has 5, which makes three items.
    EXPECT_EQ(items().size(), 3);
    dialogs.answerMessage(platform::MessageButton::Yes);
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Delete);
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(transferRows().isEmpty());
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Insert);
    typeCell(screen->wwDBGrid1, "MapName", "Hours");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    // Counting the maps, or taking the highest number plus one, would give 1 again, as the table
    // was empty when this map was inserted.
    EXPECT_EQ(screen->tblMainMap.value("MapNum").toInt(), 2);
    EXPECT_EQ(screen->lblMapName->text(), "Hours");
    EXPECT_EQ(transferRows(), QStringList{"Hours|3|REG2|ER - 7000|tEcrRptSam4s7000TimeKeeping|false"});

    // One item per job code an employee has (job code 0 is none); adding all again adds nothing.
    QTest::mouseClick(screen->btnAddAll, Qt::LeftButton);
    QTest::mouseClick(screen->btnAddAll, Qt::LeftButton);
    EXPECT_EQ(items(), (QStringList{"2|1|3||||", "2|1|5||||", "2|2|5||||"}));
    EXPECT_EQ(shownCell(screen->grdSelected, 0, "EmployeeNum"), "ANNA");
    EXPECT_EQ(shownCell(screen->grdSelected, 1, "JobCode"), "Server");
    EXPECT_EQ(cellChoices(screen->grdSelected, "JobCode"), (QStringList{"Cook", "Server"}));

    // ANNA as a cook, with overtime; as a server only her QuickBooks name; BOB without one.
    screen->grdSelected->gotoRow(0);
    chooseCell(screen->grdSelected, "QBPayItem", "Hourly Wage");
    chooseCell(screen->grdSelected, "QBEmployee", "Jane Doe");
    chooseCell(screen->grdSelected, "OTPayItem", "Overtime");
    // IncludeOT has no drop-down: its cell is made the current one and Space switches it on.
    screen->grdSelected->setCurrentIndex(
        screen->grdSelected->tableModel()->index(0, screen->grdSelected->tableModel()->columnOf("IncludeOT")));
    QTest::keyClick(screen->grdSelected, Qt::Key_Space);
    pressNav(screen->wwDBNavigator1, kit::DbNavigator::Post);
    screen->grdSelected->gotoRow(1);
    chooseCell(screen->grdSelected, "QBEmployee", "Jane Doe");
    pressNav(screen->wwDBNavigator1, kit::DbNavigator::Post);
    screen->grdSelected->gotoRow(2);
    chooseCell(screen->grdSelected, "QBPayItem", "Hourly Wage");
    pressNav(screen->wwDBNavigator1, kit::DbNavigator::Post);
    // The second item has an employee but no pay item, the third a pay item but no employee. This
    // is the difference the closing check has to make.
    EXPECT_EQ(items(), (QStringList{"2|1|3|true|Hourly Wage|Jane Doe|Overtime", "2|1|5|||Jane Doe|",
                                    "2|2|5||Hourly Wage||"}));

    // A missing payroll item makes an item incomplete, a missing QuickBooks employee does not.
    dialogs.answerMessage(platform::MessageButton::No);
    press("Machine");
    EXPECT_EQ(dialogs.messageTexts().last(), "There are records that contain incomplete data. \r\nContinuing will delete "
                                              "these records. \r\nAre you sure you want to proceed?");
    EXPECT_EQ(shown<TTKMap>(), screen);
    dialogs.answerMessage(platform::MessageButton::Yes);
    press("Machine");
    EXPECT_FALSE(shown<TTKMap>());
    // ANNA's server item is gone for want of a pay item, and BOB's stays although it names no
    // QuickBooks employee.
    EXPECT_EQ(items(), (QStringList{"2|1|3|true|Hourly Wage|Jane Doe|Overtime", "2|2|5||Hourly Wage||"}));

    // BOB's QuickBooks name added later on the same screen.
    screen = openMap<TTKMap>(3);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->tblMainMap.value("MapName").toString(), "Hours");
    // Row 1 is BOB now: ANNA's server item, which stood there before, was deleted when the screen
    // closed.
    screen->grdSelected->gotoRow(1);
    chooseCell(screen->grdSelected, "QBEmployee", "John Roe");
    pressNav(screen->wwDBNavigator1, kit::DbNavigator::Post);
    press("Machine");

    // A time-keeping poll written through the map from the Transfer page. Worked by hand:
    // ANNA cooked 7.50 hours (hours and hundredths: 07:30) with 2 h 15 min overtime (hours
    // and minutes: 02:15), both as Jane Doe; her 0 hours as a server are not mapped any more;
    // BOB served 4.75 hours (04:45) as John Roe, his 1 h 10 min overtime left out by the map;
    // clerk 3 is not mapped. One line per activity, dated with the poll.
    const qint64 poll = addPoll("tEcrRptSam4s7000TimeKeeping", QDateTime(QDate(2026, 12, 14), QTime(22, 5)), "Z", 1);
    // addPoll has to come first, as it creates the report tables these rows go into and gives the
    // id they carry.
    fillTimePoll(poll);
    press("Transfer");
    click("Transfer", 0);
    auto* transfer = shown<TManualTransfer>();
    ASSERT_TRUE(transfer);
    transfer->rgpReportType->button(qb::TimeKeepingMap)->click();
    // Choosing the report type fills the box, and the map just made is selected without a further
    // step.
    EXPECT_EQ(transfer->cboMapName->currentText(), "Hours");
    ASSERT_TRUE(transfer->btnTransfer->isEnabled());
    kit::DbGrid* polls = transfer->grdPolls;
    ASSERT_EQ(polls->tableModel()->rowCount(), 1);
    // The poll is chosen by a click into its row. visualRect gives viewport coordinates, so the
    // click goes to the viewport and not to the grid itself.
    QTest::mouseClick(polls->viewport(), Qt::LeftButton, {}, polls->visualRect(polls->tableModel()->index(0, 0)).center());
    // Queued before the click, like the answers to messages, since the file name is asked for
    // during the transfer.
    answerFile(home.filePath("time.iif"));
    QTest::mouseClick(transfer->btnTransfer, Qt::LeftButton);
    EXPECT_EQ(ReadWholeFile(home.filePath("time.iif")),
              QByteArray("!TIMEACT\tDATE\tEMP\tPITEM\tDURATION\tNOTE\r\n"
                         "TIMEACT\t12/14/26\tJane Doe\tHourly Wage\t07:30\tVantrel Time Keeping Information\r\n"
                         "TIMEACT\t12/14/26\tJane Doe\tOvertime\t02:15\tVantrel Time Keeping Information\r\n"
                         "TIMEACT\t12/14/26\tJohn Roe\tHourly Wage\t04:45\tVantrel Time Keeping Information\r\n"));
    // Only the beginning is compared; it includes the path that was given as the answer.
    EXPECT_TRUE(dialogs.messageTexts().constLast().startsWith("The Manual Transfer file has been created( " +
                                                             home.filePath("time.iif") + ")."))
        << qPrintable(dialogs.messageTexts().constLast());
    // The poll is marked as transferred under the id that addPoll returned, and no other poll is
    // marked.
    EXPECT_EQ(transferred(), QSet<qint64>{poll});
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(QbTimeKeepingTest, SaysWhatIsMissing)
{
    // No employees saved from the register.
    platform::Table employees(dataFolder(), "22.tEcrPrgSam4s7000Employee");
    // SetUp has filled the file with ANNA and BOB. Emptying it keeps the table itself, so the
    // screen opens and the shortage shows only when employees are added.
    employees.open();
    employees.emptyTable();
    employees.close();
    auto* screen = openMap<TTKMap>(3);
    ASSERT_TRUE(screen);
    // The map has to be posted first, because Add All stays disabled without one and could not
    // report the empty file.
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Insert);
    typeCell(screen->wwDBGrid1, "MapName", "Hours");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    QTest::mouseClick(screen->btnAddAll, Qt::LeftButton);
    EXPECT_EQ(dialogs.messageTexts().last(), "There are currently NO Employees defined in Polling.");
    // The map holds no items, so none is incomplete and closing needs no answer.
    press("Machine");

    // QuickBooks lists not imported yet: the employees say so, the payroll items stop the opening.
    const auto dropList = [](const char* table) {
        // The pattern takes each file of the table whatever its extension, so no companion file of
        // the deleted list stays behind.
        for (const QString& name : QDir(qb::moduleFolder()).entryList({QString(table) + ".*"}))
            ASSERT_TRUE(QFile::remove(qb::moduleFolder() + "/" + name));
    };
    dropList("QBEmployee");
    screen = openMap<TTKMap>(3);
    ASSERT_TRUE(screen);
    EXPECT_EQ(dialogs.messageTexts().last(), "The QB Employee table has not yet been created. Please refer to the Import "
                                              "QB File area of the Setup Options.");
    // A missing employee list does not stop the opening: the pay items are loaded all the same.
    EXPECT_EQ(screen->payItems().size(), 2);
    press("Machine");
    dropList("QBPayItems");
    const qsizetype before = dialogs.messages.size();
    openMap<TTKMap>(3);
    // QBEmployee is still missing as well. Exactly one new message shows that the opening stops at
    // the payroll items and does not go on to report the employees.
    ASSERT_EQ(dialogs.messages.size(), before + 1);
    EXPECT_EQ(dialogs.messageTexts().last(), "The QB Pay Items table has not yet been created. Please refer to the Import "
                                              "QB File area of the Setup Options.");
}

// Needs no machine, screen or tables, as accountRuleMessage is static and is given the three texts
// alone.
TEST(FinancialMapRules, RefuseInOrder)
{
    // Credit comes before debit, in the order of the call below, so in the Sales case only the
    // credit account is filled. An empty refusal means that the record is accepted.
    struct Case {
        const char* credit;
        const char* debit;
        const char* name;
        const char* refusal;
    };
    // Two empty accounts count as equal, hence the first case. The pairs of two special accounts
    // carry a name, so that only the rule on the pair can refuse them. The name is asked for when
    // a receivable or tax account meets an ordinary one such as Checking.
    const Case cases[] = {
        {"", "", "", "A record can not have the same credit and debit accounts."},
        {"Checking", "Checking", "x", "A record can not have the same credit and debit accounts."},
        {"Accounts Receivable", "Accounts Payable", "x", "A record can not contain BOTH Accounts Payable and Accounts Receivable"},
        {"Accounts Payable", "Accounts Receivable", "x", "A record can not contain BOTH Accounts Payable and Accounts Receivable"},
        {"Sales Tax Payable", "Accounts Payable", "x",
         "A record can not contain BOTH Sales Tax Payable and Accounts Payable/Accounts Receivable"},
        {"Accounts Payable", "Sales Tax Payable", "x",
         "A record can not contain BOTH Sales Tax Payable and Accounts Payable/Accounts Receivable"},
        {"Sales Tax Payable", "Accounts Receivable", "x",
         "A record can not contain BOTH Sales Tax Payable and Accounts Payable/Accounts Receivable"},
        {"Accounts Receivable", "Sales Tax Payable", "x",
         "A record can not contain BOTH Sales Tax Payable and Accounts Payable/Accounts Receivable"},
        {"Accounts Receivable", "Checking", "", "You need to specify a Customer/Vendor for this record."},
        {"Checking", "Sales Tax Payable", "", "You need to specify a Customer/Vendor for this record."},
        {"Accounts Receivable", "Checking", "Walk-in", ""},
        {"Sales", "", "", ""},   // a debit alone is allowed
        {"accounts receivable", "Checking", "", ""},   // names compared with case
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFinancialMap::accountRuleMessage(c.credit, c.debit, c.name), c.refusal) << c.credit << " / " << c.debit;
}

TEST_F(QbMapsTest, FinancialMapIsFilledCheckedAndClosed)
{
    // Numbers 1 and 3 share the name CASH. An item of this map refers to a total by its text and
    // holds no number, so the two cannot be told apart there.
    registerFile("tEcrPrgSam4s7000FinancialMsg", {{{"Number", 1}, {"Description", "CASH"}},
                                                  {{"Number", 2}, {"Description", "CHECK"}},
                                                  {{"Number", 3}, {"Description", "CASH"}},
                                                  {{"Number", 4}, {"Description", "CHARGE"}}});
    listRow("QBAccounts", {{"AcctName", "Checking"}, {"AcctType", "BANK"}});
    listRow("QBAccounts", {{"AcctName", "Accounts Receivable"}, {"AcctType", "AR"}});
    listRow("QBAccounts", {{"AcctName", "Accounts Payable"}, {"AcctType", "AP"}});
    listRow("QBAccounts", {{"AcctName", "Estimates"}, {"AcctType", "NONPOSTING"}});
    listRow("QBCustomer", {{"CustName", "Walk-in"}});
    listRow("QBVendors", {{"VendorName", "State Board"}});
    listRow("QBClasses", {{"ClassName", "Front"}});

    auto* screen = openMap<TFinancialMap>(1);
    ASSERT_TRUE(screen) << qPrintable(dialogs.messageTexts().join('|'));
    EXPECT_EQ(screen->lblCurrentProgram->text(), "Financial/Transaction Mapping");
    // The accounts come in alphabetical order, not in the order they were listed, and the
    // NONPOSTING one is left out.
    EXPECT_EQ(screen->accounts(), (QStringList{"Accounts Payable", "Accounts Receivable", "Checking"}));
    EXPECT_EQ(screen->cboClass->items(), QStringList{"Front"});
    EXPECT_LE(screen->minimumSizeHint().width(), 1280);

    // The class is optional.
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Insert);
    typeCell(screen->wwDBGrid1, "MapName", "Totals");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    EXPECT_EQ(screen->tblMainMap.state(), kit::DataTable::State::Browse) << qPrintable(dialogs.messageTexts().join('|'));
    EXPECT_EQ(transferRows(), QStringList{"Totals|1|REG2|ER - 7000|tEcrRptSam4s7000Financial|false"});

    // Two totals named alike give one item; items come without accounts.
    QTest::mouseClick(screen->btnAddAll, Qt::LeftButton);
    const QString items = "REG2.tEcrPrgSam4s7000FinancialMsgQBMapItems";
    const QStringList fields{"DataItem", "CreditAcct", "DebitAcct", "VendCustName"};
    // These rows would not pass the account rules, as both accounts are empty. Adding in bulk does
    // not apply the rules; they are met on a Post by hand, and closing drops what is still
    // unfinished.
    EXPECT_EQ(rows(qb::moduleFolder(), items, fields), (QStringList{"CASH|||", "CHARGE|||", "CHECK|||"}));

    // Edited by hand, the rules hold; the customer list follows the accounts.
    screen->grdSelected->gotoRow(0);
    chooseCell(screen->grdSelected, "CreditAcct", "Checking");
    chooseCell(screen->grdSelected, "DebitAcct", "Checking");
    pressNav(screen->wwDBNavigator1, kit::DbNavigator::Post);
    EXPECT_EQ(dialogs.messageTexts().last(), "A record can not have the same credit and debit accounts.");
    // The refused row is still being edited with Checking on both sides, so changing the credit
    // account alone is enough to get past the first rule and on to the next.
    chooseCell(screen->grdSelected, "CreditAcct", "Accounts Receivable");
    pressNav(screen->wwDBNavigator1, kit::DbNavigator::Post);
    EXPECT_EQ(dialogs.messageTexts().last(), "You need to specify a Customer/Vendor for this record.");
    // Accounts Receivable calls for a customer and Accounts Payable for a vendor, so the same
    // column offers Walk-in here and State Board once the credit account has changed.
    EXPECT_EQ(cellChoices(screen->grdSelected, "VendCustName"), QStringList{"Walk-in"});
    chooseCell(screen->grdSelected, "VendCustName", "Walk-in");
    pressNav(screen->wwDBNavigator1, kit::DbNavigator::Post);
    EXPECT_EQ(screen->tblSelected.state(), kit::DataTable::State::Browse);
    chooseCell(screen->grdSelected, "CreditAcct", "Accounts Payable");
    EXPECT_EQ(cellChoices(screen->grdSelected, "VendCustName"), QStringList{"State Board"});
    // Drops the switch to Accounts Payable, so the row keeps the complete values posted before.
    // The check after closing therefore finds Accounts Receivable with Walk-in.
    screen->tblSelected.cancel();

    // Closing: the two totals without a debit account go, the complete one stays.
    dialogs.answerMessage(platform::MessageButton::Yes);
    press("Machine");
    EXPECT_FALSE(shown<TFinancialMap>());
    EXPECT_EQ(rows(qb::moduleFolder(), items, fields), QStringList{"CASH|Accounts Receivable|Checking|Walk-in"});
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(QbMapsTest, GroupMapIsFilledKeepsNumberAndNameTogetherAndNeedsBothAccounts)
{
    registerFile("tEcrPrgSam4s7000Group", {{{"Number", 1}, {"Description", "FOOD"}},
                                           {{"Number", 2}, {"Description", "DRINK"}},
                                           {{"Number", 20}, {"Description", "TOBACCO"}}});
    listRow("QBClasses", {{"ClassName", "Bar"}});
    listRow("QBClasses", {{"ClassName", "Kitchen"}});
    listRow("QBAccounts", {{"AcctName", "Sales"}, {"AcctType", "INC"}});
    listRow("QBAccounts", {{"AcctName", "Checking"}, {"AcctType", "BANK"}});
    // OASSET is accepted for the total account here, unlike the deposit account of the PLU map,
    // while EXP appears in neither box.
    listRow("QBAccounts", {{"AcctName", "Furniture"}, {"AcctType", "OASSET"}});
    listRow("QBAccounts", {{"AcctName", "Payroll"}, {"AcctType", "EXP"}});

    auto* screen = openMap<TGroupMap>(2);
    ASSERT_TRUE(screen) << qPrintable(dialogs.messageTexts().join('|'));
    EXPECT_EQ(screen->lblCurrentProgram->text(), "Group Mapping");
    // The two lists run in parallel: the entries at one position belong to the same group, as 20
    // does to TOBACCO.
    EXPECT_EQ(screen->groupNumbers(), (QStringList{"1", "2", "20"}));
    EXPECT_EQ(screen->groupNames(), (QStringList{"FOOD", "DRINK", "TOBACCO"}));
    EXPECT_EQ(screen->cboIncome->items(), QStringList{"Sales"});
    EXPECT_EQ(screen->cboDeposit->items(), (QStringList{"Checking", "Furniture"}));
    EXPECT_FALSE(screen->btnAddAll->isEnabled());
    EXPECT_LE(screen->minimumSizeHint().width(), 1280);

    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Insert);
    typeCell(screen->wwDBGrid1, "MapName", "Departments");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    EXPECT_EQ(dialogs.messageTexts().last(), "Please Specify an Income Account");
    pick(screen->cboIncome, "Sales");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    EXPECT_EQ(dialogs.messageTexts().last(), "Please Specify a Total Account");
    pick(screen->cboDeposit, "Furniture");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    EXPECT_EQ(screen->tblMainMap.state(), kit::DataTable::State::Browse);
    // MapNum ties this row to the map, and both accounts must be filled before it is written, as
    // the two refusals above show.
    EXPECT_EQ(rows(qb::moduleFolder(), "REG2.tEcrPrgSam4s7000GroupQBAccts", {"MapNum", "IncAcct", "TotalAcct"}),
              QStringList{"1|Sales|Furniture"});
    EXPECT_EQ(transferRows(), QStringList{"Departments|2|REG2|ER - 7000|tEcrRptSam4s7000Group|false"});

    // Add All Groups twice adds each group once, without a class.
    const QString items = "REG2.tEcrPrgSam4s7000GroupQBMapItems";
    const QStringList fields{"GroupNum", "GroupName", "ClassName"};
    QTest::mouseClick(screen->btnAddAll, Qt::LeftButton);
    QTest::mouseClick(screen->btnAddAll, Qt::LeftButton);
    EXPECT_EQ(rows(qb::moduleFolder(), items, fields), (QStringList{"1|FOOD|", "2|DRINK|", "20|TOBACCO|"}));

    // By hand, in a second map: the second name gives number 2, number 20 gives its name.
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Insert);
    typeCell(screen->wwDBGrid1, "MapName", "By hand");
    pick(screen->cboIncome, "Sales");
    pick(screen->cboDeposit, "Checking");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    // The three items of the first map stay stored but do not belong to this one, so the new map
    // starts empty.
    EXPECT_EQ(screen->tblSelected.recordCount(), 0);
    pressNav(screen->wwDBNavigator1, kit::DbNavigator::Insert);
    chooseCell(screen->grdSelected, "GroupName", "DRINK");
    chooseCell(screen->grdSelected, "ClassName", "Bar");
    pressNav(screen->wwDBNavigator1, kit::DbNavigator::Post);
    pressNav(screen->wwDBNavigator1, kit::DbNavigator::Insert);
    chooseCell(screen->grdSelected, "GroupNum", "20");
    chooseCell(screen->grdSelected, "ClassName", "Kitchen");
    pressNav(screen->wwDBNavigator1, kit::DbNavigator::Post);
    EXPECT_EQ(rows(qb::moduleFolder(), items, {"MapNum", "GroupNum", "GroupName", "ClassName"}),
              (QStringList{"1|1|FOOD|", "1|2|DRINK|", "1|20|TOBACCO|", "2|2|DRINK|Bar", "2|20|TOBACCO|Kitchen"}));

    // Every group of the current map has its class: the screen closes without a question.
    const int asked = dialogs.messageTexts().size();
    press("Machine");
    EXPECT_FALSE(shown<TGroupMap>());
    // The three rows of the first map have no class, and yet no question appears, so the check at
    // closing looks at the current map only.
    EXPECT_EQ(dialogs.messageTexts().size(), asked) << qPrintable(dialogs.messageTexts().last());
    EXPECT_EQ(transferRows().size(), 2);
}

TEST_F(QbMapsTest, GroupMapSaysWhatIsMissing)
{
    // Creates the file without any row, which is a different case from the missing file at the
    // end: here the screen opens and the shortage shows at Add All.
    registerFile("tEcrPrgSam4s7000Group", {});
    listRow("QBAccounts", {{"AcctName", "Sales"}, {"AcctType", "INC"}});
    listRow("QBAccounts", {{"AcctName", "Checking"}, {"AcctType", "BANK"}});
    auto* screen = openMap<TGroupMap>(2);
    ASSERT_TRUE(screen);
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Insert);
    typeCell(screen->wwDBGrid1, "MapName", "Empty");
    pick(screen->cboIncome, "Sales");
    pick(screen->cboDeposit, "Checking");
    pressNav(screen->wwDBNavigator2, kit::DbNavigator::Post);
    QTest::mouseClick(screen->btnAddAll, Qt::LeftButton);
    EXPECT_EQ(dialogs.messageTexts().last(), "There are currently NO Groups/Departments defined in Polling.");

    ASSERT_TRUE(QFile::remove(qb::moduleFolder() + "/QBClasses.dat"));
    // The mode and the machine are chosen already, so the page is opened directly and not through
    // openMap.
    press("Map Setup");
    click("Map Setup", 2);
    EXPECT_EQ(dialogs.messageTexts().last(),
              "The Classes table has not yet been created. Please refer to the Import QB File area of the Setup Options.");

    QFile::remove(dataFolder() + "/22.tEcrPrgSam4s7000Group.dat");
    press("Map Setup");
    click("Map Setup", 2);
    // The MachinePrgs row is still there and gives program id 22, so the message can name the
    // whole table although its file is gone.
    EXPECT_EQ(dialogs.messageTexts().last(),
              "An error occurred trying to Access the 22.tEcrPrgSam4s7000Group.dat table. Please make sure \r\nit "
              "exists in Polling.");
}

}  // namespace
