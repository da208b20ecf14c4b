#include "registers/sharp/sharpinline.h"

#include "engine/machinecontext.h"
#include "protocols/sharp/sharprequests.h"
#include "platform/table/table.h"

#include <exception>
#include <functional>
#include <memory>

namespace {

// Runs `read` on the machine's table of `prgName`/`className` when it exists.
void readFamilyTable(const QString& machineId, const QString& prgName, const QString& className,
                     const std::function<void(platform::Table&)>& read)
{
    const std::unique_ptr<platform::Table> table =
        tMachineContext(machineId, -1, -1, -1, false).OpenExistingPrgTable(prgName, className);
    if (!table)
        return;
    try {
        read(*table);
    } catch (const std::exception&) {
        // A table without the columns reads as a register on its own.
    }
}

const QStringList& allRegistersOnlyReports()
{
    static const QStringList names{"Dynamic UPC", "Dynamic UPC By Dept", "Key Capture", "PLU/UPC",
                                   "PLU/UPC By Dept",  "PLU Stock",           "Server",      "T-LOG"};
    return names;
}

const QStringList& allRegistersFirstReports()
{
    static const QStringList names{"Daily Net", "Hourly", "Department", "Transactions", "Department Group"};
    return names;
}

}  // namespace

SharpInlineSetup ReadSharpInlineSetup(const QString& machineId, bool sharp700)
{
    const QString model = sharp700 ? QStringLiteral("Sharp700") : QStringLiteral("Sharp600");
    SharpInlineSetup setup;
    readFamilyTable(machineId, QStringLiteral("Srv Parameters"), QStringLiteral("tEcrPrg%1SrvParameters").arg(model),
                    [&](platform::Table& t) {
                        if (!t.first())
                            return;
                        setup.registerIs = t.value(QStringLiteral("RegisterIs")).toInt();
                        setup.inlineSystem = t.value(QStringLiteral("InlineSystem")).toBool();
                    });
    if (!setup.inlineSystem)
        return setup;
    readFamilyTable(machineId, QStringLiteral("Inline Preset"), QStringLiteral("tEcrPrg%1InlinePreset").arg(model),
                    [&](platform::Table& t) {
                        if (t.first())
                            setup.masterTermNumber = t.value(QStringLiteral("MasterTermNumber")).toInt();
                    });
    readFamilyTable(machineId, QStringLiteral("Inline Preset"),
                    QStringLiteral("tEcrPrg%1InlinePresetSatellites").arg(model), [&](platform::Table& t) {
                        for (bool more = t.first(); more; more = t.next())
                            setup.registers.append({t.value(QStringLiteral("RegisterNumber")).toInt(),
                                                    t.value(QStringLiteral("TerminalNumber")).toInt()});
                    });
    return setup;
}

SharpRegisterList BuildSharpRegisterList(const SharpInlineSetup& setup, const QString& reportName,
                                         const QList<bool>& stored)
{
    SharpRegisterList list;
    if (setup.registerIs == 0) {
        list.items << (setup.inlineSystem ? QStringLiteral("Standalone with IRC") : QStringLiteral("Standalone"));
        list.checks << true;
        list.enabled = false;
        return list;
    }
    bool masterListed = true;
    if (setup.registers.isEmpty()) {
        list.items << QStringLiteral("Master");
    } else {
        // The registers stand where the read finds them (sharp::inLinePositions): the master
        // by its own entry, each satellite by its own, so no two items share a name. A
        // preset that does not list the master names it by its terminal; it cannot be
        // chosen among others then, having no register number to ask for.
        QList<sharp::InLineEntry> entries;
        for (const SharpInlineSetup::Register& r : setup.registers)
            entries.append({r.registerNumber, r.terminalNumber});
        const sharp::InLinePositions at = sharp::inLinePositions(entries, setup.masterTermNumber);
        masterListed = at.master >= 0;
        const QString master = masterListed ? QString::number(entries[at.master].registerNumber)
                                            : QStringLiteral("TM %1").arg(setup.masterTermNumber);
        list.items << QStringLiteral("Master as standalone (%1)").arg(master) << QStringLiteral("All")
                   << QStringLiteral("Master   (%1)").arg(master);
        for (int entry : at.satellites)
            list.items << QStringLiteral("Satellite (%1)").arg(entries[entry].registerNumber);
    }
    list.checks = QList<bool>(list.items.size(), false);
    if (!masterListed) {
        list.itemEnabled = QList<bool>(list.items.size(), true);
        list.itemEnabled[2] = false;
    }
    const bool hasAll = list.items.size() > 1;
    if (allRegistersOnlyReports().contains(reportName)) {
        // These reports are read from all registers at once.
        list.checks[hasAll ? 1 : 0] = true;
        list.enabled = false;
        return list;
    }
    // The list reopens as the last poll asked, held to the choices the selection rule
    // leaves: a remembered "All" or "Master as standalone" beside other registers (an older
    // program's memory) would poll both.
    for (int i = 0; i < list.checks.size() && i < stored.size(); ++i)
        list.checks[i] = stored[i] && list.itemEnabled.value(i, true);
    for (int alone = 0; alone < 2 && alone < list.checks.size(); ++alone)
        if (list.checks[alone]) {
            ApplySharpSelectionRule(list.checks, alone);
            break;
        }
    // Nothing remembered: these reports start with every register.
    if (hasAll && allRegistersFirstReports().contains(reportName) && !list.checks.contains(true))
        list.checks[1] = true;
    list.selectionRule = true;
    return list;
}

void ApplySharpSelectionRule(QList<bool>& checks, int clicked)
{
    if (clicked < 0 || clicked >= checks.size() || !checks[clicked])
        return;
    for (int i = 0; i < checks.size(); ++i) {
        if (i == clicked)
            continue;
        if (clicked == 0 || clicked == 1 || i < 2)
            checks[i] = false;
    }
}
