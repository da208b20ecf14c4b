#include "registers/casio6500/catalogue.h"

#include "engine/ecrregistry.h"
#include "registers/casio6500/programming/dept.h"

void RegisterCasio6500Family()
{
    EcrPrgClasses().add<tEcrPrgCasio6500Dept>();
}
