#include "shell/kit/dbgrid.h"

#include "shell/kit/datatable.h"
#include "shell/kit/locatedialog.h"
#include "shell/kit/testing/tablefixture.h"

#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/userinput.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

using kit::DataTable;
using State = DataTable::State;

namespace {

class DbGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx.createDept();
        fx.fillDept({{1, "Food", 1.5}, {2, "Drink", 2.25}, {3, "Tobacco", 9.0}, {4, "Misc", 0.5}});
        table.setDatabaseName(fx.folder());
        table.setTableName("Dept");
        table.open();
        grid.setDataSource(&source);
        grid.resize(600, 300);
        grid.show();
    }
    int column(const char* field) const { return grid.tableModel()->columnOf(field); }
    // Types `text` over row `row`'s Price, masked to two decimals, through its cell's editor.
    QLineEdit* typeIntoPrice(int row, const char* text)
    {
        grid.pictureMasks << "Price\t*4[#][.*2[#]]\tF\tF";
        return typeIntoCell(row, "Price", text);
    }
    // Types `text` over row `row`'s `field` through its cell's editor, which it returns.
    QLineEdit* typeIntoCell(int row, const char* field, const char* text)
    {
        QLineEdit* editor = openCell(grid, row, field);
        if (editor)
            platform::testing::userKeyClicks(editor, text);
        return editor;
    }
    // The cell of `field` in `row` of `view` clicked at its place and opened by F2, what it holds
    // chosen by Ctrl+A to be typed over: its editor (null when none opened).
    static QLineEdit* openCell(kit::DbGrid& view, int row, const char* field)
    {
        const QModelIndex cell = view.tableModel()->index(row, view.tableModel()->columnOf(field));
        platform::testing::userClick(view.viewport(), view.visualRect(cell).center());
        QCoreApplication::processEvents();
        platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_F2);   // opens the cell's editor
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor || !view.isAncestorOf(editor))
            return nullptr;
        platform::testing::userKeyClick(editor, Qt::Key_A, Qt::ControlModifier);
        return editor;
    }

    kit::testing::TableFixture fx;
    platform::ScriptedDialogs boxes;
    platform::ScopedDialogService installed{boxes};
    DataTable table;
    kit::DataSource source{&table};
    kit::DbGrid grid;
};

TEST_F(DbGridTest, EditingACellAndChoosingAnotherRowPostsTheChange)
{
    auto* model = grid.tableModel();
    ASSERT_TRUE(model->setData(model->index(0, column("Description")), "Groceries"));
    EXPECT_EQ(table.state(), State::Edit);
    grid.gotoRow(2);
    EXPECT_EQ(table.state(), State::Browse);
    EXPECT_EQ(table.recNo(), 3);
    EXPECT_EQ(fx.column("Dept", "Description"), (QVariantList{"Groceries", "Drink", "Tobacco", "Misc"}));
}

// A user clicks a row, moves to the next by a key and clicks the same row again: quick
// enough, the desktop takes the two clicks for a double click (on a desktop whose double-click
// time is set long for a slow hand, as here, however busy the machine). The second still
// chooses its row (it was lost: the record stayed where the key took it) and opens no cell; a
// double click on the row the cursor is on still opens its cell.
TEST_F(DbGridTest, ASecondClickReadAsADoubleClickChoosesItsRowAfterAKeyMovedTheCursor)
{
    const int desktopsTime = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(60000);
    const auto restore = qScopeGuard([desktopsTime] { QApplication::setDoubleClickInterval(desktopsTime); });
    platform::testing::userActivate(&grid);
    const auto cellAt = [&](int row) { return grid.visualRect(grid.tableModel()->index(row, column("Description"))).center(); };
    QHeaderView* marks = grid.verticalHeader();
    const struct {
        const char* where;
        QWidget* target;
        std::function<QPoint(int row)> at;
    } places[] = {
        {"a cell", grid.viewport(), cellAt},
        {"the row mark", marks->viewport(), [&](int row) { return QPoint(marks->width() / 2, cellAt(row).y()); }},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.where);
        platform::testing::userClick(p.target, p.at(0));
        ASSERT_EQ(table.value("DeptNumber").toInt(), 1);
        platform::testing::userKeyClick(&grid, Qt::Key_Down);
        ASSERT_EQ(table.value("DeptNumber").toInt(), 2);
        platform::testing::userClickAgain(p.target, p.at(0));
        EXPECT_EQ(table.value("DeptNumber").toInt(), 1) << "the click chose its row";
        EXPECT_EQ(grid.currentIndex().row(), 0);
        EXPECT_EQ(grid.indexWidget(grid.currentIndex()), nullptr) << "no cell opened";
    }

    SCOPED_TRACE("a double click on the cursor's row");
    platform::testing::userClick(grid.viewport(), cellAt(2));
    platform::testing::userClickAgain(grid.viewport(), cellAt(2));
    EXPECT_EQ(table.value("DeptNumber").toInt(), 3);
    EXPECT_NE(grid.indexWidget(grid.currentIndex()), nullptr) << "its cell opens";
}

