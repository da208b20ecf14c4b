#pragma once
// How a report object reaches the windows that print and chart a stored poll: the shell
// installs the service (the report form and graph window); headless nothing is installed,
// a print fails and no report has a graph. The report classes themselves stay free of
// widgets.
#include "platform/desktop/serviceslot.h"

class tEcrRpt;
struct PollContext;

class ReportWindows {
public:
    virtual ~ReportWindows() = default;
    // Prints the poll through the report's template: 0 preview, 1 printer. Throws
    // std::runtime_error (the report windows' ReportError) when nothing could be printed.
    virtual void printPoll(const tEcrRpt& report, const PollContext& poll, int destination);
    // Opens the report's graph of the poll; false when the report has none.
    virtual bool showGraph(const tEcrRpt& report, const PollContext& poll);
};

platform::ServiceSlot<ReportWindows>& reportWindowsSlot();
inline ReportWindows& reportWindows()
{
    return reportWindowsSlot().get();
}
