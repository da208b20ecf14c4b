#pragma once
// A Casio 8500 screen's table against the register's file allocation: the register keeps
// exactly the records its allocation grants, numbered 1, 2, 3 ..., so a screen offers to add
// the missing ones or remove the surplus when it is shown. The allocation comes from the
// machine's allocation table, by file number; a file the table has no row for is not
// matched (its count is unknown, not 0: matching against 0 would offer to remove every
// record).
#include <QString>
#include <functional>
#include <optional>

namespace kit {
class DataTable;
}
class tEcrPrg;

// The records allocated to the file `prg` travels as (its file code read as a number), from
// the allocation table of `prg`'s machine; nothing when that table has no row for the file
// or cannot be read.
std::optional<int> Casio8500AllocatedCount(const tEcrPrg& prg);

struct AllocationQuestions {
    QString tooFew;    // asked when the table holds fewer records than allocated
    QString tooMany;   // asked when it holds more
};

// The questions of the files that name no kind of record in them.
AllocationQuestions GenericAllocationQuestions();

enum class AllocationMatch { Unknown, Equal, Declined, Added, Removed };

// Asks the matching question when the counts differ. Yes to `tooFew` appends records
// allocated - count + 1 .. allocated in primary order, each filled by `fill` with its number;
// Yes to `tooMany` (No is the default; the question says how many go) deletes the last
// records in primary order until the count is the allocation. Either is one transaction:
// a refused row undoes it and says so. The table goes to its first record. `addThrough`
// stops the additions at an earlier number (files kept in whole groups of records).
AllocationMatch MatchAllocation(kit::DataTable& table, std::optional<int> allocated, const AllocationQuestions& questions,
                                const std::function<void(kit::DataTable&, int number)>& fill,
                                std::optional<int> addThrough = std::nullopt);

// A table's refuseInsert on a screen that offers "+": a new record past `allocated` (known)
// is refused before anything else, naming the file as `file` and where the allocation is
// set; the register would not take it.
void RefuseRecordPastAllocation(kit::DataTable& table, std::optional<int> allocated, const QString& file);
