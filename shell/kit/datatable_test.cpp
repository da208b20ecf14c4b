#include "shell/kit/datatable.h"

#include "shell/kit/datasource.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/tablefixture.h"

#include "platform/desktop/scripteddialogs.h"
#include "platform/table/tablesession.h"

#include <QApplication>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using kit::DataSource;
using kit::DataTable;
using kit::DbEdit;
using platform::TableError;
using State = DataTable::State;

namespace {

// A shown form with edits on Description and Price over a three-row Dept table.
class DataTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx.createDept();
        fx.fillDept({{1, "Food", 1.5}, {2, "Drink", 2.25}, {3, "Tobacco", 9.0}});
        table.setDatabaseName(fx.folder());
        table.setTableName("Dept");
        table.onPostError = [](DataTable&, const TableError& e) { platform::showMessage(e.message()); };
        table.open();
        auto* layout = new QVBoxLayout(&form);
        description = new DbEdit(&form);
        price = new DbEdit(&form);
        layout->addWidget(description);
        layout->addWidget(price);
        description->setDataSource(&source);
        description->setDataField("Description");
        price->setDataSource(&source);
        price->setDataField("Price");
        form.show();
        QApplication::setActiveWindow(&form);
    }

    void type(DbEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    kit::testing::TableFixture fx;
    platform::ScriptedDialogs boxes;
    platform::ScopedDialogService installed{boxes};
    DataTable table;
    DataSource source{&table};
    QWidget form;
    DbEdit* description = nullptr;
    DbEdit* price = nullptr;
};

TEST_F(DataTableTest, TypingPutsTheTableIntoEditAndMovingToAnotherRowPostsIt)
{
    EXPECT_EQ(description->text(), "Food");
    type(description, "Groceries");
    EXPECT_EQ(table.state(), State::Edit);
    table.next();   // the edit still holds the focus: the move itself must collect the text
    EXPECT_EQ(table.state(), State::Browse);
    EXPECT_EQ(description->text(), "Drink");
    EXPECT_EQ(fx.column("Dept", "Description"), (QVariantList{"Groceries", "Drink", "Tobacco"}));
    EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST_F(DataTableTest, AVetoedPostKeepsTheRecordInEditAndFocusesTheFieldAtFault)
{
    table.beforePost = [](DataTable& t) {
        if (t.value("Price").toDouble() <= 0)
            throw TableError(TableError::BadValue, "The price must be above zero", "Price");
    };
    type(price, "0");
    type(description, "Free food");
    kit::DbNavigator nav;
    nav.setDataSource(&source);
    nav.click(kit::DbNavigator::Next);

    EXPECT_EQ(table.state(), State::Edit);
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(boxes.messageTexts(), QStringList{"The price must be above zero"});
    EXPECT_TRUE(price->hasFocus());
    EXPECT_EQ(description->text(), "Free food");   // nothing the user typed is lost
    EXPECT_EQ(fx.column("Dept", "Description"), (QVariantList{"Food", "Drink", "Tobacco"}));

    type(price, "3");
    nav.click(kit::DbNavigator::Post);
    EXPECT_EQ(table.state(), State::Browse);
    EXPECT_EQ(fx.column("Dept", "Price"), (QVariantList{3.0, 2.25, 9.0}));
}

TEST_F(DataTableTest, ADuplicateKeyIsRefusedWithNothingLost)
{
    table.append();
    table.setValue("DeptNumber", 2);
    type(description, "Second drink");
    EXPECT_THROW(table.post(), kit::PostAborted);
    EXPECT_EQ(table.state(), State::Insert);
    EXPECT_EQ(table.value("Description"), "Second drink");
    EXPECT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3}));

    table.setValue("DeptNumber", 4);
    table.post();
    EXPECT_EQ(fx.column("Dept", "Description"), (QVariantList{"Food", "Drink", "Tobacco", "Second drink"}));
}