TEST_F(DbGridTest, TypingIntoACellGoesThroughItsPictureMask)
{
    grid.pictureMasks << "Price\t*4[#][.*2[#]]\tF\tF";
    platform::testing::userActivate(&grid);
    grid.setFocus();
    grid.setCurrentIndex(grid.tableModel()->index(1, column("Price")));
    platform::testing::userKeyClick(&grid, Qt::Key_7, Qt::NoModifier);   // opens the cell's editor
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    platform::testing::userKeyClicks(editor, ".25");
    EXPECT_EQ(editor->text(), "7.25");
    EXPECT_EQ(table.state(), State::Edit);
    // a third decimal is more than the cell holds: kept as typed and refused, never cut
    platform::testing::userKeyClicks(editor, "9");
    EXPECT_EQ(editor->text(), "7.259");
    EXPECT_ANY_THROW(table.post());
    platform::testing::userKeyClick(editor, Qt::Key_Backspace);
    table.post();   // collects the open cell
    EXPECT_EQ(fx.column("Dept", "Price"), (QVariantList{1.5, 7.25, 9.0, 0.5}));
}

// A price typed into a cell is stored as the user meant it or refused in words naming the
// column and its form: "12,50" (12.50 or 1250?) and "1e5" are never read as another number,
// with the price's picture mask (which used to drop the "," and the "e" as typed) or without.
TEST_F(DbGridTest, APriceTypedIntoACellIsTakenAsMeantOrRefusedInWords)
{
    const struct {
        bool masked;
        const char* typed;
        QVariant stored;      // null: refused
        const char* refusal;  // what the refusal ends with
    } cases[] = {
        {true, "12,50", {}, R"("Price": "12,50" is not an amount such as 12.50)"},
        {true, "1e5", {}, R"("Price": "1e5" is not an amount such as 12.50)"},
        {true, "12.50", 12.5, ""},
        {true, "10000", {}, R"("Price": "10000" is above 9999.99, the most the box takes)"},
        {false, "12,50", {}, R"("Price": "12,50" is not a number such as 12.50)"},
        {false, "1e5", {}, R"("Price": "1e5" is not a number such as 12.50)"},
        {false, "-3.5", -3.5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        grid.pictureMasks = c.masked ? QStringList{"Price\t*4[#][.*2[#]]\tF\tF"} : QStringList{};
        QLineEdit* editor = typeIntoCell(1, "Price", c.typed);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), c.typed) << "kept as typed";
        boxes.messages.clear();
        const QRect other = grid.visualRect(grid.tableModel()->index(3, column("Price")));
        platform::testing::userClick(grid.viewport(), other.center());
        QCoreApplication::processEvents();
        const QVariantList prices = fx.column("Dept", "Price");
        if (c.stored.isNull()) {
            ASSERT_EQ(boxes.messageTexts().size(), 1);
            EXPECT_TRUE(boxes.messageTexts().first().endsWith(c.refusal)) << boxes.messageTexts().first().toStdString();
            EXPECT_EQ(prices.value(1), 2.25);
            if (table.state() != State::Browse)
                table.cancel();
        } else {
            EXPECT_TRUE(boxes.messageTexts().isEmpty()) << boxes.messageTexts().join("|").toStdString();
            EXPECT_EQ(prices.value(1), c.stored);
            grid.gotoRow(1);
            table.edit();
            table.setValue("Price", 2.25);
            table.post();
        }
    }
}

