/*
 * Supplies the print windows of the department and group reports, and blanks the section number on
 * lines that stand for no single section. RegisterTec1595ReportWindows ties each window to its
 * report's class name.
 */
#include "registers/tec1595/screens/tfrmecrrpttec1595sections.h"

#include "shell/report/pollreportwindows.h"
#include "shell/report/reportengine.h"

namespace {

// The name a total line stores in place of a section's.
const QString kTotals = QStringLiteral("Totals");

}  // namespace

TfrmEcrRptTEC1595Sections::TfrmEcrRptTEC1595Sections(const QString& numberField, const QString& nameField,
                                                     QObject* owner)
    : TfrmReportForm(owner)
{
    // The hook is known by name, built from the number field: "DeptId" gives "txtDeptIdGetText".
    // nameField is captured by value because the callback outlives the constructor's arguments.
    const QString handler = QStringLiteral("txt") + numberField + QStringLiteral("GetText");
    ppReport1.hooks().onGetText(handler, [nameField](ReportEngine& engine, QString& text) {
        const QString name = engine.value(nameField).toString().trimmed();
        if (name.isEmpty() || name == kTotals)
            text.clear();
    });
}

void RegisterTec1595ReportWindows()
{
    PollReportWindows::addPrintWindow(QStringLiteral("tEcrRptTEC1595Dept"), [] {
        return new TfrmEcrRptTEC1595Sections(QStringLiteral("DeptId"), QStringLiteral("DeptName"));
    });
    PollReportWindows::addPrintWindow(QStringLiteral("tEcrRptTEC1595Group"), [] {
        return new TfrmEcrRptTEC1595Sections(QStringLiteral("GroupId"), QStringLiteral("GroupName"));
    });
}