TEST_F(DataTableTest, WithoutAPostErrorHandlerTheErrorItselfIsThrown)
{
    table.onPostError = nullptr;
    table.append();
    table.setValue("DeptNumber", 1);
    try {
        table.post();
        FAIL() << "post succeeded";
    } catch (const kit::PostAborted&) {
        FAIL() << "nobody showed the error";
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::KeyViolation);
    }
}

// A screen may answer a refused post with "drop the record": the post cancels it quietly,
// and every way of dropping a record (that one, cancel, moving off a refused one) runs
// beforeCancel first and afterCancel on the stored row it leaves.
TEST_F(DataTableTest, APostMayDropTheRecordAndEveryDropRunsBeforeCancel)
{
    int dropped = 0, afterwards = 0;
    table.beforeCancel = [&](DataTable& t) {
        EXPECT_NE(t.state(), State::Browse);
        ++dropped;
    };
    table.afterCancel = [&](DataTable& t) {
        EXPECT_EQ(t.state(), State::Browse);
        EXPECT_GE(t.rowId(), 0) << "back on a stored row";
        ++afterwards;
    };
    table.beforePost = [](DataTable&) { throw kit::CancelRecord(); };
    table.append();
    table.setValue("DeptNumber", 9);
    EXPECT_EQ(table.post(), -1);
    EXPECT_EQ(table.state(), State::Browse);
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(table.last());   // a move past a dropped record goes on
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3}));

    table.beforePost = nullptr;
    table.edit();
    table.cancel();
    table.cancel();   // nothing left to drop: no call
    EXPECT_EQ(dropped, 2);
    EXPECT_EQ(afterwards, 2);
    EXPECT_TRUE(boxes.messages.isEmpty());
}

// A new record refused before anything else (a table with no room) leaves the record being
// edited open with what was typed, as the user left it: it is his to post or to drop. A new
// record not yet posted is counted among the rows once the user filled something in.
TEST_F(DataTableTest, ARefusedNewRecordLeavesTheEditedRecordOpen)
{
    int room = 3;
    table.refuseInsert = [&room](DataTable& t) {
        if (t.recordCountWithNew() >= room)
            throw TableError(TableError::BadValue, QStringLiteral("Table Only allows %1 Records").arg(room));
    };
    table.setRecNo(2);
    type(description, "Milk");
    EXPECT_FALSE(kit::runGuarded([&] { table.append(); }));
    EXPECT_EQ(boxes.messageTexts(), QStringList{"Table Only allows 3 Records"});
    EXPECT_EQ(table.state(), State::Edit);
    EXPECT_EQ(description->text(), "Milk");
    table.cancel();
    EXPECT_EQ(fx.column("Dept", "Description"), (QVariantList{"Food", "Drink", "Tobacco"}));

    room = 4;
    table.append();
    EXPECT_EQ(table.recordCountWithNew(), 3) << "nobody filled it in: the next \"+\" drops it";
    table.append();
    EXPECT_EQ(table.state(), State::Insert) << "taken in place of the untouched one";
    EXPECT_EQ(boxes.messageTexts(), QStringList{"Table Only allows 3 Records"});
    table.setValue("DeptNumber", 4);
    EXPECT_EQ(table.recordCountWithNew(), 4);
    EXPECT_FALSE(kit::runGuarded([&] { table.append(); }));
    EXPECT_EQ(table.state(), State::Insert) << "the new record stays, unposted";
    table.cancel();
    EXPECT_EQ(table.recordCount(), 3);
}

