#pragma once
// "+" on a screen whose table is full, pressed as the user does while a row is being edited:
// the screen's refusal comes before the edit is posted, which stays the user's to drop or keep.
#include "platform/desktop/scripteddialogs.h"
#include "shell/kit/datatable.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/testing/gridpick.h"
#include "platform/testing/userinput.h"
#include "shell/maint/tfrmbasemaintgrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace maint::testing {

// `field` of the row `rowId` of `table`'s file as stored, read by a cursor of its own.
inline QVariant StoredValue(const kit::DataTable& table, qint64 rowId, const QString& field)
{
    platform::Table stored(table.databaseName(), table.tableName());
    stored.open();
    for (bool more = stored.first(); more; more = stored.next())
        if (stored.rowId() == rowId)
            return stored.value(field);
    return {};
}

// On `screen`, full, `typed` goes over the cell of `field` in grid row `row` and "+" is
// pressed, by the button and by its shortcut: each is refused with `refusal` alone, nothing
// is added, and the edit stays open. Esc then drops it (the file keeps the stored value), and
// at last the check mark keeps it. `typed` must differ from the stored value.
inline void ExpectPlusOnTheFullTableKeepsTheEditOpen(TfrmBaseMaintGrid& screen, platform::ScriptedDialogs& dialogs,
                                                     int row, const QString& field, const QString& typed,
                                                     const QString& refusal)
{
    using Nav = kit::DbNavigator;
    kit::testing::boxesTakeTheFocus(dialogs);
    kit::DataTable& table = screen.tblToUse;
    const int rows = table.recordCount();
    // the last keeps the edit: the others find the stored value as it was
    const struct {
        bool shortcut, kept;
    } ways[] = {{false, false}, {true, false}, {true, true}};
    for (const auto [shortcut, kept] : ways) {
        SCOPED_TRACE(std::string(shortcut ? "the shortcut" : "the button") + (kept ? ", then the check mark" : ", then Esc"));
        dialogs.messages.clear();
        platform::testing::userActivate(screen.window());
        ClickGridCell(screen.grdData, row, field);
        const qint64 edited = table.rowId();
        const QVariant stored = StoredValue(table, edited, field);
        ASSERT_NE(stored.toString(), typed);
        // the first key opens the cell's editor, the rest go into it
        platform::testing::userKeyClicks(screen.grdData, typed.left(1));
        platform::testing::userKeyClicks(QApplication::focusWidget(), typed.mid(1));
        if (shortcut)
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_9, Qt::ControlModifier | Qt::KeypadModifier);
        else
            kit::testing::ClickAtItsPlace(screen.wwDBNavigator1->button(Nav::Insert));
        platform::testing::userWaitForFocusBack(screen.window());
        EXPECT_EQ(dialogs.messageTexts(), QStringList{refusal});
        EXPECT_EQ(table.recordCount(), rows);
        EXPECT_EQ(table.state(), kit::DataTable::State::Edit);
        EXPECT_EQ(table.rowId(), edited) << "still on the row being edited";
        if (kept)
            kit::testing::ClickAtItsPlace(screen.wwDBNavigator1->button(Nav::Post));
        else
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ClickGridCell(screen.grdData, row == 0 ? 1 : 0, field);  // the user moves on
        EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
        EXPECT_EQ(StoredValue(table, edited, field).toString(), kept ? typed : stored.toString());
        EXPECT_EQ(dialogs.messageTexts().size(), 1);
    }
    dialogs.messages.clear();
}

}  // namespace maint::testing
