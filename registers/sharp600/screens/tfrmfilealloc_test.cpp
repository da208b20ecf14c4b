// The file allocation screen offscreen: the saved rows shown, nothing added or changed.
#include "registers/sharp600/screens/tfrmfilealloc.h"

#include "registers/sharp600/testing/sharp600filebed.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/testing/maintsandbox.h"

#include <QToolButton>

namespace {

class FileAllocScreenTest : public Sharp600FileBed {
protected:
    // Works in the bed's data folder and collects the dialog texts that the test compares at its
    // end.
    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

TEST_F(FileAllocScreenTest, ShowsTheSavedRowsReadOnly)
{
    // The 3 here and in MakeSharpFileAlloc belong together: the rows must lie in the table the
    // screen opens, whose name is checked below.
    allocate({{1, 1, 99, {{0, 1}, {1, 18}}}, {17, 2, 1000, {{0, 7}}}}, 3);
    // Set before show(), because FormShow reads the table's name and fields from it.
    CurrentEcrPrg = MakeSharpFileAlloc(3);
    TfrmEcrPrgSharp600FileAlloc screen(nullptr, nullptr);
    screen.resize(800, 400);
    screen.show();
    EXPECT_EQ(screen.windowTitle(), "Sharp 600 File Allocation Table");
    kit::DataTable& table = screen.tblToUse;
    ASSERT_TRUE(table.isOpen());
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_TRUE(table.tableName().contains("tEcrPrgSharp700FileAlloc"));
    for (const auto button : {kit::DbNavigator::Insert, kit::DbNavigator::Delete, kit::DbNavigator::Post})
        EXPECT_FALSE(screen.wwDBNavigator1->button(button)->isVisible());
    EXPECT_EQ(screen.grdData->editTriggers(), QAbstractItemView::NoEditTriggers);

    table.append();   // the Insert key: no new row
    EXPECT_NE(table.state(), kit::DataTable::State::Insert);
    table.first();
    table.edit();
    table.setValue("Records", 5);
    // The edit and the new value are accepted in memory; it is the post that refuses them. The
    // cancel then drops the 5, so file 1 still has 99 records.
    EXPECT_THROW(table.post(), platform::TableError);
    table.cancel();
    EXPECT_EQ(rowsOf(*CurrentEcrPrg, {"FileNumber", "Records"}), (Rows{{1, 99}, {17, 1000}}));
    // the one message is the refused post's; the table opened without one
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{"The file allocations come from the register and cannot be changed here"});
    // This global outlives the test, so it is emptied for whatever runs next.
    CurrentEcrPrg.reset();
}

} // namespace
