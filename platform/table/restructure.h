#pragma once
// Brings a table file to a definition: creates it when missing, rewrites it (keeping its
// rows) when its definition differs, leaves it untouched when the definition is the same,
// and salvages what it can of a damaged file before any of that (damage the cheap check of
// an unchanged definition misses is found when a cursor's read meets it: the next call
// salvages the file).

#include "platform/table/fielddef.h"

#include <QString>

namespace platform {

struct RestructureResult {
    bool ok = false;
    bool created = false;
    bool restructured = false;
    bool repaired = false;
    int rowsRecovered = 0;   // rows carried over from a damaged file
    int rowsLost = 0;        // rows of a damaged file that could not be read
    QString message;         // why it failed, or what a repair did; empty otherwise
};

// Never throws. Fails when a table open in this program would have to be rebuilt (one
// that already matches is fine), when the folder does not exist, or when the rows do not fit the new definition (e.g. duplicates for a new unique
// index); a failed call leaves the file as it was.
RestructureResult createOrRestructure(const QString& folder, const QString& name,
                                      const TableSchema& schema) noexcept;

// Full structural check of a table file: what createOrRestructure runs before it rebuilds a
// file, and on a file a read found damaged. A file that merely changed gets a cheaper check.
bool verifyTable(const QString& path, QString* problem = nullptr);

// For tests: the stages of a repair, and a hook called at each one. An exception thrown by
// the hook stops the repair there and leaves its files as a crash at that point would.
enum class RepairStage { RowsRead, HalfWritten, Written, Finished, MovedAside, Swapped };
using RepairHook = void (*)(RepairStage);
RepairHook& repairHook();

}  // namespace platform
