// The Casio 8500 PLU screen over 10,000 PLUs: "Template Update" of every one from a template
// (each PLU also named after its code), and the import of a text file of every row; each
// against SQLite doing the same writes in one transaction (goal <= 3x). Run with `make bench`;
// `bench_casio8500_pluscreen ROWS RUNS` takes fewer rows or runs (for a profiler).
#include "registers/casio8500/programming/pconly.h"
#include "registers/casio8500/programming/plu.h"
#include "platform/testing/benchsize.h"
#include "registers/casio/casiofamily.h"
#include "registers/casio8500/screens/tfrmplu.h"

#include "shell/maint/testing/pluscreenbench.h"

#include <algorithm>
#include <cstdlib>

void RegisterCasioScreens();

namespace {

const int kRows = platform::benchSize(10000, 300);
const int kRuns = platform::benchSize(5, 1);

void registerFamily()
{
    RegisterCasioFamily();
    RegisterCasioScreens();
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::clamp(std::atoi(argv[1]), 2, kRows) : kRows;
    const int runs = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, kRuns) : kRuns;
    return RunOnPluScreen<TfrmEcrPrgCasio8500Plu>(
        argc, argv, registerFamily, std::make_unique<tEcrPrgCasio8500Plu>(), rows,
        [](tEcrPrg& plu, platform::Table& t, int i) {
            plu.InsertDefaults(t);
            t.setValue("PLUCode", double(i));
            t.setValue("Description", QStringLiteral("ITEM %1").arg(i));
            t.setValue("Price1", (i % 5000) / 100.0 + 0.5);
        },
        [&](TfrmEcrPrgCasio8500Plu& screen, platform::ScriptedDialogs& dialogs, const QString& file) {
            tEcrPrgCasio8500PLUTemplate templates;
            const bool updated = BenchPluFromTemplate(
                screen, dialogs, file, templates,
                [&](platform::Table& t) {
                    templates.InsertDefaults(t);
                    t.setValue("TemplateCode", 1);
                    t.setValue("Description", QStringLiteral("SODA"));
                    t.setValue("DeptNumber", 7);
                    t.setValue("Price1", 1.25);
                    t.setValue("TaxStatus", 3);
                },
                1, rows, runs, false);
            return BenchPluImport(screen, dialogs, file, runs) && updated;
        });
}
