#pragma once
// The PLU screen benches' measurement: a screen's data check with the duplicate search and
// a mass update of every row, each against SQLite reading (or updating one row at a time)
// the same rows in the same run, each side's best of runs taken in turns. Prints the times
// and their ratios (goal <= 3x).
#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/rawsqlite.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/tfrmbaseplu.h"
#include "shell/maint/tfrmmassupdate.h"

#include <QComboBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <functional>

// `file`: the screen's table file of `rows` PLUs; `selectAll` selects every row in the grid.
inline void BenchPluScreen(TfrmBasePLU& screen, platform::ScriptedDialogs& dialogs, const QString& file, int rows,
                           int runs, const std::function<void()>& selectAll)
{
    // Each side's best run, taken in turns: other work on the machine only ever adds time.
    bool passed = true;
    const auto [check, raw] = platform::bestOfTurns(runs, [&] { passed = screen.DataCheck() && passed; },
                                                    [&] { platform::rawReadEveryValue(file, QStringLiteral("\"PLUCode\"")); });
    std::printf("data check of %d PLUs: %.1f ms, SQLite reading them %.1f ms, ratio %.2f (goal <= 3x)%s\n", rows, check, raw,
                check / raw, passed ? "" : " (CHECK FAILED)");

    int selected = 0;
    bool allChanged = true;
    double rawUpd = 1e300, select = 1e300, update = 1e300;
    for (int run = 0; run < runs; ++run) {
        rawUpd = std::min(rawUpd, platform::millis([&] {
            platform::rawUpdateEachRow(file, QStringLiteral("\"PLUCode\""), QStringLiteral("Description"), QStringLiteral("RAW"));
        }));
        screen.tblToUse.refresh();
        screen.tblToUse.first();
        screen.grdData->unselectAll();
        select = std::min(select, platform::millis(selectAll));
        selected = int(screen.grdData->selectedBookmarks().size());
        dialogs.answerDialog([run](QDialog& dialog) {
            auto& d = static_cast<TfrmMassUpdate2&>(dialog);
            d.show();
            d.cboFieldName->setCurrentText(QStringLiteral("Description"));
            d.edtValue->setEditText(QStringLiteral("RUN %1").arg(run));
            d.btnOK->click();
            return d.result();
        });
        update = std::min(update, platform::millis([&] { screen.MassUpdate1Click(); }));
        allChanged = allChanged && platform::rawCountEqual(file, QStringLiteral("Description"), QStringLiteral("RUN %1").arg(run)) == rows;
    }
    std::printf("mass update of %d PLUs: %.1f ms, SQLite updating them one by one %.1f ms, ratio %.2f (goal <= 3x); "
                "selecting them first %.1f ms (%.2f with the update)\n",
                selected, update, rawUpd, update / rawUpd, select, (select + update) / rawUpd);
    if (!allChanged || !dialogs.messages.isEmpty())
        std::printf("MASS UPDATE FAILED: %s\n", qPrintable(dialogs.messageTexts().join(' ')));
}
