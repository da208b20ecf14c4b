#pragma once
// Mass Delete on a programming screen's grid as a user does it: rows clicked (Ctrl held after
// the first), the navigator's Delete clicked and "Delete Records?" answered Yes. The rows go
// in one write with their count for the next changes-only send; with another program reading
// the file or the machine tables, so that the write cannot end, a second Mass Delete leaves
// every row in place and the count as it was, says so in one box, the screen stands on the
// record it stood on, and the next key reaches the grid.
#include "engine/ecrprg.h"
#include "engine/machine.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"
#include "platform/testing/userinput.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/readeroffile.h"
#include "shell/maint/tfrmbasemaintgrid.h"
#include "shell/report/tfrmprogress.h"
#include "shell/report/windowprogressservice.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <optional>

namespace maint::testing {

// `screen` (its grid holding at least six rows, several selectable) shows the table of
// CurrentEcrPrg, a file of machine `machineId` that last came from the register a minute
// from now: every row on it may be on the register. `codeField` names a row.
inline void ExpectRowsChosenOnTheGridGoInOneWriteOrNoneOfThem(TfrmBaseMaintGrid& screen,
                                                              platform::ScriptedDialogs& dialogs,
                                                              const QString& machineId, const QString& codeField)
{
    using platform::testing::userWaitFor;
    const QString prgName = CurrentEcrPrg->GetPrgName();
    {
        tMachine machine;
        machine.SetMachineId(machineId);
        machine.SetLastSaved(prgName, QDateTime::currentDateTime().addSecs(60));
        machine.SetDeletedSinceSent(prgName, 0);
    }
    const auto deletedSinceSent = [&] {   // read afresh, as another program would
        tMachine machine;
        machine.SetMachineId(machineId);
        return machine.GetDeletedSinceSent(prgName);
    };
    kit::DataTable& table = screen.tblToUse;
    kit::DbGrid* grid = screen.grdData;
    const auto stored = [&] {
        platform::Table file(table.databaseName(), table.tableName());
        file.open();
        QVariantList codes;
        for (bool more = file.first(); more; more = file.next())
            codes << file.value(codeField);
        return codes;
    };
    const QVariantList before = stored();
    ASSERT_GE(before.size(), 6);
    QVariantList kept = before;
    for (int row : {3, 1, 4})
        kept.removeOne(grid->tableModel()->value(row, codeField));
    QWidget* deleteButton = screen.wwDBNavigator1->button(kit::DbNavigator::Delete);

    platform::testing::userActivate(screen.window());
    ClickGridRows(grid, {1, 3, 4});
    dialogs.messages.clear();
    dialogs.answerMessage(platform::MessageButton::Yes);   // "Delete Records?"
    // while the rows go, the screen shows the progress window's words as the window paints them
    ProgressService& service = progressService();
    installProgressWindows();
    QImage seen, painted;
    const auto screensOwn = table.beforeDeleteRows;
    table.beforeDeleteRows = [&](kit::DataTable& t, const QList<qint64>& rows) {
        if (frmProgress) {
            platform::testing::userWaitUntilShown(frmProgress);
            seen = platform::testing::userSees(frmProgress->lblProgress);
            painted = frmProgress->grab(frmProgress->lblProgress->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        }
        screensOwn(t, rows);
    };
    const quint64 writes = platform::committedWrites();
    kit::testing::ClickAtItsPlace(deleteButton);
    EXPECT_TRUE(userWaitFor([&] { return table.recordCount() == before.size() - 3; }));
    table.beforeDeleteRows = screensOwn;
    setProgressService(&service);
    EXPECT_FALSE(painted.isNull()) << "the rows went under a progress window";
    EXPECT_TRUE(seen == painted) << "the screen shows the words \"Deleting\" as the progress window paints them";
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Delete Records?"});
    EXPECT_EQ(stored(), kept);
    EXPECT_EQ(platform::committedWrites() - writes, 1u) << "the rows and their count in one write";
    EXPECT_EQ(deletedSinceSent(), 3) << "counted once, for the next changes-only send";

    // another program reads the file, or the machine tables that keep the count: the write
    // cannot end, and neither the rows nor their count go
    const struct {
        const char* what;
        QString file;
    } readers[] = {{"the file read", table.table().filePath()},
                   {"the machine tables read", platform::tablefiles::filePath(table.databaseName(), "MachinePrgs")}};
    QVariant stoodOn;
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        {
            const ReaderOfFile reader(r.file);
            table.session().exec(QStringLiteral("PRAGMA busy_timeout=100"));   // its wait, shortened
            ClickGridRows(grid, {0, 1});
            stoodOn = table.value(codeField);
            dialogs.messages.clear();
            dialogs.answerMessage(platform::MessageButton::Yes);   // "Delete Records?"
            dialogs.answerMessage(platform::MessageButton::Ok);    // none went
            kit::testing::ClickAtItsPlace(deleteButton);
            EXPECT_TRUE(userWaitFor([&] { return dialogs.messages.size() == 2; }));
            platform::testing::userWaitForFocusBack(screen.window());
            table.session().exec(QStringLiteral("PRAGMA busy_timeout=5000"));
        }
        ASSERT_EQ(dialogs.messageTexts().size(), 2);
        EXPECT_TRUE(dialogs.messageTexts()[1].startsWith("The selected records were left as they were: Cannot commit"))
            << dialogs.messageTexts()[1].toStdString();
        EXPECT_EQ(stored(), kept);
        EXPECT_EQ(table.recordCount(), kept.size());
        EXPECT_EQ(deletedSinceSent(), 3) << "nothing counted for rows kept, nothing lost for rows gone";
        EXPECT_FALSE(table.session().inTransaction());
        EXPECT_EQ(table.value(codeField), stoodOn) << "the screen stands on the record it stood on";
        EXPECT_EQ(grid->currentIndex().row(), 1) << "its row marked";
    }

    // one row, by the navigator's own Delete: it and its count are one write too, or neither
    // goes; refused, the screen stays on the row it tried to delete (a second Delete takes that
    // row, not the next), and the words say why and what to do
    const struct {
        const char* what;
        QString read;   // empty: nobody reads
    } single[] = {{"one row", {}},
                  {"one row, the machine tables read", platform::tablefiles::filePath(table.databaseName(), "MachinePrgs")},
                  {"one row, the file read", table.table().filePath()}};
    int counted = 3;
    for (const auto& one : single) {
        SCOPED_TRACE(one.what);
        const bool read = !one.read.isEmpty();
        const QVariant code = grid->tableModel()->value(0, codeField);
        std::optional<ReaderOfFile> reader;
        if (read) {
            reader.emplace(one.read);
            table.session().exec(QStringLiteral("PRAGMA busy_timeout=100"));
        }
        ClickGridRows(grid, {0});
        dialogs.messages.clear();
        dialogs.answerMessage(platform::MessageButton::Yes);   // "Delete record?"
        if (read)
            dialogs.answerMessage(platform::MessageButton::Ok);   // it did not go
        const quint64 before = platform::committedWrites();
        kit::testing::ClickAtItsPlace(deleteButton);
        EXPECT_TRUE(userWaitFor([&] { return dialogs.messages.size() == (read ? 2 : 1); }));
        platform::testing::userWaitForFocusBack(screen.window());
        reader.reset();
        table.session().exec(QStringLiteral("PRAGMA busy_timeout=5000"));
        if (!read) {
            kept.removeOne(code);
            ++counted;
        }
        EXPECT_EQ(stored(), kept);
        EXPECT_EQ(deletedSinceSent(), counted) << "counted with the row, kept when it stays";
        ASSERT_EQ(dialogs.messageTexts().size(), read ? 2 : 1);
        EXPECT_EQ(dialogs.messageTexts()[0], "Delete record?");
        if (read) {
            EXPECT_EQ(table.value(codeField), code) << "the screen stays on the record it tried to delete";
            EXPECT_EQ(grid->currentIndex().row(), 0) << "its row marked";
            EXPECT_TRUE(dialogs.messageTexts()[1].contains(
                "Cannot commit: another program is using the file (database is locked); try again once it has "
                "finished with it"))
                << dialogs.messageTexts()[1].toStdString();
        } else {
            EXPECT_EQ(platform::committedWrites() - before, 1u) << "the row and its count in one write";
        }
        EXPECT_FALSE(table.session().inTransaction());
    }

    // the next key reaches the grid: an arrow moves to the next row (the row before, from the last)
    const int at = table.recNo();
    const bool last = at == table.recordCount();
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "the focus came back to the screen";
    platform::testing::userKeyClick(QApplication::focusWidget(), last ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_TRUE(userWaitFor([&] { return table.recNo() == (last ? at - 1 : at + 1); })) << at;
}

}  // namespace maint::testing
