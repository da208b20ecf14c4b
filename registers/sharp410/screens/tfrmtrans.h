#pragma once
// The transaction report's print window of the Sharp registers. Its template shows the
// grand-total rows through the variable vGTAmount in place of the stored amount (ppDBText2):
// for a consolidated poll the grand totals of the last poll the consolidation summed, since
// grand totals do not add up over polls; for a single poll, and for a grand-total row the
// last poll does not have, the row's own amount. "DBPipeline2" is the report's table,
// unfiltered. A model gives the descriptions its grand-total rows carry.
#include "shell/report/tfrmreportform.h"

class TfrmSharpTransForm : public TfrmReportForm {
    Q_OBJECT
public:
    using GrandTotalTest = bool (*)(const QString& description);
    TfrmSharpTransForm(QObject* owner, GrandTotalTest isGrandTotal);

    // The poll whose grand totals a print of `poll` shows; 0: each row its own.
    static int GrandTotalPoll(const PollContext& poll);

protected:
    void bindLookup(const PollPrint& job) override;

private:
    // What vGTAmount shows on a row of `description` whose own amount is `ownAmount`.
    QVariant grandTotalOf(const QString& description, const QVariant& ownAmount);

    GrandTotalTest m_isGrandTotal;
    int m_grandTotalPoll = 0;
};

// The Sharp 410's ("Current GT 1" .. "Current Training").
class TfrmEcrRptSharp410Trans : public TfrmSharpTransForm {
    Q_OBJECT
public:
    explicit TfrmEcrRptSharp410Trans(QObject* owner = nullptr);
};
