#pragma once
// "PLU/UPC Mapping": ties the register's PLUs to QuickBooks items, and names for the map the
// account that receives the deposit of a sale's total and the sales-tax item. Add All And
// Match adds every PLU with the QuickBooks item named as its code (or as its code padded
// with zeros to 15 characters, as the item setup writes them), keeping items chosen by hand.

#include "quickbooks/ui/qbmapscreen.h"
#include "shell/kit/dbcombobox.h"

class TPLUMap final : public QbMapScreen {
    Q_OBJECT
public:
    TPLUMap(QWidget* Owner, QWidget* HostPanel, qb::TdmQB& dm);

    void btnAddAllMatchClick();

    kit::DbComboBox* cboDeposit = nullptr;
    kit::DbComboBox* cboSalesTax = nullptr;
    QPushButton* btnAddAllMatch = nullptr;
    QStringList invItems() const { return m_invItems; }   // cboInvItems

protected:
    bool fillLists() override;
    void checkMapPost() override;
    void copyRegisterRow(kit::DataTable& item) override;
    QVariant registerKey() const override;

private:
    QString match(const QString& code, platform::Table& items) const;
    void setItemColumns();

    QStringList m_invItems;
};
