#pragma once
// EcrTestBed with programming tables of other register families, made from the columns their
// definitions give and filed under a machine's MachinePrgs row, for code that reads such
// tables by name before the family's classes exist.
#include "engine/testing/ecrtestbed.h"

#include <algorithm>

namespace familytables {

using Row = QList<QPair<QString, QVariant>>;

inline void AddPrgRow(const QString& machineId, const QString& prgName, const QString& prgId)
{
    platform::Table prgs(dataPath("Polling"), "MachinePrgs");
    prgs.open();
    prgs.append();
    prgs.setValue("MachineId", machineId);
    prgs.setValue("PrgName", prgName);
    prgs.setValue("PrgId", prgId);
    prgs.post();
}

// "<prgId>.<className>" with `fields` and `rows`.
inline void AddTable(const QString& prgId, const QString& className, const QList<QPair<QString, FieldType>>& fields,
                     const QList<Row>& rows)
{
    FieldDefs defs;
    int n = 0;
    for (const auto& [name, type] : fields)
        AddFieldDef(++n, name, type, 0, false, defs);
    const QString folder = dataPath("Polling");
    const QString name = PrgTableName(prgId, className);
    ASSERT_TRUE(CreateOrRestructureTable(folder, defs, {}, name));
    platform::Table table(folder, name);
    table.open();
    for (const Row& row : rows) {
        table.append();
        for (const auto& [field, value] : row)
            table.setValue(field, value);
        table.post();
    }
}

// A TEC networked system's "Terminal Connection" table under program id `prgId`: terminals
// `active` (numbered from 1) active, the others not.
inline void AddTecTerminals(const QString& machineId, const QString& prgId, std::initializer_list<int> active)
{
    QList<QPair<QString, FieldType>> fields;
    Row row;
    for (int n = 1; n <= 16; ++n) {
        fields.append({QStringLiteral("T%1Active").arg(n), FieldType::Boolean});
        row.append({QStringLiteral("T%1Active").arg(n), std::find(active.begin(), active.end(), n) != active.end()});
    }
    AddPrgRow(machineId, "Terminal Connection", prgId);
    AddTable(prgId, "tEcrPrgTEC1595TermConnectTbl", fields, {row});
}

}  // namespace familytables

class FamilyTablesBed : public EcrTestBed {
protected:
    using Row = familytables::Row;

    void addPrgRow(const QString& machineId, const QString& prgName, const QString& prgId)
    {
        familytables::AddPrgRow(machineId, prgName, prgId);
    }
    void addTable(const QString& prgId, const QString& className, const QList<QPair<QString, FieldType>>& fields,
                  const QList<Row>& rows)
    {
        familytables::AddTable(prgId, className, fields, rows);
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
