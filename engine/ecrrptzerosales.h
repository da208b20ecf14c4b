#pragma once
// A zero sales report: the items (or departments) without sales are its point, so it prints
// every row whatever Zero Skip says. Any family's report class becomes one as
// EcrRptZeroSales<itsReport>.
#include "engine/pollcontext.h"

template <class Report>
class EcrRptZeroSales : public Report {
public:
    void PrintReport(int destination, const PollContext& poll) override
    {
        PollContext everyRow = poll;
        everyRow.zeroSkip = false;
        Report::PrintReport(destination, everyRow);
    }
};
