#pragma once
// The table export and import dialogs ("Table Export", "Table Import") a maintenance
// screen runs on its table, closed meanwhile. The installed service runs them; the default
// one does nothing, the program installs the dialogs (TfrmExportOptions, TfrmImportOptions).

#include "platform/desktop/serviceslot.h"

#include <QString>

class TableTransfer {
public:
    virtual ~TableTransfer() = default;
    virtual void runExport(const QString& caption, const QString& folder, const QString& tableName) {}
    virtual void runImport(const QString& caption, const QString& folder, const QString& tableName) {}
};

platform::ServiceSlot<TableTransfer>& tableTransferSlot();
inline TableTransfer& tableTransfer()
{
    return tableTransferSlot().get();
}

// Installs the service that runs the two dialogs modally (through the dialog service).
void installTableTransferDialogs();