// A record put into edit is written only when a value changed, after the screen's own
// before-post work (which may write what the user changed beside the fields): a stamp the
// post sets is no change of its own, and a record left as it was keeps its stamp.
TEST_F(DataTableTest, AnEditThatChangesNoValueWritesNothing)
{
    table.setStampFields({"DTMODIFIED"});
    const QDateTime stamp(QDate(2026, 5, 1), QTime(9, 0));
    QString beside;   // a change the user made outside the fields, written by the post
    bool rowsBeside = false;   // rows of another table written with the record, in one transaction
    table.beforePost = [&](DataTable& t) {
        t.setValue("dtModified", stamp);
        if (!beside.isEmpty())
            t.setValue("Description", beside);
        if (rowsBeside)
            t.session().begin();
    };
    int posted = 0;
    table.afterPost = [&](DataTable& t) {
        ++posted;
        if (t.session().inTransaction())
            t.session().commit();
    };
    const struct {
        const char* what;
        std::function<void()> work;
        bool written;
        QVariantList descriptions;
        QVariantList stamps;
    } cases[] = {
        {"edit and post", [&] { table.edit(); table.post(); }, false, {"Food", "Drink", "Tobacco"}, {{}, {}, {}}},
        {"the same text typed, then the next row", [&] { type(description, "Food"); table.next(); }, false,
         {"Food", "Drink", "Tobacco"}, {{}, {}, {}}},
        {"a change beside the fields", [&] { beside = "Drinks"; table.edit(); table.post(); beside.clear(); }, true,
         {"Food", "Drinks", "Tobacco"}, {{}, stamp, {}}},
        {"a price typed on the next row, then a move", [&] { table.next(); type(price, "4"); table.first(); }, true,
         {"Food", "Drinks", "Tobacco"}, {{}, stamp, stamp}},
        {"rows written beside it", [&] { rowsBeside = true; table.edit(); table.post(); rowsBeside = false; }, true,
         {"Food", "Drinks", "Tobacco"}, {stamp, stamp, stamp}},
    };
    int written = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.work();
        written += c.written ? 1 : 0;
        EXPECT_EQ(table.state(), State::Browse);
        EXPECT_EQ(fx.column("Dept", "Description"), c.descriptions);
        EXPECT_EQ(fx.column("Dept", "dtModified"), c.stamps);
        EXPECT_EQ(posted, written) << "afterPost runs for a written record only";
    }
    EXPECT_EQ(fx.column("Dept", "Price"), (QVariantList{1.5, 2.25, 4.0}));
    EXPECT_FALSE(table.session().inTransaction()) << "the post that went on ended it";
    EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST_F(DataTableTest, ACopiedRecordTakesTheCurrentValuesBeforeTheNewRecordHookRuns)
{
    table.setRecNo(2);
    QVariant seenInHook;
    table.onNewRecord = [&](DataTable& t) {
        seenInHook = t.value("Description");
        t.setValue("DeptNumber", 20);
    };
    table.setCopyOnAppend(true);
    table.append();
    table.setCopyOnAppend(false);
    EXPECT_EQ(seenInHook, "Drink");
    EXPECT_EQ(table.value("Price"), 2.25);
    EXPECT_EQ(description->text(), "Drink");
    table.post();
    table.append();   // copying is off again
    EXPECT_TRUE(table.value("Description").isNull());
    table.cancel();
}

TEST_F(DataTableTest, InsertScrollAndDeleteHooksRunInOrderAndBeforeHooksMayRefuse)
{
    QStringList seen;
    table.beforeInsert = [&](DataTable& t) { seen << "beforeInsert " + QString::number(int(t.state())); };
    table.onNewRecord = [&](DataTable&) { seen << "new"; };
    table.afterInsert = [&](DataTable& t) { seen << "afterInsert " + QString::number(int(t.state() == State::Insert)); };
    table.beforeScroll = [&](DataTable& t) { seen << "beforeScroll " + t.value("Description").toString(); };
    table.afterDelete = [&](DataTable& t) { seen << "afterDelete " + QString::number(t.recordCount()); };

    table.edit();
    table.setValue("Description", "Groceries");
    table.setRecNo(2);   // the edit is posted before the table leaves the record
    table.append();
    table.cancel();
    table.remove();
    EXPECT_EQ(seen, (QStringList{"beforeScroll Groceries", "beforeScroll Drink",
                                 "beforeInsert " + QString::number(int(State::Browse)), "new", "afterInsert 1",
                                 "afterDelete 2"}));

    table.beforeInsert = [](DataTable&) { throw TableError(TableError::Database, "no new rows here"); };
    EXPECT_THROW(table.append(), TableError);
    EXPECT_EQ(table.state(), State::Browse);
    table.beforeScroll = [](DataTable&) { throw TableError(TableError::Database, "stay"); };
    const int at = table.recNo();
    EXPECT_THROW(table.next(), TableError);
    EXPECT_EQ(table.recNo(), at);
}

