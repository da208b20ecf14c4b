#pragma once
// The Transaction report's print window. Its template shows the grand-total rows
// ("Current GT 1" .. "Current Training") through the variable vGTAmount in place of the
// stored amount (ppDBText2): for a consolidated poll the grand totals of the last poll the
// consolidation summed, since grand totals do not add up over polls; for a single poll its
// own. A grand-total row with no such row to show keeps its own amount. "DBPipeline2" is
// the report's table, unfiltered.
#include "shell/report/tfrmreportform.h"

class TfrmEcrRptSharp410Trans : public TfrmReportForm {
    Q_OBJECT
public:
    explicit TfrmEcrRptSharp410Trans(QObject* owner = nullptr);

    // The poll whose grand totals a print of `poll` shows.
    static int GrandTotalPoll(const PollContext& poll);

protected:
    void bindLookup(const PollPrint& job) override;

private:
    // What vGTAmount shows on a row of `description` whose own amount is `ownAmount`.
    QVariant grandTotalOf(const QString& description, const QVariant& ownAmount);

    int m_grandTotalPoll = 0;
};
