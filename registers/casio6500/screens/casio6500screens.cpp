// The Casio 6500's screens on the Maintain page: the model's catalogue names each file's
// screen (tEcrCasio6500::ProgramScreenName); its screens are made here.
#include "registers/casio6500/screens/tfrmdept.h"
#include "registers/casio6500/screens/tfrmplu.h"
#include "registers/casio6500/screens/tfrmplusale.h"
#include "registers/casio6500/screens/tfrmtable.h"
#include "registers/casio6500/tecrcasio6500.h"
#include "shell/polling/pollingscreens.h"

namespace {

const ProgramScreensByName& casio6500Screens()
{
    static const ProgramScreensByName makers{
        {QStringLiteral("TfrmEcrPrgCasio6500Dept"), MakeProgramScreen<TfrmEcrPrgCasio6500Dept>()},
        {QStringLiteral("TfrmEcrPrgCasio6500PLU"), MakeProgramScreen<TfrmEcrPrgCasio6500PLU>()},
        {QStringLiteral("TfrmEcrPrgCasio6500PluSale"), MakeProgramScreen<TfrmEcrPrgCasio6500PluSale>()},
        {QStringLiteral("TfrmEcrPrgCasio6500Table"), MakeProgramScreen<TfrmEcrPrgCasio6500Table>()},
    };
    return makers;
}

}  // namespace

void RegisterCasio6500Screens()
{
    AddProgramScreensByName<tEcrCasio6500>(QStringLiteral("tEcrMaintCasio6500"), casio6500Screens());
}