// Rows of a table without work for each row go set-wise, in one write, whatever its view:
// beforeDeleteRows sees them all at once, a row gone already is passed over, afterDelete
// follows once; the table stands on a row that is left.
TEST_F(DataTableTest, RowsWithoutWorkOfEachRowGoSetWiseInOneWrite)
{
    QList<qint64> ids;
    for (bool more = table.first(); more; more = table.next())
        ids << table.rowId();
    QList<qint64> seen;
    int steps = 0, after = 0;
    table.beforeDeleteRows = [&](DataTable&, const QList<qint64>& rows) { seen = rows; };
    table.afterDelete = [&](DataTable&) { ++after; };
    table.setFilter(platform::Filter::ne("DeptNumber", 3));   // row 3 out of the view
    const quint64 before = platform::committedWrites();
    EXPECT_EQ(table.removeRows({ids[0], ids[2], 99999}, [&] { ++steps; }), 2);
    EXPECT_EQ(platform::committedWrites() - before, 1u);
    EXPECT_EQ(seen, (QList<qint64>{ids[0], ids[2], 99999}));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), QVariantList{2});
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.value("DeptNumber"), 2);
}

TEST_F(DataTableTest, ABookmarkFindsItsRecordAfterRowsMovedBeforeIt)
{
    table.setRecNo(3);
    const kit::Bookmark mark = table.bookmark();
    for (int n : {-2, -1}) {
        table.append();
        table.setValue("DeptNumber", n);
        table.post();
    }
    table.first();
    ASSERT_TRUE(table.gotoBookmark(mark));
    EXPECT_EQ(table.value("Description"), "Tobacco");
    EXPECT_EQ(table.recNo(), 5);
}

TEST_F(DataTableTest, ViewSettingsSurviveCloseAndReopenAndEveryChangeIsAnnounced)
{
    QSignalSpy resets(&source, &DataSource::viewReset);
    table.setIndexName("ByDescription");
    table.setFilter(platform::Filter::gt("DeptNumber", 1));
    table.close();
    table.open();
    EXPECT_EQ(table.value("Description"), "Drink");
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(resets.count(), 4);   // index, filter, close, open
    QSignalSpy states(&source, &DataSource::stateChanged);
    table.edit();
    table.cancel();
    EXPECT_EQ(states.count(), 2);
}

// Master rows 1 and 2; items (1, 1), (1, 2), (2, 1).
void createMasterAndItems(kit::testing::TableFixture& fx)
{
    fx.createDept("Master", false);
    fx.create("Items", {{"DeptNumber", FieldType::Integer, 0, true}, {"Line", FieldType::Integer, 0, true}},
              {{"", "DeptNumber;Line", IndexOption::Primary}});
    fx.fillDept({{1, "A", 1}, {2, "B", 2}}, "Master");
    fx.fill("Items", {"DeptNumber", "Line"}, {{1, 1}, {1, 2}, {2, 1}});
}

TEST(DataTableDetail, ADetailFollowsItsMasterAndTellsItsControls)
{
    kit::testing::TableFixture fx;
    createMasterAndItems(fx);

    DataTable master(fx.folder(), "Master");
    DataTable items(fx.folder(), "Items");
    items.setMasterLink(&master, {"DeptNumber"});
    master.open();
    items.open();
    DataSource itemSource(&items);
    QSignalSpy resets(&itemSource, &DataSource::viewReset);
    EXPECT_EQ(items.recordCount(), 2);
    master.next();
    EXPECT_EQ(items.recordCount(), 1);
    EXPECT_GE(resets.count(), 1);

    // a detail being edited is posted before the master moves on
    items.edit();
    items.setValue("Line", 7);
    master.first();
    EXPECT_EQ(fx.column("Items", "Line"), (QVariantList{1, 2, 7}));
}

