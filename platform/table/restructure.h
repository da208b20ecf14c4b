#pragma once
// Brings a table file to a definition: creates it when missing, rewrites it (keeping its
// rows) when its definition differs, leaves it untouched when the definition is the same,
// and salvages what it can of a damaged file before any of that (damage the cheap check of
// an unchanged definition misses is found when a cursor's read meets it: the next call
// salvages the file).

#include "platform/table/fielddef.h"

#include <QString>
#include <optional>

namespace platform {

struct RestructureResult {
    bool ok = false;
    bool created = false;
    bool restructured = false;
    bool repaired = false;
    bool setAside = false;   // a file of other columns kept as ".bad" and the table made anew
    int rowsRecovered = 0;   // rows carried over from a damaged file
    int rowsLost = 0;        // rows of a damaged file that could not be read
    bool rowsLostCounted = true;   // false when the damage hides how many rows the file
                                   // held (a file cut short): rowsLost is then the least lost
    QString message;         // why it failed, or what a repair did; empty otherwise
};

// How much of an existing file is checked when it is brought to its definition. Cheap reads
// the column list and both ends of the rows once per change of the file (damage elsewhere
// is met by a read, and the next call checks the file whole); Full runs SQLite's own check
// of every page on each call.
enum class OpeningCheck { Cheap, Full };

// What an existing file whose columns differ from the definition is taken for. Restructure:
// an earlier version of the table, rebuilt to the definition with its rows. SetAside: a
// table that keeps rows of its own kind only, whose file may be another table's copied over
// it; unless its columns are the definition's, widths of text columns aside (which this
// program changes on its own, and whole numbers it now keeps with fractions), it is kept
// beside as ".bad", as a damaged file is, and the table made anew, empty, with a message
// naming both files. Its rows never join the table.
enum class OtherColumns { Restructure, SetAside };

// Whether `stored` holds the columns of `schema` (names compared without regard to case,
// in any order, each of the same type; text columns of any width; a whole-number column
// where `schema` now keeps fractions, Float or Currency).
bool sameColumns(const TableSchema& stored, const TableSchema& schema);

// Never throws. Fails when a table open in this program would have to be rebuilt (one
// that already matches is fine), when the folder does not exist, when the file cannot be
// read now (locked by another program, refused: nothing is changed then), or when the rows
// do not fit the new definition (e.g. duplicates for a new unique index); a failed call
// leaves the file as it was. Only damage starts a repair (see tablerepair.h).
RestructureResult createOrRestructure(const QString& folder, const QString& name, const TableSchema& schema,
                                      OpeningCheck check = OpeningCheck::Cheap,
                                      OtherColumns other = OtherColumns::Restructure) noexcept;

// The definition createOrRestructure last brought the file at `path` to, while the file is
// unchanged since (the same stamp it trusts to skip its inspection); nothing otherwise. A
// cursor opening the file takes it instead of reading the definition again.
std::optional<TableSchema> checkedDefinition(const QString& path);

// Full structural check of a table file: what createOrRestructure runs before it rebuilds a
// file, on a file a read found damaged, and on every call asking for it. True when sound,
// false (with the problem) when damaged; throws TableError when the file cannot be read now.
bool verifyTable(const QString& path, QString* problem = nullptr);

// For tests: the stages of a repair, and a hook called at each one. An exception thrown by
// the hook stops the repair there and leaves its files as a crash at that point would.
enum class RepairStage { RowsRead, HalfWritten, Written, Finished, MovedAside, Swapped };
using RepairHook = void (*)(RepairStage);
RepairHook& repairHook();

}  // namespace platform
