// The schema helpers: the "*" rule of index definitions and the create/restructure contract.
#include "engine/tableschema.h"

#include "platform/table/table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One call of AddIndexDef: the fields text, whether the Descending option is passed, and the two
// lists the definition should then hold.
struct StarCase {
    const char* fields;
    bool descending;
    QStringList expectFields;
    QStringList expectDesc;
};

TEST(AddIndexDef, StarsMarkDescendingColumnsOnlyWithTheDescendingOption)
{
    const StarCase cases[] = {
        {"PollId;Amount*", true, {"PollId", "Amount"}, {"Amount"}},
        {"PollId;Amount*", false, {"PollId", "Amount"}, {}},
        {"A*;B;C*", true, {"A", "B", "C"}, {"A", "C"}},
        {"A;B", true, {"A", "B"}, {}},   // no marks with the option: every column descends
    };
    for (const auto& c : cases) {
        IndexDefs list;
        IndexOptions options = IndexOption::CaseInsensitive;
        if (c.descending)
            options |= IndexOption::Descending;
        // For "A*;B;C*" the text is split at ";", each star is removed for the field list, and A
        // and C also enter descFields because the option is set.
        AddIndexDef(1, "ndx", c.fields, options, list);
        // Must stop the test on failure, as the next lines read list[0].
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].fields, c.expectFields) << c.fields;
        EXPECT_EQ(list[0].descFields, c.expectDesc) << c.fields;
    }
    // Checks what a reader of the definition sees: an empty name with the Primary option is the
    // primary index, and with "A*;B" only A descends.
    IndexDefs all;
    AddIndexDef(1, "", "A;B", IndexOption::Primary, all);
    AddIndexDef(2, "ndx", "A*;B", IndexOption::Descending, all);
    EXPECT_TRUE(all[0].isPrimary());
    EXPECT_TRUE(all[1].isDescending("A"));
    EXPECT_FALSE(all[1].isDescending("B"));
}

TEST(CreateOrRestructureTable, CreatesInListOrderAddsColumnsAndFailsWithoutAFolder)
{
    QTemporaryDir dir;
    auto definitions = [](bool withNote, FieldDefs& fields, IndexDefs& indexes) {
        // The numbers 3, 1, 2 are out of order on purpose: if columns were sorted by number, Model
        // would come first and the check of fields[0] would fail.
        AddFieldDef(3, "MachineId", FieldType::String, 8, true, fields);
        AddFieldDef(1, "Model", FieldType::String, 20, false, fields);
        if (withNote)
            AddFieldDef(2, "Note", FieldType::Memo, 0, false, fields);
        AddIndexDef(1, "", "MachineId", IndexOption::Primary | IndexOption::CaseInsensitive, indexes);
    };
    FieldDefs fields;
    IndexDefs indexes;
    definitions(false, fields, indexes);
    ASSERT_TRUE(CreateOrRestructureTable(dir.path(), fields, indexes, "Machine"));
    {
        // This table lives in its own block so that it is gone before the second call, which has
        // to rebuild the file to add Note. A table still open elsewhere would make that call
        // return false.
        platform::Table t(dir.path(), "Machine");
        t.open();
        EXPECT_EQ(t.schema().fields[0].name, "MachineId");   // list order, not key numbers
        EXPECT_TRUE(TableHasField("model", t));
        EXPECT_FALSE(TableHasField("Note", t));
        t.append();
        t.setValue("MachineId", "R1");
        t.post();
    }
    // The lists were passed by value as copies, so they are still full here. Without clearing
    // them, MachineId and Model would be defined twice.
    fields.clear();
    indexes.clear();
    definitions(true, fields, indexes);
    // The name with ".dat" reaches the same table as "Machine", which is opened next under the
    // short name.
    ASSERT_TRUE(CreateOrRestructureTable(dir.path(), fields, indexes, "Machine.dat"));
    platform::Table t(dir.path(), "Machine");
    t.open();
    EXPECT_TRUE(TableHasField("NOTE", t));
    // The row posted before the restructure is still there, and open leaves the table on it.
    EXPECT_EQ(t.value("MachineId").toString(), "R1");

    // A missing folder is reported by the return value and LastTableError, not by an exception.
    EXPECT_FALSE(CreateOrRestructureTable(dir.path() + "/missing", fields, indexes, "Machine"));
    EXPECT_FALSE(LastTableError().isEmpty());
}

}  // namespace
