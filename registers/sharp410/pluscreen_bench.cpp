// The Sharp 410 PLU screen over a full PLU table (9,999 rows): its data check with the
// duplicate search, and a mass update of every row; each against SQLite reading (or
// updating one row at a time) the same rows in the same run, without our table layer or
// screen. Prints the times and their ratios (goal <= 3x). Run with `make bench`.
#include "registers/sharp410/programming/plu.h"
#include "registers/sharp410/screens/tfrmplu.h"

#include "engine/folders.h"
#include "engine/testing/benchmachine.h"
#include "engine/machine.h"
#include "engine/tableschema.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/rawsqlite.h"
#include "platform/testing/scopedenv.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/tfrmmassupdate.h"
#include "shell/programstate.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

void RegisterSharp410Family();

namespace {

constexpr int kRows = 9999;
constexpr int kRuns = 5;

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    platform::ScopedEnv env("NORVAPOLL_HOME", home.path());
    RegisterSharp410Family();
    const QString folder = dataPath(QStringLiteral("Polling"));
    PollingDataPath = folder;
    AddBenchMachine(folder, QStringLiteral("BENCH"));
    auto plu = std::make_unique<tEcrPrgSharp410PLU>();
    plu->SetMachine(tMachineContext(QStringLiteral("BENCH")));
    const QString name = plu->GetTableName();
    CreateOrRestructureTable(folder, plu->GetFieldDefs(), plu->GetIndexDefs(), name);
    {
        platform::Table t(folder, name);
        t.open();
        platform::Transaction transaction = t.session().transaction();
        for (int i = 1; i <= kRows; ++i) {
            t.append();
            plu->InsertDefaults(t);
            t.setValue("PLUCode", i);
            t.setValue("Price1", (i % 5000) / 100.0 + 0.5);
            t.post();
        }
        transaction.commit();
    }
    const QString file = folder + QLatin1Char('/') + name;
    CurrentEcrPrg = std::move(plu);
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installed{dialogs};
    TfrmEcrPrgSharp410PLU screen(nullptr, nullptr);
    screen.show();

    // Each side's best run, taken in turns: other work on the machine only ever adds time.
    bool passed = true;
    const auto [check, raw] = platform::bestOfTurns(kRuns, [&] { passed = screen.DataCheck() && passed; },
                                                    [&] { platform::rawReadEveryValue(file, QStringLiteral("\"PLUCode\"")); });
    std::printf("data check of %d PLUs: %.1f ms, SQLite reading them %.1f ms, ratio %.2f (goal <= 3x)%s\n", kRows, check, raw,
                check / raw, passed ? "" : " (CHECK FAILED)");

    int selected = 0;
    bool allChanged = true;
    double rawUpd = 1e300, select = 1e300, update = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        rawUpd = std::min(rawUpd, platform::millis([&] {
            platform::rawUpdateEachRow(file, QStringLiteral("\"PLUCode\""), QStringLiteral("Description"), QStringLiteral("RAW"));
        }));
        screen.tblToUse.refresh();
        screen.tblToUse.first();
        screen.grdData->unselectAll();
        // The corner button: every PLU (the grid reads every row's bookmark once).
        select = std::min(select, platform::millis([&] { screen.grdDataIButtonClick(); }));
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
        allChanged = allChanged && platform::rawCountEqual(file, QStringLiteral("Description"), QStringLiteral("RUN %1").arg(run)) == kRows;
    }
    std::printf("mass update of %d PLUs: %.1f ms, SQLite updating them one by one %.1f ms, ratio %.2f (goal <= 3x); "
                "selecting them first %.1f ms (%.2f with the update)\n",
                selected, update, rawUpd, update / rawUpd, select, (select + update) / rawUpd);
    if (!allChanged || !dialogs.messages.isEmpty())
        std::printf("MASS UPDATE FAILED: %s\n", qPrintable(dialogs.messageTexts().join(' ')));
    CurrentEcrPrg.reset();
    return 0;
}
