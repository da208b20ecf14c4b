/*
 * Adds the Casio 6500 model and then its programming-file classes to the shared registries, one
 * add per class. The class is a template argument, which is why the header of every file class is
 * included here. A new file class needs its own line below, or it cannot be found by class name.
 * The maker's brand is not added here, so a caller that needs it registers that family too, as the
 * setup test does.
 */
#include "registers/casio6500/catalogue.h"

#include "engine/ecrregistry.h"
#include "registers/casio6500/programming/dept.h"
#include "registers/casio6500/programming/keyfiles.h"
#include "registers/casio6500/programming/settingfiles.h"
#include "registers/casio6500/programming/textfiles.h"
#include "registers/casio6500/programming/plu.h"
#include "registers/casio6500/programming/plutables.h"
#include "registers/casio6500/programming/smallfiles.h"
#include "registers/casio6500/tecrcasio6500.h"

void RegisterCasio6500Family()
{
    RegisterCasio6500Model();
    EcrPrgClasses().add<tEcrPrgCasio6500AtCommand>();
    EcrPrgClasses().add<tEcrPrgCasio6500BatchXZ>();
    EcrPrgClasses().add<tEcrPrgCasio6500Clerk>();
    EcrPrgClasses().add<tEcrPrgCasio6500ClerkDetailLink>();
    EcrPrgClasses().add<tEcrPrgCasio6500CharKeyTable>();
    // The three department classes share one table and record, yet each needs an entry because
    // each has a class name of its own.
    EcrPrgClasses().add<tEcrPrgCasio6500Dept>();
    EcrPrgClasses().add<tEcrPrgCasio6500DeptAppend>();
    EcrPrgClasses().add<tEcrPrgCasio6500DeptChangesOnly>();
    EcrPrgClasses().add<tEcrPrgCasio6500FixedTotalizer>();
    EcrPrgClasses().add<tEcrPrgCasio6500FreeFunction>();
    EcrPrgClasses().add<tEcrPrgCasio6500GeneralPGM>();
    EcrPrgClasses().add<tEcrPrgCasio6500Group>();
    EcrPrgClasses().add<tEcrPrgCasio6500GT>();
    EcrPrgClasses().add<tEcrPrgCasio6500HourlySales>();
    EcrPrgClasses().add<tEcrPrgCasio6500IOPrinter>();
    EcrPrgClasses().add<tEcrPrgCasio6500KeyTable>();
    EcrPrgClasses().add<tEcrPrgCasio6500OnlinePassword>();
    EcrPrgClasses().add<tEcrPrgCasio6500Plu>();
    EcrPrgClasses().add<tEcrPrgCasio6500PLUAppend>();
    EcrPrgClasses().add<tEcrPrgCasio6500PluChangesOnly>();
    EcrPrgClasses().add<tEcrPrgCasio6500PluSale>();
    EcrPrgClasses().add<tEcrPrgCasio6500PLUTemplate>();
    EcrPrgClasses().add<tEcrPrgCasio6500PrinterDef>();
    EcrPrgClasses().add<tEcrPrgCasio6500ReceiptMessage>();
    EcrPrgClasses().add<tEcrPrgCasio6500ReportHeader>();
    EcrPrgClasses().add<tEcrPrgCasio6500SetMenu>();
    EcrPrgClasses().add<tEcrPrgCasio6500SpecialChar>();
    EcrPrgClasses().add<tEcrPrgCasio6500TaxTable>();
    EcrPrgClasses().add<tEcrPrgCasio6500TermConnectTbl>();
}
