#pragma once
// The Hourly report's print window, whose template's "Avg./Customer" column (ppVariable1)
// is each period's amount per customer, and its graph: "Hourly Sales Information", a bar
// of its own colour for each period, as high as the period's amount.
#include "shell/report/tfrmbasegraph.h"
#include "shell/report/tfrmreportform.h"

class TfrmEcrRptSharp410Hourly : public TfrmReportForm {
    Q_OBJECT
public:
    explicit TfrmEcrRptSharp410Hourly(QObject* owner = nullptr);

    // Amount / Quantity of the row; 0 for a period without customers.
    static double AverageOf(const QVariant& amount, const QVariant& quantity);
};

class TfrmEcrRptSharp410HourlyGraph : public TfrmBaseGraph {
    Q_OBJECT
public:
    explicit TfrmEcrRptSharp410HourlyGraph(QWidget* parent = nullptr);
};
