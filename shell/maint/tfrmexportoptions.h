#pragma once
// "Table Export": the user picks the fields and their order, the delimiter, a header line
// and quotation marks around text, then a file; the table's rows are written to it. Secret
// columns of the program being edited are never offered.

#include "shell/maint/fieldtransferdialog.h"

class TfrmExportOptions : public TfrmFieldTransfer {
    Q_OBJECT
public:
    explicit TfrmExportOptions(QWidget* parent = nullptr);

    static const QString kSuccess;   // "Table was successfully exported!"
    static const QString kFailure;   // "There was an error exporting these items."

    QPushButton*& btnExport = btnOK;   // "E&xport Table"

    // The table's fields, without the open program's secret columns (access and sign-on
    // codes go to the register only, never to a text file).
    void FormShow() override;
    void btnAddAllClick() override;      // copies every field (they stay available)
    void lstAvailableDblClick();         // copies the current field
    void btnSubAllClick() override;      // empties the export list
    void btnExportClick();
};
