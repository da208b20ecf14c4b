#pragma once
// Default rows a programming file takes from a delimited-text file shipped with the program
// (a register's default keyboard): the file's declared columns in table order, "," between
// them. Only the keys the table lacks are added, so positions the user already has keep what
// they hold; every row is checked as a post would check it. The import is one transaction:
// a missing or unreadable file, or a line that cannot be stored, leaves the table as it was.
#include <QString>

namespace platform { class Table; }
class tEcrPrg;

// Fills `table` (of `prg`) from the shipped template `fileName`; tabletext::TransferError
// with `errorText` when that fails.
void ImportShippedDefaults(const tEcrPrg& prg, platform::Table& table, const QString& fileName,
                           const QString& errorText);
// Replaces every row of `table` with the rows of the shipped template `fileName` (a default
// keyboard loaded on request), in the same one transaction: when the file is missing, holds
// no rows or has a line that cannot be stored, the table keeps every row it had and
// tabletext::TransferError with `errorText` is thrown.
void ReplaceWithShippedDefaults(const tEcrPrg& prg, platform::Table& table, const QString& fileName,
                                const QString& errorText);
