#include "registers/casio/casiofamily.h"

#include "engine/ecrregistry.h"
#include "platform/line/line.h"
#include "registers/casio/casio8500/allocations.h"
#include "registers/casio/casio8500/dept.h"

void tCasioFamily::AdjustLineFormat(platform::LineFormat& format) const
{
    format.dataBits = 8;
    format.parity = platform::Parity::None;
}

void RegisterCasioFamily()
{
    EcrFamilies().add(std::make_unique<tCasioFamily>());
    EcrPrgClasses().add<tEcrPrgCasio8500Allocations>();
    EcrPrgClasses().add<tEcrPrgCasio8500Dept>();
    EcrPrgClasses().add<tEcrPrgCasio8500DeptAppend>();
    EcrPrgClasses().add<tEcrPrgCasio8500DeptChangesOnly>();
}
