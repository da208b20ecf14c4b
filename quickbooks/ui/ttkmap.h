#pragma once
// "Time Keeping Mapping": ties the register's employees, and for each employee the job codes
// the employee clocks in under, to a QuickBooks payroll item and a QuickBooks employee, with
// an optional overtime payroll item. Only a model with an employee file keeps time for
// QuickBooks (the Sam4s 7000). The maps table numbers new maps itself, so a deleted map's
// number never comes back; a deleted map takes its items along.

#include "quickbooks/ui/qbmapscreen.h"

class TTKMap final : public QbMapScreen {
    Q_OBJECT
public:
    TTKMap(QWidget* Owner, QWidget* HostPanel, qb::TdmQB& dm);

    void btnAddAllEmployeesClick();

    // The drop-down lists of the items grid, as "shown text<TAB>stored value".
    QStringList employees() const { return m_employees; }     // cboEmployees
    QStringList jobCodes() const { return m_jobCodes; }       // cboJobCodes
    QStringList payItems() const { return m_payItems; }       // cboQBPayItems
    QStringList qbEmployees() const { return m_qbEmployees; } // cboQBEmployees

protected:
    bool machineReady() override;
    bool fillLists() override;
    void copyRegisterRow(kit::DataTable& item) override;
    QVariant registerKey() const override;

private:
    void setItemColumns();
    void readJobCodes();
    void addEmployee();
    bool hasJob(const QVariant& employee, const QString& jobCode);

    QStringList m_employees, m_jobCodes, m_payItems, m_qbEmployees;
};
