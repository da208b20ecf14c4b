// The Sharp 600 PLU screen over the most PLUs the register's header counts (32,767 rows):
// its data check with the duplicate search, a mass update of every row, Mass Create of the
// last 10,000 of them from a template, and the import of a text file of every row; each
// against SQLite doing the same reads or writes in the same run, without our table layer or
// screen. Prints the times and their ratios (goal <= 3x). Run with `make bench`;
// `bench_sharp600_pluscreen ROWS RUNS` takes fewer rows or runs (for a profiler).
#include "registers/sharp600/programming/plu.h"
#include "platform/testing/benchsize.h"
#include "registers/sharp600/programming/plusale.h"
#include "registers/sharp600/screens/tfrmplu.h"

#include "shell/kit/dbtablemodel.h"
#include "shell/maint/testing/pluscreenbench.h"

#include <algorithm>
#include <cstdlib>

void RegisterSharp600Family();

namespace {

const int kRows = platform::benchSize(32767, 300);
const int kRuns = platform::benchSize(5, 1);
const int kCreated = platform::benchSize(10000, 100);

// A PLU (or template) that passes every rule: numbers 0, flags off, department 1, preset entry.
void fillPassingRow(platform::Table& t, int i)
{
    for (const platform::FieldDef& f : t.schema().fields)
        if (f.type == platform::FieldType::Boolean)
            t.setValue(f.name, false);
        else if (f.type != platform::FieldType::String && f.type != platform::FieldType::DateTime)
            t.setValue(f.name, 0);
    t.setValue("DeptNumber", 1);
    t.setValue("AmtEntryType", 2);
    t.setValue("Description", QStringLiteral("PLU %1").arg(i));
    t.setValue("UserGroup1", QVariant());
    t.setValue("UserGroup2", QVariant());
    t.setValue("UserGroup3", QVariant());
    t.setValue("Price1", (i % 5000) / 100.0 + 0.5);
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::clamp(std::atoi(argv[1]), 2, kRows) : kRows;
    const int runs = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, kRuns) : kRuns;
    const int created = std::min(kCreated, rows / 2);
    return RunOnPluScreen<TfrmEcrPrgSharp600PLU>(
        argc, argv, RegisterSharp600Family, std::make_unique<tEcrPrgSharp600PLU>(), rows,
        [](tEcrPrg&, platform::Table& t, int i) {
            fillPassingRow(t, i);
            t.setValue("PLUCode", i);
            t.setValue("PluIndex", i);
        },
        [&](TfrmEcrPrgSharp600PLU& screen, platform::ScriptedDialogs& dialogs, const QString& file) {
            const bool checked = BenchPluScreen(screen, dialogs, file, rows, runs, [&] {
                // every PLU selected (the grid reads every row's bookmark once)
                kit::DbTableModel* model = screen.grdData->tableModel();
                while (model->canFetchMore({}))
                    model->fetchMore({});
                screen.grdData->selectAll();
            });
            // the last codes the register holds made again from a template
            tEcrPrgSharp600PLUTemplate templates;
            const bool made = BenchPluFromTemplate(
                screen, dialogs, file, templates,
                [](platform::Table& t) {
                    fillPassingRow(t, 1);
                    t.setValue("TemplateCode", 1);
                    t.setValue("Description", QStringLiteral("SODA"));
                },
                rows - created + 1, created, runs, true);
            return BenchPluImport(screen, dialogs, file, runs) && checked && made;
        });
}
