#pragma once
// What the report options screen reads of a machine's programming tables: the register
// range of a Sam4s 7000, the active terminals of a TEC 1595 and the in-line setup of a Sharp
// 600/700, which decides the Sharp "Register(s) to Poll" list. The tables belong to those
// families; they are found by the machine's MachinePrgs row for the file ("<program id>.<class
// name>.dat" in the data folder) and their columns read by name, so nothing here depends on
// the family classes. Nothing is created: a table that is missing counts as a failed lookup.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The PrgId of machine `machineId`'s MachinePrgs row for `prgName` (both compared without
// regard to case); nothing when there is no such row or the table cannot be read. Unlike
// tMachine::GetPrgId this never adds a row.
std::optional<QString> LookUpPrgId(const QString& machineId, const QString& prgName);

struct RegisterBounds {
    int minimum = 1;
    int maximum = 1;
    bool operator==(const RegisterBounds&) const = default;
};
// "FirstREG" and "LastREG" of the first row of the machine's "S Mode Option" table (0
// counts as 1); 1 to 1 when it cannot be read.
RegisterBounds Sam4sRegisterBounds(const QString& machineId);

// Whether terminal n (index n - 1) is active: "T<n>Active" of the machine's "Terminal
// Connection" table. When it cannot be read only terminal 1 counts as active.
std::array<bool, 16> TecActiveTerminals(const QString& machineId);

struct SharpInlineSetup {
    int registerIs = 0;        // 0 on the in-line master (or a register on its own)
    bool inlineSystem = false;
    int masterTermNumber = 0;
    struct Register {
        int registerNumber = 0;
        int terminalNumber = 0;
    };
    QList<Register> registers;   // the satellites table, row k = in-line register k
};
// The machine's "Srv Parameters" and, with the in-line system on, "Inline Preset" tables
// (the Sharp 700 ones when `sharp700`). What cannot be read counts as a register on its own.
SharpInlineSetup ReadSharpInlineSetup(const QString& machineId, bool sharp700);

// The Sharp 600/700 "Register(s) to Poll" list of report `reportName`.
struct SharpRegisterList {
    QStringList items;
    QList<bool> checks;
    bool enabled = true;
    bool selectionRule = false;   // clicks follow ApplySharpSelectionRule
};
// `stored` holds the remembered checks (one per item, as "Registers" keeps them).
SharpRegisterList BuildSharpRegisterList(const SharpInlineSetup& setup, const QString& reportName,
                                         const QList<bool>& stored);

// After item `clicked` of a Sharp list changed: a checked first item ("Master as
// standalone") leaves only itself; a checked "All" unchecks every other item; any other
// checked item unchecks the first two.
void ApplySharpSelectionRule(QList<bool>& checks, int clicked);
