#pragma once
// The Sam4s 7000's staff screens on the Maintain page:
//   "Employee"          the employees, each with up to six job codes and a pay code for each,
//                       chosen from the job code and pay rate tables as they were when the
//                       screen opened; at most 999 employees
//   "Employee Groups"   the 30 groups each employee reports into, chosen by name from the
//                       group file; a new row is numbered after the highest (999 at most)
//   "Job Code"          the 20 job names; none added past 20
//   "Pay Rate"          the 50 pay rates, the whole table made on the first opening
// The sign-on and time-in codes show as stars until "Show Codes" is pressed.
#include "shell/maint/tfrmbasemaintgrid.h"
#include "shell/maint/tfrmbasesmall.h"

#include <array>

class QToolButton;

class TfrmEcrPrgSam4s7000Employee : public TfrmBaseCashier {
    Q_OBJECT
public:
    static constexpr int kMaxEmployees = 999;

    TfrmEcrPrgSam4s7000Employee(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    void btnShowCodesClick();

    kit::DbEdit* DBEdit4;   // "Sign-On Code"
    kit::DbEdit* DBEdit5;   // "Time-In Code"
    kit::DbEdit* DBEdit6;   // "Authority Level"
    kit::DbEdit* DBEdit7;   // "Linked Drawer"
    kit::DbCheckBox* chkTraining;
    std::array<kit::DbComboBox*, 6> jobCodes{};   // DBComboBox1 to DBComboBox6
    std::array<kit::DbComboBox*, 6> payRates{};   // DBComboBox8 to DBComboBox13
    QToolButton* btnShowCodes;

private:
    QStringList m_jobItems;   // the grid's job code and pay rate editors (DBComboBox7, 14)
    QStringList m_payItems;
};

class TfrmEcrPrgSam4s7000EmployeeGroup : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    static constexpr int kMaxEmployee = 999;

    TfrmEcrPrgSam4s7000EmployeeGroup(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

    kit::DbComboBox* cbEmployee;
    std::array<kit::DbComboBox*, 30> cbGroupName{};
};

class TfrmEcrPrgSam4s7000JobCode : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    static constexpr int kMaxJobCodes = 20;

    TfrmEcrPrgSam4s7000JobCode(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    // A 21st row is cancelled; a new row gets no defaults.
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSam4s7000PayRate : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmEcrPrgSam4s7000PayRate(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};
