// "Terminal Selection", headless: the terminals offered follow the machine's terminal
// connection table, and a table that cannot be read offers none.
#include "shell/queue/tfrmterminalselection.h"

#include "engine/testing/familytablesbed.h"
#include "engine/testing/testprg.h"
#include "registers/tec/tecfamily.h"

#include <QCheckBox>
#include <QDir>
#include <functional>

namespace {

class TerminalSelectionTest : public FamilyTablesBed {
protected:
    void addTecMachine(const QString& id, const QString& programId)
    {
        appendRow("Machine", {{"MachineId", id}, {"ProgramId", programId}, {"StoreNumber", 1}, {"MachineNumber", 1},
                              {"Mfg", kTecMfg}, {"Model", 0}, {"ROM Version", 0}});
    }

    static QString flags(const TfrmTerminalSelection& form, const std::function<bool(const QCheckBox&)>& test)
    {
        QString s;
        for (const QCheckBox* box : form.cbxTM)
            s += test(*box) ? '1' : '0';
        return s;
    }
};

TEST_F(TerminalSelectionTest, OnlyTheConnectionTablesActiveTerminalsCanBeChosen)
{
    const QString kNotSaved = "\"Terminal Connection\" has not been saved from the register yet, so no terminal can "
                              "be chosen: the file goes to terminal 1 (the master).";
    const struct {
        const char* machine;
        std::function<void()> tables;
        QString message;   // empty: none
        QString enabled, checked, afterSelectAll;
    } cases[] = {
        {"TEC1", [] { familytables::AddTecTerminals("TEC1", "T1", {1, 2, 7}); }, {},
         "1100001000000000", "1000000000000000", "1100001000000000"},
        {"TEC2", [] { familytables::AddTecTerminals("TEC2", "T2", {3, 16}); }, {},
         "0010000000000001", "0000000000000000", "0010000000000001"},
        // never saved from the register (a program id for it, or none): no terminal can be
        // chosen, and the send goes to the register itself
        {"TEC3", [] { familytables::AddPrgRow("TEC3", "Terminal Connection", "T3"); }, kNotSaved,
         "0000000000000000", "0000000000000000", "0000000000000000"},
        {"TEC4", [] {}, kNotSaved, "0000000000000000", "0000000000000000", "0000000000000000"},
        // a table there that cannot be read (a folder in the file's place)
        {"TEC5",
         [] {
             familytables::AddPrgRow("TEC5", "Terminal Connection", "T5");
             QDir(dataPath("Polling")).mkdir("T5.tEcrPrgTEC1595TermConnectTbl.dat");
         },
         "Error Opening T5.tEcrPrgTEC1595TermConnectTbl.dat", "0000000000000000", "0000000000000000",
         "0000000000000000"},
    };
    tEcrPrgTestDept prg;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        addTecMachine(c.machine, "99");
        c.tables();
        const qsizetype messagesBefore = dialogs.messageTexts().size();
        tMachine machine;
        machine.SetMachineId(c.machine);
        TfrmTerminalSelection form(nullptr, machine, prg);
        const QStringList messages = dialogs.messageTexts().mid(messagesBefore);
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(flags(form, [](const QCheckBox& b) { return b.isEnabled(); }), c.enabled);
        EXPECT_EQ(flags(form, [](const QCheckBox& b) { return b.isChecked(); }), c.checked);
        form.selectAll();
        EXPECT_EQ(flags(form, [](const QCheckBox& b) { return b.isChecked(); }), c.afterSelectAll);
    }
}

}  // namespace
