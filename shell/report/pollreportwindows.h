#pragma once
// The report windows of stored polls as the report objects reach them (engine/
// reportwindows.h): a print goes through the report's own print window or else
// TfrmReportForm, with the report's template; a
// graph opens the report's own graph window, or else a TfrmBaseGraph with one bar per row
// of the poll. The program installs it at start-up; tests install their own instance.

#include "engine/reportwindows.h"

#include <QString>
#include <functional>

class TfrmBaseGraph;
class TfrmReportForm;

class PollReportWindows : public ReportWindows {
public:
    void printPoll(const tEcrRpt& report, const PollContext& poll, int destination) override;
    bool showGraph(const tEcrRpt& report, const PollContext& poll) override;
    // The graph window of the poll, filled but not shown; nullptr when the report has none.
    // Throws ReportError when the rows cannot be read.
    static TfrmBaseGraph* makeGraph(const tEcrRpt& report, const PollContext& poll);

    // The graph window of the reports of class `reportClass`: it sets its caption, series
    // and chart options itself; the poll's rows are bound to it here.
    using GraphWindowMaker = std::function<TfrmBaseGraph*()>;
    static void addGraphWindow(const QString& reportClass, GraphWindowMaker make);
    // The print window of the reports of class `reportClass` (one whose template needs
    // handlers of its own); the others print through TfrmReportForm.
    using PrintWindowMaker = std::function<TfrmReportForm*()>;
    static void addPrintWindow(const QString& reportClass, PrintWindowMaker make);
};

void installPollReportWindows();
