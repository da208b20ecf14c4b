/*
 * Moves register PLUs into the "QBItems" table and from there into the QuickBooks item table or an
 * IIF file. retrieveItems fills the setup table, firstBlankItemField finds what is still to be
 * filled in, and updateQuickBooksItems and writeItemFile each walk all its rows. Both of these
 * name an item through itemNameOf, so with the same leadingZeros setting the table and the file
 * agree on names. The functions share no state in memory: each opens the setup table anew, so the
 * table has to exist before they are called.
 */
#include "quickbooks/qbitemsetup.h"

#include "engine/tableschema.h"
#include "platform/drive/wholefile.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"
#include "quickbooks/iifblocks.h"
#include "quickbooks/iiftext.h"
#include "quickbooks/qbtables.h"
#include "quickbooks/qbtransfers.h"

#include <QSet>
#include <functional>

namespace qb {

namespace {

namespace QI = QBItemsColumns;

// Returns the table still closed; each caller opens its own object.
platform::Table itemSetup()
{
    return platform::Table(moduleFolder(), QLatin1String(kItemSetup));
}

// A price that is null converts to 0 and so is written as "0".
QString priceText(const QVariant& price)
{
    return iif::generalNumber(price.toDouble());
}

}  // namespace

QString itemNameOf(double pluCode, bool leadingZeros)
{
    // With leading zeros the code 4011 becomes "000000000004011", eleven zeros and four digits; a
    // text of 15 or more characters is left as it is.
    QString name = iif::generalNumber(pluCode);
    if (leadingZeros && name.size() < 15)
        name = QString(15 - name.size(), QLatin1Char('0')) + name;
    return name;
}

bool createItemSetupTable()
{
    // Trouble making the folder or the table arrives as an exception and is turned into the same
    // false as a plain failure.
    try {
        return CreateOrRestructureTable(ensureModuleFolder(), QI::kLayout.fieldDefs(), QI::kLayout.indexDefs(),
                                        QLatin1String(kItemSetup));
    } catch (const platform::TableError&) {
        return false;
    }
}

int retrieveItems(platform::Table& registerPlus, const std::function<void(int)>& done)
{
    platform::Table items = itemSetup();
    items.open();
    QSet<QString> known;
    // Codes are compared by their number text and not as doubles, so two values that differ only
    // beyond the fifteenth digit count as the same PLU.
    for (bool more = items.first(); more; more = items.next())
        known.insert(iif::generalNumber(items.value(QString(QI::PLUCode.name())).toDouble()));
    // Keeps the divisor of the progress figure from being zero.
    const int total = std::max(1, registerPlus.recordCount());
    int seen = 0;
    int added = 0;
    // thousands of PLUs: one sync of the disk, and a failure half way adds none
    platform::Transaction transaction = items.session().transaction();
    for (bool more = registerPlus.first(); more; more = registerPlus.next()) {
        const double code = registerPlus.value(QStringLiteral("PLUCode")).toDouble();
        if (!known.contains(iif::generalNumber(code))) {
            items.append();
            items.setValue(QString(QI::PLUCode.name()), code);
            items.setValue(QString(QI::Description.name()), registerPlus.value(QStringLiteral("Description")));
            items.setValue(QString(QI::Price.name()), registerPlus.value(QStringLiteral("Price1")));
            items.setValue(QString(QI::Taxable.name()), false);
            items.post();
            // Remembered at once, so a code that the register table holds twice is added only
            // once.
            known.insert(iif::generalNumber(code));
            ++added;
        }
        // Rows that are skipped count as progress too: three register rows report 33, 66 and 100.
        if (done)
            done(++seen * 100 / total);
    }
    // An exception on the way here leaves the function without a commit, so the rows appended so
    // far are not kept.
    transaction.commit();
    return added;
}

void updateQuickBooksItems(bool leadingZeros)
{
    namespace QV = QBInvItemsColumns;
    platform::Table items = itemSetup();
    items.open();
    platform::Table quickBooks(moduleFolder(), QLatin1String(listTable(Items).table));
    quickBooks.open();
    // Belongs to the session of the QuickBooks table, the only one written here; the setup table
    // is just read.
    platform::Transaction transaction = quickBooks.session().transaction();
    for (bool more = items.first(); more; more = items.next()) {
        const QString name = itemNameOf(items.value(QString(QI::PLUCode.name())).toDouble(), leadingZeros);
        // A row found is edited in place, so columns not set below, such as the tax vendor, keep
        // their value. Without the lookup each run would append the same items again.
        if (quickBooks.locate({QString(QV::ItemName.name())}, {name}, platform::LocateOption::CaseInsensitive))
            quickBooks.edit();
        else
            quickBooks.append();
        quickBooks.setValue(QString(QV::ItemName.name()), name);
        quickBooks.setValue(QString(QV::ItemType.name()), QStringLiteral("INVENTORY"));
        quickBooks.setValue(QString(QV::IncomeAcct.name()), items.value(QString(QI::IncomeAcct.name())));
        quickBooks.setValue(QString(QV::Price.name()), priceText(items.value(QString(QI::Price.name()))));
        quickBooks.setValue(QString(QV::Taxable.name()), items.value(QString(QI::Taxable.name())).toBool());
        quickBooks.post();
    }
    transaction.commit();
}

std::optional<QString> firstBlankItemField()
{
    platform::Table items = itemSetup();
    items.open();
    // Rows are the outer loop, so a blank anywhere in the first row is reported before a blank in
    // a later row, whatever the order of their fields.
    for (bool more = items.first(); more; more = items.next())
        for (const FieldSpec& field : QI::kFields) {
            // Only null or empty text counts as blank; a price of 0 or a taxable flag of false has
            // a text and passes.
            const QVariant value = items.value(QString(field.name()));
            if (value.isNull() || value.toString().isEmpty())
                return QString(field.name());
        }
    return std::nullopt;
}

bool writeItemFile(const QString& path, bool leadingZeros, QString* error)
{
    // The header names the columns by position, so each row below must give its values in this
    // same order.
    QList<iif::Line> lines{{QStringLiteral("!INVITEM"), QStringLiteral("NAME"), QStringLiteral("INVITEMTYPE"),
                            QStringLiteral("DESC"), QStringLiteral("PURCHASEDESC"), QStringLiteral("ACCNT"),
                            QStringLiteral("ASSETACCNT"), QStringLiteral("COGSACCNT"), QStringLiteral("PRICE"),
                            QStringLiteral("TAXABLE")}};
    platform::Table items = itemSetup();
    items.open();
    for (bool more = items.first(); more; more = items.next()) {
        // Used twice, as both the sales and the purchase description.
        const QString description = items.value(QString(QI::Description.name())).toString();
        lines << iif::Line{QStringLiteral("INVITEM"),
                           itemNameOf(items.value(QString(QI::PLUCode.name())).toDouble(), leadingZeros),
                           QStringLiteral("INVENTORY"),
                           description,
                           description,
                           items.value(QString(QI::IncomeAcct.name())).toString(),
                           items.value(QString(QI::AssetAcct.name())).toString(),
                           items.value(QString(QI::COGSAcct.name())).toString(),
                           priceText(items.value(QString(QI::Price.name()))),
                           items.value(QString(QI::Taxable.name())).toBool() ? QStringLiteral("Y") : QStringLiteral("N")};
    }
    // A name is written as stored, or the file is not written at all.
    if (const QString value = iif::unwritableValue(lines); !value.isEmpty()) {
        *error = QStringLiteral("the value %1").arg(value);
        // Left before the file is opened, so a file already at the path stays as it was. Callers
        // must pass a valid error pointer, as it is written without a check.
        return false;
    }
    platform::WholeFile file(path, platform::WholeFile::Temporary::Listed);   // the user chose the folder
    // The steps stop at the first that fails, and the reason is then taken from the file object.
    if (!file.open() || !file.write(iif::encode(lines)) || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    // A transfer's file written over: what it held is in it no more.
    fileReplaced(path);
    return true;
}

}  // namespace qb
