#pragma once
// The print window of the TEC 1595's Department and Group reports. The table keeps on every
// row the number of the section the register's list stood in (a total line already the next
// one's), which names nothing on a line that heads no section; the print shows a number only
// on the line that names its department or group ("txtDeptId", "txtGroupId").
#include "shell/report/tfrmreportform.h"

class TfrmEcrRptTEC1595Sections : public TfrmReportForm {
    Q_OBJECT
public:
    TfrmEcrRptTEC1595Sections(const QString& numberField, const QString& nameField, QObject* owner = nullptr);
};

// The Department and Group reports' print windows (RegisterTec1595Screens installs them).
void RegisterTec1595ReportWindows();
