#include "shell/maint/tfrmbasemaintgrid.h"
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include "engine/testing/ecrtestbed.h"   // RecordingProgress
#include "platform/table/tablesession.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/incrementalsearch.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/tablefixture.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/maintsandbox.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QTest>

using kit::DataTable;
using kit::DbNavigator;
using kit::testing::ClickAtItsPlace;
using maint::testing::FakeProgram;
using maint::testing::MaintSandbox;
using State = DataTable::State;

namespace {

// A setup screen: its table belongs to no register file.
class SetupScreen : public TfrmBaseMaintGridDetail {
public:
    using TfrmBaseMaintGridDetail::TfrmBaseMaintGridDetail;
    bool TakesProgrammingDefaults() const override { return false; }
};

template <class Screen> class GridScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx.createDept();
        fx.fillDept({{1, "Food", 1.5}, {2, "Drink", 2.25}, {3, "Tobacco", 9.0}, {4, "Misc", 0.5}, {5, "Bakery", 3}});
        program.defaults = [](platform::Table& t) {
            t.setValue("Description", "New department");
            t.setValue("Price", 1.0);
        };
        screen = std::make_unique<Screen>(nullptr, nullptr);
        screen->tblToUse.setTableName("Dept");
        screen->resize(800, 600);
        screen->show();   // the grid base opens the table in the Polling data folder
    }
    DataTable& table() { return screen->tblToUse; }
    DbNavigator* navigator() { return screen->wwDBNavigator1; }

    // Every row as the file holds it: number, description, price and modification stamp.
    QList<QVariantList> stored()
    {
        QList<QVariantList> rows;
        for (const char* field : {"DeptNumber", "Description", "Price", "dtModified"})
            rows << fx.column("Dept", field);
        return rows;
    }
    // The grid's cell of `row` and `field` clicked with the mouse, as a user picks a cell.
    void clickCell(int row, const QString& field) { maint::testing::ClickGridCell(screen->grdData, row, field); }
    // The cell being typed in, or nullptr.
    QLineEdit* openCell()
    {
        for (QLineEdit* cell : screen->grdData->template findChildren<QLineEdit*>())
            if (cell->isVisible())
                return cell;
        return nullptr;
    }

    QStringList messages() const { return box.dialogs.messageTexts(); }

    // The grid shows chosen the record the cursor is on, department `number`: its row is the
    // current row, carries the row mark and is the one row highlighted (in a grid of several
    // rows selectable, none may be highlighted until one is clicked).
    void expectChosen(int number, bool clicked, const char* after)
    {
        SCOPED_TRACE(after);
        kit::DbGrid* grid = screen->grdData;
        const int row = grid->tableModel()->currentRow();
        ASSERT_GE(row, 0);
        EXPECT_EQ(table().value("DeptNumber"), number);
        EXPECT_EQ(grid->tableModel()->value(row, "DeptNumber"), number);
        EXPECT_EQ(grid->currentIndex().row(), row);
        EXPECT_EQ(grid->tableModel()->headerData(row, Qt::Vertical).toString(), QString(QChar(0x25B6)));
        const QList<int> highlighted = maint::testing::HighlightedGridRows(grid);
        if (clicked || !grid->multiSelect())
            EXPECT_EQ(highlighted, QList<int>{row});
        else
            EXPECT_TRUE(highlighted.isEmpty() || highlighted == QList<int>{row}) << highlighted.size();
    }
    // The row of department `number` in the grid's order.
    int rowOf(int number) const { return maint::testing::GridRowWhere(screen->grdData, "DeptNumber", number); }
    // "+" with `number` typed into the new row's first cell, which "+" opens.
    void plusTyping(const char* number)
    {
        ClickAtItsPlace(navigator()->button(DbNavigator::Insert));
        ASSERT_EQ(table().state(), State::Insert);
        QTest::keyClicks(QApplication::focusWidget(), number);
    }

    kit::testing::TableFixture fx;
    MaintSandbox box{fx.folder()};
    FakeProgram& program = box.useProgram();
    std::unique_ptr<Screen> screen;
};

using GridTest = GridScreenTest<TfrmBaseMaintGridDetail>;
using GridOnlyTest = GridScreenTest<TfrmBaseMaintGrid>;

constexpr auto kCtrlPad = Qt::ControlModifier | Qt::KeypadModifier;

