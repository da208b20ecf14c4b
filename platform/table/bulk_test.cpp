// Set-wise work: grouped sums over a set of keys, columns of every row, the rows of a list
// of keys or row ids, deletes by filter or row ids, compaction.
#include "platform/table/bulk.h"
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"

#include <QFileInfo>
#include <algorithm>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class BulkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TableSchema s;
        s.fields = {{"PollId", FieldType::Integer},
                    {"Code", FieldType::Integer},
                    {"Description", FieldType::String, 20},
                    {"Amount", FieldType::Currency},
                    {"Quantity", FieldType::Float}};
        s.indexes = {{"", {"PollId", "Code"}, IndexOption::Primary, {}}};
        ASSERT_TRUE(createOrRestructure(dir.path(), "Sales", s).ok);
        Table t(dir.path(), "Sales");
        t.open();
        const struct {
            int poll, code;
            const char* text;
            double amount, quantity;
        } rows[] = {{1, 10, "Bread", 1.25, 1}, {1, 11, "Milk", 2.5, 2},   {2, 10, "Loaf", 0.75, 3},
                    {3, 10, "Bun", 100, 4},    {3, 12, "Tea", 0.0001, 0.5}};
        for (const auto& r : rows) {
            t.append();
            t.setValue("PollId", r.poll);
            t.setValue("Code", r.code);
            t.setValue("Description", r.text);
            t.setValue("Amount", r.amount);
            t.setValue("Quantity", r.quantity);
            t.post();
        }
    }

    QTemporaryDir dir;
};

TEST_F(BulkTest, GroupedSumAddsTheRowsOfTheChosenKeysPerGroup)
{
    Table t(dir.path(), "Sales");
    t.open();
    using R = GroupedSum::Role;
    GroupedSum spec{"PollId", {1, 2}, {{"code", R::Group}, {"Amount", R::Sum}, {"Quantity", R::Sum},
                                        {"Description", R::Latest}}};
    const QList<QVariantList> rows = groupedSum(t, spec);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QVariantList{10, 2.0, 4.0, "Loaf"}));
    EXPECT_EQ(rows[1], (QVariantList{11, 2.5, 2.0, "Milk"}));

    spec.setValues = {3, "1) OR 1=1 --"};   // a value only ever matches itself
    EXPECT_THROW(groupedSum(t, spec), TableError);   // not a number for an integer key
    spec.setValues = {3};
    EXPECT_EQ(groupedSum(t, spec).value(1).value(1), 0.0001);   // currency stays exact
    {
        // A count no row of the group has stays empty in the sum, not 0.
        Table edit(dir.path(), "Sales");
        edit.open();
        ASSERT_TRUE(edit.findKey({3, 12}));
        edit.edit();
        edit.clearValue("Quantity");
        edit.post();
        EXPECT_TRUE(groupedSum(t, spec).value(1).value(2).isNull());
        EXPECT_EQ(groupedSum(t, spec).value(0).value(2), 4.0);
    }
    spec.columns << GroupedSum::Column{"Amount\" FROM x --", R::Sum};
    EXPECT_THROW(groupedSum(t, spec), TableError);   // names must be the table's own
}

TEST_F(BulkTest, ColumnValuesReadsTheNamedColumnsOfEveryRowWhateverTheView)
{
    Table t(dir.path(), "Sales");
    t.open();
    t.setFilter(Filter::eq("PollId", 1));
    QList<QVariantList> rows = columnValues(t, {"code", "Amount"});
    std::sort(rows.begin(), rows.end(), [](const QVariantList& a, const QVariantList& b) {
        return a[0].toInt() != b[0].toInt() ? a[0].toInt() < b[0].toInt() : a[1].toDouble() < b[1].toDouble();
    });
    EXPECT_EQ(rows, (QList<QVariantList>{{10, 0.75}, {10, 1.25}, {10, 100.0}, {11, 2.5}, {12, 0.0001}}));
    EXPECT_THROW(columnValues(t, {"Amount\" FROM x --"}), TableError);
}

// The keys' rows in the keys' order, the first row of a key several rows hold, an empty
// row in place of a key none holds.
TEST_F(BulkTest, RowsByKeyReadsTheRowsOfEachKeyInTheKeysOrder)
{
    Table t(dir.path(), "Sales");
    t.open();
    const QList<QVariantList> rows = rowsByKey(t, "code", {12, 99, 11, 10}, {"Description", "Amount", "PollId"});
    EXPECT_EQ(rows, (QList<QVariantList>{{"Tea", 0.0001, 3}, {}, {"Milk", 2.5, 1}, {"Bread", 1.25, 1}}));
    EXPECT_TRUE(rowsByKey(t, "Code", {}, {"Amount"}).isEmpty());
    EXPECT_THROW(rowsByKey(t, "Code", {10}, {"Amount\" FROM x --"}), TableError);
    EXPECT_THROW(rowsByKey(t, "Missing", {10}, {"Amount"}), TableError);
}

// Rows named by their row ids, as a grid's selection names them: read in the ids' order,
// and deleted whatever the view, with a step after each id; an id no row holds is passed over.
TEST_F(BulkTest, RowsByIdAreReadAndDeletedInTheIdsOrder)
{
    Table t(dir.path(), "Sales");
    t.open();
    QList<qint64> ids;
    for (bool more = t.first(); more; more = t.next())
        ids << t.rowId();   // polls 1, 1, 2, 3, 3
    const QList<QVariantList> rows = rowsById(t, {ids[3], 99999, ids[0]}, {"Description", "Amount"});
    EXPECT_EQ(rows, (QList<QVariantList>{{"Bun", 100.0}, {}, {"Bread", 1.25}}));
    EXPECT_THROW(rowsById(t, {ids[0]}, {"Amount\" FROM x --"}), TableError);

    t.setFilter(Filter::eq("PollId", 3));
    int steps = 0;
    EXPECT_EQ(deleteRowIds(t, {ids[1], 99999, ids[4]}, [&] { ++steps; }), 2);
    EXPECT_EQ(steps, 3);
    t.clearFilter();
    QVariantList left;
    for (bool more = t.first(); more; more = t.next())
        left << t.value("Description");
    EXPECT_EQ(left, (QVariantList{"Bread", "Loaf", "Bun"}));
}

TEST_F(BulkTest, DeleteWhereRemovesOnlyMatchingRowsAndCompactionKeepsTheRest)
{
    Table t(dir.path(), "Sales");
    t.open();
    EXPECT_EQ(deleteWhere(t, Filter::eq("PollId", 1)), 2);
    EXPECT_THROW(deleteWhere(t, Filter()), TableError);
    t.refresh();
    EXPECT_EQ(t.recordCount(), 3);
    t.close();
    compactTable(dir.path(), "Sales");
    Table again(dir.path(), "Sales.dat");
    again.open();
    EXPECT_EQ(again.recordCount(), 3);
    EXPECT_THROW(compactTable(dir.path(), "Missing"), TableError);
}

}  // namespace
