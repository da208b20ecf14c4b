// The Casio 8500's screens on the Maintain page: the model's catalogue names each file's
// screen (tEcrCasio8500::ProgramScreenName); the screens built so far are made here, and the
// Maintain page lists no other.
#include "registers/casio/casio8500/tecrcasio8500.h"
#include "registers/casio/screens/tfrmdept.h"
#include "registers/casio/screens/tfrmecrrptcasio8500plu.h"
#include "registers/casio/screens/tfrmnamelists.h"
#include "registers/casio/screens/tfrmplu.h"
#include "registers/casio/screens/tfrmplusale.h"
#include "registers/casio/screens/tfrmplutemplate.h"
#include "registers/casio/screens/tfrmtaxgeneral.h"
#include "shell/polling/pollingscreens.h"

#include <QHash>
#include <functional>

namespace {

using CasioScreenMaker = std::function<QWidget*(QWidget* owner, QWidget* panel)>;

// Gives the maker for one screen class. The call to new is compiled for each Screen named in the
// table, so a class can be listed only if it has the (owner, panel) constructor and converts to
// QWidget*.
template <class Screen>
CasioScreenMaker casioMaker()
{
    // Captures nothing, so a maker can be copied out of the table and called at any time.
    return [](QWidget* owner, QWidget* panel) { return new Screen(owner, panel); };
}

// Both the maker and the listing test below look a screen up here, so a key must match the
// catalogue's spelling exactly. A key that differs raises no error: the file just drops off the
// Maintain page.
const QHash<QString, CasioScreenMaker>& casio8500Screens()
{
    // Built on the first call and kept until the program ends, which is why returning a reference
    // is sound.
    static const QHash<QString, CasioScreenMaker> makers{
        {QStringLiteral("TfrmEcrPrgCasio8500Allocations"), casioMaker<TfrmEcrPrgCasio8500Allocations>()},
        {QStringLiteral("TfrmEcrPrgCasio8500ArrangeTable"), casioMaker<TfrmEcrPrgCasio8500ArrangeTable>()},
        {QStringLiteral("TfrmEcrPrgCasio8500FixedTotalizer"), casioMaker<TfrmEcrPrgCasio8500FixedTotalizer>()},
        {QStringLiteral("TfrmEcrPrgCasio8500Dept"), casioMaker<TfrmEcrPrgCasio8500Dept>()},
        {QStringLiteral("TfrmEcrPrgCasio8500SubDept"), casioMaker<TfrmEcrPrgCasio8500SubDept>()},
        {QStringLiteral("TfrmEcrPrgCasio8500JobCode"), casioMaker<TfrmEcrPrgCasio8500JobCode>()},
        {QStringLiteral("TfrmEcrPrgCasio8500GeneralProgram"), casioMaker<TfrmEcrPrgCasio8500GeneralProgram>()},
        {QStringLiteral("TfrmEcrPrgCasio8500TaxTable"), casioMaker<TfrmEcrPrgCasio8500TaxTable>()},
        {QStringLiteral("TfrmEcrPrgCasio8500Group"), casioMaker<TfrmEcrPrgCasio8500Group>()},
        {QStringLiteral("TfrmEcrPrgCasio8500OrderChar"), casioMaker<TfrmEcrPrgCasio8500OrderChar>()},
        {QStringLiteral("TfrmEcrPrgCasio8500Plu"), casioMaker<TfrmEcrPrgCasio8500Plu>()},
        {QStringLiteral("TfrmEcrPrgCasio8500PLUTemplate"), casioMaker<TfrmEcrPrgCasio8500PLUTemplate>()},
        {QStringLiteral("TfrmEcrPrgCasio8500PluSale"), casioMaker<TfrmEcrPrgCasio8500PluSale>()},
    };
    return makers;
}

// An ecr of another class gives a null name, which is no key of the table, so nothing is listed or
// made for it.
QString casio8500ScreenName(const tEcr& ecr, int index)
{
    const auto* model = dynamic_cast<const tEcrCasio8500*>(&ecr);
    return model ? model->ProgramScreenName(index) : QString();
}

}  // namespace

void RegisterCasioScreens()
{
    RegisterCasio8500ReportWindows();
    // The maker and the listing test go through the same name and the same table, so a file is
    // listed exactly when its screen can be made.
    ProgramScreenModels().add(
        QStringLiteral("tEcrMaintCasio8500"),
        [](QWidget* panel, tEcr& ecr, int index, tEcrPrg&) -> QWidget* {
            // QHash::value gives an empty std::function for a name it does not hold. The next line
            // has to test for that, as calling an empty one throws std::bad_function_call.
            const CasioScreenMaker make = casio8500Screens().value(casio8500ScreenName(ecr, index));
            // A null panel is allowed: the screen then gets neither owner nor panel, as in the
            // PLU-sale test.
            return make ? make(panel ? panel->window() : nullptr, panel) : nullptr;
        },
        // files whose screen is not built yet are not listed on the Maintain page
        [](const tEcr& ecr, int index) { return casio8500Screens().contains(casio8500ScreenName(ecr, index)); });
}
