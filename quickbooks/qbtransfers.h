#pragma once
// Transfers of stored polls to an IIF file for QuickBooks, by hand (chosen polls through one
// map) and automatically (every poll of the chosen kind and area not yet written through
// every map marked for inclusion). "ManualTransfer" in the module folder marks the polls
// transferred, keyed by poll id, date, machine and report class; "TransferredMaps" beside it
// records, by the same key, each map a poll went through and the files it went into, and
// "TransferredLines" each line of the poll written (a PLU, a total, a group, a clerk's job),
// with its map and file. The date of the key is the text the file holds, the same in every
// zone; a "ManualTransfer" row written before from the date as read (a time the clocks skip
// moved on by the gap) still names its poll in the zone it was written under.
//
// The file is written beside its name and takes it only when the transfer is done; a run
// that fails leaves the old file and marks nothing. Each line written is recorded with every
// file that holds it, and a file written over is taken out of every list it is in.
// "TransferredBlocks" keeps what each poll's blocks were in each file: a file the user changed
// since still holds a poll while its blocks stand in it whole (a line appended after them).
// "UnmarkedPolls" notes what a run put into its file until the marks are saved: a run
// stopped in between leaves a file holding polls unmarked, which the next question before
// that file is replaced tells. A run with nothing to write leaves the old
// file as it was and says so: it may hold sales not yet imported. Marked are the polls
// written, the polls with nothing to write (nothing mapped, nothing sold through the maps,
// every line written before) and the polls QuickBooks could never import (a negative cash
// sale); the closing message names each of them once. A poll refused for what the user can
// mend (a name a QuickBooks file cannot hold, an item missing from the item list, a map that
// cannot be used) stays untransferred and is named too.
//
// Each line of a poll is written once, whatever map holds it when: a line moved from one map
// to another after the first wrote the poll is not written by the second. A line no map wrote
// yet is written by whichever map holds it when a transfer runs, also by a map that wrote the
// poll's other lines: a poll is done with only when every line its included maps hold has
// been written. Only a repeat the user asked for by hand writes again the lines its map wrote.
//
// Several maps can apply to one poll (three PLU maps of one machine, all included in the
// automatic transfer). Each map a poll went through is recorded, so the automatic transfer
// writes a poll through exactly the included maps it has not gone through yet, however it
// went through the others (by hand through one map, say). Of those maps a poll is written
// whole or not at all: when one refuses it for what can be mended, the blocks of the others
// are held back too and every one of those maps is owed the poll: each writes it once, after
// the mend, even when the refusing map was left out in between and included again. While a
// map is owed a poll, the automatic transfer looks at the poll on every run and writes through
// each included map the lines no map wrote (one moved out of the owing map, say). Once the
// automatic transfer has gone over a poll it is done with it otherwise: a map included later
// applies from then on (Manual Transfer writes the older polls through it, their lines not
// yet written), and "Include" names the polls it passes over. A poll marked before maps were
// recorded counts as written through every map: its sales are in the books already.

#include "quickbooks/autotransferfile.h"
#include "quickbooks/qbwriters.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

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
// The stored texts of the "PollDate" field of `table` ("ManualTransfer", "TransferredMaps" or
// "AllPolls"), by row id, for TransferPoll::pollDateText. Throws platform::TableError.
QHash<qint64, QString> pollDateTexts(platform::Table& table);

// A map a poll went through: written into `outFiles` (each file it was written into), or
// with nothing to write (none). mapType TransferredMapsColumns::kEveryMap: every map, before
// maps were recorded; kEveryIncludedMap: the automatic transfer went over the poll. `owed`:
// not gone through yet, the map is owed the poll (it was held back while the map was included).
// `replaced`: the files of outFiles written over since, which hold it no more.
struct MapPassage {
    int mapType = 0;
    QString mapName;
    QStringList outFiles;
    bool owed = false;
    QStringList replaced{};
    // Of the others, the files that no longer hold what was written into them of the poll:
    // deleted, renamed, or changed since where the poll's block stood (written over by
    // something else, another file saved at the name, a figure of the poll edited); a file
    // with a line appended, or another poll's figure edited, holds the poll while its block
    // stands in it whole (filled by TransferRecord::read).
    QStringList gone{};
    // Of the others, the files an earlier version named, which it may have written over since
    // (it did not record that), and no line of the poll names (filled by TransferRecord::read
    // for the polls whose lines it reads).
    QStringList perhaps{};
    bool allFiles = true;   // written by this version: `replaced` is whole

    // The files that still hold what the map wrote of the poll.
    QStringList holding() const;
};

// What "ManualTransfer", "TransferredMaps" and "TransferredLines" say of the polls' maps and
// lines.
class TransferRecord {
public:
    // Reads "TransferredMaps", and of "TransferredLines" the lines of the polls `linesOf`
    // only (it grows by a row a line written); both are made first when missing. Throws
    // platform::TableError.
    static TransferRecord read(const QList<TransferPoll>& linesOf = {});
    // The maps `poll` went through (or is owed to), in the record's order.
    QList<MapPassage> passages(const TransferPoll& poll) const;
    // Whether the automatic transfer has yet to write the poll through map (type, name): when
    // the map is owed the poll; not when the record names that map or every map, nor when the
    // automatic transfer went over it, nor when the poll is marked with no map recorded
    // (marked before maps were recorded).
    bool pending(const TransferPoll& poll, int mapType, const QString& mapName) const;
    // Whether writing the poll through the map by hand would write it again: the map wrote
    // it, or the poll was marked before maps were recorded.
    bool wentThrough(const TransferPoll& poll, int mapType, const QString& mapName) const;
    // Whether the automatic transfer went over the poll before the map was included, so that
    // only Manual Transfer writes it through the map (not while another map is owed it).
    bool passedOver(const TransferPoll& poll, int mapType, const QString& mapName) const;
    // Whether a map is owed the poll, included now or not: it is not done with.
    bool owed(const TransferPoll& poll) const;
    // Whether the record tells every line of the poll written (the poll among the `linesOf`):
    // not for a poll marked before maps were recorded, nor one a map wrote before lines were
    // recorded. Only then can a map that wrote the poll be left to write the lines no map wrote.
    bool linesKnown(const TransferPoll& poll) const;
    // The keys of the poll's lines written, but those that map `except` wrote when given (the
    // poll among the `linesOf` it was read for).
    QSet<QString> linesWritten(const TransferPoll& poll, const std::optional<MapPassage>& except = std::nullopt) const;

private:
    struct WrittenLine {
        QString line;
        int mapType = 0;
        QString mapName;
        QStringList files;
    };
    QHash<QString, QList<MapPassage>> m_byPoll;
    QHash<QString, QList<WrittenLine>> m_lines;
};

