#pragma once
// The Casio 8500's time-keeping screens: the employees, each with his weekly schedule (seven
// days of three shifts, 21 schedule records an employee) on a second page, one day shown at
// a time; and the schedule file as a plain list. Both match their tables to the register's
// file allocation, and both keep the one shape the register reads the schedules in: record
// n is employee (n - 1) div 21 + 1, its day and shift following.
#include "registers/casio8500/screens/tfrmdept.h"

#include <QHash>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace kit {
class DbCheckBox;
class DbComboBox;
class DbEdit;
class DbGrid;
}  // namespace kit

class TfrmEcrPrgCasio8500Employee : public TfrmCasio8500GridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgCasio8500Employee(QWidget* Owner, QWidget* HostPanel);

    QTabWidget* PageControl1;
    QWidget* tsEmployee;                 // "Employee"
    QWidget* tsSchedule;                 // "Schedule"
    kit::DbEdit* edtEmployeeNumber;
    kit::DbEdit* edtEmployeeID;
    QList<kit::DbComboBox*> cbJobCodes;  // "Job 1" .. "Job 4": the job codes
    QList<kit::DbComboBox*> cbWorkSchedules;  // "Work Schedule 1" .. "3": typed into, no entries
    QList<kit::DbCheckBox*> chkOptions;  // the five clock-in options, storing their weights
    QLineEdit* edtDayOfWeek;             // the day shown
    QSpinBox* seDayOfWeek;               // "Day of Week": up and down through the week
    QComboBox* cbShift;                  // "Shift 1" .. "Shift 3": goes to the shift's row
    kit::DbGrid* wwDBGrid1;              // the current employee's shifts of the day
    kit::DataTable tblSchedule;
    kit::DataSource dsSchedule;

    int DayOfWeek = 1;                   // 1 Monday .. 7 Sunday
    std::optional<int> AllocatedCount;
    std::optional<int> ScheduleAllocatedCount;

    static QString DayName(int day);

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    // One day on (`up`) or back, Sunday and Monday wrapping round.
    void seDayOfWeekChangingEx(bool up);
    void cbShiftChange(int index);

protected:
    QList<kit::GridColumn> GridColumns() const override;
    QString TableError() const override { return QStringLiteral("Error opening Employee Table."); }
    void FillLists() override;

private:
    void showDay();
    // The shift being edited posted (its refusal told); false when refused.
    bool postSchedule();

    QStringList m_jobs;
    std::unique_ptr<tEcrPrg> m_schedule;   // the schedule file, whose rows the second page edits
};

class TfrmEcrPrgCasio8500Schedule : public TfrmCasio8500GridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgCasio8500Schedule(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtJobCode;     // "Job Code"
    QLineEdit* edtDescription;   // "Description": the job code's, not stored
    std::optional<int> AllocatedCount;

    void FormShow() override;
    void edtJobCodeChange(const QString& text);

protected:
    QList<kit::GridColumn> GridColumns() const override;
    void FillLists() override;

private:
    QHash<qint64, QString> m_jobNames;
};