TEST_F(GridTest, TheGridOpensTheTableInTheDataFolderAndCountsRecords)
{
    ASSERT_TRUE(table().isOpen());
    EXPECT_EQ(screen->lblRecordCount->text(), "Record  1  of  5");
    table().setRecNo(3);
    EXPECT_EQ(screen->lblRecordCount->text(), "Record  3  of  5");
    table().append();   // while inserting both numbers are the record count
    EXPECT_EQ(screen->lblRecordCount->text(), "Record  5  of  5");
}

// The modification stamp a post sets takes no typing in the grid of every column: what a user
// typed there would be replaced by the post's stamp without a word.
TEST_F(GridOnlyTest, TheStampAPostSetsTakesNoTyping)
{
    QApplication::setActiveWindow(screen.get());
    const kit::DbTableModel* model = screen->grdData->tableModel();
    const int stamp = model->columnOf("dtModified");
    ASSERT_GE(stamp, 0);
    EXPECT_FALSE(model->index(0, stamp).flags() & Qt::ItemIsEditable);
    clickCell(0, "dtModified");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(openCell(), nullptr) << "a cell opened for typing over the stamp";
    EXPECT_TRUE(model->index(0, model->columnOf("Description")).flags() & Qt::ItemIsEditable);
    EXPECT_EQ(table().state(), State::Browse);
}

TEST_F(GridTest, ANewRowGetsStampsAndTheProgrammingDefaults)
{
    table().append();
    EXPECT_EQ(table().value("Description"), "New department");
    EXPECT_EQ(table().value("Price"), 1.0);
    EXPECT_FALSE(table().isNull("dtAdded"));
    table().cancel();

    program.perRecord = false;   // a file that fills its table at once is not asked per row
    table().append();
    EXPECT_TRUE(table().isNull("Description"));
    EXPECT_FALSE(table().isNull("dtAdded"));
}

TEST_F(GridTest, ACopiedRowKeepsTheCopiedValuesAndTheMarkIsGoneAfterwards)
{
    table().setRecNo(3);
    screen->btnCopyClick();
    EXPECT_EQ(table().state(), State::Insert);
    EXPECT_EQ(table().value("Description"), "Tobacco");
    EXPECT_EQ(table().value("Price"), 9.0);
    EXPECT_FALSE(table().isNull("dtAdded"));
    EXPECT_FALSE(CopyingRecord);
    table().setValue("DeptNumber", 30);
    table().post();

    // a screen that detached the new-row handler does not leave the mark for the next one
    table().onNewRecord = nullptr;
    screen->btnCopyClick();
    EXPECT_FALSE(CopyingRecord);
    table().cancel();
}

TEST(GridSetupScreen, SetupScreensTakeNoProgrammingDefaultsAndACopyThereLeavesNoMark)
{
    kit::testing::TableFixture fx;
    fx.createDept("Store");
    fx.fillDept({{1, "Main", 0}}, "Store");
    MaintSandbox box(fx.folder());
    box.useProgram().defaults = [](platform::Table& t) { t.setValue("Description", "default"); };
    SetupScreen stores(nullptr, nullptr);
    stores.tblToUse.setTableName("Store");
    stores.show();
    stores.tblToUse.append();
    EXPECT_TRUE(stores.tblToUse.isNull("Description"));
    stores.tblToUse.cancel();
    stores.btnCopyClick();
    EXPECT_EQ(stores.tblToUse.value("Description"), "Main");
    EXPECT_FALSE(CopyingRecord);
}

TEST_F(GridTest, TypingInADetailFieldAndMovingRowsPostsTheChange)
{
    auto* edit = new kit::DbEdit(screen->detailArea());
    screen->detailArea()->layout()->addWidget(edit);
    edit->setDataSource(&screen->dsToUse);
    edit->setDataField("Description");
    QApplication::setActiveWindow(screen.get());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "Groceries");
    EXPECT_EQ(table().state(), State::Edit);
    screen->grdData->gotoRow(3);
    EXPECT_EQ(table().state(), State::Browse);
    EXPECT_EQ(table().recNo(), 4);
    EXPECT_EQ(fx.column("Dept", "Description").value(0), "Groceries");
}

