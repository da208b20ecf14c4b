#include "registers/casio6500/catalogue.h"

#include "engine/ecrregistry.h"
#include "registers/casio6500/programming/dept.h"
#include "registers/casio6500/programming/plu.h"
#include "registers/casio6500/programming/plutables.h"
#include "registers/casio6500/programming/smallfiles.h"

void RegisterCasio6500Family()
{
    EcrPrgClasses().add<tEcrPrgCasio6500AtCommand>();
    EcrPrgClasses().add<tEcrPrgCasio6500BatchXZ>();
    EcrPrgClasses().add<tEcrPrgCasio6500Clerk>();
    EcrPrgClasses().add<tEcrPrgCasio6500ClerkDetailLink>();
    EcrPrgClasses().add<tEcrPrgCasio6500CharKeyTable>();
    EcrPrgClasses().add<tEcrPrgCasio6500Dept>();
    EcrPrgClasses().add<tEcrPrgCasio6500Plu>();
    EcrPrgClasses().add<tEcrPrgCasio6500PLUAppend>();
    EcrPrgClasses().add<tEcrPrgCasio6500PluChangesOnly>();
    EcrPrgClasses().add<tEcrPrgCasio6500PluSale>();
    EcrPrgClasses().add<tEcrPrgCasio6500PLUTemplate>();
}
