#pragma once
// Transfers of stored polls to an IIF file for QuickBooks, by hand (chosen polls through one
// map) and automatically (every untransferred poll of the chosen kind and area, through every
// map marked for inclusion). "ManualTransfer" in the module folder records which polls were
// transferred, keyed by poll id, date, machine and report class. The date of the key is the
// text the file holds, the same in every zone; a row written before from the date as read
// (a time the clocks skip moved on by the gap) still names its poll in the zone it was
// written under.
//
// The file is written beside its name and takes it only when the transfer is done; a run
// that fails leaves the old file and marks nothing. A run with nothing to write deletes the
// old file (the user agreed to its going): a file the user is told to import holds only what
// this run transferred. Marked are the polls written, the polls in which nothing is mapped
// (they have nothing to write) and the polls QuickBooks could never import (a negative cash
// sale); the closing message names each of the last two once. A poll refused for what the
// user can mend (a name a QuickBooks file cannot hold, an item missing from the item list, a
// map that cannot be used) stays untransferred and is named too.
//
// Several maps can apply to one poll (two PLU maps of one machine, both included in the
// automatic transfer). The record of a transfer is the poll's one mark, so a poll is written
// whole or not at all: when one of its maps refuses it for what can be mended, the blocks of
// its other maps are held back too, and the run after the mend writes every map's block of
// it once. Marking the poll after a part of it would lose the refused part for good;
// writing the part and leaving the poll unmarked would write that part again.

#include "quickbooks/autotransferfile.h"
#include "quickbooks/qbwriters.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class Table;
}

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
    // The date and time as stored ("2026-10-25T01:30:00.000"): with the poll id, machine and
    // report class, what names the poll, the same whatever zone the program runs under
    // (pollDate is the moment it names in the local zone).
    QString pollDateText;
};
// The stored texts of the "PollDate" field of `table` ("ManualTransfer" or "AllPolls"), by
// row id, for TransferPoll::pollDateText. Throws platform::TableError.
QHash<qint64, QString> pollDateTexts(platform::Table& table);

// Adds a row for every poll of "AllPolls" not yet in "ManualTransfer" (made or widened
// first). A row whose poll id now belongs to another poll gives way to the new poll. Throws
// platform::TableError.
void updateManualTransfer();
// The rows of "ManualTransfer", in its order.
QList<TransferPoll> readManualTransfer();

// A poll marked transferred with nothing written, and why.
struct RetiredPoll {
    qint64 pollId = 0;
    QString reason;   // a writer's refusal, or that nothing in it is mapped
};

// What a transfer did, for its closing message.
struct TransferOutcome {
    int written = 0;              // polls with a block in the file
    QStringList refused;          // the writers' refusals of polls left untransferred (by map where
                                  // several apply) and the maps held back with them, each once
    QStringList partly;           // polls written through some of their maps, another refusing them for good
    QList<RetiredPoll> retired;   // polls marked with nothing written, each once
    QList<qint64> empty;          // of those, the polls with nothing mapped
    QStringList notes;            // maps skipped, and why
    bool fileWritten = false;
    bool oldFileDeleted = false;  // nothing to write: the old file is gone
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

// Writes `polls` (in this order) through `map` into `outFile`, replacing it (deleting it when
// nothing is written), and marks them as above.
TransferOutcome transferPolls(const MapChoice& map, const QList<TransferPoll>& polls, const QString& outFile);

// The automatic transfer of `settings`, replacing its output file as transferPolls does, also
// when no poll of its kind and area waits.
TransferOutcome runAutoTransfer(const AutoTransferSettings& settings);

}  // namespace qb
