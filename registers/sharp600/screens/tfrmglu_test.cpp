// The Sharp 600/700 GLU table and its screen offscreen: one row of zeros on the first show, a
// code the register's four digits cannot hold or a range that ends before it starts refused
// at the post, each model's own table, never a send or save job.
#include "registers/sharp600/screens/tfrmglu.h"

#include "registers/sharp600/programming/glu.h"
#include "registers/sharp600/testing/sharp600filebed.h"
#include "shell/kit/dbedit.h"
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
