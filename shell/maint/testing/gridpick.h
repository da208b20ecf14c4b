#pragma once
// Choosing rows as a user clicks them in the screen tests: rows of a grid selected, and the
// table browser (a PLU dialog's pick) answered with rows chosen.
#include "platform/desktop/scripteddialogs.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/tfrmbrowsetable.h"

#include <QItemSelectionModel>
#include <QList>

namespace maint::testing {

// Exactly `rows` of `grid` selected.
inline void SelectGridRows(kit::DbGrid* grid, const QList<int>& rows)
{
    grid->unselectAll();
    for (int row : rows)
        grid->selectionModel()->select(grid->tableModel()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The next table browser shown picks `rows` and is accepted.
inline void AnswerBrowserWithRows(platform::ScriptedDialogs& dialogs, const QList<int>& rows)
{
    dialogs.answerDialog([rows](QDialog& dialog) {
        auto& browser = static_cast<TfrmBrowseTable&>(dialog);
        browser.show();   // as the dialog's own run shows it
        SelectGridRows(browser.grdTable, rows);
        return int(QDialog::Accepted);
    });
}

}  // namespace maint::testing