// A row is written, and stamped, only when the user changed a value in it: a cell typed in
// and dropped with Esc, a form box typed in and given back with Esc, or a cell left as it
// was when the next-row shortcut moves on, leaves the row as stored, its stamp too.
TEST_F(GridTest, OnlyARowWhoseValueChangedIsWrittenAndStamped)
{
    auto* edit = new kit::DbEdit(screen->detailArea());
    screen->detailArea()->layout()->addWidget(edit);
    edit->setDataSource(&screen->dsToUse);
    edit->setDataField("Description");
    kit::DbGrid* grid = screen->grdData;
    const int description = grid->tableModel()->columnOf("Description");
    const auto clickCell = [&](int row) {
        const QRect cell = grid->visualRect(grid->tableModel()->index(row, description));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };
    const auto typeInCell = [&](int row, const char* text) {
        clickCell(row);
        QTest::keyClick(grid, Qt::Key_F2);   // opens the cell's editor
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_NE(editor, nullptr);
        if (editor) {
            editor->selectAll();
            QTest::keyClicks(editor, text);
        }
        return editor;
    };
    const auto pressInFocus = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    const struct {
        const char* what;
        std::function<void()> userPath;
        QVariantList descriptions;
        QList<bool> stamped;
    } cases[] = {
        {"a cell dropped with Esc, then another row clicked",
         [&] {
             typeInCell(0, "Groceries");
             pressInFocus(Qt::Key_Escape);
             clickCell(2);
         },
         {"Food", "Drink", "Tobacco", "Misc", "Bakery"}, {false, false, false, false, false}},
        {"a form box given back with Esc, then another row clicked",
         [&] {
             clickCell(1);
             edit->setFocus();
             edit->selectAll();
             QTest::keyClicks(edit, "FORMESC");
             pressInFocus(Qt::Key_Escape);
             EXPECT_EQ(edit->text(), "Drink") << "Esc gives the box back the record's value";
             clickCell(3);
         },
         {"Food", "Drink", "Tobacco", "Misc", "Bakery"}, {false, false, false, false, false}},
        {"a cell typed over with the same text, then the next-row shortcut and a click",
         [&] {
             typeInCell(0, "Food");
             pressInFocus(Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier);
             EXPECT_EQ(table().recNo(), 2);
             clickCell(4);
         },
         {"Food", "Drink", "Tobacco", "Misc", "Bakery"}, {false, false, false, false, false}},
        {"a cell changed, then the next-row shortcut and a click",
         [&] {
             typeInCell(0, "Groceries");
             pressInFocus(Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier);
             EXPECT_EQ(table().recNo(), 2);
             clickCell(4);
         },
         {"Groceries", "Drink", "Tobacco", "Misc", "Bakery"}, {true, false, false, false, false}},
    };
    QApplication::setActiveWindow(screen.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.userPath();
        EXPECT_EQ(table().state(), State::Browse);
        EXPECT_EQ(fx.column("Dept", "Description"), c.descriptions);
        QList<bool> stamped;
        for (const QVariant& stamp : fx.column("Dept", "dtModified"))
            stamped << !stamp.isNull();
        EXPECT_EQ(stamped, c.stamped);
    }
    EXPECT_EQ(messages(), QStringList{});
}

TEST_F(GridTest, AVetoedPostKeepsTheRowInEditWithItsMessage)
{
    table().beforePost = [this](DataTable& t) {
        screen->tblToUseBeforePost(t);
        if (t.value("Price").toDouble() > 100)
            throw platform::TableError(platform::TableError::BadValue, "A price above 100 is not allowed", "Price");
    };
    auto* model = screen->grdData->tableModel();
    model->setData(model->index(0, model->columnOf("Price")), "150");
    screen->grdData->gotoRow(2);
    EXPECT_EQ(table().state(), State::Edit);
    EXPECT_EQ(table().recNo(), 1);
    EXPECT_EQ(screen->grdData->currentIndex().row(), 0);
    EXPECT_EQ(screen->grdData->currentField(), "Price");
    EXPECT_EQ(messages(), QStringList{"A price above 100 is not allowed"});
}

struct SortCase {
    const char* field;
    const char* index;   // the index the click leaves current
    int image;           // title image after the click
};

