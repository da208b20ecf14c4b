/*
 * Enters the Casio family, its brand, the Casio 8500 model and that model's program files and
 * reports into the engine's registries. RegisterCasioFamily is the single entry point and has to
 * run before a program class is created by name. Files with a class of their own are added by type
 * here, while the PC-only files, hidden files and reports are left to their own functions.
 */
#include "registers/casio/casiofamily.h"

#include "engine/ecrregistry.h"
#include "platform/line/line.h"
#include "registers/casio8500/programming/allocations.h"
#include "registers/casio8500/programming/dept.h"
#include "registers/casio8500/programming/generalprogram.h"
#include "registers/casio8500/programming/hidden.h"
#include "registers/casio8500/programming/namelists.h"
#include "registers/casio8500/programming/pconly.h"
#include "registers/casio8500/programming/plu.h"
#include "registers/casio8500/programming/pulldown.h"
#include "registers/casio8500/reports/casio8500reports.h"
#include "registers/casio8500/programming/taxtable.h"
#include "registers/casio8500/tecrcasio8500.h"
#include "registers/casio8500/programming/timekeeping.h"
#include "registers/casio/tecrcasio.h"

// Only data bits and parity are forced; whatever else the caller put into format stays as it was.
void tCasioFamily::AdjustLineFormat(platform::LineFormat& format) const
{
    format.dataBits = 8;
    format.parity = platform::Parity::None;
}

void RegisterCasioFamily()
{
    EcrFamilies().add(std::make_unique<tCasioFamily>());
    // The brand goes in under the same number that tCasioFamily::MakerCode returns, so family and
    // brand can be matched by it.
    EcrModels().addBrand<tEcrCasio>(kCasioMfg);
    RegisterCasio8500Model();
    EcrPrgClasses().add<tEcrPrgCasio8500Allocations>();
    EcrPrgClasses().add<tEcrPrgCasio8500Dept>();
    // The two department variants need entries of their own because objects are created by exact
    // class name, although both derive from tEcrPrgCasio8500Dept.
    EcrPrgClasses().add<tEcrPrgCasio8500DeptAppend>();
    EcrPrgClasses().add<tEcrPrgCasio8500DeptChangesOnly>();
    EcrPrgClasses().add<tEcrPrgCasio8500SubDept>();
    EcrPrgClasses().add<tEcrPrgCasio8500Employee>();
    EcrPrgClasses().add<tEcrPrgCasio8500JobCode>();
    EcrPrgClasses().add<tEcrPrgCasio8500Schedule>();
    EcrPrgClasses().add<tEcrPrgCasio8500TaxTable>();
    EcrPrgClasses().add<tEcrPrgCasio8500PulldownGroup>();
    EcrPrgClasses().add<tEcrPrgCasio8500GeneralProgram>();
    EcrPrgClasses().add<tEcrPrgCasio8500FixedTotalizer>();
    EcrPrgClasses().add<tEcrPrgCasio8500Group>();
    EcrPrgClasses().add<tEcrPrgCasio8500OrderChar>();
    EcrPrgClasses().add<tEcrPrgCasio8500ArrangeTable1>();
    EcrPrgClasses().add<tEcrPrgCasio8500ArrangeTable2>();
    EcrPrgClasses().add<tEcrPrgCasio8500ArrangeTable3>();
    EcrPrgClasses().add<tEcrPrgCasio8500ArrangeTable4>();
    EcrPrgClasses().add<tEcrPrgCasio8500ArrangeTable5>();
    EcrPrgClasses().add<tEcrPrgCasio8500Plu>();
    EcrPrgClasses().add<tEcrPrgCasio8500PLUAppend>();
    EcrPrgClasses().add<tEcrPrgCasio8500PluChangesOnly>();
    RegisterCasio8500PcOnlyFiles();
    // These share one class and differ by their spec, so they cannot be added by type like the
    // ones above.
    RegisterCasio8500HiddenFiles();
    RegisterCasio8500Reports();
}
