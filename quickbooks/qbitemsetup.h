#pragma once
// The item setup of the QuickBooks mode: the chosen machine's register PLUs copied into
// "QBItems" with the accounts QuickBooks needs, the QuickBooks item list brought in line with
// them, and the IIF file that creates the items in QuickBooks.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class Table;
}

namespace qb {

// The QuickBooks name of a PLU code: its plain number text, with "0" put in front up to 15
// characters when `leadingZeros` is set.
QString itemNameOf(double pluCode, bool leadingZeros);

// Makes "QBItems" where missing (or widens it). False when it cannot be.
bool createItemSetupTable();

// Appends a row for every row of the register PLU table not yet in "QBItems" (PLUCode,
// Description, Price1; no accounts, not taxable), in one transaction. Returns the rows added.
// `done` is told the share done (0 to 100). Throws platform::TableError (none added then).
int retrieveItems(platform::Table& registerPlus, const std::function<void(int)>& done = {});

// Adds or updates a QuickBooks item for every row of "QBItems" (its vendor kept), in one
// transaction. Throws platform::TableError (nothing changed then).
void updateQuickBooksItems(bool leadingZeros);

// The first field of "QBItems" in table order that is empty in some row; unset when all are
// filled.
std::optional<QString> firstBlankItemField();

// Writes the item file of every row of "QBItems" to `path` (replacing it); the record of
// transfers follows a transfer's file written over. False, with the reason, when the file
// could not be written or a value (a register description) is one a QuickBooks file cannot
// hold as stored. Throws platform::TableError.
bool writeItemFile(const QString& path, bool leadingZeros, QString* error);

}  // namespace qb
