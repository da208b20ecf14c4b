#include "shell/kit/viewwindow.h"

#include "shell/kit/datatable.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/testing/tablefixture.h"

#include "platform/table/tableerror.h"
#include "platform/testing/damagedtable.h"

#include <QCoreApplication>

using kit::DataTable;
using kit::ViewWindow;
using platform::Filter;

namespace {

// 200 rows whose numbers and names sort differently, some names differing only in case.
class ViewWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx.create("Items",
                  {{"Code", FieldType::Integer, 0, true}, {"Name", FieldType::String, 20}, {"Group", FieldType::Integer}},
                  {{"", "Code", IndexOption::Primary},
                   {"ByName", "Name", IndexOption::CaseInsensitive},
                   {"ByGroupDesc", "Group*;Name", IndexOption::Descending}});
        QList<QVariantList> rows;
        for (int i = 0; i < kRows; ++i)
            rows << QVariantList{i, QStringLiteral("%1tem %2").arg(i % 2 ? "I" : "i").arg((i * 37) % kRows, 3, 10,
                                                                                         QLatin1Char('0')),
                                 i % 7};
        fx.fill("Items", {"Code", "Name", "Group"}, rows);
        table.setDatabaseName(fx.folder());
        table.setTableName("Items");
    }

    // The row ids in the cursor's own order.
    QVector<qint64> cursorOrder()
    {
        QVector<qint64> ids;
        platform::Table& c = table.table();
        for (bool ok = c.first(); ok; ok = c.next())
            ids << c.rowId();
        c.first();
        return ids;
    }

    static constexpr int kRows = 200;
    kit::testing::TableFixture fx;
    DataTable table;
};