// A time cell takes the forms the grid shows ("1:00:00 AM") and a 24-hour "1:00" or "13:30";
// "24:00" is no time of day, refused with the form it takes rather than stored as 0:00. The
// cell is left by the post, as the navigator's check mark posts.
TEST_F(DbGridTest, ATimeCellTakesTheFormsItShowsAndRefusesOthersShowingTheForm)
{
    fx.create("Periods", {{"Number", FieldType::Integer, 0, true}, {"Start", FieldType::Time}},
              {{"", "Number", IndexOption::Primary}});
    fx.fill("Periods", {"Number", "Start"}, {{1, QTime(0, 0)}, {2, QTime(0, 30)}});
    DataTable periods;
    periods.setDatabaseName(fx.folder());
    periods.setTableName("Periods");
    periods.open();
    kit::DataSource periodsSource{&periods};
    kit::DbGrid times;
    times.setDataSource(&periodsSource);
    times.resize(400, 200);
    times.show();
    const int start = times.tableModel()->columnOf("Start");
    EXPECT_EQ(times.tableModel()->index(0, start).data().toString(), "12:00:00 AM");
    const struct {
        const char* typed;
        QTime stored;   // invalid: refused
    } cases[] = {
        {"1:00:00 AM", {1, 0}}, {"1:00", {1, 0}},  {"1:00 PM", {13, 0}}, {"13:30", {13, 30}},
        {"1:00:00", {1, 0}},    {"24:00", {}},     {"25:00", {}},        {"1:00:00 XM", {}},
    };
    QTime last(0, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* editor = openCell(times, 1, "Start");
        ASSERT_NE(editor, nullptr);
        platform::testing::userKeyClicks(editor, c.typed);
        boxes.messages.clear();
        if (c.stored.isValid()) {
            EXPECT_NO_THROW(periods.post());
            EXPECT_EQ(fx.column("Periods", "Start").value(1), c.stored);
            last = c.stored;
            continue;
        }
        // the cell's text is read as leaving it reads it: refused in one box, the post stopped
        EXPECT_THROW(periods.post(), platform::TableError);
        const QString says =
            QStringLiteral(R"("%1" does not fit field "Start", which takes "a time of day such as 1:00:00 PM or 13:00")")
                .arg(c.typed);
        ASSERT_EQ(boxes.messageTexts().size(), 1) << boxes.messageTexts().join("|").toStdString();
        EXPECT_TRUE(boxes.messageTexts().first().endsWith(says)) << boxes.messageTexts().first().toStdString();
        periods.cancel();
        EXPECT_EQ(fx.column("Periods", "Start").value(1), last) << "the stored time kept";
    }
}

// Return on a value the mask refuses leaves the editor open (Qt's fixup fails); the post
// that follows, from the navigator's check mark, still refuses it rather than posting the
// row's old value as if nothing had been typed.
TEST_F(DbGridTest, AValueTheMaskRefusesOnReturnIsRefusedAtThePostToo)
{
    QLineEdit* editor = typeIntoPrice(1, "1.234");
    ASSERT_NE(editor, nullptr);
    platform::testing::userKeyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(editor->text(), "1.234") << "the editor keeps what was typed";
    EXPECT_ANY_THROW(table.post());
    EXPECT_EQ(table.state(), State::Edit);
    EXPECT_EQ(fx.column("Dept", "Price"), (QVariantList{1.5, 2.25, 9.0, 0.5}));
}

// A post with a cell still open (the navigator's check mark, a screen's Close) reads what was
// typed as leaving the cell reads it: a text that is no number is refused naming the column,
// told once, never written, and the record stays open.
TEST_F(DbGridTest, APostWithTheCellOpenRefusesWhatLeavingTheCellRefuses)
{
    QLineEdit* editor = typeIntoCell(1, "Price", "12,50");
    ASSERT_NE(editor, nullptr);
    boxes.messages.clear();
    EXPECT_THROW(table.post(), kit::PostAborted);
    ASSERT_EQ(boxes.messageTexts().size(), 1) << boxes.messageTexts().join("|").toStdString();
    EXPECT_TRUE(boxes.messageTexts().first().endsWith(R"("Price": "12,50" is not a number such as 12.50)"))
        << boxes.messageTexts().first().toStdString();
    EXPECT_EQ(table.state(), State::Edit);
    EXPECT_EQ(fx.column("Dept", "Price"), (QVariantList{1.5, 2.25, 9.0, 0.5}));
}

// A click on another row closes the editor; a value the mask refuses is not dropped there
// without a word: the refusal names the field and the rows keep what they held.
TEST_F(DbGridTest, AValueTheMaskRefusesIsRefusedAloudWhenAnotherRowIsClicked)
{
    QLineEdit* editor = typeIntoPrice(1, "1.234");
    ASSERT_NE(editor, nullptr);
    const int shown = int(boxes.messages.size());
    const QRect other = grid.visualRect(grid.tableModel()->index(3, column("Price")));
    platform::testing::userClick(grid.viewport(), other.center());
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.messageTexts().size(), shown + 1) << "the typed value is refused aloud";
    EXPECT_TRUE(boxes.messageTexts().last().contains("\"Price\"")) << boxes.messageTexts().last().toStdString();
    if (table.state() != State::Browse)
        table.cancel();
    EXPECT_EQ(fx.column("Dept", "Price"), (QVariantList{1.5, 2.25, 9.0, 0.5}));
}

