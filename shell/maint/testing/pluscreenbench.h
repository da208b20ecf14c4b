#pragma once
// The PLU screen benches' measurement: a screen's data check with the duplicate search and
// a mass update of every row, each against SQLite reading (or updating one row at a time)
// the same rows in the same run, each side's best of runs taken in turns. Prints the times
// and their ratios (goal <= 3x).
#include "engine/ecrprg.h"
#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/rawsqlite.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/tfrmbaseplu.h"
#include "shell/maint/tfrmmassupdate.h"
#include "shell/programstate.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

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

// A PLU screen bench's whole run: an offscreen application with a home of its own, the
// family registered by `registerFamily`, machine BENCH's `plu` table of `rows` PLUs (each
// new row filled by `fillRow` with its number from 1), `plu` made the current file and its
// `Screen` measured by BenchPluScreen.
template <class Screen>
int RunPluScreenBench(int& argc, char** argv, void (*registerFamily)(), std::unique_ptr<tEcrPrg> plu, int rows, int runs,
                      const std::function<void(tEcrPrg& plu, platform::Table& table, int n)>& fillRow,
                      const std::function<void(Screen& screen)>& selectAll)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    registerFamily();
    PollingDataPath = home.folder;
    const QString name = CreateBenchPrgTable(*plu, home.folder, home.machineId);
    {
        platform::Table t(home.folder, name);
        FillBenchTable(t, rows, [&](platform::Table& row, int n) { fillRow(*plu, row, n); });
    }
    const QString file = home.folder + QLatin1Char('/') + name;
    CurrentEcrPrg = std::move(plu);
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installed{dialogs};
    Screen screen(nullptr, nullptr);
    screen.show();

    BenchPluScreen(screen, dialogs, file, rows, runs, [&] { selectAll(screen); });
    CurrentEcrPrg.reset();
    return 0;
}
