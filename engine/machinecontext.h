#pragma once
// The machine a programming file or report belongs to, handed to the object by whoever makes
// it: the screens give the machine selected on screen, the queue the machine of the job. A
// file that reads another of its machine's tables reads them through it, so a queue run never
// depends on what is selected on screen (or on a selection at all).
#include <QString>
#include <memory>
#include <optional>

namespace platform { class Table; }
class tEcrPrg;

class tMachineContext {
public:
    tMachineContext() = default;   // no machine
    // `mayAddPrgRow`: whether a program-id lookup of a file the machine has no MachinePrgs row
    // for may store the row (as opening the file's own table does); readers that only look
    // leave it false.
    explicit tMachineContext(QString machineId, int mfg = -1, int model = -1, int romVersion = -1,
                             bool mayAddPrgRow = true);
    // The machine `machineId` with maker, model and ROM version from its Machine row (-1 each
    // when it cannot be read).
    static tMachineContext Of(const QString& machineId, bool mayAddPrgRow = true);

    bool IsSet() const { return !MachineId.isEmpty(); }

    // The program id under which the machine keeps file `prgName`: its MachinePrgs row's
    // (names compared without regard to case). Without a row: the machine's "ProgramId",
    // stored as a new row, when the context may add rows; nothing otherwise. Throws
    // platform::TableError when the machine tables cannot be read or the machine is missing.
    std::optional<QString> PrgId(const QString& prgName) const;

    // The one way to a file's table of this machine ("<program id>.<class name>.dat" in the
    // data folder):
    //   - of a file object: created or brought up to date from its definitions, and open
    //     (closed when that fails);
    //   - by display name and class name, for a family's table read without its class: open
    //     when it exists, nullptr when the machine has no program id for it or no such table.
    std::unique_ptr<platform::Table> OpenPrgTable(const tEcrPrg& prg) const;
    std::unique_ptr<platform::Table> OpenExistingPrgTable(const QString& prgName, const QString& className) const;
    // The table "<prgId>.<class name>.dat" when it exists, open; nullptr otherwise.
    static std::unique_ptr<platform::Table> OpenTableUnder(const QString& prgId, const QString& className);
    // "<program id>.<class name>.dat" of `prg` (the program id as PrgId gives it).
    QString PrgTableName(const tEcrPrg& prg) const;

    QString MachineId;
    int Mfg = -1;
    int Model = -1;
    int RomVersion = -1;
    bool MayAddPrgRow = true;
};

// The machine selected on screen (CurrentMachine) as a context; throws std::runtime_error
// "No machine is selected" when there is none.
tMachineContext SelectedMachineContext();
