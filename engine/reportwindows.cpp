/*
 * Gives the fallback behind the slot: printing throws and charting reports no graph.
 */
#include "engine/reportwindows.h"

#include <stdexcept>

void ReportWindows::printPoll(const tEcrRpt&, const PollContext&, int)
{
    throw std::runtime_error("No report windows are installed");
}

bool ReportWindows::showGraph(const tEcrRpt&, const PollContext&)
{
    return false;
}

platform::ServiceSlot<ReportWindows>& reportWindowsSlot()
{
    // Built before the slot that takes it, so it is destroyed later.
    static ReportWindows none;
    static platform::ServiceSlot<ReportWindows> slot(none);
    return slot;
}
