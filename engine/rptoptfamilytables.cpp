/*
 * Reads a machine's programming tables and turns them into choices for the report options. The
 * readers go through readFamilyTable, which gets the program id from LookUpPrgId, opens the table
 * and runs the caller's lambda; a failure comes back as false and the reader keeps or restores its
 * defaults. For Sharp machines ReadSharpInlineSetup gathers the setup, BuildSharpRegisterList
 * turns it and the stored checks into a list, and ApplySharpSelectionRule then adjusts the checks
 * after a click.
 */
#include "engine/rptoptfamilytables.h"

#include "engine/ecrprg.h"
#include "engine/folders.h"
#include "platform/table/table.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <functional>

namespace {

// Runs `read` on the open table of `prgName`/`className` of the machine; false when the
// machine has no row for the file or the table cannot be opened or read.
bool readFamilyTable(const QString& machineId, const QString& prgName, const QString& className,
                     const std::function<void(platform::Table&)>& read)
{
    const std::optional<QString> prgId = LookUpPrgId(machineId, prgName);
    if (!prgId)
        return false;
    try {
        platform::Table table(dataPath(QStringLiteral("Polling")), PrgTableName(*prgId, className));
        table.open();
        // Exceptions from `read` are caught below as well, so a lambda can throw to report an
        // unusable table. Whatever it wrote to its captures before that stays written.
        read(table);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Names are matched whole and with their case, so an entry has to equal the report name passed to
// BuildSharpRegisterList.
const QStringList& allRegistersOnlyReports()
{
    static const QStringList names{"Dynamic UPC", "Dynamic UPC By Dept", "Key Capture", "PLU/UPC",
                                   "PLU/UPC By Dept",  "PLU Stock",           "Server",      "T-LOG"};
    return names;
}

// Reports that open with "All" checked but, unlike those above, leave the list open to change.
const QStringList& allRegistersFirstReports()
{
    static const QStringList names{"Daily Net", "Hourly", "Department", "Transactions", "Department Group"};
    return names;
}

}  // namespace

std::optional<QString> LookUpPrgId(const QString& machineId, const QString& prgName)
{
    try {
        platform::Table prgs(dataPath(QStringLiteral("Polling")), QStringLiteral("MachinePrgs"));
        prgs.open();
        if (!prgs.locate({QStringLiteral("MachineId"), QStringLiteral("PrgName")}, {machineId, prgName},
                         platform::LocateOption::CaseInsensitive))
            return std::nullopt;
        return prgs.value(QStringLiteral("PrgId")).toString();
    } catch (const std::exception&) {
        // A table that cannot be read looks the same to the caller as a missing row.
        return std::nullopt;
    }
}

RegisterBounds Sam4sRegisterBounds(const QString& machineId)
{
    RegisterBounds bounds;
    const bool read = readFamilyTable(machineId, QStringLiteral("S Mode Option"), QStringLiteral("tEcrPrgSam4s7000SModeOption"),
                                      [&](platform::Table& t) {
                                          // An empty table is turned into a failed read, so it
                                          // ends in the same defaults as a missing one.
                                          if (!t.first())
                                              throw std::runtime_error("no row");
                                          // Zero, negative and empty values are raised to 1, so 0
                                          // and 8 give 1 to 8.
                                          bounds.minimum = std::max(1, t.value(QStringLiteral("FirstREG")).toInt());
                                          bounds.maximum = std::max(1, t.value(QStringLiteral("LastREG")).toInt());
                                      });
    // A throw after the first assignment would leave `bounds` half filled, so a failed read
    // returns a fresh pair.
    return read ? bounds : RegisterBounds{};
}

std::array<bool, 16> TecActiveTerminals(const QString& machineId)
{
    std::array<bool, 16> active{};
    const bool read = readFamilyTable(machineId, QStringLiteral("Terminal Connection"),
                                      QStringLiteral("tEcrPrgTEC1595TermConnectTbl"), [&](platform::Table& t) {
                                          if (!t.first())
                                              throw std::runtime_error("no row");
                                          for (int n = 1; n <= 16; ++n)
                                              active[size_t(n - 1)] = t.value(QStringLiteral("T%1Active").arg(n)).toBool();
                                      });
    if (!read) {
        // Clears flags set before the read broke off; without this, terminals read early would
        // stay active next to terminal 1.
        active.fill(false);
        active[0] = true;
    }
    return active;
}

SharpInlineSetup ReadSharpInlineSetup(const QString& machineId, bool sharp700)
{
    const QString model = sharp700 ? QStringLiteral("Sharp700") : QStringLiteral("Sharp600");
    SharpInlineSetup setup;
    // The result is not needed: a missing file or row leaves registerIs 0 and inlineSystem false,
    // so the check below returns and BuildSharpRegisterList offers "Standalone".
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
    // The same program file as above, so the same id; the class name alone selects the satellites
    // table. Rows are kept in table order, which matters because BuildSharpRegisterList takes the
    // first one for the master's number.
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
    // A single fixed item: it is checked whatever `stored` says, and selectionRule stays false.
    if (setup.registerIs == 0) {
        list.items << (setup.inlineSystem ? QStringLiteral("Standalone with IRC") : QStringLiteral("Standalone"));
        list.checks << true;
        list.enabled = false;
        return list;
    }
    if (setup.registers.isEmpty()) {
        list.items << QStringLiteral("Master");
    } else {
        // The master's number comes from the first row, while the loop below leaves the master out
        // by masterTermNumber; the two agree when the master's row comes first.
        const int master = setup.registers.first().registerNumber;
        list.items << QStringLiteral("Master as standalone (%1)").arg(master) << QStringLiteral("All")
                   << QStringLiteral("Master   (%1)").arg(master);
        for (const SharpInlineSetup::Register& r : setup.registers)
            if (r.terminalNumber != setup.masterTermNumber)
                list.items << QStringLiteral("Satellite (%1)").arg(r.registerNumber);
    }
    list.checks = QList<bool>(list.items.size(), false);
    // "All" sits at index 1 when the registers are listed. With "Master" as the single item there
    // is no index 1, so the code below must not touch it.
    const bool hasAll = list.items.size() > 1;
    if (allRegistersOnlyReports().contains(reportName)) {
        // These reports are read from all registers at once.
        list.checks[hasAll ? 1 : 0] = true;
        list.enabled = false;
        return list;
    }
    // Checks are matched by position: surplus stored ones are dropped and items without one stay
    // unchecked.
    for (int i = 0; i < list.checks.size() && i < stored.size(); ++i)
        list.checks[i] = stored[i];
    // Runs after the stored checks so that "All" wins over the first item. The others keep their
    // stored state: for "Hourly", {true, false, true, true} over five items becomes {false, true,
    // true, true, false}.
    if (hasAll && allRegistersFirstReports().contains(reportName)) {
        list.checks[1] = true;
        list.checks[0] = false;
    }
    list.selectionRule = true;
    return list;
}

void ApplySharpSelectionRule(QList<bool>& checks, int clicked)
{
    // Expects checks[clicked] to hold its new state already. Unchecking an item, or an index
    // outside the list, changes nothing, so a list may end with no item checked.
    if (clicked < 0 || clicked >= checks.size() || !checks[clicked])
        return;
    for (int i = 0; i < checks.size(); ++i) {
        if (i == clicked)
            continue;
        // Clicking 0 or 1 clears the rest of the list. Clicking 3 clears just 0 and 1, so the
        // in-line master at 2 and the satellites can be checked together.
        if (clicked == 0 || clicked == 1 || i < 2)
            checks[i] = false;
    }
}
