// The Sharp 600 and 700 models (Sharp models 2 and 3, ROM version 0), their programming
// classes by name, and their jobs spaced in a session (the register needs a moment between
// files).
#include "engine/commitem.h"
#include "engine/commsession.h"
#include "engine/ecrregistry.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp600/programming/autokey.h"
#include "registers/sharp600/programming/capturejob.h"
#include "registers/sharp600/programming/combomeal.h"
#include "registers/sharp600/programming/customerpreset.h"
#include "registers/sharp600/programming/dept.h"
#include "registers/sharp600/programming/directkey.h"
#include "registers/sharp600/programming/fileallocation.h"
#include "registers/sharp600/programming/functiontext.h"
#include "registers/sharp600/programming/glu.h"
#include "registers/sharp600/programming/inlinepreset.h"
#include "registers/sharp600/programming/keyboard.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/programming/plumenu.h"
#include "registers/sharp600/programming/plusale.h"
#include "registers/sharp600/programming/datetime.h"
#include "registers/sharp600/programming/plutables.h"
#include "registers/sharp600/programming/scaletare.h"
#include "registers/sharp600/programming/server.h"
#include "registers/sharp600/programming/srvparams.h"
#include "registers/sharp600/programming/taxtable.h"
#include "registers/sharp600/programming/totals.h"
#include "registers/sharp600/programming/tecrprgsharp600.h"
#include "registers/sharp600/reports/registerreports.h"
#include "registers/sharp600/tecrsharp600.h"

#include <utility>

namespace {

// Picks out the jobs that the spacing rule applies to, by the class of their programming object.
// The file allocation class is tested by name beside the family's base class, and classes derived
// from either one match too. An item without a programming object gives a null pointer, which
// dynamic_cast passes through as null, so the answer is false.
bool isSharp600Job(const tCommItem& item)
{
    const tEcrPrg* prg = item.Prg.get();
    return dynamic_cast<const tEcrPrgSharp600*>(prg) || dynamic_cast<const tEcrPrgSharp600FileAlloc*>(prg);
}

} // namespace

// Adds the models, then the programming classes, then the spacing rule. A second call repeats all
// the additions except the rule, which is held to one for the life of the process.
void RegisterSharp600Family()
{
    EcrModels().addModel<tEcrSharp600, tEcrMaintSharp600>(kSharpMfg, tEcrSharp600::kModel, 0, 0);
    EcrModels().addModel<tEcrSharp700, tEcrMaintSharp700>(kSharpMfg, tEcrSharp700::kModel, 0, 0);
    // The two allocation classes are added directly; the other kinds come from their own modules'
    // functions, so a new module needs its call in this list.
    EcrPrgClasses().add<tEcrPrgSharp600FileAlloc>();
    EcrPrgClasses().add<tEcrPrgSharp700FileAlloc>();
    RegisterSharp600PluClasses();
    RegisterSharp600PluSaleClasses();
    RegisterSharp600PluMenuClasses();
    RegisterSharp600CustomerPresetClasses();
    RegisterSharp600GluClasses();
    RegisterSharp600InlinePresetClasses();
    RegisterSharp600PluTableClasses();
    RegisterSharp600SrvParameterClasses();
    RegisterSharp600ScaleTareClasses();
    RegisterSharp600DeptClasses();
    RegisterSharp600KeyboardClasses();
    RegisterSharp600ServerClasses();
    RegisterSharp600FunctionTextClasses();
    RegisterSharp600ComboMealClasses();
    RegisterSharp600DirectKeyClasses();
    RegisterSharp600AutoKeyClasses();
    RegisterSharp600CaptureJobClasses();
    RegisterSharp600DateTimeClasses();
    RegisterSharp600TaxTableClasses();
    RegisterSharp600TotalsClasses();
    RegisterSharp600ReportClasses();
    static bool spaced = false;   // a second registration (test beds) adds no second rule
    // std::exchange returns the old value while storing true: the first call sees false and
    // registers the rule, later calls see true and skip it.
    if (!std::exchange(spaced, true))
        RegisterSpacedJobKind(isSharp600Job);
}
