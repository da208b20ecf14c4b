// The files that set up a store on a Sharp 410 or 420: departments, cashiers, transaction
// texts, taxes, file allocations and the PGM 2 code, registered by class name.
#include "engine/ecrregistry.h"
#include "registers/sharp410/programming/cashier.h"
#include "registers/sharp410/programming/dept.h"
#include "registers/sharp410/programming/fileallocations.h"
#include "registers/sharp410/programming/taxtable.h"
#include "registers/sharp410/programming/transtext.h"

// Departments and file allocations have separate 2A classes because their records differ between
// the two ROMs; the other files register one class for the 410 and one for the 420.
void RegisterSharp410StoreFiles()
{
    EcrPrgClasses().add<tEcrPrgSharp410Dept>();
    EcrPrgClasses().add<tEcrPrgSharp410Dept2A>();
    // An append class names its department class as parent by class name, 2A to 2A, so both belong
    // in the registry.
    EcrPrgClasses().add<tEcrPrgSharp410DeptAppend>();
    EcrPrgClasses().add<tEcrPrgSharp410DeptAppend2A>();
    EcrPrgClasses().add<tEcrPrgSharp420Dept>();
    EcrPrgClasses().add<tEcrPrgSharp420Dept2A>();
    EcrPrgClasses().add<tEcrPrgSharp420DeptAppend>();
    EcrPrgClasses().add<tEcrPrgSharp420DeptAppend2A>();
    EcrPrgClasses().add<tEcrPrgSharp410Cashier>();
    EcrPrgClasses().add<tEcrPrgSharp420Cashier>();
    EcrPrgClasses().add<tEcrPrgSharp410TransText>();
    EcrPrgClasses().add<tEcrPrgSharp420TransText>();
    EcrPrgClasses().add<tEcrPrgSharp410TaxTable>();
    EcrPrgClasses().add<tEcrPrgSharp420TaxTable>();
    EcrPrgClasses().add<tEcrPrgSharp410FileAllocations>();
    EcrPrgClasses().add<tEcrPrgSharp410FileAllocations2A>();
    EcrPrgClasses().add<tEcrPrgSharp420FileAllocations>();
    EcrPrgClasses().add<tEcrPrgSharp420FileAllocations2A>();
    // The secret code is a file of its own with a single four-digit value, and it reports that it
    // holds secrets, as the cashier file does.
    EcrPrgClasses().add<tEcrPrgSharp410PGM2Code>();
    EcrPrgClasses().add<tEcrPrgSharp420PGM2Code>();
}