TEST(GridSorting, ATitleClickPicksTheFirstIndexLedByTheColumn)
{
    kit::testing::TableFixture fx;
    fx.create("Sorted",
              {{"Code", FieldType::Integer, 0, true}, {"Number", FieldType::Integer}, {"Type", FieldType::Integer},
               {"Price", FieldType::Currency}, {"Price1", FieldType::Currency}},
              {{"", "Code", IndexOption::Primary}, {"ByNumberType", "Number;Type", {}}, {"ByPrice1", "Price1;Code", {}}});
    fx.fill("Sorted", {"Code", "Number", "Type", "Price", "Price1"}, {{1, 30, 1, 5, 2}, {2, 10, 2, 4, 3}, {3, 20, 3, 6, 1}});
    MaintSandbox box(fx.folder());
    TfrmBaseMaintGrid screen(nullptr, nullptr);
    screen.tblToUse.setTableName("Sorted");
    screen.show();

    const SortCase cases[] = {
        {"Number", "ByNumberType", 1},
        {"Number", "ByNumberType", 0},   // the same title again: the arrow flips, the order stays
        {"Code", "", 1},
        {"Type", "", -1},                // second in its index: no index, no arrow, order kept
        {"Price", "ByPrice1", 1},        // part of the name "Price1" counts
        {"code", "ByPrice1", -1},        // names are compared case by case
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.field);
        screen.grdDataTitleButtonClick(c.field);
        EXPECT_EQ(screen.tblToUse.indexName(), c.index);
        EXPECT_EQ(screen.grdDataCalcTitleImage(c.field), c.image);
        EXPECT_EQ(screen.wwIncrementalSearch1->searchField(), c.field);
    }
    screen.grdDataTitleButtonClick("Number");
    EXPECT_EQ(screen.grdData->currentField(), "Number");
    EXPECT_EQ(fx.column("Sorted", "Code", "ByNumberType"), (QVariantList{2, 3, 1}));
    EXPECT_EQ(screen.grdData->tableModel()->value(0, "Code"), 2);
}

TEST_F(GridTest, DeletingSeveralSelectedRowsDeletesExactlyThoseAfterOneQuestion)
{
    RecordingProgress progress;
    setProgressService(&progress);
    kit::DbGrid* grid = screen->grdData;
    grid->setMultiSelect(true);
    for (int row : {3, 0, 1})
        grid->selectionModel()->select(grid->tableModel()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const quint64 writes = platform::committedWrites();
    screen->wwDBNavigator1->click(kit::DbNavigator::Delete);
    EXPECT_EQ(messages(), QStringList{"Delete Records?"});
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{3, 5}));
    EXPECT_EQ(platform::committedWrites() - writes, 1u) << "one write, not one a row";
    setProgressService(nullptr);
    ASSERT_EQ(progress.windows.size(), 1u);
    EXPECT_EQ(progress.windows[0]->caption, "Mass Delete");
    EXPECT_EQ(progress.windows[0]->text, "Deleting");
    EXPECT_EQ(progress.windows[0]->maximum, 3);
    EXPECT_FALSE(progress.windows[0]->open);
    EXPECT_EQ(grid->tableModel()->rowCount(), 2);
}

// A row refused half way through a Mass Delete (here by the screen's own delete hook, as a
// full disk or a locked file would) leaves every selected row in place: the rows before it
// too. One box says so, after the progress window has gone; the grid shows every row.
TEST_F(GridTest, ARowRefusedHalfWayLeavesEverySelectedRow)
{
    RecordingProgress progress;
    setProgressService(&progress);
    kit::DbGrid* grid = screen->grdData;
    grid->setMultiSelect(true);
    maint::testing::SelectGridRows(grid, {0, 1, 2, 3});
    const DataTable::Hook own = table().beforeDelete;
    table().beforeDelete = [&](DataTable& t) {
        if (own)
            own(t);
        if (t.value("DeptNumber").toInt() == 3)
            throw platform::TableError(platform::TableError::Database, "disk I/O error");
    };
    int openWhenTold = -1;
    box.dialogs.answerMessage(platform::MessageButton::Yes);   // "Delete Records?"
    box.dialogs.onMessage = [&](const platform::MessageRequest& m) {
        if (m.text != "Delete Records?")
            openWhenTold = progress.openWindows();
    };
    screen->wwDBNavigator1->click(kit::DbNavigator::Delete);
    box.dialogs.onMessage = nullptr;
    setProgressService(nullptr);
    EXPECT_EQ(messages(), (QStringList{"Delete Records?", "The selected records were left as they were: disk I/O error"}));
    EXPECT_EQ(openWhenTold, 0) << "told after the progress window went";
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3, 4, 5}));
    EXPECT_EQ(grid->tableModel()->rowCount(), 5);
    EXPECT_FALSE(table().session().inTransaction());
}