TEST_F(ViewWindowTest, ReadsTheRowsInTheCursorsOrderUnderEveryKindOfView)
{
    struct Case {
        const char* name;
        std::function<void(DataTable&)> setUp;
    };
    DataTable master(fx.folder(), "Items");
    const Case cases[] = {
        {"primary", [](DataTable&) {}},
        {"any-case index", [](DataTable& t) { t.setIndexName("ByName"); }},
        {"descending", [](DataTable& t) { t.setIndexName("ByGroupDesc"); }},
        {"filter", [](DataTable& t) { t.setFilter(Filter::lt("Group", 3) && Filter::startsWith("Name", "i")); }},
        {"range", [](DataTable& t) { t.setIndexName("ByName"); t.setRange({"item 050"}, {"item 120"}); }},
        {"master link", [&](DataTable& t) {
             master.open();
             master.setRecNo(4);
             t.setMasterLink(&master, {"Group"}, {"Group"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.open();
        c.setUp(table);
        ViewWindow reader(table);
        const QVector<qint64> expected = cursorOrder();
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(reader.count(), expected.size());
        EXPECT_EQ(reader.read(0, kRows).ids, expected);
        EXPECT_EQ(reader.read(5, 3).ids, expected.mid(5, 3));
        EXPECT_EQ(reader.readFromEnd(0, 3).ids, expected.mid(expected.size() - 3));
        EXPECT_EQ(reader.readFromEnd(2, 4).ids, expected.mid(expected.size() - 6, 4));
        table.close();
        table.clearMasterLink();
        table.cancelRange();
        table.clearFilter();
        table.setIndexName("");
    }
}

// The grid shows the rows the cursor read at its opening (or after a new view) without
// reading them again, and they are the rows a read of the view gives, in its order; where
// the cursor does not hold the view's first rows, the grid reads them.
TEST_F(ViewWindowTest, TheModelTakesTheRowsTheCursorHoldsFromTheViewsStart)
{
    struct Case {
        const char* name;
        std::function<void(DataTable&)> setUp;
        bool cursorAway;   // the cursor holds no first read of the view: the grid reads
    };
    const Case cases[] = {
        {"primary", [](DataTable&) {}, false},
        {"descending", [](DataTable& t) { t.setIndexName("ByGroupDesc"); }, false},
        {"filter, fewer rows than a page", [](DataTable& t) { t.setFilter(Filter::lt("Group", 2) && Filter::startsWith("Name", "i")); }, false},
        {"cursor at the end", [](DataTable& t) { t.setIndexName("ByName"); t.last(); }, true},
        {"walked and back at the first row", [](DataTable& t) {   // it holds that row alone
             for (bool ok = t.first(); ok; ok = t.next()) {
             }
             t.first();
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.open();
        c.setUp(table);
        kit::DataSource source(&table);
        kit::DbTableModel model(&source);
        EXPECT_EQ(model.reader().rowsRead() > 0, c.cursorAway);
        DataTable other(fx.folder(), "Items");   // the view's order, walked apart from the grid
        other.open();
        c.setUp(other);
        QVector<qint64> ids;
        for (bool ok = other.first(); ok; ok = other.next())
            ids << other.rowId();
        const int shown = std::min<int>(64, int(ids.size()));
        EXPECT_GE(model.rowCount(), shown);
        if (!c.cursorAway) {   // (there the grid may count the rows to show the current one)
            ASSERT_EQ(model.rowCount(), shown);
            EXPECT_EQ(model.totalKnown(), ids.size() < 64);
        }
        const ViewWindow::Rows read = ViewWindow(table).read(0, shown);
        table.setRecNo(shown);   // the first row, current at the opening, shows what the grid took
        for (int row = 0; row < shown; ++row) {
            EXPECT_EQ(model.bookmarkAt(row).rowId, ids[row]) << row;
            for (int field = 0; field < 3; ++field)
                EXPECT_EQ(model.value(row, table.fieldNames()[field]), model.reader().typed(field, read.values[row][field]))
                    << row << " " << field;
        }
        table.close();
        table.clearFilter();
        table.setIndexName("");
    }
}

TEST_F(ViewWindowTest, TheModelShowsTheFirstPageBeforeCountingAndTheLastWithoutReadingTheRest)
{
    table.open();
    kit::DataSource source(&table);
    kit::DbTableModel model(&source);
    EXPECT_EQ(model.rowCount(), 64);
    EXPECT_FALSE(model.totalKnown());
    EXPECT_EQ(model.data(model.index(0, 0)).toInt(), 0);

    QCoreApplication::processEvents();   // the count comes a moment after the first page
    EXPECT_EQ(model.rowCount(), kRows);

    const int before = model.reader().rowsRead();
    table.last();
    EXPECT_EQ(model.currentRow(), kRows - 1);
    for (int row = kRows - 30; row < kRows; ++row)
        EXPECT_EQ(model.data(model.index(row, 0)).toInt(), row);
    EXPECT_LE(model.reader().rowsRead() - before, 2 * 64);   // the last two pages at most
}

// A selection of many rows (every row, by the grid's corner) gives the bookmarks each row
// gives, in the order selected, reading only row ids and keys for long runs.
TEST_F(ViewWindowTest, BookmarksOfManyRowsAreThoseOfEachRowInTheOrderAsked)
{
    table.open();
    table.setIndexName("ByGroupDesc");
    kit::DataSource source(&table);
    kit::DbTableModel model(&source);
    ASSERT_EQ(model.totalRows(), kRows);
    QList<int> rows;
    for (int row = 120; row < kRows; ++row)   // a long run, a lone row, a run from the start
        rows << row;
    rows << 3;
    for (int row = 0; row < 3; ++row)
        rows << row;
    for (int row = 4; row < 100; ++row)
        rows << row;
    const QList<kit::Bookmark> marks = model.bookmarksAt(rows + QList<int>{kRows + 5});   // past the end: none
    ASSERT_EQ(marks.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const kit::Bookmark one = model.bookmarkAt(rows[i]);
        EXPECT_EQ(marks[i].rowId, one.rowId) << rows[i];
        EXPECT_EQ(marks[i].recNo, one.recNo) << rows[i];
        EXPECT_EQ(marks[i].keyValues, one.keyValues) << rows[i];
    }
}

TEST_F(ViewWindowTest, TheModelFollowsInsertsAndDeletes)
{
    table.open();
    kit::DataSource source(&table);
    kit::DbTableModel model(&source);
    EXPECT_EQ(model.totalRows(), kRows);
    table.append();
    EXPECT_EQ(model.rowCount(), kRows + 1);
    EXPECT_TRUE(model.isInsertRow(kRows));
    EXPECT_EQ(model.currentRow(), kRows);
    table.setValue("Code", -1);
    table.post();
    EXPECT_EQ(model.rowCount(), kRows + 1);
    EXPECT_EQ(model.currentRow(), 0);
    EXPECT_EQ(model.data(model.index(0, 0)).toInt(), -1);
    table.remove();
    EXPECT_EQ(model.rowCount(), kRows);
    EXPECT_EQ(model.data(model.index(0, 0)).toInt(), 0);
}

// A page or a sorted scan that meets a damaged page reports the table damaged, as the
// cursor does: the rows before it are never shown as the whole view.
TEST_F(ViewWindowTest, AReadMeetingADamagedPageReportsItAndNeverEndsEarly)
{
    ASSERT_TRUE(platform::makeDamagedTable(fx.folder(), "Walk"));
    DataTable walk(fx.folder(), "Walk");
    walk.open();   // its first rows lie before the damage
    const ViewWindow reader(walk);
    const std::function<void()> reads[] = {
        [&] { reader.read(0, 3000); },
        [&] { reader.readFromEnd(0, 3000); },
        [&] { reader.readFields(0, 3000, {1}); },
        [&] { reader.readSorted({"Text"}); },
    };
    for (const auto& read : reads) {
        try {
            read();
            ADD_FAILURE() << "a read passed a damaged page without a word";
        } catch (const platform::TableError& e) {
            EXPECT_EQ(e.kind(), platform::TableError::Damaged) << e.message().toStdString();
        }
    }
}

}  // namespace
