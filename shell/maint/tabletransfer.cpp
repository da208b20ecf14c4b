/*
 * Keeps the one slot through which screens reach the export and import dialogs, and supplies the
 * service that shows them modally.
 */
#include "shell/maint/tabletransfer.h"

#include "platform/desktop/dialogservice.h"
#include "shell/maint/tfrmexportoptions.h"
#include "shell/maint/tfrmimportoptions.h"

platform::ServiceSlot<TableTransfer>& tableTransferSlot()
{
    static TableTransfer none;
    // The slot is built on the do-nothing service, so that one is declared first; both live as
    // long as the program.
    static platform::ServiceSlot<TableTransfer> slot(none);
    return slot;
}

namespace {

class DialogTableTransfer : public TableTransfer {
public:
    void runExport(const QString& caption, const QString& folder, const QString& tableName) override
    {
        TfrmExportOptions dialog;
        run(dialog, caption, folder, tableName);
    }
    void runImport(const QString& caption, const QString& folder, const QString& tableName) override
    {
        TfrmImportOptions dialog;
        run(dialog, caption, folder, tableName);
    }

private:
    static void run(TfrmFieldTransfer& dialog, const QString& caption, const QString& folder, const QString& table)
    {
        dialog.setWindowTitle(caption);
        // The table must be set before execDialog, which runs the dialog.
        dialog.setTable(folder, table);
        platform::dialogService().execDialog(dialog);
    }
};

}  // namespace

void installTableTransferDialogs()
{
    // Static because the slot is given its address.
    static DialogTableTransfer dialogs;
    tableTransferSlot().install(&dialogs);
}