// Mass Delete with a row being edited whose value its post refuses: the refusal is said once,
// no selected row goes and the row stays in edit with what was typed, its cell current.
TEST_F(GridTest, AMassDeleteOverARefusedEditDeletesNothing)
{
    table().beforePost = [this](DataTable& t) {
        screen->tblToUseBeforePost(t);
        if (t.value("Price").toDouble() > 100)
            throw platform::TableError(platform::TableError::BadValue, "A price above 100 is not allowed", "Price");
    };
    kit::DbGrid* grid = screen->grdData;
    grid->setMultiSelect(true);
    auto* model = grid->tableModel();
    model->setData(model->index(0, model->columnOf("Price")), "150");
    maint::testing::SelectGridRows(grid, {1, 2, 3});
    box.dialogs.answerMessage(platform::MessageButton::Yes);   // "Delete Records?"
    const quint64 writes = platform::committedWrites();
    screen->wwDBNavigator1->click(kit::DbNavigator::Delete);
    EXPECT_EQ(messages(), (QStringList{"Delete Records?", "A price above 100 is not allowed"}));
    EXPECT_EQ(platform::committedWrites(), writes);
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3, 4, 5}));
    EXPECT_EQ(table().state(), State::Edit);
    EXPECT_EQ(table().value("Price").toDouble(), 150.0);
    EXPECT_FALSE(table().session().inTransaction());
}

TEST_F(GridTest, AnsweringNoLeavesTheNavigatorsOwnDeleteOfTheCurrentRow)
{
    kit::DbGrid* grid = screen->grdData;
    grid->setMultiSelect(true);
    for (int row : {1, 2})
        grid->selectionModel()->select(grid->tableModel()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    box.dialogs.answerMessage(platform::MessageButton::No);    // "Delete Records?"
    box.dialogs.answerMessage(platform::MessageButton::Yes);   // the navigator's "Delete record?"
    screen->wwDBNavigator1->click(kit::DbNavigator::Delete);
    EXPECT_EQ(messages(), (QStringList{"Delete Records?", "Delete record?"}));
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{2, 3, 4, 5}));
}

