/*
 * Plugs the Sam4s maker into the engine: registration adds a traits object and a brand, and the
 * traits object then answers for line format, report ownership and register range, the last read
 * from a machine's programmed options.
 */
#include "registers/sam4s/sam4sfamily.h"

#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/machinecontext.h"
#include "platform/line/line.h"
#include "platform/table/table.h"
#include "registers/sam4s/tecrsam4s.h"

#include <algorithm>

RegisterBounds Sam4sRegisterBounds(const QString& machineId)
{
    const std::unique_ptr<platform::Table> table = tMachineContext(machineId, -1, -1, -1, false)
        .OpenExistingPrgTable(QStringLiteral("S Mode Option"), QStringLiteral("tEcrPrgSam4s7000SModeOption"));
    if (!table || !table->first())
        return {};
    // Each bound is raised on its own, so a stored 0 and 8 give 1 to 8.
    return {std::max(1, table->value(QStringLiteral("FirstREG")).toInt()),
            std::max(1, table->value(QStringLiteral("LastREG")).toInt())};
}

void tSam4sFamily::AdjustLineFormat(platform::LineFormat& format) const
{
    format.dataBits = 8;
    format.parity = platform::Parity::None;
}

bool tSam4sFamily::OwnsReport(const tEcrRpt& rpt) const
{
    // Ownership rests on the class name alone, as in tEcrRptSam4s7000Daily.
    return rpt.ClassName().contains(QLatin1String("7000"));
}

std::optional<RegisterBounds> tSam4sFamily::RegisterRange(const tEcrRpt& rpt) const
{
    return Sam4sRegisterBounds(rpt.MachineId);
}

void RegisterSam4sFamily()
{
    EcrFamilies().add(std::make_unique<tSam4sFamily>());
    EcrModels().addBrand<tEcrSam4sBrand>(kSam4sMfg);
}
