#pragma once
// The Casio 8500's two screens whose records carry an ordered list of items, built in a list
// beside the grid: the pulldown groups (up to 40 PLUs or other groups each, kept as rows of
// the group file's items table) and the set menus (up to 20 PLUs, "PLU 2nd @" items or
// pulldown menus each, kept in the record's own item pairs). The list is the working copy of
// the current record's items: a change puts the record into edit, and its post writes the
// list back, the group and its items in one transaction.
#include "shell/maint/pluboxes.h"
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <QHash>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace kit {
class DbComboBox;
class DbEdit;
}  // namespace kit
namespace platform {
class TableSession;
}

class TfrmEcrPrgCasio8500PulldownGroup : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgCasio8500PulldownGroup(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtPdNumber;       // "Group Number"
    QTreeWidget* lstItems;          // "Item Type", "Item Code", "Item Description"
    QPushButton* btnAddPlu;         // "Add PLU"
    QPushButton* btnPulldown;       // "Add Pulldown"
    QPushButton* btnDelete;         // "Delete"
    QPushButton* btnUp;
    QPushButton* btnDown;
    kit::DataTable tblItems;        // the current group's items
    // The groups the register's allocation grants ("+" adds none past it); nothing when
    // the allocation table does not say.
    std::optional<int> AllocatedCount;

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    // The current group's items (type not 0) into the list, in place order.
    void LoadItemList();
    void btnAddPluClick();
    void btnPulldownClick();
    void btnDeleteClick();
    void btnUpClick();
    void btnDownClick();
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    void tblToUsePostError(kit::DataTable& DataSet, const platform::TableError& E) override;
    void btnCopyClick() override {}

private:
    // A chosen row of `table` ("PLUCode" or "PdNumber" with its description) as the list's last item.
    void addPicked(const QString& table, const QString& codeField, const QString& caption);
    void moveSelected(int by);
    void listChanged();
    void withItemsOf(int group, const std::function<void(platform::Table&)>& work);
    static void deleteItems(platform::Table& items);
    void writeItems(int group);

    std::shared_ptr<platform::TableSession> m_session;
    QString m_pluTable, m_itemsTable;
    QHash<qint64, QString> m_pluNames;
    std::optional<int> m_listOf;    // the group whose items the list holds
    bool m_listChanged = false;
    bool m_writing = false;         // a post holds the transaction of the group and its items
};

class TfrmEcrPrgCasio8500SetMenu : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    static constexpr int kItems = 20;

    TfrmEcrPrgCasio8500SetMenu(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtTableNumber;    // "Table Number"
    kit::DbEdit* wwDBEdit1;         // "Description"
    kit::DbComboBox* cbLinkPlu;     // "Link PLU": the PLUs
    QTreeWidget* lvSetMenu;         // "No.", "Item Type", "Item Code", "Item Description"
    QComboBox* cbItemType;          // "PLU" 1, "PLU 2nd @" 2, "Pulldown Menu" 3
    QComboBox* cbItem;              // the PLUs or the pulldown groups
    QPushButton* btnAddNew;         // "Add New"
    QPushButton* btnEdit;           // "Edit Current"
    QPushButton* btnDelete;         // "Delete Current"
    QPushButton* btnUpdate;         // "Update"
    QPushButton* btnUp;
    QPushButton* btnDown;
    QStringList PulldownList;       // "Description<TAB>PdNumber" of every pulldown group
    bool AddingItem = false;
    // The set menus the allocation grants, as on the pulldown group screen.
    std::optional<int> AllocatedCount;

    void FormShow() override;
    // The record's item pairs into the list, up to the first empty type.
    void LoadItemList();
    void btnAddNewClick();
    void cbItemTypeCloseUp(int index);
    void btnEditClick();
    void btnUpdateClick();
    void btnDeleteClick();
    void btnUpClick();
    void btnDownClick();
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    void btnCopyClick() override {}

private:
    void loadItems(const QStringList& entries);
    void resetItemLists();
    void moveSelected(int by);
    void putInEdit();

    PluBoxes m_plus;
};
