#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbmemo.h"
#include "shell/kit/dbradiogroup.h"
#include "shell/kit/filterdialog.h"
#include "shell/kit/incrementalsearch.h"
#include "shell/kit/testing/tablefixture.h"

#include "platform/desktop/scripteddialogs.h"

#include <QTest>

using kit::DataTable;

namespace {

// A table with one field of each kind the field controls store.
class FieldWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx.create("Opts",
                  {{"Id", FieldType::Integer, 0, true}, {"Mode", FieldType::Integer}, {"Flag", FieldType::String, 1},
                   {"Day", FieldType::Date}, {"Notes", FieldType::Memo}, {"Name", FieldType::String, 20}},
                  {{"", "Id", IndexOption::Primary}});
        fx.fill("Opts", {"Id", "Mode", "Flag", "Name"}, {{1, 2, "T", "Alpha"}, {2, 1, "F", "beta"}, {3, 9, "F", "Beta2"}});
        table.setDatabaseName(fx.folder());
        table.setTableName("Opts");
        table.open();
    }
    QVariant stored(const char* field, int row) { return fx.column("Opts", field).value(row); }

    kit::testing::TableFixture fx;
    platform::ScriptedDialogs boxes;
    platform::ScopedDialogService installed{boxes};
    DataTable table;
    kit::DataSource source{&table};
};

TEST_F(FieldWidgetsTest, AMappedDropDownShowsTextsAndStoresValues)
{
    kit::DbComboBox box;
    box.setItems({"Current Computer Time\t1", "Register/User Modified Time\t2"});
    box.setDataSource(&source);
    box.setDataField("Mode");
    EXPECT_EQ(box.currentText(), "Register/User Modified Time");
    table.next();
    EXPECT_EQ(box.currentText(), "Current Computer Time");
    table.next();
    EXPECT_EQ(box.currentIndex(), -1);   // 9 maps to no item
    EXPECT_EQ(box.textOf(2), "Register/User Modified Time");

    table.first();
    box.setCurrentIndex(0);
    emit box.activated(0);   // as a user's choice
    table.post();
    EXPECT_EQ(stored("Mode", 0), 1);

    box.chooseValue(7);      // a value picked elsewhere, in no item
    table.post();
    EXPECT_EQ(stored("Mode", 0), 7);
}

TEST_F(FieldWidgetsTest, ACheckBoxStoresItsOwnValues)
{
    kit::DbCheckBox check("Taxable");
    check.setValues("T", "F");
    check.setDataSource(&source);
    check.setDataField("Flag");
    EXPECT_TRUE(check.isChecked());
    check.click();
    table.next();
    EXPECT_FALSE(check.isChecked());
    EXPECT_EQ(stored("Flag", 0), "F");
    check.click();
    table.post();
    EXPECT_EQ(stored("Flag", 1), "T");
}

TEST_F(FieldWidgetsTest, ARadioGroupStoresTheValueOfTheChosenButton)
{
    kit::DbRadioGroup group("Send");
    group.setItems({"PC", "Register"}, {1, 2});
    group.setDataSource(&source);
    group.setDataField("Mode");
    EXPECT_EQ(group.itemIndex(), 1);
    group.choose(0);
    table.post();
    EXPECT_EQ(stored("Mode", 0), 1);
    table.last();
    EXPECT_EQ(group.itemIndex(), -1);   // 9 is no button's value
}

TEST_F(FieldWidgetsTest, DateAndMemoEditsWriteTheirValues)
{
    kit::DbDateEdit day;
    kit::DbMemo notes;
    day.setDataSource(&source);
    day.setDataField("Day");
    notes.setDataSource(&source);
    notes.setDataField("Notes");
    EXPECT_TRUE(day.text().trimmed().isEmpty());   // an empty date shows blank
    day.setDate(QDate(2026, 12, 24));
    notes.setPlainText("first line\nsecond");
    table.post();
    EXPECT_EQ(stored("Day", 0), QDate(2026, 12, 24));
    EXPECT_EQ(stored("Notes", 0), "first line\nsecond");
}

TEST_F(FieldWidgetsTest, IncrementalSearchFollowsTypingOnTextAndNumbers)
{
    kit::IncrementalSearch search;
    search.setDataSource(&source);
    search.setSearchField("Name");
    EXPECT_TRUE(search.search("BET"));
    EXPECT_EQ(table.value("Id"), 2);
    EXPECT_FALSE(search.search("gamma"));
    search.setSearchField("Mode");
    EXPECT_TRUE(search.search("9"));
    EXPECT_EQ(table.value("Id"), 3);
}

struct FilterCase {
    const char* field;
    const char* text;
    kit::FilterDialog::Match match;
    QVariantList ids;
};

TEST_F(FieldWidgetsTest, TheFilterDialogBuildsConditionsFromValues)
{
    using M = kit::FilterDialog::Match;
    const FilterCase cases[] = {
        {"Name", "be", M::StartOfField, {2, 3}},
        {"Name", "beta", M::Exact, {2}},
        {"Name", "alpha or beta2", M::Exact, {1, 3}},
        {"Name", "b%", M::Exact, {2, 3}},
        {"Mode", "1 or 9", M::StartOfField, {2, 3}},
        {"Day", "null", M::StartOfField, {1, 2, 3}},
        {"Name", "x'); DROP TABLE data; --", M::StartOfField, {}},
    };
    kit::FilterDialog dialog;
    dialog.setTable(&table);
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.text);
        dialog.clearConditions();
        dialog.setMatch(c.match);
        dialog.setCondition(c.field, c.text);
        ASSERT_TRUE(dialog.apply());
        QVariantList ids;
        for (bool ok = table.first(); ok; ok = table.next())
            ids << table.value("Id");
        EXPECT_EQ(ids, c.ids);
    }
    dialog.clearConditions();
    dialog.setCondition("Mode", "one");
    EXPECT_FALSE(dialog.apply());
    EXPECT_EQ(boxes.messageTexts().value(0), "\"one\" is not a valid value for field \"Mode\"");
}

// A number typed longer than its edit's mask is refused with the field named, and the stored
// value stays; it is never cut to what the mask holds.
TEST_F(FieldWidgetsTest, AValueTooLongForTheEditIsRefusedNamingTheField)
{
    kit::DbEdit edit;
    edit.setDataSource(&source);
    edit.setDataField("Mode");
    edit.setPictureMask("*2[#]", false, true);
    ASSERT_TRUE(table.first());
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, "123");
    EXPECT_EQ(edit.text(), "123");
    EXPECT_FALSE(edit.link().commit());
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_TRUE(boxes.messages.last().text.contains("\"Mode\"")) << boxes.messages.last().text.toStdString();
    table.cancel();
    EXPECT_EQ(stored("Mode", 0), 2);
}

}  // namespace
