#pragma once
// EcrTestBed with programming tables of other register families, made from the columns their
// definitions give and filed under a machine's MachinePrgs row, for code that reads such
// tables by name before the family's classes exist.
#include "engine/testing/ecrtestbed.h"

class FamilyTablesBed : public EcrTestBed {
protected:
    using Row = QList<QPair<QString, QVariant>>;

    void addPrgRow(const QString& machineId, const QString& prgName, const QString& prgId)
    {
        appendRow("MachinePrgs", {{"MachineId", machineId}, {"PrgName", prgName}, {"PrgId", prgId}});
    }

    // "<prgId>.<className>" with `fields` and `rows`.
    void addTable(const QString& prgId, const QString& className, const QList<QPair<QString, FieldType>>& fields,
                  const QList<Row>& rows)
    {
        FieldDefs defs;
        int n = 0;
        for (const auto& [name, type] : fields)
            AddFieldDef(++n, name, type, 0, false, defs);
        const QString table = PrgTableName(prgId, className);
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), defs, {}, table));
        for (const Row& row : rows)
            appendRow(table, row);
    }

    // A Sharp 600 in-line master (register 11, terminal 1) with satellites 12 and 13.
    void addSharpInlineMaster(const QString& machineId)
    {
        addPrgRow(machineId, "Srv Parameters", machineId);
        addPrgRow(machineId, "Inline Preset", machineId);
        addTable(machineId, "tEcrPrgSharp600SrvParameters",
                 {{"RegisterIs", FieldType::Integer}, {"InLineSystem", FieldType::Boolean}},
                 {{{"RegisterIs", 1}, {"InLineSystem", true}}});
        addTable(machineId, "tEcrPrgSharp600InlinePreset", {{"MasterTermNumber", FieldType::Integer}},
                 {{{"MasterTermNumber", 1}}});
        addTable(machineId, "tEcrPrgSharp600InlinePresetSatellites",
                 {{"RegisterNumber", FieldType::Integer}, {"TerminalNumber", FieldType::Integer}},
                 {{{"RegisterNumber", 11}, {"TerminalNumber", 1}},
                  {{"RegisterNumber", 12}, {"TerminalNumber", 2}},
                  {{"RegisterNumber", 13}, {"TerminalNumber", 3}}});
    }
};
