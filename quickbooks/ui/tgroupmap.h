#pragma once
// "Group Mapping": ties the register's groups or departments to QuickBooks classes, and
// names for the whole map the income account and the account that receives the deposit of
// the total. An item's group number and name are kept together: choosing either sets the
// other from the register's group file (an unknown number leaves the name empty, so the item
// counts as incomplete until it is mended).

#include "quickbooks/ui/qbmapscreen.h"
#include "shell/kit/dbcombobox.h"

class TGroupMap final : public QbMapScreen {
    Q_OBJECT
public:
    TGroupMap(QWidget* Owner, QWidget* HostPanel, qb::TdmQB& dm);

    void btnAddAllGroupsClick();

    kit::DbComboBox* cboIncome = nullptr;
    kit::DbComboBox* cboDeposit = nullptr;
    QStringList groupNumbers() const { return m_numbers; }   // cboGroupNum
    QStringList groupNames() const { return m_names; }       // cboGroups
    QStringList classes() const { return m_classes; }        // cboClasses

protected:
    bool fillLists() override;
    void checkMapPost() override;
    void copyRegisterRow(kit::DataTable& item) override;
    QVariant registerKey() const override;

private:
    QString numberField() const;
    void setItemColumns();
    void keepNumberAndName(const QString& field);

    QStringList m_numbers, m_names, m_classes;
    bool m_linking = false;
};
