#pragma once
// What the report options screen reads of a Sharp 600/700's programming tables: the in-line
// setup, which decides the "Register(s) to Poll" list. The tables are found by the machine's
// MachinePrgs row for the file and their columns read by name, so nothing here needs the
// file classes; a table that is missing counts as a failed lookup, and nothing is created.
#include <QList>
#include <QString>
#include <QStringList>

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
    QList<bool> itemEnabled;   // one per item; empty: all enabled
    bool enabled = true;
    bool selectionRule = false;   // clicks follow ApplySharpSelectionRule
};
// `stored` holds the remembered checks (one per item, as "Registers" keeps them): the list
// reopens with them as the selection rule leaves them, "All" only when nothing is remembered
// for the reports that start with it.
SharpRegisterList BuildSharpRegisterList(const SharpInlineSetup& setup, const QString& reportName,
                                         const QList<bool>& stored);

// After item `clicked` of a Sharp list changed: a checked first item ("Master as
// standalone") leaves only itself; a checked "All" unchecks every other item; any other
// checked item unchecks the first two.
void ApplySharpSelectionRule(QList<bool>& checks, int clicked);