// What a poll went through already: "This report (PollId : n) has already been transferred
// through map "Cold" into <file> and <file>, map "Hot" into <file>.", naming the files that
// still hold it, and those that held it and were deleted, renamed or changed since without a
// transfer knowing ("into a file overwritten since" when a transfer wrote over each); a poll
// marked by an earlier version that recorded no maps is said to be so. Empty when the poll
// has not been transferred.
QString alreadyTransferredNotice(const TransferPoll& poll, const QList<MapPassage>& passages);
// The question before a poll is written again through `mapName` by hand: the notice, then
// "Write poll n through "Cold" again?".
QString writeAgainQuestion(const TransferPoll& poll, const QList<MapPassage>& passages, const QString& mapName,
                           const QString& stoppedRun = {});
// Where a transfer stopped before it marked `poll` left it in a file that still holds it
// (`except` left out: a file about to be replaced): "The file auto.iif already holds poll 3,
// written by a transfer that was stopped before it could record it."; empty when none did.
// Written into another file too, QuickBooks could import it twice: the user is asked first.
QString stoppedRunNotice(const TransferPoll& poll, const QString& except = {});

// Whether writing `poll` by hand through `map` has something of its own to do: lines no map
// wrote yet (moved into the map, say), or a refusal to tell. Then the transfer writes those
// lines and asks nothing, also when the map wrote the poll's other lines. `record` is read
// with the poll's lines. Throws platform::TableError.
bool writesNewLines(const MapChoice& map, const TransferPoll& poll, const TransferRecord& record);

// The polls of the machine and report class that the automatic transfer went over before
// map (type, name) was included, and the notice naming them for where "Include" is ticked
// (empty without such polls).
QList<qint64> pollsPassedOver(const QString& machineId, const QString& reportClass, int mapType, const QString& mapName);
QString passedOverNotice(const QString& mapName, const QList<qint64>& polls);

// The question before a transfer or the item list replaces the existing `file`: `question`
// (the screen's own), then the polls of which the record places lines in that file and in no
// other (the first 10, then "N more"): replaced, they are in the books only if QuickBooks
// imported the file already; the files that held them too and no longer hold what was
// written (deleted, renamed or changed since); and the polls the file holds from a transfer
// stopped before it marked them. Throws nothing: a record that cannot be read is said.
QString overwriteQuestion(const QString& question, const QString& file);

// The record follows a file written over by something else than a transfer (the item list):
// what was written into it is in it no more. Throws platform::TableError.
void fileReplaced(const QString& file);

// Adds a row for every poll of "AllPolls" not yet in "ManualTransfer" (made or widened
// first). A row whose poll id now belongs to another poll gives way to the new poll. A poll
// the table cannot hold is left out and named ("Poll Id 7 (<class>, machine REG2): <why>"),
// never the whole list lost. Throws platform::TableError when the tables cannot be used.
QStringList updateManualTransfer();
// The message naming the polls updateManualTransfer left out; empty when none was.
QString unlistedPollsNotice(const QStringList& unlisted);
// The rows of "ManualTransfer", in its order.
QList<TransferPoll> readManualTransfer();

// A poll marked transferred with nothing written, and why.
struct RetiredPoll {
    qint64 pollId = 0;
    QString reason;   // a writer's refusal, or why nothing was left to write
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
    bool oldFileKept = false;     // nothing to write: the file of that name was left as it was
    bool ranOverPolls = false;    // the automatic transfer found polls of its kind and area waiting
    QString nothingWaiting;       // none waited: which polls it looked for ("Z polls of area 1")
    QString error;                // the file or a table failed: nothing was marked

    // The message after the run: "The <created> file has been created( <file>)." or "There
    // were no files to <none>" (and that the old file was kept), then what was not transferred.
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

// Writes `polls` (in this order) through `map` into `outFile`, replacing it (leaving it when
// nothing is written), and marks and records them as above. Of each poll only the lines not
// written yet are written; of the polls (by id) in `writeAgain`, which the user chose to
// write through the map again, also those the map wrote before.
TransferOutcome transferPolls(const MapChoice& map, const QList<TransferPoll>& polls, const QString& outFile,
                              const QSet<qint64>& writeAgain = {});

// The automatic transfer of `settings`, replacing its output file as transferPolls does. A
// poll waits when it is of the kind and area and not transferred, or has an included map it
// has not gone through. With none waiting nothing is written and the old file stays.
// `ask`, when given, is asked (Yes: true) before polls a stopped run left in another file are
// written into this one; No leaves them out.
TransferOutcome runAutoTransfer(const AutoTransferSettings& settings, const std::function<bool(const QString&)>& ask = {});

}  // namespace qb