TEST_F(GridTest, ControlASelectsEveryRowOfAMultiSelectionGrid)
{
    kit::DbGrid* grid = screen->grdData;
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_LE(grid->selectedRowList().size(), 1);   // not a multi-selection grid yet
    grid->setMultiSelect(true);
    QTest::keyClick(grid, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(grid->selectedRowList().size(), 5);
}

TEST_F(GridTest, PageButtonsMoveByTheVisibleRowsLessOne)
{
    screen->wwDBNavigator1->click(kit::DbNavigator::NextPage);
    EXPECT_EQ(screen->wwDBNavigator1->pageSize(), std::max(1, screen->grdData->visibleRowCount() - 1));
}

TEST_F(GridTest, ClosingPostsAndClosesTheTable)
{
    table().edit();
    table().setValue("Description", "Last words");
    EXPECT_TRUE(screen->close());
    EXPECT_FALSE(table().isOpen());
    EXPECT_EQ(fx.column("Dept", "Description").value(0), "Last words");
}

// "+" opens the new row's first cell; what is typed there at once goes with the row when it
// is cancelled by the cross or by "-": the row the cursor returns to, and the file, read as
// before, also once the user moves on.
TEST_F(GridOnlyTest, KeysTypedAfterPlusGoWithTheRowCancelledByTheCrossOrMinus)
{
    QApplication::setActiveWindow(screen.get());
    const QList<QVariantList> before = stored();
    for (DbNavigator::Button cancel : {DbNavigator::Cancel, DbNavigator::Delete}) {
        SCOPED_TRACE(int(cancel));
        clickCell(1, "Description");
        ClickAtItsPlace(navigator()->button(DbNavigator::Insert));
        ASSERT_EQ(table().state(), State::Insert);
        ASSERT_NE(openCell(), nullptr) << "+ opened no cell";
        QTest::keyClicks(QApplication::focusWidget(), "99");
        ClickAtItsPlace(navigator()->button(cancel));
        EXPECT_TRUE(messages().isEmpty()) << "a new row is dropped without a question";
        EXPECT_EQ(table().state(), State::Browse);
        EXPECT_EQ(table().recordCount(), 5);
        EXPECT_EQ(openCell(), nullptr) << "the cancelled row's cell stays open";
        EXPECT_EQ(table().value("DeptNumber"), 2) << "the record the cursor returned to";
        EXPECT_EQ(stored(), before);
        clickCell(3, "Description");
        EXPECT_EQ(table().value("DeptNumber"), 4);
        EXPECT_EQ(stored(), before) << "moving on wrote a record nobody changed";
    }
}

// A value typed into an existing row's cell goes too when the row is cancelled.
TEST_F(GridOnlyTest, ACellTypedInAndCancelledIsNotWrittenOnMovingOn)
{
    QApplication::setActiveWindow(screen.get());
    const QList<QVariantList> before = stored();
    clickCell(1, "Description");
    screen->grdData->edit(screen->grdData->currentIndex());
    ASSERT_NE(openCell(), nullptr);
    QTest::keyClicks(openCell(), "X");
    EXPECT_EQ(table().state(), State::Edit);
    ClickAtItsPlace(navigator()->button(DbNavigator::Cancel));
    EXPECT_EQ(openCell(), nullptr);
    clickCell(2, "Description");
    EXPECT_EQ(stored(), before);
}

// After "-" (Yes) the next row becomes current in the column the user was in, not in the key
// column, where the next digit typed would renumber it.
TEST_F(GridOnlyTest, MinusKeepsTheUsersColumn)
{
    QApplication::setActiveWindow(screen.get());
    clickCell(1, "Price");
    box.dialogs.answerMessage(platform::MessageButton::Yes);
    ClickAtItsPlace(navigator()->button(DbNavigator::Delete));
    EXPECT_EQ(messages(), QStringList{"Delete record?"});
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 3, 4, 5}));
    EXPECT_EQ(table().value("DeptNumber"), 3);
    EXPECT_EQ(screen->grdData->currentField(), "Price");
}

// The navigator's shortcut keys (Control with keypad 9, with the keypad's decimal point) do
// their work and nothing else: the key reaches no box, cell or search box the cursor was in.
TEST_F(GridTest, ShortcutKeysTypeNothingWhereTheCursorWas)
{
    auto* edit = new kit::DbEdit(screen->detailArea());
    screen->detailArea()->layout()->addWidget(edit);
    edit->setDataSource(&screen->dsToUse);
    edit->setDataField("Description");
    QApplication::setActiveWindow(screen.get());
    struct Case {
        const char* where;
        Qt::Key key;
        State state;          // after the key
        QVariant description; // of the current record, as the box shows it too
    };
    const Case cases[] = {
        {"box", Qt::Key_9, State::Insert, "New department"},
        {"cell", Qt::Key_9, State::Insert, "New department"},
        {"search", Qt::Key_9, State::Insert, "New department"},
        {"box", Qt::Key_Period, State::Browse, "Tobacco"},
        {"search", Qt::Key_Period, State::Browse, "Tobacco"},
    };
    const QList<QVariantList> before = stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + std::to_string(int(c.key)));
        table().setRecNo(2);
        QWidget* target = edit;
        if (QLatin1String(c.where) == "cell") {
            clickCell(1, "Description");
            screen->grdData->edit(screen->grdData->currentIndex());
            target = openCell();
        } else if (QLatin1String(c.where) == "search") {
            target = screen->wwIncrementalSearch1;
        }
        ASSERT_NE(target, nullptr);
        target->setFocus();
        QTest::keyClick(target, c.key, kCtrlPad);
        EXPECT_EQ(table().state(), c.state);
        EXPECT_EQ(table().value("Description"), c.description);
        EXPECT_EQ(edit->text(), c.description.toString());
        EXPECT_EQ(screen->wwIncrementalSearch1->text(), "");
        if (QLineEdit* cell = openCell())
            EXPECT_FALSE(cell->text().contains('9')) << cell->text().toStdString();
        ClickAtItsPlace(navigator()->button(DbNavigator::Cancel));
        EXPECT_EQ(stored(), before);
    }
}