// What a cell holds is read as leaving it reads it, however the user goes on: the check mark
// pressed with the cell open, or Tab out of a cell its picture lets through unfinished (an
// emptied key). A refusal is one box naming the cell (a key another row holds in the table's
// own words, no second empty box), the cell stays open and the file keeps what it holds.
TEST_F(DbGridTest, ACellsTextIsReadAsLeavingItReadsItByTheCheckMarkOrTabToo)
{
    grid.pictureMasks << "DeptNumber\t{9[#],8[#],1,2,3}\tF\tT";   // no number yet: unfinished
    const struct {
        const char* what;
        const char* field;
        const char* typed;   // "" empties the cell
        bool byTab;
        const char* says;
    } cases[] = {
        {"an exponent, the check mark", "Price", "1e2", false, R"("1e2" is not a number such as 12.50)"},
        {"a decimal comma, the check mark", "Price", "12,50", false, R"("12,50" is not a number such as 12.50)"},
        {"a key emptied, Tab", "DeptNumber", "", true, "must have a value"},
        {"a key emptied, the check mark", "DeptNumber", "", false, "must have a value"},
        {"another row's key, Tab", "DeptNumber", "2", true, R"(another record holds "2" already)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.messages.clear();
        QLineEdit* editor = openCell(grid, 0, c.field);
        ASSERT_NE(editor, nullptr);
        if (QString(c.typed).isEmpty())
            platform::testing::userKeyClick(editor, Qt::Key_Delete);
        else
            platform::testing::userKeyClicks(editor, c.typed);
        if (c.byTab)
            platform::testing::userKeyClick(editor, Qt::Key_Tab);
        else
            EXPECT_THROW(table.post(), platform::TableError);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.messageTexts().size(), 1) << boxes.messageTexts().join("|").toStdString();
        EXPECT_TRUE(boxes.messageTexts().first().contains(QLatin1String(c.says))) << boxes.messageTexts().first().toStdString();
        EXPECT_NE(table.state(), State::Browse) << "the record stays open";
        table.cancel();
        QCoreApplication::processEvents();
        EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3, 4}));
        EXPECT_EQ(fx.column("Dept", "Price"), (QVariantList{1.5, 2.25, 9.0, 0.5}));
    }
}

// A value its cell refuses, left by a click on another row, on that row's mark, with Down
// or with Tab: one box, and the user stays in the record, the cell open again with what was
// typed (the grid's highlighted row still the record's); nothing is stored, and Esc takes
// the edit back. Refused by the column's picture as the cell is left, or by its field.
TEST_F(DbGridTest, ACellRefusedAsItIsLeftKeepsTheRecordOpenOnIt)
{
    grid.pictureMasks << "Price\t*4[#][.*2[#]]\tF\tF";
    const auto cellOf = [&](int row, const char* field) {
        return grid.visualRect(grid.tableModel()->index(row, column(field))).center();
    };
    const struct {
        const char* how;
        std::function<void(QWidget* editor)> leave;
    } ways[] = {
        {"a click on another row",
         [&](QWidget*) { platform::testing::userClick(grid.viewport(), cellOf(3, "Description")); }},
        {"a click on its mark",
         [&](QWidget*) {
             QHeaderView* marks = grid.verticalHeader();
             platform::testing::userClick(marks->viewport(), QPoint(marks->width() / 2, cellOf(3, "Price").y()));
         }},
        {"Down", [](QWidget* editor) { platform::testing::userKeyClick(editor, Qt::Key_Down); }},
        {"Tab", [](QWidget* editor) { platform::testing::userKeyClick(editor, Qt::Key_Tab); }},
    };
    const struct {
        const char* field;
        const char* typed;
    } refusals[] = {{"Price", "1.234"}, {"Description", "Twenty-one characters"}};
    for (const auto& r : refusals) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(r.field) + " left by " + way.how);
            QLineEdit* editor = typeIntoCell(1, r.field, r.typed);
            ASSERT_NE(editor, nullptr);
            boxes.messages.clear();
            way.leave(editor);
            EXPECT_EQ(boxes.messageTexts().size(), 1) << boxes.messageTexts().join("|").toStdString();
            const QModelIndex cell = grid.tableModel()->index(1, column(r.field));
            ASSERT_TRUE(platform::testing::userWaitFor([&] { return QApplication::focusWidget() == grid.indexWidget(cell); }))
                << "the cell is open again";
            EXPECT_EQ(qobject_cast<QLineEdit*>(grid.indexWidget(cell))->text(), r.typed);
            EXPECT_EQ(table.recNo(), 2);
            EXPECT_EQ(grid.selectedRowList(), QList<int>{1});
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
            platform::testing::userKeyClick(&grid, Qt::Key_Escape);
            EXPECT_EQ(table.state(), State::Browse);
            EXPECT_EQ(boxes.messageTexts().size(), 1) << boxes.messageTexts().join("|").toStdString();
        }
    }
    EXPECT_EQ(fx.column("Dept", "Description"), (QVariantList{"Food", "Drink", "Tobacco", "Misc"}));
    EXPECT_EQ(fx.column("Dept", "Price"), (QVariantList{1.5, 2.25, 9.0, 0.5}));
}

