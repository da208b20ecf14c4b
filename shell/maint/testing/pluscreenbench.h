#pragma once
// The PLU screen benches' measurements, each side's best of runs taken in turns: a screen's
// data check with the duplicate search and a mass update of every row, against SQLite
// reading (or updating one row at a time) the same rows (goal <= 3x); and Mass Delete of
// every row chosen on the grid, against SQLite deleting the same rows in one transaction
// (goal <= 2x); Mass Create (or a register's Template Update) of a run of PLUs from a
// template, and the import of a text file of every row, each against SQLite doing the same
// writes in one transaction (goal <= 3x). Prints the times and their ratios.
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
#include "shell/maint/tabletransfer.h"
#include "shell/maint/tfrmimportoptions.h"
#include "shell/maint/tfrmmassupdate.h"
#include "shell/maint/tplumasscreate.h"
#include "shell/programstate.h"
#include "shell/report/windowprogressservice.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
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

// The PLUs of codes `start` to `start + count - 1`, as the raw helpers select them.
inline QString PluCodesFrom(qint64 start, int count)
{
    return QStringLiteral("\"PLUCode\" BETWEEN %1 AND %2").arg(start).arg(start + count - 1);
}

// The screen's Tools command that makes PLUs from a template ("Mass Create", or the
// register's "Template Update" over PLUs that exist: `creates` false), on the run of `count`
// codes from `start`, from the one template `fillTemplate` makes in the table of `templates`;
// the progress window shown as the program shows it. Against SQLite inserting the rows made
// (or updating the columns changed, by row id), a prepared statement each, in one
// transaction. Mass Create's codes are taken out of `file` first; the table is put back after
// each side and at the end, untimed.
inline bool BenchPluFromTemplate(TfrmBasePLU& screen, platform::ScriptedDialogs& dialogs, const QString& file,
                                 tEcrPrg& templates, const std::function<void(platform::Table&)>& fillTemplate,
                                 qint64 start, int count, int runs, bool creates)
{
    const QString caption = screen.MassCreate1->text();
    CreateBenchPrgTable(templates, PollingDataPath, CurrentEcrPrg->Machine().MachineId);
    {
        platform::Table t(PollingDataPath, templates.GetTableName());
        FillBenchTable(t, 1, [&](platform::Table& row, int) { fillTemplate(row); });
    }
    const QString order = QStringLiteral("\"PLUCode\"");
    const QString run = PluCodesFrom(start, count);
    const platform::RawRows original = platform::rawRows(file, order);
    if (creates)
        platform::rawDeleteWhere(file, run);
    const platform::RawRows stored = platform::rawRows(file, order);
    const platform::RawRows runBefore = platform::rawRows(file, order, run);
    const auto putBack = [&] {
        platform::rawInsertRows(file, stored, true);
        screen.tblToUse.refresh();
        screen.tblToUse.first();
    };
    putBack();   // the row ids as `stored` holds them
    installProgressWindows();
    bool allWritten = true;
    int written = 0;
    double raw = 1e300, ours = 1e300;
    for (int r = 0; r < runs; ++r) {
        dialogs.answerDialog([&](QDialog& dialog) {
            auto& d = static_cast<TPLUMassCreate&>(dialog);
            d.show();
            d.cboTemplates->setCurrentIndex(0);
            d.edtStart->setText(QString::number(start));
            d.edtCount->setText(QString::number(count));
            d.btnOK->click();
            return d.result();
        });
        ours = std::min(ours, platform::millis([&] { screen.MassCreate1->trigger(); }));
        const platform::RawRows made = platform::rawRows(file, order, run);
        const QStringList changed = platform::rawChangedColumns(runBefore, made);
        written = int(made.rows.size());
        if (!creates) {   // every PLU of the run changed
            written = 0;
            for (int i = 0; i < made.rows.size(); ++i)
                written += made.rows[i] != runBefore.rows.value(i) ? 1 : 0;
        }
        allWritten = allWritten && written == count && dialogs.messages.isEmpty();
        putBack();
        raw = std::min(raw, platform::millis([&] {
            if (creates)
                platform::rawInsertRows(file, made);
            else
                platform::rawUpdateRows(file, made, changed);
        }));
        allWritten = allWritten && platform::rawRows(file, order, run).rows == made.rows;
        putBack();
    }
    setProgressService(nullptr);
    platform::rawInsertRows(file, original, true);
    screen.tblToUse.refresh();
    std::printf("%s of %d PLUs from a template: %.1f ms, SQLite %s them in one transaction %.1f ms, ratio %.2f "
                "(goal <= 3x)\n",
                qPrintable(caption), written, ours, creates ? "inserting" : "updating", raw, ours / raw);
    if (!allWritten)
        std::printf("%s FAILED: %d of %d PLUs written; %s\n", qPrintable(caption.toUpper()), written, count,
                    qPrintable(dialogs.messageTexts().join(' ')));
    dialogs.messages.clear();
    return allWritten;
}