// Where the screen hides "+" (a register's fixed list of rows) the shortcut adds nothing and
// opens nothing, as the hidden button would; a "+" the screen refuses opens nothing either.
TEST_F(GridOnlyTest, TheInsertShortcutDoesWhatPlusDoesOrNothing)
{
    QApplication::setActiveWindow(screen.get());
    const QList<QVariantList> before = stored();
    // Control with keypad 9 in the search box, and the grid's own Insert key
    const auto pressInsertKeyIn = [&](QWidget* search) {
        for (auto [target, key, modifiers] : {std::tuple<QWidget*, Qt::Key, Qt::KeyboardModifiers>{search, Qt::Key_9, kCtrlPad},
                                              {screen->grdData, Qt::Key_Insert, Qt::NoModifier}}) {
            SCOPED_TRACE(int(key));
            table().setRecNo(2);
            target->setFocus();
            QTest::keyClick(target, key, modifiers);
            EXPECT_EQ(table().state(), State::Browse);
            EXPECT_EQ(table().value("DeptNumber"), 2);
            EXPECT_EQ(openCell(), nullptr) << "a cell was opened for typing";
            EXPECT_EQ(QApplication::focusWidget(), target);
        }
        QTest::keyClicks(search, "7");
        EXPECT_EQ(stored(), before);
    };
    {
        SCOPED_TRACE("+ hidden");
        navigator()->button(DbNavigator::Insert)->hide();
        pressInsertKeyIn(screen->wwIncrementalSearch1);
        navigator()->button(DbNavigator::Insert)->show();
        screen->wwIncrementalSearch1->clear();
    }
    {
        SCOPED_TRACE("fixed rows");
        navigator()->keepRows();
        pressInsertKeyIn(screen->wwIncrementalSearch1);
        navigator()->setAllowed(DbNavigator::Insert, true);
        navigator()->button(DbNavigator::Insert)->show();
        screen->wwIncrementalSearch1->clear();
    }
    SCOPED_TRACE("+ refused");
    table().onNewRecord = [](DataTable& t) {
        platform::showMessage(QStringLiteral("Table Only allows 5 Records"));
        t.cancel();
    };
    pressInsertKeyIn(screen->wwIncrementalSearch1);
    screen->wwIncrementalSearch1->clear();
    table().setRecNo(2);
    ClickAtItsPlace(navigator()->button(DbNavigator::Insert));
    EXPECT_EQ(messages(), QStringList(3, "Table Only allows 5 Records"));
    EXPECT_EQ(table().state(), State::Browse);
    EXPECT_EQ(openCell(), nullptr) << "a refused + opened a cell";
    EXPECT_EQ(stored(), before);
}

// The row highlighted is the record the screen works on, and the one "-" deletes, whatever
// moved the rows: a new record posted by a click on another row and sorted above it, "-",
// the check mark, the cross, a refresh and a sort by a column; with one row or several
// selectable.
TEST_F(GridOnlyTest, TheHighlightedRowIsTheRecordTheCursorIsOnWhateverMovedTheRows)
{
    QApplication::setActiveWindow(screen.get());
    kit::DbGrid* grid = screen->grdData;
    for (bool several : {false, true}) {
        SCOPED_TRACE(several ? "several rows selectable" : "one row selectable");
        grid->setMultiSelect(several);
        clickCell(rowOf(2), "Description");
        expectChosen(2, true, "a click");

        // 0 sorts first: the rows move down under the pointer as the click posts it
        plusTyping("0");
        clickCell(rowOf(3), "Description");
        EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{0, 1, 2, 3, 4, 5}));
        expectChosen(3, true, "a new record posted by a click");
        box.dialogs.answerMessage(platform::MessageButton::Yes);
        ClickAtItsPlace(navigator()->button(DbNavigator::Delete));
        EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{0, 1, 2, 4, 5})) << "\"-\" deleted another record";
        expectChosen(4, false, "-");

        plusTyping("3");
        ClickAtItsPlace(navigator()->button(DbNavigator::Post));
        expectChosen(3, false, "the check mark");
        ClickAtItsPlace(navigator()->button(DbNavigator::Insert));
        ClickAtItsPlace(navigator()->button(DbNavigator::Cancel));
        expectChosen(3, false, "the cross");
        table().refresh();
        expectChosen(3, false, "a refresh");
        const int titles[] = {grid->tableModel()->columnOf("Description"), grid->tableModel()->columnOf("DeptNumber")};
        for (int title : titles) {
            const QRect at = grid->horizontalHeader()->rect();
            QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              QPoint(grid->horizontalHeader()->sectionViewportPosition(title) + 5, at.center().y()));
            expectChosen(3, false, "a sort by a column");
        }
        // the row mark pressed chooses its row as a click on a cell does
        QTest::mouseClick(grid->verticalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(5, grid->verticalHeader()->sectionViewportPosition(rowOf(0)) + 3));
        expectChosen(0, true, "a row mark pressed");
        box.dialogs.answerMessage(platform::MessageButton::Yes);
        ClickAtItsPlace(navigator()->button(DbNavigator::Delete));
        EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3, 4, 5}));
    }
    EXPECT_EQ(messages(), QStringList(4, "Delete record?"));
}