// A value past what the mask holds, typed and followed by Return, stays in the open cell
// (Qt's fixup cannot make it fit) and the post refuses it naming the field: the typed
// value never goes without a word, and the row keeps what it held.
TEST_F(DbGridTest, ReturnOnAValueThePictureCannotHoldLeavesItForThePostToRefuse)
{
    for (const char* flags : {"\tT\tT", "\tF\tF"}) {
        SCOPED_TRACE(flags);
        grid.pictureMasks = QStringList{QStringLiteral("Price\t*2[#][.*2[#]]") + QLatin1String(flags)};
        QLineEdit* editor = openCell(grid, 1, "Price");
        ASSERT_NE(editor, nullptr);
        platform::testing::userKeyClicks(editor, "100");
        platform::testing::userKeyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(editor->text(), "100");
        try {
            table.post();
            ADD_FAILURE() << "the post took a value its picture cannot hold";
        } catch (const platform::TableError& e) {
            EXPECT_EQ(e.field(), "Price");
        }
        table.cancel();   // (the cell's editor goes with the edit)
    }
    EXPECT_EQ(fx.column("Dept", "Price"), (QVariantList{1.5, 2.25, 9.0, 0.5}));
}

// Typed into a cell, a text one character past its column or an amount past the Currency
// range is refused in an error box naming the row and the field (not the table's file); the row keeps
// what it held and nothing else changes.
TEST_F(DbGridTest, ACellValueItsColumnCannotHoldIsRefusedNamingIt)
{
    const struct {
        const char* field;
        const char* typed;
        const char* says;
    } cases[] = {
        {"Description", "Twenty-one characters", "\"Twenty-one characters\" is longer than the 20 characters of field \"Description\""},
        {"Price", "1000000000000000", "\"Price\": \"1000000000000000\" is above 922337203685477.5807, the most the box takes"},
    };
    platform::testing::userActivate(&grid);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const int shown = int(boxes.messages.size());
        QLineEdit* editor = typeIntoCell(1, c.field, c.typed);
        ASSERT_NE(editor, nullptr);
        platform::testing::userKeyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.messageTexts().size(), shown + 1);
        const QString message = boxes.messageTexts().last();
        // the row, not the table's file
        EXPECT_TRUE(message.startsWith("Row DeptNumber 2: ")) << message.toStdString();
        EXPECT_TRUE(message.contains(c.says)) << message.toStdString();
        if (table.state() != State::Browse)
            table.cancel();
    }
    EXPECT_EQ(fx.column("Dept", "Description"), (QVariantList{"Food", "Drink", "Tobacco", "Misc"}));
    EXPECT_EQ(fx.column("Dept", "Price"), (QVariantList{1.5, 2.25, 9.0, 0.5}));
}

// A key another row holds, typed into its cell and Tab: one box, in the screen's own words for a
// key taken, and nothing stored.
TEST_F(DbGridTest, AKeyAnotherRowHoldsTypedIntoItsCellIsToldInOneBox)
{
    const QString taken = QStringLiteral("That department number is taken");
    table.onPostError = [&](DataTable&, const platform::TableError& e) {
        if (e.kind() == platform::TableError::KeyViolation)
            platform::messageDlg(taken, platform::MessageKind::Error, platform::MessageButton::Ok);
    };
    platform::testing::userActivate(&grid);
    QLineEdit* editor = typeIntoCell(1, "DeptNumber", "3");
    ASSERT_NE(editor, nullptr);
    platform::testing::userKeyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.messageTexts(), QStringList{taken});
    if (table.state() != State::Browse)
        table.cancel();
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3, 4}));
}

// A cell whose picture lets it be left unfinished, emptied (or a number half typed) and left
// by Tab: what it holds goes to the table's check like any typed value - a key field emptied
// is refused in one box, the cell kept open; a number half typed ("2.") is kept as the number
// it is - never Tab doing nothing without a word, nor the text dropped.
TEST_F(DbGridTest, AnUnfinishedCellLeftByTabIsCheckedNotIgnored)
{
    grid.pictureMasks << "DeptNumber\t#[#]\tF\tT"
                      << "Price\t*4[#][.*2[#]]\tF\tT";
    platform::testing::userActivate(&grid);
    QLineEdit* editor = openCell(grid, 1, "DeptNumber");
    ASSERT_NE(editor, nullptr);
    platform::testing::userKeyClick(editor, Qt::Key_Delete);
    platform::testing::userKeyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.messageTexts().size(), 1);
    EXPECT_TRUE(boxes.messageTexts().first().endsWith("must have a value")) << boxes.messageTexts().first().toStdString();
    table.cancel();
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3, 4}));

    boxes.messages.clear();
    editor = typeIntoCell(1, "Price", "2.");
    ASSERT_NE(editor, nullptr);
    platform::testing::userKeyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.messageTexts(), QStringList{});
    EXPECT_EQ(grid.currentIndex().column(), column("Price") + 1) << "Tab goes on";
    table.post();
    EXPECT_EQ(fx.column("Dept", "Price").value(1), 2.0);
}

