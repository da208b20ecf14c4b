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
#include "platform/testing/scopedenv.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/testing/pluscreenbench.h"
#include "shell/programstate.h"

#include <QApplication>
#include <QTemporaryDir>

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

    BenchPluScreen(screen, dialogs, file, kRows, kRuns, [&] {
        // the corner button: every PLU (the grid reads every row's bookmark once)
        screen.grdDataIButtonClick();
    });
    CurrentEcrPrg.reset();
    return 0;
}