// "Import from text file" of every row of the screen's table `file` (exported to a text
// file first, every column), by the screen's button and its import dialog, "Overwrite/Replace"
// and then "Append w. Update", each row checked as the file's rows are; against SQLite writing
// the rows the import wrote in one transaction (inserted into the emptied table, or the file's
// columns and the stamp updated by row id). The table is put back after each side, untimed.
inline bool BenchPluImport(TfrmBasePLU& screen, platform::ScriptedDialogs& dialogs, const QString& file, int runs)
{
    const QFileInfo info(file);
    const QString text = info.absolutePath() + QStringLiteral("/import.txt");
    const QString order = QStringLiteral("\"PLUCode\"");
    const platform::RawRows stored = platform::rawRows(file, order);
    const auto putBack = [&] {
        platform::rawInsertRows(file, stored, true);
        screen.tblToUse.refresh();
        screen.tblToUse.first();
    };
    installTableTransferDialogs();
    installProgressWindows();
    bool ok = true;
    for (const bool replace : {true, false}) {
        double raw = 1e300, ours = 1e300;
        int rows = 0;
        for (int r = 0; r < runs; ++r) {
            QStringList columns;
            dialogs.answerDialog([&](QDialog& dialog) {
                auto& d = static_cast<TfrmImportOptions&>(dialog);
                d.show();
                d.btnAddAllClick();
                (replace ? d.rbOverwrite : d.rbAppendUpdate)->setChecked(true);
                columns = d.selectedFields();
                if (!QFileInfo::exists(text))
                    tabletext::exportTable(d.folder(), d.tableName(), text, d.format(), columns);
                platform::FileDialogResult chosen;
                chosen.accepted = true;
                chosen.files = QStringList{text};
                dialogs.answerFile(chosen);
                d.btnImport->click();
                return d.result();
            });
            ours = std::min(ours, platform::millis([&] { screen.btnImport->click(); }));
            const platform::RawRows imported = platform::rawRows(file, order);
            rows = int(imported.rows.size());
            ok = ok && rows == int(stored.rows.size()) && dialogs.messages.isEmpty();
            // the file's columns, and what the import sets beside them (the stamp)
            QStringList written = columns;
            for (const QString& column : platform::rawChangedColumns(stored, imported))
                if (!written.contains(column, Qt::CaseInsensitive))
                    written << column;
            putBack();
            raw = std::min(raw, platform::millis([&] {
                if (replace)
                    platform::rawInsertRows(file, imported, true);
                else
                    platform::rawUpdateRows(file, imported, written);
            }));
            ok = ok && platform::rawRows(file, order).rows == imported.rows;
            putBack();
        }
        std::printf("import of a text file of %d PLUs, \"%s\": %.1f ms, SQLite %s in one transaction %.1f ms, "
                    "ratio %.2f (goal <= 3x)\n",
                    rows, replace ? "Overwrite/Replace" : "Append w. Update", ours,
                    replace ? "emptying the table and inserting them" : "updating them", raw, ours / raw);
    }
    setProgressService(nullptr);
    if (!ok)
        std::printf("IMPORT FAILED: %s\n", qPrintable(dialogs.messageTexts().join(' ')));
    dialogs.messages.clear();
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
