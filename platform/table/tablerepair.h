#pragma once
// Repairing a damaged table file. Only damage starts a repair (SQLite finds the file corrupt
// or no database, or the file holds no whole table of ours); a lock or a refused open is an
// error that changes nothing. A repair is built beside the file, so a repair cut short at any
// point (a failure, a crash, the machine switched off) never leaves the table emptier:
//   1. every row that can be read goes into "<file>.repair", committed as a whole;
//   2. the finished copy is renamed "<file>.repaired": from now on it is the table;
//   3. the damaged file is kept as "<file>.bad" (".bad1", ... when taken), a second name of it;
//   4. "<file>.repaired" takes the file's name in one step (the name never goes missing).
// The damaged file is held under an exclusive lock from the first read to the swap, and a
// journal beside it is never moved: SQLite plays back a crashed writer's journal when the
// lock is taken, and a journal still there after that belongs to a live writer (no repair).

#include "platform/table/restructure.h"

#include <optional>

namespace platform::repair {

QString buildingPath(const QString& path);   // "<file>.repair": step 1, or a repair cut short in it
QString finishedPath(const QString& path);   // "<file>.repaired"
QString newestBad(const QString& path);      // "<file>.bad", ".bad1", ...: the newest, or empty
void removeWithJournal(const QString& path);

// Repairs the table at `path` from `source`: the damaged file at `path` itself, or the ".bad"
// a repair cut short left behind when there is no file at `path`. Throws TableError, leaving
// `path` as it was, when the file cannot be taken (locked, refused, a live journal) or no
// repaired file could be built.
RestructureResult salvage(const QString& path, const QString& source, const TableSchema& fallback,
                          const QString& problem);

// Keeps the sound file at `path`, whose columns (`columns`, as a message names them) are not
// those of `schema`, as ".bad" and puts a new, empty table of `schema` in its place, built
// beside it and swapped in as a repair is (a call cut short is finished or undone by the
// next). Throws TableError, leaving `path` as it was, when the file cannot be taken.
RestructureResult setAside(const QString& path, const TableSchema& schema, const QString& columns);

// Finishes a repair cut short after its copy was complete (or whose table is gone with its
// ".bad" left); nothing when there is no such leftover.
std::optional<RestructureResult> finishCutShortRepair(const QString& path, const TableSchema& fallback);

}  // namespace platform::repair
