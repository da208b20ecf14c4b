/*
 * Turns a QuickBooks list file into rows of the module folder's list tables. importFile reads and
 * parses the whole file into a QbLists and hands it to store only if that succeeded. store makes
 * sure the tables exist, then empties and refills them within one transaction on a session they
 * all share. Failures on this path come back as a result with ok false and a message for the user,
 * table errors during the refill included. versionIndex reads the setting that importFile expects
 * as its second argument, but the caller has to pass it on.
 */
#include "quickbooks/qblistimport.h"

#include "engine/folders.h"
#include "engine/tableschema.h"
#include "platform/ini/inifile.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"
#include "quickbooks/qbtables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <array>
#include <memory>

namespace qb {

namespace {

// A file larger than this is no list export: it is refused before it is read into memory.
constexpr qint64 kLargestListFile = 256LL * 1024 * 1024;

// The field is looked up once before the loop rather than by name for each row, which matters with
// lists of thousands of names.
void appendNames(platform::Table& table, const QString& field, const QStringList& names)
{
    const platform::Table::Field column = table.field(field);
    for (const QString& name : names) {
        table.append();
        table.setValue(column, name);
        table.post();
    }
}

void appendAccounts(platform::Table& table, const QList<QbAccount>& accounts)
{
    const auto name = table.field(QBAccountsColumns::AcctName.name());
    const auto type = table.field(QBAccountsColumns::AcctType.name());
    for (const QbAccount& account : accounts) {
        table.append();
        table.setValue(name, account.name);
        table.setValue(type, account.type);
        table.post();
    }
}

// Fills all six columns by fields resolved up front; the table is expected to be open and within
// the caller's transaction.
void appendItems(platform::Table& table, const QList<QbItem>& items)
{
    using namespace QBInvItemsColumns;
    const auto name = table.field(ItemName.name());
    const auto type = table.field(ItemType.name());
    const auto income = table.field(IncomeAcct.name());
    const auto price = table.field(Price.name());
    const auto taxable = table.field(Taxable.name());
    const auto vendor = table.field(TaxVend.name());
    for (const QbItem& item : items) {
        table.append();
        table.setValue(name, item.name);
        table.setValue(type, item.type);
        table.setValue(income, item.incomeAcct);
        table.setValue(price, item.price);
        table.setValue(taxable, item.taxable);
        table.setValue(vendor, item.taxVend);
        table.post();
    }
}

// The pay items the table does not hold yet (without regard to case): typed-in and earlier
// items stay.
QStringList newPayItems(platform::Table& table, const QStringList& names)
{
    QSet<QString> held;
    // Case-folds the stored names, and the new ones are folded the same way below: with "Regular
    // Pay" in the table, "REGULAR PAY" from the file is not added.
    for (bool more = table.first(); more; more = table.next())
        held.insert(table.value(QBPayItemsColumns::PayItemName.name()).toString().toCaseFolded());
    QStringList added;
    for (const QString& name : names)
        if (!held.contains(name.toCaseFolded()))
            added << name;
    return added;
}

// The counts are indexed by list kind, in the order in which the kinds are named in the message.
// The sentence about repeated names appears only when some were skipped.
QString summary(const std::array<int, kListKinds>& counts, int repeats)
{
    QStringList parts;
    for (int kind = 0; kind < kListKinds; ++kind)
        parts << QStringLiteral("%1: %2").arg(QLatin1String(listTable(kind).displayName)).arg(counts[size_t(kind)]);
    QString text = QStringLiteral("The QuickBooks lists have been imported (%1).").arg(parts.join(QStringLiteral(", ")));
    if (repeats > 0)
        text += QStringLiteral(" %1 repeated names were skipped.").arg(repeats);
    return text;
}

}  // namespace

QStringList QbListImport::createTables()
{
    QStringList failures;
    QString folder;
    try {
        folder = ensureModuleFolder();
    } catch (const platform::TableError& e) {
        // The folder stays empty after this, so every table below is reported as failed instead of
        // the exception reaching the caller.
        qWarning() << e.message();
    }
    // Goes on after a failure, so the caller gets the message of each table that could not be
    // made, not just the first.
    for (int kind = 0; kind < kListKinds; ++kind) {
        const ListTable& list = listTable(kind);
        if (folder.isEmpty() || !CreateOrRestructureTable(folder, list.layout->fieldDefs(), list.layout->indexDefs(),
                                                          QLatin1String(list.table)))
            failures << QLatin1String(list.openError);
    }
    if (folder.isEmpty() || !CreateOrRestructureTable(folder, QBListColumns::kLayout.fieldDefs(),
                                                      QBListColumns::kLayout.indexDefs(), QLatin1String(kListOfLists)))
        failures << QLatin1String(kListOfListsError);
    return failures;
}

ListImportResult QbListImport::importFile(const QString& path, int versionIndex)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("The file %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString())};
    // The size is checked before parsing starts; a file of exactly 256 MiB is still accepted.
    if (file.size() > kLargestListFile)
        return {false, QStringLiteral("The file %1 is too large to be a QuickBooks list file; nothing was imported.")
                           .arg(QDir::toNativeSeparators(path))};
    auto read = readListFile(file, taxVendorColumn(versionIndex));
    // The file is named: the user may have several exports and picked the wrong one.
    if (const auto* error = std::get_if<ListFileError>(&read))
        return {false, error->line > 0 ? QStringLiteral("%1, line %2: %3. Nothing was imported.")
                                             .arg(QFileInfo(path).fileName(), QString::number(error->line), error->reason)
                                       : QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error->reason)};
    // Reached only with a file read without error, so a bad file never touches the tables.
    return store(std::get<QbLists>(read));
}

