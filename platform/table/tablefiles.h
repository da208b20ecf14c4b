#pragma once
// Where a table lives on disk. A table is one file "<logical name>.dat" in its folder; the
// logical name is the given name less one trailing ".dat" (any case), because callers name
// the same table with and without the extension and in several cases. Names come from user
// typed program ids, so anything that could leave the folder is refused.

#include "platform/table/fielddef.h"

#include <QString>

namespace platform::tablefiles {

// The name without one trailing ".dat". Throws TableError(BadName) for an empty name, one
// starting with ".", or one holding "/", "\", ".." or control characters.
QString logicalName(const QString& name);

// Full path of the table's file: the existing file when one matches without regard to
// case, otherwise "<folder>/<logical>.dat". Validates the name as logicalName() does.
QString filePath(const QString& folder, const QString& name);

bool exists(const QString& folder, const QString& name);

// Deletes the table's file; false when it is open in this program or cannot be removed.
bool remove(const QString& folder, const QString& name);

// Creates a new table file at `path` (which must not exist) with the given definition; a
// failure leaves no file behind. Throws TableError.
void create(const QString& path, const TableSchema& schema);

// Replaces table `to` with a consistent copy of table `from` (used for the "_Sav" copies
// taken before a receive). Throws TableError on failure.
void copy(const QString& folder, const QString& from, const QString& to);

// Writes a consistent copy of the table file at `sourcePath` to `targetPath` (any folder),
// readable while other cursors write it. Throws TableError on failure; no partial target.
void snapshot(const QString& sourcePath, const QString& targetPath);

// Whether the file at `path` holds a table (an SQLite database) by its first bytes.
bool isTableFile(const QString& path);

// Open cursors per file in this program: a file that is open cannot be restructured,
// replaced or removed.
void registerOpen(const QString& path);
void unregisterOpen(const QString& path);
bool isOpen(const QString& path);

// Posts to the file by the cursors of this program, counted (a cursor adds one for each
// write), so a cursor notices another one wrote rows it may have read ahead. The counter
// lives as long as the program.
quint64* writeCounter(const QString& path);

// Damage a read met in the file, kept until the file is checked again: the next
// createOrRestructure runs the full check on it and salvages it.
void noteDamage(const QString& path, const QString& problem);
QString damageOf(const QString& path);
void clearDamage(const QString& path);

}  // namespace platform::tablefiles
