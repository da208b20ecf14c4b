#pragma once
// What the table export and import dialogs share: the field lists "Fields In Table" and the
// file's columns with the buttons ">", ">>", "<", "<<" between them, the " Delimeter "
// group, two check boxes (headers, quotes) and the two buttons at the foot. The table's key
// fields are pinned at the top of the file's columns in the import; in the export the
// first entries up to the key's length stay when moved back.

#include "engine/tabletext.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

class TfrmFieldTransfer : public QDialog {
    Q_OBJECT
public:
    // The caller's table; read when the dialog is shown (FormShow).
    void setTable(const QString& folder, const QString& tableName);
    QString folder() const { return m_folder; }
    QString tableName() const { return m_table; }

    QListWidget* lstAvailable;
    QListWidget* lstSelected;
    QPushButton* btnAddOne;    // ">"
    QPushButton* btnAddAll;    // ">>"
    QPushButton* btnSubOne;    // "<"
    QPushButton* btnSubAll;    // "<<"
    QRadioButton* rbComma;     // "Comma ( , )"
    QRadioButton* rbSemicolon; // "Semi-colon ( ; )"
    QRadioButton* rbTab;       // "Tab"
    QCheckBox* chkHeaders;
    QCheckBox* chkQuotes;
    QPushButton* btnOK;        // "E&xport Table" / "Import File"
    QPushButton* btnCancel;

    virtual void FormShow();
    void btnAddOneClick();
    virtual void btnAddAllClick() = 0;
    void btnSubOneClick();
    virtual void btnSubAllClick() = 0;
    void btnCancelClick() { reject(); }

    QStringList selectedFields() const;
    tabletext::Format format() const;

protected:
    TfrmFieldTransfer(const QString& selectedTitle, const QString& headersText, const QString& quotesText,
                      const QString& okText, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    // Moves or copies the chosen available fields to the end of the file's columns, the
    // lowest first (several arrive in reverse order).
    void addChosen(bool keepAvailable);
    void updateButtons();
    // Entries at the top of the file's columns that "<" leaves where they are.
    int pinnedCount = 0;
    QStringList m_fields;   // the table's fields, in table order
    QStringList m_keys;     // the key fields

private:
    QString m_folder, m_table;
};
