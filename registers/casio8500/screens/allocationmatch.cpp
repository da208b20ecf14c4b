/*
 * Compares how many records a Casio 8500 table holds with how many the register grants it, and
 * brings the two together with the user's consent. The allocation travels as an optional number;
 * when it is empty, both the matching and the refusal leave the table alone. Matching changes rows
 * only after a Yes and inside AllOrNothingTold, whose result decides between Added or Removed and
 * Declined. The refusal reports by throwing a TableError instead of asking.
 */
#include "registers/casio8500/screens/allocationmatch.h"

#include "engine/machinecontext.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "protocols/casio/casiofaces.h"
#include "registers/casio8500/programming/allocations.h"
#include "shell/kit/datatable.h"
#include "shell/maint/programtable.h"

#include <algorithm>

std::optional<int> Casio8500AllocatedCount(const tEcrPrg& prg)
{
    // A program of another model gives a null pointer here, and a file code that is no number
    // leaves `numbered` false. Both end as unknown, so the 0 put in for them is never looked up as
    // a file number.
    const auto* casio = dynamic_cast<const tEcrPrgCasio8500*>(&prg);
    bool numbered = false;
    const int fileNumber = casio ? casio->GetFileCodeText().toInt(&numbered) : 0;
    if (!numbered)
        return std::nullopt;
    try {
        tEcrPrgCasio8500Allocations allocations;
        allocations.SetMachine(prg.Machine());
        const auto table = allocations.Machine().OpenPrgTable(allocations);
        return tEcrPrgCasio8500Allocations::FindMaxCount(*table, fileNumber);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

AllocationQuestions GenericAllocationQuestions()
{
    return {QStringLiteral("You are allocated for more records than exit.  Do you want \n"
                           "to create the additional records?"),
            QStringLiteral("Record count exceeds Allocation Count!  Remove additional \nrecords?")};
}


AllocationMatch MatchAllocation(kit::DataTable& table, std::optional<int> allocated, const AllocationQuestions& questions,
                                const std::function<void(kit::DataTable&, int number)>& fill,
                                std::optional<int> addThrough)
{
    if (!allocated)
        return AllocationMatch::Unknown;
    // Both the count and last() below must work on the whole table in primary order. A count taken
    // with rows filtered out, say 8 of 10, would number the first added record 9, which exists
    // already.
    table.setIndexName(QString());
    table.clearFilter();
    const int count = table.recordCount();
    AllocationMatch result = AllocationMatch::Equal;
    if (count < *allocated) {
        if (platform::messageDlg(questions.tooFew, platform::MessageKind::Information,
                                 platform::MessageButton::Yes | platform::MessageButton::No)
            != platform::MessageButton::Yes)
            return AllocationMatch::Declined;
        result = AllOrNothingTold(table, [&] {
                     // addThrough can lower the end but not raise it: with 10 records held, 25
                     // allocated and addThrough 20, records 11 to 20 are added.
                     const int last = std::min(*allocated, addThrough.value_or(*allocated));
                     for (int n = count + 1; n <= last; ++n) {
                         table.append();
                         fill(table, n);
                         table.post();
                     }
                 }, QStringLiteral("The records"))
                     ? AllocationMatch::Added
                     : AllocationMatch::Declined;
    } else if (count > *allocated) {
        const int surplus = count - *allocated;
        const QString goes = surplus == 1 ? QStringLiteral("The last record would be deleted.")
                                          : QStringLiteral("The last %1 records would be deleted.").arg(surplus);
        if (platform::messageDlg(questions.tooMany + QStringLiteral("\n\n") + goes, platform::MessageKind::Error,
                                 platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::No)
            != platform::MessageButton::Yes)
            return AllocationMatch::Declined;
        result = AllOrNothingTold(table, [&] {
                     // Goes to the last record afresh before each removal, so the loop does not
                     // depend on where a removal leaves the cursor. It also ends if last() finds
                     // no record.
                     while (table.recordCount() > *allocated && table.last())
                         table.remove();
                 }, QStringLiteral("The records"))
                     ? AllocationMatch::Removed
                     : AllocationMatch::Declined;
    }
    // A No to either question has returned before this, with the index and filter already cleared.
    table.first();
    return result;
}

void RefuseRecordPastAllocation(kit::DataTable& table, std::optional<int> allocated, const QString& file)
{
    // The test is for room for one more: with 10 allocated, a count of 9 passes and a count of 10
    // throws.
    const int count = table.recordCountWithNew();
    if (!allocated || count < *allocated)
        return;
    throw platform::TableError(platform::TableError::BadValue,
                               QStringLiteral("The register is allocated %1 %2 records, and the table holds %3. "
                                              "Raise the allocation under \"File Allocations\" to add another.")
                                   .arg(*allocated)
                                   .arg(file)
                                   .arg(count));
}
