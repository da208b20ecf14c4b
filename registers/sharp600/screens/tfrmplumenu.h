#pragma once
// The PLU menu screen of the Sharp 600 and 700 ("PLU Menu"): the menus in a grid, the current
// menu's number and name, and its entries in a list of their own, to which "Add PLU" and "Add
// Menu" add PLUs and menus chosen from the model's PLU and menu tables and from which "Delete
// Item" removes one. The menu row is the truth: each change writes it at once, closed up (the
// entries in their order from position 1, every one of the fifteen places looked at), and the
// list is built again from the menu rows; it lives in a table of its own only while the
// screen is open.
#include "shell/maint/tfrmbasemaintgriddetail.h"

class QPushButton;

class TfrmEcrPrgSharp600PLUMenu : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600PLUMenu(QWidget* Owner, QWidget* HostPanel);
    ~TfrmEcrPrgSharp600PLUMenu() override;

    kit::DbEdit* edtNumber;       // "Menu Number"
    kit::DbEdit* edtText;         // "Menu Name"
    kit::DataTable tblMenuItems;  // the entry list, detail of the menu on Number
    kit::DataSource dsMenuItems;
    kit::DbGrid* grdItems;        // "Item", "Item Code", "Item Type", "Description"
    QPushButton* btnPLUSearch;    // "Add PLU"
    QPushButton* btnMenuList;     // "Add Menu"
    QPushButton* btnDelete;       // "Delete Item"

    void FormShow() override;
    void btnPLUSearchClick();
    void btnMenuListClick();
    void btnDeleteClick();
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

private:
    struct Entry {
        int type;
        double code;
    };
    QList<Entry> currentEntries();
    // Writes `entries` into the current menu from position 1, the places after them empty.
    void writeEntries(const QList<Entry>& entries);
    void addEntries(const QString& table, int type, const QString& codeField);
    void rebuildEntryList();
    void enableButtons();

    QString m_pluTable;
};
