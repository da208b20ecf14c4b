#pragma once
// The data module of the QuickBooks mode: the state every screen of the mode reads and sets
// (the machine chosen, the map being exported), the AutoTransfer table kept in step with the
// machines, and the programming object of a map type. One instance, made by the mode the
// first time "Ledgrin" is chosen and kept while the program runs; TdmQB::instance() reaches it.

#include <QString>
#include <QStringList>

namespace qb {

// The program id under which machine `machineId` keeps the programming file `prgName`: the
// PrgId of its MachinePrgs row named exactly (with case) so; empty without one. Throws
// platform::TableError.
QString machineProgramId(const QString& machineId, const QString& prgName);

struct QbState {
    QString QBMachineId;
    QString QBModelName;   // empty: no machine chosen
    QString QBRomVersion;
    QString QBMapName;
    QString QBMapTableName;
    QString QBMapItemsTableName;
    int QBSplId = 0;
};

class TdmQB {
public:
    TdmQB();
    ~TdmQB();
    TdmQB(const TdmQB&) = delete;
    TdmQB& operator=(const TdmQB&) = delete;

    // The instance while it exists; null before the mode was first chosen.
    static TdmQB* instance();

    // Makes Machine and MachinePrgs (data folder) and AutoTransfer (report folder) where
    // missing, then drops the AutoTransfer rows of machines no longer in Machine. Each table
    // that cannot be made is reported in a message and the others go on; the messages shown
    // are also returned.
    QStringList OpenTables();

    // The program id under which the chosen machine keeps the file of CurrentEcrPrg: the
    // PrgId of its MachinePrgs row named exactly (with case) as the file. Empty, with a
    // message, when no machine is chosen or the map type has no file for it; empty without
    // one when the machine has no such row (no row is added). Quiet: no message at all (the
    // map screens, which say what is missing in their own words).
    QString GetMapPrgId(bool quiet = false);

    // Puts the programming object of (model, map type) for the chosen ROM into CurrentEcrPrg,
    // or leaves it empty where the model has none. The caller has freed the previous one.
    void CreateMapProgram(const QString& modelName, int mapType);

    // The automatic transfer of "AutoTransfer.txt", asking before an existing output file is
    // replaced and closing with a message that lists what was not transferred. The mode state
    // is left as it was.
    void RunAutoTransfer();

    QbState state;

private:
    void dropOrphanAutoTransferRows(const QString& reportFolder);
};

}  // namespace qb