// A value its column refuses, typed into a cell and Enter: the refusal names the column by the
// title over the cell, and after OK the cell is open again holding what was typed, for the
// user to mend; the mended value is what the row keeps.
TEST_F(DbGridTest, ARefusedCellKeepsWhatWasTypedAndNamesItsColumnByTitle)
{
    grid.setColumns({kit::GridColumn::text("DeptNumber", "Dept No"), kit::GridColumn::text("Description", "Dept Name"),
                     kit::GridColumn::text("Price", "Unit Price")});
    const struct {
        const char* field;
        const char* typed;
        const char* says;
        const char* mended;
        QVariant stored;
    } cases[] = {
        {"Description", "Twenty-one characters", "is longer than the 20 characters of field \"Dept Name\"", "Twenty", "Twenty"},
        {"Price", "1000000000000000", "\"Unit Price\": \"1000000000000000\" is above 922337203685477.5807", "3.5", 3.5},
    };
    platform::testing::userActivate(&grid);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        boxes.messages.clear();
        QLineEdit* editor = typeIntoCell(1, c.field, c.typed);
        ASSERT_NE(editor, nullptr);
        platform::testing::userKeyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.messageTexts().size(), 1);
        const QString message = boxes.messageTexts().first();
        EXPECT_TRUE(message.contains(c.says)) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("\"%1\"").arg(c.field))) << message.toStdString();
        const QModelIndex cell = grid.tableModel()->index(1, column(c.field));
        ASSERT_TRUE(platform::testing::userWaitFor([&] { return QApplication::focusWidget() == grid.indexWidget(cell); }))
            << "the cell is open again";
        auto* again = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(grid.currentIndex(), cell);
        EXPECT_EQ(again->text(), c.typed);
        again->selectAll();
        platform::testing::userKeyClicks(again, c.mended);
        platform::testing::userKeyClick(again, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.messageTexts().size(), 1) << boxes.messageTexts().join('|').toStdString();
        table.post();
        EXPECT_EQ(fx.column("Dept", c.field).value(1), c.stored);
    }
}

// A column is never narrower than its title, whatever width in characters it asks for.
TEST_F(DbGridTest, AColumnIsAtLeastAsWideAsItsTitleInTheGridsFont)
{
    for (int points : {9, 20}) {   // titles measured in one font are measured again in the next
        SCOPED_TRACE(points);
        QFont font = grid.font();
        font.setPointSize(points);
        grid.setFont(font);
        grid.setColumns({kit::GridColumn::text("DeptNumber", "Department Number", 2), kit::GridColumn::text("Description")});
        const QFontMetrics header = grid.horizontalHeader()->fontMetrics();
        EXPECT_GT(grid.columnWidth(0), header.horizontalAdvance("Department Number"));
        EXPECT_GT(grid.columnWidth(1), header.horizontalAdvance("Description"));
        EXPECT_GT(grid.horizontalHeader()->sizeHint().height(), header.height());
        EXPECT_GT(grid.verticalHeader()->sizeHint().height(), header.height());
    }
}

// A column of n characters holds n capitals or digits whole: a date, a register's name.
TEST_F(DbGridTest, AColumnHoldsItsWidestValueWhole)
{
    grid.setColumns({kit::GridColumn::text("DeptNumber", "Date", 10), kit::GridColumn::text("Description", "Name", 16),
                     kit::GridColumn::text("Price", "Code", 14)});
    const QFontMetrics cells = grid.fontMetrics();
    EXPECT_GE(grid.columnWidth(0), cells.horizontalAdvance("12/28/2026") + 8);
    EXPECT_GE(grid.columnWidth(1), cells.horizontalAdvance("COMBO MEAL LARGE") + 8);
    EXPECT_GE(grid.columnWidth(2), cells.horizontalAdvance("99999999999999") + 8);

    kit::GridColumn mapped = kit::GridColumn::text("DeptNumber", "Key");
    mapped.kind = kit::GridColumn::Kind::Mapped;
    mapped.items = {"CASH\t1", "BILL PAYMENT RECEIVED ON ACCOUNT\t2"};
    grid.setColumns({mapped});
    EXPECT_GE(grid.columnWidth(0), cells.horizontalAdvance("BILL PAYMENT RECEIVED ON ACCOUNT") + 8) << "a list's longest text";
}

TEST_F(DbGridTest, TheGridFollowsTheCursor)
{
    table.last();
    EXPECT_EQ(grid.currentIndex().row(), 3);
    table.append();
    EXPECT_EQ(grid.currentIndex().row(), 4);
    table.cancel();
    EXPECT_EQ(grid.currentIndex().row(), 3);
}

