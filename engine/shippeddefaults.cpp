/*
 * Loads a shipped template into a program's table. Both public functions go through importShipped
 * and differ just in the import mode they pass; it limits the import to the declared columns and
 * has `prg` check the rows.
 */
#include "engine/shippeddefaults.h"

#include "engine/ecrprg.h"
#include "engine/shippedfiles.h"
#include "engine/tabletext.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"

namespace {

void importShipped(const tEcrPrg& prg, platform::Table& table, const QString& fileName, const QString& errorText,
                   tabletext::ImportMode mode)
{
    tabletext::ImportOptions options;
    // Fields without a column name have no place in the table, so they are left out.
    for (const FieldSpec& f : prg.Spec()->layout.fields)
        if (f.column)
            options.columns << f.name();
    options.mode = mode;
    options.session = table.sharedSession();   // within the transaction the caller may hold on it
    options.checkRow = [&prg](const platform::Table& row) {
        if (const QString fault = prg.CheckTableRow(row); !fault.isEmpty())
            throw platform::TableError(platform::TableError::BadValue, fault);
    };
    try {
        tabletext::importTable(table.folder(), table.name(), shippedTemplate(fileName), options);
    } catch (const tabletext::TransferError&) {
        // The caller's text replaces the import's own message.
        throw tabletext::TransferError(errorText);
    }
    // The import is given the folder and name, not this object, so an open table is refreshed
    // afterwards to show the new rows.
    if (table.isOpen())
        table.refresh();
}

}  // namespace

void ImportShippedDefaults(const tEcrPrg& prg, platform::Table& table, const QString& fileName,
                           const QString& errorText)
{
    importShipped(prg, table, fileName, errorText, tabletext::ImportMode::AppendSkip);
}

void ReplaceWithShippedDefaults(const tEcrPrg& prg, platform::Table& table, const QString& fileName,
                                const QString& errorText)
{
    importShipped(prg, table, fileName, errorText, tabletext::ImportMode::OverwriteReplace);
}
