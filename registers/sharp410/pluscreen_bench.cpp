// The Sharp 410 PLU screen over a full PLU table (9,999 rows): its data check with the
// duplicate search, and a mass update of every row; each against SQLite reading (or
// updating one row at a time) the same rows in the same run, without our table layer or
// screen. Prints the times and their ratios (goal <= 3x). Run with `make bench`.
#include "registers/sharp410/programming/plu.h"
#include "platform/testing/benchsize.h"
#include "registers/sharp410/screens/tfrmplu.h"

#include "shell/maint/testing/pluscreenbench.h"

void RegisterSharp410Family();

namespace {

const int kRows = platform::benchSize(9999, 300);
const int kRuns = platform::benchSize(5, 1);

} // namespace

int main(int argc, char** argv)
{
    return RunPluScreenBench<TfrmEcrPrgSharp410PLU>(
        argc, argv, RegisterSharp410Family, std::make_unique<tEcrPrgSharp410PLU>(), kRows, kRuns,
        [](tEcrPrg& plu, platform::Table& t, int i) {
            plu.InsertDefaults(t);
            t.setValue("PLUCode", i);
            t.setValue("Price1", (i % 5000) / 100.0 + 0.5);
        },
        // the corner button: every PLU (the grid reads every row's bookmark once)
        [](TfrmEcrPrgSharp410PLU& screen) { screen.grdDataIButtonClick(); });
}
