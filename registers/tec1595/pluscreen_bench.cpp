// The TEC 1595 PLU screen over 10,000 PLUs (codes of 14 digits): Mass Delete of every one,
// chosen on the grid with its corner button, the question answered Yes and the progress
// window shown, against SQLite deleting the same rows by their row ids in one transaction
// (goal <= 2x); Mass Create of 10,000 more from a template, and the import of a text file of
// every row, against SQLite doing the same writes in one transaction (goal <= 3x). Run with
// `make bench`; `bench_tec1595_pluscreen ROWS RUNS` takes fewer rows or runs
// (for a profiler).
#include "registers/tec1595/programming/plu.h"
#include "registers/tec1595/programming/plusale.h"
#include "platform/testing/benchsize.h"
#include "registers/tec1595/screens/tfrmplu.h"
#include "registers/tec1595/tec1595family.h"

#include "shell/maint/testing/pluscreenbench.h"

#include <algorithm>
#include <cstdlib>

namespace {

const int kRows = platform::benchSize(10000, 300);
const int kRuns = platform::benchSize(5, 1);
const int kCreated = platform::benchSize(10000, 100);

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::clamp(std::atoi(argv[1]), 2, kRows) : kRows;
    const int runs = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, kRuns) : kRuns;
    return RunOnPluScreen<TfrmEcrPrgTEC1595PLU>(
        argc, argv, RegisterTec1595Family, std::make_unique<tEcrPrgTEC1595PLU>(), rows,
        [](tEcrPrg& plu, platform::Table& t, int i) {
            plu.InsertDefaults(t);
            t.setValue("PLUCode", double(i) * 7919 + 40000000000000.0);
            t.setValue("Description", QStringLiteral("Item %1").arg(i));
            t.setValue("Price1", (i % 5000) / 100.0 + 0.5);
        },
        [&](TfrmEcrPrgTEC1595PLU& screen, platform::ScriptedDialogs& dialogs, const QString& file) {
            // the corner button: every PLU (the grid reads every row's bookmark once)
            const bool deleted =
                BenchPluMassDelete(screen, dialogs, file, rows, runs, [&] { screen.grdDataIButtonClick(); });
            // codes from 1, below every one in use
            tEcrPrgTEC1595PLUTemplate templates;
            const bool made = BenchPluFromTemplate(
                screen, dialogs, file, templates,
                [&](platform::Table& t) {
                    templates.InsertDefaults(t);
                    t.setValue("TemplateCode", 1);
                    t.setValue("Description", QStringLiteral("SODA"));
                    t.setValue("Price1", 1.25);
                },
                1, kCreated, runs, true);
            return BenchPluImport(screen, dialogs, file, runs) && deleted && made;
        });
}