// A new record nobody filled in is no record of the user's: however it is left (a click on
// another row, the navigator, the next-row shortcut, another "+", closing the screen) it is
// dropped without a word, its defaults and a copy alike, and a check that would refuse what
// "+" put there says nothing. The check mark refuses it while its key is empty, naming the
// key; with a value typed it is stored.
TEST_F(GridTest, ANewRecordNobodyFilledInIsDroppedWhenLeft)
{
    QApplication::setActiveWindow(screen.get());
    const QList<QVariantList> before = stored();
    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"a click on another row", [&] { clickCell(3, "Description"); }},
        {"the navigator", [&] { ClickAtItsPlace(navigator()->button(DbNavigator::Prior)); }},
        {"the next-row shortcut", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Period, kCtrlPad); }},
        {"another +",
         [&] {
             ClickAtItsPlace(navigator()->button(DbNavigator::Insert));
             EXPECT_EQ(table().recordCount(), 5);
             ClickAtItsPlace(navigator()->button(DbNavigator::Cancel));
         }},
    };
    const struct {
        const char* what;
        std::function<void()> make;
    } news[] = {
        {"+", [&] { ClickAtItsPlace(navigator()->button(DbNavigator::Insert)); }},
        {"the insert shortcut", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_9, kCtrlPad); }},
        {"a copy", [&] { ClickAtItsPlace(screen->btnCopy); }},
        {"+ on a screen whose check refuses it",
         [&] {
             table().beforePost = [](DataTable&) {
                 throw platform::TableError(platform::TableError::BadValue, "Department 0 is not allowed");
             };
             ClickAtItsPlace(navigator()->button(DbNavigator::Insert));
         }},
    };
    for (const auto& made : news)
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(made.what) + ", left by " + way.how);
            clickCell(1, "Description");
            made.make();
            ASSERT_EQ(table().state(), State::Insert);
            way.leave();
            EXPECT_EQ(table().state(), State::Browse);
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(messages(), QStringList{});
            table().beforePost = [this](DataTable& t) { screen->tblToUseBeforePost(t); };
        }

    // the check mark (and its shortcut) on it: refused while the key is empty
    for (Qt::Key key : {Qt::Key_unknown, Qt::Key_F4}) {
        SCOPED_TRACE(int(key));
        ClickAtItsPlace(navigator()->button(DbNavigator::Insert));
        if (key == Qt::Key_unknown)
            ClickAtItsPlace(navigator()->button(DbNavigator::Post));
        else
            QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        EXPECT_EQ(messages(), QStringList{"Field 'DeptNumber' must have a value"});
        EXPECT_EQ(table().state(), State::Insert);
        EXPECT_EQ(stored(), before);
        box.dialogs.messages.clear();
        ClickAtItsPlace(navigator()->button(DbNavigator::Cancel));
    }
    // ... and stored once the user typed a key
    ClickAtItsPlace(navigator()->button(DbNavigator::Insert));
    ASSERT_TRUE(maint::testing::TypeIntoGridCell(screen->grdData, "DeptNumber", "6"));
    ClickAtItsPlace(navigator()->button(DbNavigator::Post));
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(fx.column("Dept", "Description").value(5), "New department");

    // closing the screen leaves it too
    ClickAtItsPlace(navigator()->button(DbNavigator::Insert));
    EXPECT_TRUE(screen->close());
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(messages(), QStringList{});
}

}  // namespace
