// What a received row of a declared file takes back from the saved copy in the single pass:
// the kept columns of the saved row with its key (empty ones too), a code read back as a
// whole number matching one saved as a fraction's type, and nothing for a key not saved.
#include "engine/savedcolumns.h"

#include "engine/testing/ecrtestbed.h"
#include "platform/table/table.h"

namespace savedcolumnstest {

constexpr FieldSpec kFields[] = {
    field::Number("Code", 0, 2).as(FieldType::Float),
    field::Text("Name", 2, 8),
    field::PcOnly("Group", FieldType::Integer),
    field::PcOnly("Added", FieldType::DateTime),
};
constexpr IndexSpec kIndexes[] = {{"", "Code", IndexOption::Primary}};
constexpr FileSpec kFile{.className = "tSavedColumnsFile", .layout = {kFields, kIndexes, 10}, .keepSavedCopy = true};

class SavedColumnsTest : public EcrTestBed {};

TEST_F(SavedColumnsTest, KeptColumnsComeBackByKeyEmptyOnesToo)
{
    EXPECT_EQ(SavedColumnsOf(kFile), (QStringList{"Group", "Added"}));
    EXPECT_EQ(SavedKeyOf(kFile), QStringList{"Code"});
    platform::Table table(dataFolder(), "Items");
    EXPECT_EQ(SavedColumns::Load(table, kFile), nullptr) << "no saved copy, nothing to give back";

    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), kFile.layout.fieldDefs(), kFile.layout.indexDefs(), "Items_Sav"));
    const QDateTime added(QDate(2026, 1, 2), QTime(3, 4, 5));
    appendRow("Items_Sav", {{"Code", 2.0}, {"Name", "OLD"}, {"Group", 7}, {"Added", added}});
    appendRow("Items_Sav", {{"Code", 3.0}, {"Name", "BARE"}});
    const auto saved = SavedColumns::Load(table, kFile);
    ASSERT_NE(saved, nullptr);

    const QDateTime now = QDateTime::currentDateTime();
    const auto received = [&](const QVariant& code) {
        RecordRow row(kFile.layout);
        row.setValue("Code", code);
        row.setValue("Name", "NEW");
        row.setValue("Added", now);
        saved->apply(row);
        return row;
    };
    const RecordRow two = received(2);
    EXPECT_EQ(two.value("Group").toInt(), 7);
    EXPECT_EQ(two.value("Added").toDateTime(), added);
    EXPECT_EQ(two.value("Name").toString(), "NEW") << "a register column is the register's";
    const RecordRow three = received(3);
    EXPECT_TRUE(three.value("Group").isNull());
    EXPECT_TRUE(three.value("Added").isNull()) << "an empty saved value comes back empty";
    const RecordRow four = received(4);
    EXPECT_EQ(four.value("Added").toDateTime(), now) << "a code not saved keeps what it has";
}

}  // namespace savedcolumnstest
