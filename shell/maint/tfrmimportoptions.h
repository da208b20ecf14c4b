#pragma once
// "Table Import": the file's columns (the table's key fields first), the delimiter, whether
// the file has a header line and quoted text, and what happens to rows that exist already
// ("Overwrite/Replace" empties the table first, "Append w. Skip", "Append w. Update"). New
// rows take the programming file's defaults. The whole file goes in or nothing does.

#include "shell/maint/fieldtransferdialog.h"

class tEcrPrg;

// What an import into `prg`'s table does for each row: new rows take the file's defaults
// (where it gives them row by row) and every row passes the file's own check, else the whole
// import is refused. No file: the options as they come.
tabletext::ImportOptions ProgramImportOptions(tEcrPrg* prg);
// The same for an import into the table `tableName`: the file's lines (its detail table: a
// sale's items, a WLU's lines), whose rows the file's rules do not describe, get the options
// as they come.
tabletext::ImportOptions ProgramImportOptions(tEcrPrg* prg, const QString& tableName);

class TfrmImportOptions : public TfrmFieldTransfer {
    Q_OBJECT
public:
    explicit TfrmImportOptions(QWidget* parent = nullptr);

    static const QString kUnreadable;   // "There was an error importing the file."

    QPushButton*& btnImport = btnOK;   // "Import File"
    QRadioButton* rbOverwrite;         // " Import Options ": "Overwrite/Replace"
    QRadioButton* rbAppendSkip;        // "Append w. Skip"
    QRadioButton* rbAppendUpdate;      // "Append w. Update"

    void FormShow() override;          // the key fields go to the file's columns
    void btnAddAllClick() override;    // moves every field, in list order
    void btnSubAllClick() override;    // back to the opening state
    void btnImportClick();
    tabletext::ImportMode importMode() const;
};
