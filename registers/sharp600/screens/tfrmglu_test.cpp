// The Sharp 600/700 GLU table and its screen offscreen: one row of zeros on the first show, a
// code the register's four digits cannot hold or a range that ends before it starts refused
// at the post, and as the box of either end is left; each model's own table, never a send or
// save job.
#include "registers/sharp600/screens/tfrmglu.h"

#include "registers/sharp600/programming/glu.h"
#include "registers/sharp600/testing/sharp600filebed.h"
#include "platform/testing/userinput.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/testing/maintsandbox.h"

namespace {

class Sharp600GluTest : public Sharp600FileBed {
protected:
    template <class File>
    std::unique_ptr<TfrmEcrPrgSharp600GLU> open()
    {
        CurrentEcrPrg = std::make_unique<File>();
        auto screen = std::make_unique<TfrmEcrPrgSharp600GLU>(nullptr, nullptr);
        screen->show();
        return screen;
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

} // namespace

TEST_F(Sharp600GluTest, OneRowOfZerosEditedWithinTheRegistersCodes)
{
    auto screen = open<tEcrPrgSharp600GLU>();
    EXPECT_EQ(screen->tblToUse.recordCount(), 1);
    EXPECT_EQ(screen->edtStartCode->dataField(), "GluStartCode");
    EXPECT_EQ(screen->tblToUse.value("GluTime").toTime(), QTime(0, 0));
    EXPECT_EQ(screen->tblToUse.value("DriveEndCode").toInt(), 0);

    const struct {
        const char* name;
        QList<QPair<const char*, QVariant>> values;
        const char* names;   // nullptr: posted
    } cases[] = {
        {"a GLU range", {{"GluStartCode", 100}, {"GluEndCode", 9999}, {"GluTime", QTime(0, 30)}}, nullptr},
        {"a code of five digits", {{"GluEndCode", 10000}}, "GluEndCode"},
        {"a negative drive-thru code", {{"DriveCode", -1}}, "DriveCode"},
        {"an end before the start", {{"GluStartCode", 200}, {"GluEndCode", 100}}, "GluEndCode"},
        {"a drive-thru end before its start", {{"DriveStartCode", 5}, {"DriveEndCode", 4}}, "DriveEndCode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->tblToUse.edit();
        for (const auto& [field, value] : c.values)
            screen->tblToUse.setValue(QLatin1String(field), value);
        if (!c.names) {
            screen->tblToUse.post();
            continue;
        }
        try {
            screen->tblToUse.post();
            ADD_FAILURE() << "posted";
        } catch (const platform::TableError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.names))) << e.message().toStdString();
        }
        screen->tblToUse.cancel();
    }
    tEcrPrgSharp600GLU glu;
    EXPECT_EQ(rowsOf(glu, {"GluStartCode", "GluEndCode", "GluTime", "DriveCode"}),
              (Rows{{100, 9999, QTime(0, 30), 0}}));
}

TEST_F(Sharp600GluTest, EachModelItsOwnTableAndNeverSentOrSaved)
{
    auto screen600 = open<tEcrPrgSharp600GLU>();
    auto screen700 = open<tEcrPrgSharp700GLU>();
    EXPECT_TRUE(screen700->tblToUse.tableName().endsWith(".tEcrPrgSharp700GLU.dat"));
    EXPECT_NE(screen600->tblToUse.tableName(), screen700->tblToUse.tableName());
    EXPECT_EQ(tEcrPrgSharp600GLU().GetPrgNumber(), 9);
    EXPECT_EQ(tEcrPrgSharp700GLU().GetPrgNumber(), 16);
    EXPECT_EQ(tEcrPrgSharp700GLU().GetCapabilities() & (kCapSend | kCapSave | kCapImport | kCapExport), 0);
}

// An end of a range is checked against the other end as its box is left, as a user types it:
// a start above the end shown is refused there in words naming both boxes and the rule, the
// box keeping what was typed and nothing stored; an end typed first lets the start follow.
TEST_F(Sharp600GluTest, ARangeThatEndsBeforeItStartsIsRefusedAsItsBoxIsLeft)
{
    auto screen = open<tEcrPrgSharp600GLU>();
    kit::testing::boxesTakeTheFocus(box->dialogs);
    platform::testing::userActivate(screen.get());
    const struct {
        kit::DbEdit* TfrmEcrPrgSharp600GLU::*box;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {&TfrmEcrPrgSharp600GLU::edtStartCode, "9999",
         R"("Start Code" "9999" is above 0, the "End Code": a range starts at or below its end)"},
        {&TfrmEcrPrgSharp600GLU::edtDriveStartCode, "12",
         R"("Drive Thru Start Code" "12" is above 0, the "Drive Thru End Code": a range starts at or below its end)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        kit::DbEdit* edit = (*screen).*c.box;
        box->dialogs.messages.clear();
        kit::testing::TypeOver(edit, c.typed);
        platform::testing::userKeyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(box->dialogs.messageTexts(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(edit->text(), c.typed) << "kept to mend";
        screen->tblToUse.cancel();
    }
    tEcrPrgSharp600GLU glu;
    EXPECT_EQ(rowsOf(glu, {"GluStartCode", "GluEndCode", "DriveStartCode"}), (Rows{{0, 0, 0}})) << "nothing stored";

    box->dialogs.messages.clear();
    kit::testing::TypeOver(screen->edtEndCode, "9999");
    platform::testing::userKeyClick(screen->edtEndCode, Qt::Key_Tab);
    kit::testing::TypeOver(screen->edtStartCode, "100");
    platform::testing::userKeyClick(screen->edtStartCode, Qt::Key_Tab);
    kit::testing::TypeOver(screen->edtEndCode, "99");
    platform::testing::userKeyClick(screen->edtEndCode, Qt::Key_Tab);
    EXPECT_EQ(box->dialogs.messageTexts(),
              QStringList{R"("End Code" "99" is below 100, the "Start Code": a range ends at or above its start)"});
    kit::testing::TypeOver(screen->edtEndCode, "200");
    platform::testing::userKeyClick(screen->edtEndCode, Qt::Key_Tab);
    screen->tblToUse.post();   // as the screen posts its one row when it closes
    EXPECT_EQ(rowsOf(glu, {"GluStartCode", "GluEndCode"}), (Rows{{100, 200}}));
}
