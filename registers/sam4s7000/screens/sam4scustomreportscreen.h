#pragma once
// "Custom Report": the register's 50 custom report lines, each taking one total of the
// financial report or of the sales by time periods, printed with its description, in red or
// not, and added, subtracted or not added into the running total; a line may instead print a
// dashed line (total 998) or the subtotal (999). The Total box offers the totals of the
// line's report by name and stores the total's number.
//
// Checking "Dashed Line" or "Subtotal Line" makes the row that line (report and addition 0);
// the boxes show what a row is as the user moves to it, without writing the row again (a
// separator keeps the description it was given). ✗ shows the row as stored again, the boxes
// too; Esc in a box gives back the fields its click set and unticks it.
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <QVariantList>
#include <optional>

class QCheckBox;

namespace kit {
class DbCheckBox;
class DbComboBox;
class DbEdit;
}  // namespace kit

// The Total box's lists: index 0 "No Rpt Selected", then the totals by their number.
QStringList Sam4s7000CustomFinancialTotals();
QStringList Sam4s7000CustomTimePeriods();

class TfrmEcrPrgSam4s7000CustomReport : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    static constexpr int kDashedLine = 998;
    static constexpr int kSubtotalLine = 999;

    TfrmEcrPrgSam4s7000CustomReport(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtNumber;       // "Number"
    kit::DbEdit* dbeDesc;         // "Description"
    kit::DbComboBox* cbxReport;   // "Report": Financial 1, Sales by Time Periods 2
    kit::DbComboBox* cbxTotal;    // "Total": the report's totals
    kit::DbComboBox* dbeAdd;      // "Addition": Non Add 0, Add 1, Subtract 2
    kit::DbCheckBox* chkRed;      // "Red"
    QCheckBox* cbxDashed;         // "Dashed Line"
    QCheckBox* cbxSub;            // "Subtotal Line"

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    // The row moved to: the special-line boxes and the Total list from it.
    void tblToUseAfterScroll();
    // The Report box's choice: the Total list of that report.
    void cbxReportChange();
    void cbxDashedClick(bool checked);
    void cbxSubClick(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The fields as they were before the first special-line click since the row was shown.
    std::optional<QVariantList> m_beforeSpecial;
    bool giveBackSpecialLine();
    void fillTotals(int report);
    void makeSpecialLine(int totalNum, const QString* description);
};
