#pragma once
// One configured register in one store. Its settings are a row of the Machine table, the
// program id of each of its programming files a row of MachinePrgs (both in the data
// folder). tMachine finds the program id under which a file's table is kept, stamps when a
// file was last sent or saved, and makes the register and report objects of a maker and
// model from the registries (ecrregistry.h).
#include "engine/tableschema.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace platform {
class Table;
class TableSession;
}
class tEcr;
class tEcrPrg;
class tEcrRpt;

class tMachine {
public:
    tMachine();    // no tables bound
    ~tMachine();   // closes the tables
    tMachine(const tMachine&) = delete;
    tMachine& operator=(const tMachine&) = delete;

    void SetMachineId(const QString& id) { m_machineId = id; }
    QString MachineId() const { return m_machineId; }

    // Opens Machine and MachinePrgs (MachinePrgs following the Machine row). On failure shows
    // "Error opening the Machine table", leaves them closed and gives false; the next
    // operation tries again.
    bool OpenTables();
    // OpenTables unless both tables are open already.
    bool EnsureTables();
    // Lets the files go (the data folder dialog restructures them); the next operation
    // opens them again.
    void CloseTables();
    // Puts the Machine table on this machine's row; false when there is none.
    bool FindMachine();

    // The program id under which file `prgName` is kept: the PrgId of the machine's
    // MachinePrgs row for it (names compared without regard to case), or, when there is
    // none, the machine's "ProgramId", stored in a new row. Throws platform::TableError when
    // the tables cannot be opened or the machine has no row.
    QString GetPrgId(const QString& prgName);
    // The PrgId of the machine's MachinePrgs row for `prgName` (without regard to case);
    // nothing when there is none. Never adds a row. Throws as GetPrgId does.
    std::optional<QString> FindPrgId(const QString& prgName);
    // Stamps of the row named exactly `prgName` (case counts); a null QDateTime (the legacy
    // 0) when there is no row or no stamp. Setting a stamp without a row does nothing.
    QDateTime GetLastSent(const QString& prgName);
    QDateTime GetLastSaved(const QString& prgName);
    void SetLastSent(const QString& prgName, const QDateTime& when);
    void SetLastSaved(const QString& prgName, const QDateTime& when);
    // Rows of file `prgName`'s table deleted on the PC that the register still holds: those
    // deleted since the file last went whole to this register or came whole from it. 0
    // without a row. Setting it without a row does nothing.
    int GetDeletedSinceSent(const QString& prgName);
    void SetDeletedSinceSent(const QString& prgName, int count);
    // How many of the rows of file `prgName` stamped as added at `added` may be on the
    // register: one without the stamp, or added before the file last went to the register
    // (whole or in part, `sent`) or came from it (`saved`). A row added after both was never
    // there.
    int RowsRegisterMayHold(const QString& prgName, const QList<QDateTime>& added);
    static int RowsRegisterMayHold(const QList<QDateTime>& added, const QDateTime& sent, const QDateTime& saved);
    // `count` rows of the table kept under `prgId` for file `prgName` were deleted: every
    // machine whose file is kept in that table (its MachinePrgs row names both) counts them,
    // whatever machine is current. The MachinePrgs table of data folder `folder`, written in
    // the write open on `write` (the session of the deleting table, which the table joins:
    // the count is kept if and only if the rows go), else in one write of its own.
    static void NoteRowsDeleted(const QString& folder, const QString& prgName, const QString& prgId, int count,
                                const std::shared_ptr<platform::TableSession>& write = nullptr);

    // The bound cursors (nullptr before OpenTables), for the Polling data module's grids.
    platform::Table* MachineTable() const { return m_machine.get(); }
    platform::Table* MachinePrgsTable() const { return m_prgs.get(); }

    // The register object of maker `mfg` and model `model` (-1: the maker's brand object),
    // its maintenance class when `maint`; ROM version -1 accepts any. Nothing when the model
    // or ROM version is not registered.
    static std::unique_ptr<tEcr> CreateRegisterObject(int mfg, int model, bool maint, int romVersion);
    // The report named exactly `reportName` among those the model offers for the ROM version
    // (its report list, as Communications polls them), or nothing. The result is also left in
    // CurrentEcrRpt.
    static std::unique_ptr<tEcrRpt> CreateReportByName(int mfg, int model, const QString& reportName,
                                                       int romVersion);

    // Creates or brings up to date Machine and MachinePrgs in `folder`; the message of each
    // that failed ("Error opening or creating machine table", "... machine programs table").
    static QStringList CreateTables(const QString& folder);

    static ::FieldDefs MachineFieldDefs();
    static ::IndexDefs MachineIndexDefs();
    static ::FieldDefs PrgsFieldDefs();
    static ::IndexDefs PrgsIndexDefs();

private:
    void requireMachine();
    bool findPrgRow(const QString& prgName);
    QDateTime stamp(const QString& prgName, const QString& field);
    void setStamp(const QString& prgName, const QString& field, const QDateTime& when);

    QString m_machineId;
    std::unique_ptr<platform::Table> m_machine;
    std::unique_ptr<platform::Table> m_prgs;
};

// The poll index in the report folder: one row per stored poll of one report.
struct tEcrAllPolls {
    static ::FieldDefs FieldDefs();
    static ::IndexDefs IndexDefs();
};

// The machine selected on screen; made by the Polling data module.
extern std::unique_ptr<tMachine> CurrentMachine;

// Rows of `prg`'s table, stamped as added at `added`, are deleted on the PC at once, in the
// write open on `write` (the table's session): those the register of `prg`'s machine may
// hold (RowsRegisterMayHold) every machine keeping the file in that table counts
// (NoteRowsDeleted), for the next changes-only send to tell, in that same write, so that the
// count is never kept without the deletion nor lost with it. The machine tables are read on
// that session too: nothing in between opens a box or serves an event. Throws
// platform::TableError when they cannot be read or written (the delete is then refused).
void NoteRowsDeletedHere(const tEcrPrg& prg, const QList<QDateTime>& added,
                         const std::shared_ptr<platform::TableSession>& write);
// The last report object tMachine::CreateReportByName made (the consolidation reads its
// column lists). Not owned: the report clears it when it is freed.
extern tEcrRpt* CurrentEcrRpt;
