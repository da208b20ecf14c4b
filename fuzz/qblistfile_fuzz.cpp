// A QuickBooks list file as anything may have written it: a refusal names a line inside the
// file (or the file as a whole) and quotes at most the start of a value; every name taken
// holds 1 to 62 characters a QuickBooks file can hold.
#include "fuzz/fuzztarget.h"
#include "quickbooks/cp1252.h"
#include "quickbooks/qblistreader.h"

namespace {

void requireName(const QString& name, const char* what)
{
    fuzz::require(!name.trimmed().isEmpty() && name.size() <= 62, what);
    fuzz::require(qb::cp1252Lacks(name).isEmpty(), "a name taken is one a QuickBooks file can hold");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    for (int column : {16, 17}) {
        const auto read = qb::readListFile(input, column);
        if (const auto* error = std::get_if<qb::ListFileError>(&read)) {
            fuzz::require(error->line >= 0 && error->line <= fuzz::lineCount(input), "a refusal names a line inside the file");
            fuzz::require(!error->reason.isEmpty(), "a refusal says why");
            fuzz::require(error->text().size() < 400, "a refusal quotes at most the start of a value");
            continue;
        }
        const qb::QbLists& lists = std::get<qb::QbLists>(read);
        fuzz::require(!lists.isEmpty() || lists.repeatsSkipped > 0, "a file taken holds a list");
        for (const qb::QbAccount& account : lists.accounts)
            requireName(account.name, "an account name holds 1 to 62 characters");
        for (const qb::QbItem& item : lists.items)
            requireName(item.name, "an item name holds 1 to 62 characters");
        for (const QStringList* names : {&lists.classes, &lists.customers, &lists.vendors, &lists.payItems, &lists.employees})
            for (const QString& name : *names)
                requireName(name, "a list name holds 1 to 62 characters");
    }
    return 0;
}
