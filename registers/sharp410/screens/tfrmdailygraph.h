#pragma once
// "Daily Sales Information": the days of one Daily Net poll as a pie, a slice per day
// (its date) sized by its net amount, with the values in the legend on the right; the days
// below 2 % of the period's net share one slice, "Other".
#include "shell/report/tfrmbasegraph.h"

class TfrmEcrRptSharp410DailyGraph : public TfrmBaseGraph {
    Q_OBJECT
public:
    static constexpr double kOtherBelowPercent = 2;

    explicit TfrmEcrRptSharp410DailyGraph(QWidget* parent = nullptr);
};