ListImportResult QbListImport::store(const QbLists& lists)
{
    const QStringList failures = createTables();
    // A single table that cannot be made stops the import before any list is emptied.
    if (!failures.isEmpty())
        return {false, failures.join(QLatin1Char('\n'))};
    const QString folder = moduleFolder();
    try {
        // One session for all the tables lets a single transaction cover them; with separate
        // sessions, a failure half way could leave some lists new and others old.
        auto session = std::make_shared<platform::TableSession>();
        std::vector<std::unique_ptr<platform::Table>> tables;
        // Pushed in order of kind, so the list constants serve as indexes into the vector below.
        for (int kind = 0; kind < kListKinds; ++kind)
            tables.push_back(std::make_unique<platform::Table>(session, folder, QLatin1String(listTable(kind).table)));
        platform::Table listOfLists(session, folder, QLatin1String(kListOfLists));
        // All tables are opened before the transaction starts, so one that won't open ends the
        // import before any row is removed.
        for (auto& table : tables)
            table->open();
        listOfLists.open();

        std::array<int, kListKinds> counts{};
        auto transaction = session->transaction();
        // Pay items are left out because their rows are kept and only added to; the other lists
        // are rebuilt from the file.
        for (int kind = 0; kind < kListKinds; ++kind)
            if (kind != PayItems)
                tables[size_t(kind)]->emptyTable();
        listOfLists.emptyTable();
        appendAccounts(*tables[Accounts], lists.accounts);
        appendItems(*tables[Items], lists.items);
        appendNames(*tables[Classes], QBClassesColumns::ClassName.name(), lists.classes);
        appendNames(*tables[Customers], QBCustomerColumns::CustName.name(), lists.customers);
        appendNames(*tables[Vendors], QBVendorsColumns::VendorName.name(), lists.vendors);
        // newPayItems reads the table as an argument, thus before appendNames adds its first row.
        appendNames(*tables[PayItems], QBPayItemsColumns::PayItemName.name(), newPayItems(*tables[PayItems], lists.payItems));
        appendNames(*tables[Employees], QBEmployeeColumns::EmpName.name(), lists.employees);
        for (int kind = 0; kind < kListKinds; ++kind) {
            // Counted from the table and not from the file, so the pay item figure includes those
            // kept from before: 4 held and 2 new give 6.
            counts[size_t(kind)] = tables[size_t(kind)]->recordCount();
            // A list with no rows gets no entry in the list of lists.
            if (counts[size_t(kind)] > 0) {
                listOfLists.append();
                listOfLists.setValue(QBListColumns::ListName.name(), QLatin1String(listTable(kind).displayName));
                listOfLists.post();
            }
        }
        // Must come before the return, since the success message may only be given once the
        // changes are kept.
        transaction.commit();
        return {true, summary(counts, lists.repeatsSkipped)};
    } catch (const platform::TableError& e) {
        // A table error before the commit ends up here with the transaction uncommitted, hence the
        // wording that nothing was changed.
        return {false, QStringLiteral("The QuickBooks lists were not changed: %1").arg(e.message())};
    }
}

int QbListImport::versionIndex()
{
    // A missing entry reads as 0, the same as the oldest version index.
    return platform::IniFile(programIniPath()).readInteger(QStringLiteral("Ledgrin"), QStringLiteral("Version"), 0);
}

}  // namespace qb