TEST_F(DbGridTest, SelectedRowsComeBackInSelectionOrderAsBookmarks)
{
    grid.setMultiSelect(true);
    auto* sel = grid.selectionModel();
    auto* model = grid.tableModel();
    sel->select(model->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.selectedRowList(), (QList<int>{3, 0}));
    const QList<kit::Bookmark> marks = grid.selectedBookmarks();
    ASSERT_EQ(marks.size(), 2);
    ASSERT_TRUE(table.gotoBookmark(marks[0]));
    EXPECT_EQ(table.value("DeptNumber"), 4);
    ASSERT_TRUE(table.gotoBookmark(marks[1]));
    EXPECT_EQ(table.value("DeptNumber"), 1);
}

// A selection of more rows than a page, in ranges and single rows, in an index order other
// than the key's: each mark is the one the row's own cached page gives, in selection order.
TEST_F(DbGridTest, ALargeSelectionGivesEachRowsOwnBookmark)
{
    QList<QVariantList> rows;
    for (int n = 5; n < 305; ++n)
        rows << QVariantList{n, QStringLiteral("Dept %1").arg(n % 37), 1.0};
    fx.fillDept(rows);
    table.setIndexName("ByDescription");   // a new view: the grid reads it afresh
    grid.setMultiSelect(true);
    auto* sel = grid.selectionModel();
    auto* model = grid.tableModel();
    while (model->canFetchMore({}))
        model->fetchMore({});
    ASSERT_EQ(model->rowCount(), 304);
    sel->select(QItemSelection(model->index(250, 0), model->index(299, 0)), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(QItemSelection(model->index(3, 0), model->index(80, 0)), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(model->index(303, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QList<int> selected = grid.selectedRowList();
    const QList<kit::Bookmark> marks = grid.selectedBookmarks();
    ASSERT_EQ(selected.size(), 129);
    ASSERT_EQ(marks.size(), selected.size());
    for (int i = 0; i < selected.size(); ++i) {
        const kit::Bookmark own = model->bookmarkAt(selected[i]);
        EXPECT_EQ(marks[i].rowId, own.rowId) << i;
        EXPECT_EQ(marks[i].recNo, own.recNo) << i;
        EXPECT_EQ(marks[i].keyValues, own.keyValues) << i;
    }
    ASSERT_TRUE(table.gotoBookmark(marks.last()));
    EXPECT_EQ(table.recNo(), 304);
}

// A click lands on the row under the pointer, whatever the grid scrolls to show the
// cursor's row: plain, Ctrl and Shift clicks on rows of a grid scrolled down, the last
// of them showing only in part.
TEST_F(DbGridTest, TheSelectionIsTheRowsClickedWhateverTheGridScrolls)
{
    QList<QVariantList> rows;
    for (int n = 5; n <= 80; ++n)
        rows << QVariantList{n, QStringLiteral("Dept %1").arg(n), 1.0};
    fx.fillDept(rows);
    table.refresh();
    grid.setMultiSelect(true);
    const int rowHeight = grid.verticalHeader()->defaultSectionSize();
    // room for eight rows and half of a ninth
    grid.resize(600, grid.height() - grid.viewport()->height() + rowHeight * 8 + rowHeight / 2);
    QApplication::processEvents();
    ASSERT_LT(grid.visibleRowCount() * rowHeight, grid.viewport()->height());
    const int descriptionX = grid.columnViewportPosition(column("Description")) + 5;
    const auto rowShownAt = [&](int y) { return grid.rowAt(y); };
    const int top = rowHeight / 2;
    const int partlyShown = grid.viewport()->height() - 2;   // the half row at the bottom
    const int middle = rowHeight * 4 + rowHeight / 2;

    const struct {
        int y;
        Qt::KeyboardModifiers modifiers;
    } clicks[] = {{middle, Qt::NoModifier},
                  {partlyShown, Qt::ControlModifier},
                  {partlyShown, Qt::ControlModifier},   // unselects it again
                  {top, Qt::ControlModifier},
                  {partlyShown, Qt::ShiftModifier}};
    for (int scrolledTo : {0, 20, 50}) {
        SCOPED_TRACE(scrolledTo);
        grid.unselectAll();
        grid.scrollTo(grid.tableModel()->index(scrolledTo, 0), QAbstractItemView::PositionAtTop);
        QSet<int> expected;
        int anchor = -1;
        for (const auto& click : clicks) {
            const int row = rowShownAt(click.y);
            ASSERT_GE(row, 0);
            platform::testing::userClick(grid.viewport(), QPoint(descriptionX, click.y), Qt::LeftButton, click.modifiers);
            if (click.modifiers == Qt::NoModifier)
                expected = {row};
            else if (click.modifiers == Qt::ControlModifier && !expected.remove(row))
                expected.insert(row);
            else if (click.modifiers == Qt::ShiftModifier)
                for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
                    expected.insert(r);
            if (click.modifiers != Qt::ShiftModifier)
                anchor = row;
            const QList<int> selected = grid.selectedRowList();
            EXPECT_EQ(QSet<int>(selected.begin(), selected.end()), expected) << "after the click on row " << row;
        }
        // the rows' own records, none other
        QList<int> selected = grid.selectedRowList();
        QList<int> numbers;
        for (const kit::Bookmark& mark : grid.selectedBookmarks()) {
            ASSERT_TRUE(table.gotoBookmark(mark));
            numbers << table.value("DeptNumber").toInt();
        }
        QList<int> expectedNumbers;
        for (int row : selected)
            expectedNumbers << grid.tableModel()->value(row, "DeptNumber").toInt();
        EXPECT_EQ(numbers, expectedNumbers);
    }
}

TEST_F(DbGridTest, ACheckBoxColumnChangesWithOneClickValue)
{
    auto* model = grid.tableModel();
    const QModelIndex cell = model->index(0, column("Taxable"));
    EXPECT_TRUE(model->flags(cell) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(model->setData(cell, Qt::Checked, Qt::CheckStateRole));
    table.post();
    EXPECT_EQ(fx.column("Dept", "Taxable").value(0), true);
}

TEST_F(DbGridTest, LocateFindsFirstAndNextAndSaysWhenThereIsNone)
{
    kit::LocateDialog locate;
    locate.setGrid(&grid);
    locate.setField("Description");
    locate.setValue("d");   // start of the value, any case
    table.setIndexName("ByDescription");   // Drink Food Misc Tobacco
    EXPECT_TRUE(locate.findFirst());
    EXPECT_EQ(table.value("Description"), "Drink");
    EXPECT_FALSE(locate.findNext());
    EXPECT_EQ(boxes.messageTexts(), QStringList{"Search value not found"});
    EXPECT_EQ(table.value("Description"), "Drink");
}

// A calculated column shows what it makes of its row, cannot be edited, and a styled cell
// takes the look its rule gives.
TEST_F(DbGridTest, CalculatedAndStyledColumnsFollowTheirRow)
{
    kit::GridColumn doubled = kit::GridColumn::calculated("Doubled", "Twice", [](const kit::RowValues& row) {
        return QString::number(row("Price").toDouble() * 2);
    });
    kit::GridColumn name = kit::GridColumn::text("Description");
    name.style = [](const QString& shown, const kit::RowValues& row) -> std::optional<kit::CellStyle> {
        if (shown != "Drink" || row("Doubled").toString() != "4.5")
            return std::nullopt;
        return kit::CellStyle{Qt::red, {}, true};
    };
    grid.setColumns({name, doubled});
    auto* model = grid.tableModel();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Twice");
    QStringList shown;
    for (int row = 0; row < 4; ++row)
        shown << model->index(row, 1).data().toString();
    EXPECT_EQ(shown, (QStringList{"3", "4.5", "18", "1"}));
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model->value(2, "Doubled").toString(), "18");

    EXPECT_EQ(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(model->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model->index(1, 0).data(Qt::ForegroundRole).isValid());
    for (int row : {0, 2})
        EXPECT_FALSE(model->index(row, 0).data(Qt::BackgroundRole).isValid()) << row;

    // the cursor's record shows its typed values at once
    grid.gotoRow(0);
    table.edit();
    table.setValue("Price", 10);
    EXPECT_EQ(model->index(0, 1).data().toString(), "20");
}

// A screen's table and data source are members that die before its grid (a child widget):
// the grid, hidden and painted as the screen goes, must no longer reach them.
TEST(DbGridTeardown, AGridOutlivingItsSourceShowsNothing)
{
    kit::testing::TableFixture fx;
    fx.createDept();
    fx.fillDept({{1, "Food", 1.5}, {2, "Drink", 2.25}});
    auto table = std::make_unique<DataTable>();
    table->setDatabaseName(fx.folder());
    table->setTableName("Dept");
    table->open();
    auto source = std::make_unique<kit::DataSource>(table.get());
    kit::DbGrid grid;
    grid.setDataSource(source.get());
    grid.show();
    auto* model = grid.tableModel();
    ASSERT_EQ(model->rowCount(), 2);
    source.reset();
    table.reset();
    EXPECT_EQ(model->dataSource(), nullptr);
    EXPECT_FALSE(model->index(1, 0).data().isValid());
    EXPECT_FALSE(model->value(1, "Description").isValid());
    EXPECT_FALSE(model->canFetchMore({}));
    grid.repaint();
    grid.hide();
}

}  // namespace
