#pragma once
// Transfers of stored polls to an IIF file for QuickBooks, by hand (chosen polls through one
// map) and automatically (every untransferred poll of the chosen kind and area, through every
// map marked for inclusion). "ManualTransfer" in the module folder records which polls were
// transferred, keyed by poll id, date, machine and report class. A poll is marked only when a
// block of it was written and the file was put in place; polls refused by a writer and polls
// with nothing mapped stay untransferred and are listed in the closing message.

#include "quickbooks/autotransferfile.h"
#include "quickbooks/qbwriters.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace qb {

// One row of "ManualTransfer".
struct TransferPoll {
    qint64 pollId = 0;
    QDateTime pollDate;
    QString machineId;
    QString reportClass;
    QString xorZ;
    int pollArea = 0;
    bool transferred = false;
};

// Adds a row for every poll of "AllPolls" not yet in "ManualTransfer" (made or widened
// first). A row whose poll id now belongs to another poll gives way to the new poll. Throws
// platform::TableError.
void updateManualTransfer();
// The rows of "ManualTransfer", in its order.
QList<TransferPoll> readManualTransfer();

// What a transfer did, for its closing message.
struct TransferOutcome {
    int written = 0;              // polls with a block in the file
    QStringList refused;          // the writers' messages
    QList<qint64> empty;          // polls with nothing mapped
    QStringList notes;            // maps skipped, and why
    bool fileWritten = false;
    bool ranOverPolls = false;    // the automatic transfer found polls of its kind and area
    QString error;                // the file or a table failed: nothing was marked

    // The message after the run: "The <created> file has been created( <file>)." or "There
    // were no files to <none>", then what was not transferred.
    QString message(const QString& created, const QString& none, const QString& file) const;
};

// The machine's model and ROM names, read from its own "Machine" row; empty when the machine
// or its register is unknown.
struct MachineModel {
    QString modelName;
    QString romVersion;
};
MachineModel machineModel(const QString& machineId);

// The map choice of (machine, model, map type, map name): programming class and program id
// filled in. Unset, with the reason in `why`, when the model maps nothing of the type or the
// machine keeps no such file.
std::optional<MapChoice> resolveMap(const QString& machineId, const MachineModel& model, int mapType,
                                    const QString& mapName, QString* why);

// Writes `polls` (in this order) through `map` into `outFile`, replacing it, and marks the
// written ones transferred.
TransferOutcome transferPolls(const MapChoice& map, const QList<TransferPoll>& polls, const QString& outFile);

// The automatic transfer of `settings`.
TransferOutcome runAutoTransfer(const AutoTransferSettings& settings);

}  // namespace qb
