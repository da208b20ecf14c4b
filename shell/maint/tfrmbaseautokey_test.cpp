/*
 * Checks the auto-key lists and a screen that shows them. The first test needs no window: it looks
 * up names at fixed positions, since names and codes are paired by position only. The second
 * builds a table with one record, opens a test screen on it and follows a stored code through the
 * slot's items to the name shown.
 */
#include "shell/maint/testing/testscreens.h"

#include "shell/kit/dbcombobox.h"
#include "shell/kit/testing/tablefixture.h"
#include "shell/maint/testing/maintsandbox.h"

#include <QLabel>

using maint::testing::MaintSandbox;

namespace {

TEST(AutoKeyNames, EachRomVersionHasItsListInRegisterOrder)
{
    struct Case {
        QStringList names;
        int count;
        QString at86;
        QString secondLast;
    };
    // The two lists part at index 85, the 86th entry, right after "PRICE SHIFT".
    const Case cases[] = {
        {TfrmBaseAutoKey::GetKeyNames(), 154, "Direct Key 1", "Direct Key 68"},
        {TfrmBaseAutoKey::GetKeyNames2A(), 206, "RP SEND", "Direct Key 119"},
    };
    for (const Case& c : cases) {
        // Stops the test on a wrong length, before the fixed indexes below could run past the end.
        ASSERT_EQ(c.names.size(), c.count);
        EXPECT_EQ(c.names.first(), "0 Key");
        EXPECT_EQ(c.names[11], "000 Key");
        EXPECT_EQ(c.names[44], "AUTO5");
        EXPECT_EQ(c.names[56], "CONV4");
        EXPECT_EQ(c.names[84], "PRICE SHIFT");
        EXPECT_EQ(c.names[85], c.at86);
        EXPECT_EQ(c.names[c.count - 2], c.secondLast);
        EXPECT_EQ(c.names.last(), "INHIBIT");
    }
}

TEST(AutoKeyScreen, SlotsLineUpAndOfferTheNamesWithTheirCodes)
{
    kit::testing::TableFixture fx;
    std::vector<platform::FieldDef> fields = {{"AutoKeyNumber", FieldType::Integer, 0, true},
                                              {"Description", FieldType::String, 16}};
    // One field for each slot the base binds, Key1 to Key25; the record fills only Key1.
    for (int n = 1; n <= 25; ++n)
        fields.push_back({QString("Key%1").arg(n), FieldType::Integer});
    fx.create("AutoKey", fields, {{"", "AutoKeyNumber", IndexOption::Primary}});
    fx.fill("AutoKey", {"AutoKeyNumber", "Description", "Key1"}, {{1, "OPEN", 86}});
    MaintSandbox box(fx.folder());
    maint::testing::TfrmTestAutoKey screen(nullptr, nullptr, 2);
    screen.tblToUse.setTableName("AutoKey");
    screen.show();

    // 9 and 10 are the edge where the padding space ends; 1 and 25 are the first and last slots.
    const std::pair<int, QString> labels[] = {{1, " 1"}, {9, " 9"}, {10, "10"}, {25, "25"}};
    for (const auto& [slot, caption] : labels)
        EXPECT_EQ(screen.lblAutoKeyN(slot)->text(), caption);
    kit::DbComboBox* first = screen.cbxAutoKeyN(1);
    EXPECT_EQ(first->count(), 206);
    EXPECT_FALSE(first->isEditable());
    // The code expected here is the entry's position, 85 + 1, not the 43 that GetKeyCodes2A gives
    // for "RP SEND".
    EXPECT_EQ(first->items().at(85), "RP SEND\t86");
    EXPECT_EQ(first->currentText(), "RP SEND");
}

}  // namespace