// A new master typed and posted with the navigator is another master to its items: their grid
// shows its rows (none yet) by the time afterPost runs, and a master whose number is changed
// by an edit shows the rows of its new number; an edit that keeps the number keeps the
// item the user stood on.
TEST(DataTableDetail, ADetailShowsTheRowsOfANewOrRenumberedMasterOnceItIsPosted)
{
    kit::testing::TableFixture fx;
    createMasterAndItems(fx);
    fx.fill("Items", {"DeptNumber", "Line"}, {{5, 4}});   // a number no master has yet
    DataTable master(fx.folder(), "Master");
    DataTable items(fx.folder(), "Items");
    items.setMasterLink(&master, {"DeptNumber"});
    master.open();
    items.open();
    DataSource masterSource(&master);
    DataSource itemSource(&items);
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* number = new DbEdit(&form);
    number->setDataSource(&masterSource);
    number->setDataField("DeptNumber");
    auto* nav = new kit::DbNavigator(&form);
    nav->setDataSource(&masterSource);
    auto* grid = new kit::DbGrid(&form);
    grid->setDataSource(&itemSource);
    for (QWidget* w : {static_cast<QWidget*>(number), static_cast<QWidget*>(nav), static_cast<QWidget*>(grid)})
        layout->addWidget(w);
    form.show();
    QApplication::setActiveWindow(&form);
    int itemsSeenAfterPost = -1;
    master.afterPost = [&](DataTable&) { itemsSeenAfterPost = items.recordCount(); };
    const auto typeNumber = [&](const char* text) {
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, text);
    };
    ASSERT_EQ(grid->model()->rowCount(), 2);

    QTest::mouseClick(nav->button(kit::DbNavigator::Insert), Qt::LeftButton);
    typeNumber("7");
    QTest::mouseClick(nav->button(kit::DbNavigator::Post), Qt::LeftButton);
    ASSERT_EQ(master.state(), State::Browse);
    EXPECT_EQ(master.value("DeptNumber").toInt(), 7);
    EXPECT_EQ(itemsSeenAfterPost, 0);
    EXPECT_EQ(grid->model()->rowCount(), 0);

    typeNumber("5");
    QTest::mouseClick(nav->button(kit::DbNavigator::Post), Qt::LeftButton);
    EXPECT_EQ(itemsSeenAfterPost, 1);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(items.value("Line").toInt(), 4);

    master.first();   // number 1: items 1 and 2
    items.next();
    master.edit();
    master.setValue("Description", "Renamed");
    QTest::mouseClick(nav->button(kit::DbNavigator::Post), Qt::LeftButton);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(items.value("Line").toInt(), 2) << "the same master: the item stood on stays";
}

// The master and its items on one connection, so that one write spans both, the items
// following the master (open them once the hooks are set).
struct MasterWithItems {
    explicit MasterWithItems(const QString& folder) : master(folder, "Master"), items(folder, "Items")
    {
        master.setSession(session);
        items.setSession(session);
        items.setMasterLink(&master, {"DeptNumber"});
    }
    std::shared_ptr<platform::TableSession> session = std::make_shared<platform::TableSession>();
    DataTable master, items;
};

// The before-delete hook's work and the delete are one: both happen, or neither.
TEST(DataTableDetail, ARecordGoesWithTheWorkOfItsBeforeDeleteHookOrNotAtAll)
{
    kit::testing::TableFixture fx;
    createMasterAndItems(fx);

    MasterWithItems tables(fx.folder());
    DataTable& master = tables.master;
    DataTable& items = tables.items;
    bool failAfterItems = true;
    master.beforeDelete = [&](DataTable&) {
        while (items.first())
            items.remove();
        if (failAfterItems)
            throw TableError(TableError::Database, "disk full");
    };
    master.open();
    items.open();

    EXPECT_THROW(master.remove(), TableError);
    EXPECT_EQ(fx.column("Master", "DeptNumber"), (QVariantList{1, 2}));
    EXPECT_EQ(fx.column("Items", "Line"), (QVariantList{1, 2, 1}));
    EXPECT_EQ(master.recordCount(), 2);
    EXPECT_EQ(items.recordCount(), 2);

    failAfterItems = false;
    master.remove();
    EXPECT_EQ(fx.column("Master", "DeptNumber"), (QVariantList{2}));
    EXPECT_EQ(fx.column("Items", "DeptNumber"), (QVariantList{2}));
    EXPECT_EQ(items.recordCount(), 1);
}

