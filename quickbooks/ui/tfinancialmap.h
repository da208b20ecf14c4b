#pragma once
// "Financial/Transaction Mapping": ties each of the register's financial or transaction
// totals (by its description) to a QuickBooks debit account, credit account and, where
// QuickBooks needs one, a customer or vendor; a map may carry one class.
// The account rules run whenever an item is posted, except while "<" and "<<" add items
// (those start without accounts).

#include "quickbooks/ui/qbmapscreen.h"
#include "shell/kit/dbcombobox.h"

class TFinancialMap final : public QbMapScreen {
    Q_OBJECT
public:
    TFinancialMap(QWidget* Owner, QWidget* HostPanel, qb::TdmQB& dm);

    // The vendors or customers the current item's accounts call for (cboVendCustDropDown).
    QStringList vendCustList();
    // The account rules: the refusal of an item with these accounts and name; empty: none.
    static QString accountRuleMessage(const QString& credit, const QString& debit, const QString& vendCust);

    kit::DbComboBox* cboClass = nullptr;
    QStringList accounts() const { return m_accounts; }   // cboCreditAcct, cboDebitAcct

protected:
    bool fillLists() override;
    void copyRegisterRow(kit::DataTable& item) override;
    QVariant registerKey() const override;
    void addingItems(bool on) override { m_adding = on; }

private:
    void setItemColumns();

    QStringList m_accounts;
    bool m_adding = false;
};
