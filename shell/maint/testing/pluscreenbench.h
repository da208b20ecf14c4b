#pragma once
// The PLU screen benches' measurements, each side's best of runs taken in turns: a screen's
// data check with the duplicate search and a mass update of every row, against SQLite
// reading (or updating one row at a time) the same rows (goal <= 3x); and Mass Delete of
// every row chosen on the grid, against SQLite deleting the same rows in one transaction
// (goal <= 2x). Prints the times and their ratios.
#include "engine/ecrprg.h"
#include "engine/machine.h"
#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/rawsqlite.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/tfrmbaseplu.h"
#include "shell/maint/tfrmmassupdate.h"
#include "shell/programstate.h"
#include "shell/report/windowprogressservice.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

// `file`: the screen's table file of `rows` PLUs; `selectAll` selects every row in the grid.
inline bool BenchPluScreen(TfrmBasePLU& screen, platform::ScriptedDialogs& dialogs, const QString& file, int rows,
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
            d.chooseField(QStringLiteral("Description"));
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
    const bool ok = allChanged && dialogs.messages.isEmpty();
    if (!ok)
        std::printf("MASS UPDATE FAILED: %s\n", qPrintable(dialogs.messageTexts().join(' ')));
    return ok;
}

// Mass Delete of every row of the screen's table `file` (its `rows` PLUs), chosen by
// `selectAll`, the question answered Yes, its progress window shown as the program shows it;
// against SQLite deleting the same rows by their row ids in one transaction. The file came
// from the register, so every row deleted is counted for the next changes-only send, as a
// shop owner's deletes are. The rows are put back after each side, untimed.
inline bool BenchPluMassDelete(TfrmBasePLU& screen, platform::ScriptedDialogs& dialogs, const QString& file, int rows,
                               int runs, const std::function<void()>& selectAll)
{
    const QString prgName = CurrentEcrPrg->GetPrgName();
    const auto machine = [] {
        auto m = std::make_unique<tMachine>();
        m->SetMachineId(CurrentEcrPrg->Machine().MachineId);
        return m;
    };
    machine()->SetLastSaved(prgName, QDateTime::currentDateTime().addSecs(3600));
    const QString order = QStringLiteral("\"PLUCode\"");
    const platform::RawRows stored = platform::rawRows(file, order);
    const auto putBack = [&] {
        platform::rawInsertRows(file, stored, true);
        screen.tblToUse.refresh();
        screen.tblToUse.first();
    };
    installProgressWindows();
    bool allGone = true;
    int selected = 0;
    double raw = 1e300, massDelete = 1e300, select = 1e300;
    for (int run = 0; run < runs; ++run) {
        const QList<qint64> ids = platform::rawRowIds(file, order);
        raw = std::min(raw, platform::millis([&] { platform::rawDeleteRows(file, ids); }));
        allGone = allGone && platform::rawRowIds(file, order).isEmpty();
        putBack();
        screen.grdData->unselectAll();
        select = std::min(select, platform::millis(selectAll));
        selected = int(screen.grdData->selectedBookmarks().size());
        dialogs.answerMessage(platform::MessageButton::Yes);   // "Delete Records?"
        massDelete = std::min(massDelete, platform::millis([&] {
            screen.wwDBNavigator1->click(kit::DbNavigator::Delete);
        }));
        allGone = allGone && platform::rawRowIds(file, order).isEmpty() && dialogs.messages.size() == 1 &&
                  machine()->GetDeletedSinceSent(prgName) == rows * (run + 1);
        dialogs.messages.clear();
        putBack();
    }
    setProgressService(nullptr);
    std::printf("Mass Delete of %d PLUs chosen on the grid: %.1f ms, SQLite deleting them in one transaction %.1f ms, "
                "ratio %.2f (goal <= 2x); choosing them first %.1f ms\n",
                selected, massDelete, raw, massDelete / raw, select);
    const bool ok = allGone && selected == rows;
    if (!ok)
        std::printf("MASS DELETE FAILED: %d of %d chosen; %s\n", selected, rows,
                    qPrintable(dialogs.messageTexts().join(' ')));
    return ok;
}

// A PLU screen bench's whole run: an offscreen application with a home of its own, the
// family registered by `registerFamily`, machine BENCH's `plu` table of `rows` PLUs (each
// new row filled by `fillRow` with its number from 1), `plu` made the current file and its
// `Screen` shown; then `measure` on it, with the scripted dialogs and the table's file. Exits
// with 1 when `measure` finds the work undone.
template <class Screen>
int RunOnPluScreen(int& argc, char** argv, void (*registerFamily)(), std::unique_ptr<tEcrPrg> plu, int rows,
                   const std::function<void(tEcrPrg& plu, platform::Table& table, int n)>& fillRow,
                   const std::function<bool(Screen&, platform::ScriptedDialogs&, const QString& file)>& measure)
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
    bool ok = false;
    {
        Screen screen(nullptr, nullptr);
        screen.show();
        ok = measure(screen, dialogs, file);
    }
    CurrentEcrPrg.reset();
    return ok ? 0 : 1;
}

// The data check and the mass update (BenchPluScreen) on `Screen` (see RunOnPluScreen).
template <class Screen>
int RunPluScreenBench(int& argc, char** argv, void (*registerFamily)(), std::unique_ptr<tEcrPrg> plu, int rows, int runs,
                      const std::function<void(tEcrPrg& plu, platform::Table& table, int n)>& fillRow,
                      const std::function<void(Screen& screen)>& selectAll)
{
    return RunOnPluScreen<Screen>(argc, argv, registerFamily, std::move(plu), rows, fillRow,
                                  [&](Screen& screen, platform::ScriptedDialogs& dialogs, const QString& file) {
                                      return BenchPluScreen(screen, dialogs, file, rows, runs,
                                                            [&] { selectAll(screen); });
                                  });
}