// Rows deleted together are one write with their hooks' work: the rows and their items go in
// one commit, or, a row refused half way, every row and item stays, what the hooks kept for
// afterward is dropped and the tables show every row again. The controls and afterScroll
// follow once, at the end, never for each row; a row no longer in the view is passed over.
TEST(DataTableDetail, RowsRemovedTogetherGoInOneWriteWithTheirItemsOrNoneOfThem)
{
    kit::testing::TableFixture fx;
    createMasterAndItems(fx);
    fx.fillDept({{3, "C", 3}, {4, "D", 4}, {5, "E", 5}}, "Master");
    fx.fill("Items", {"DeptNumber", "Line"}, {{3, 1}, {4, 1}, {4, 2}, {5, 1}});

    MasterWithItems tables(fx.folder());
    DataTable& master = tables.master;
    DataTable& items = tables.items;
    const std::shared_ptr<platform::TableSession>& session = tables.session;
    int refuse = 0, scrolls = 0, undone = 0, deletedAfter = 0;
    master.beforeDelete = [&](DataTable& t) {
        while (items.first())
            items.remove();
        if (t.value("DeptNumber").toInt() == refuse)
            throw TableError(TableError::Database, "disk I/O error");
    };
    master.afterScroll = [&](DataTable&) { ++scrolls; };
    master.afterDelete = [&](DataTable&) { ++deletedAfter; };
    master.deleteUndone = [&](DataTable&) { ++undone; };
    master.open();
    items.open();
    DataSource masterSource(&master), itemSource(&items);
    QSignalSpy masterResets(&masterSource, &DataSource::viewReset), itemResets(&itemSource, &DataSource::viewReset);
    QList<qint64> rows;
    for (bool more = master.first(); more; more = master.next())
        rows << master.rowId();
    scrolls = 0;

    refuse = 4;
    int steps = 0;
    ASSERT_TRUE(master.locate({"DeptNumber"}, {2}));   // the user stands on a row of the delete
    EXPECT_THROW(master.removeRows({rows[0], rows[1], rows[3], rows[4]}, [&] { ++steps; }), TableError);
    EXPECT_EQ(steps, 2) << "two rows went before the refusal";
    EXPECT_EQ(fx.column("Master", "DeptNumber"), (QVariantList{1, 2, 3, 4, 5}));
    EXPECT_EQ(fx.column("Items", "DeptNumber"), (QVariantList{1, 1, 2, 3, 4, 4, 5}));
    EXPECT_EQ(master.recordCount(), 5);
    EXPECT_EQ(master.value("DeptNumber").toInt(), 2) << "undone, the table stands where the user stood";
    EXPECT_EQ(items.recordCount(), 1) << "with that row's items";
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(deletedAfter, 0);
    EXPECT_FALSE(session->inTransaction());

    refuse = 0;
    steps = 0;
    master.setFilter(platform::Filter::ne("DeptNumber", 5));   // row 5 leaves the view
    scrolls = 0;
    masterResets.clear();
    itemResets.clear();
    const quint64 before = platform::committedWrites();
    EXPECT_EQ(master.removeRows({rows[0], rows[1], rows[3], rows[4]}, [&] { ++steps; }), 3);
    EXPECT_EQ(platform::committedWrites() - before, 1u);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(fx.column("Master", "DeptNumber"), (QVariantList{3, 5}));
    EXPECT_EQ(fx.column("Items", "DeptNumber"), (QVariantList{3, 5}));
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(deletedAfter, 1);
    EXPECT_EQ(masterResets.count(), 1);   // once for every row
    EXPECT_LE(itemResets.count(), 1);
    EXPECT_EQ(master.value("DeptNumber").toInt(), 3);
    EXPECT_EQ(items.recordCount(), 1);
}

}  // namespace
