#pragma once
// The bar graphs of the Sharp 600's department, department-group and hourly reports: one
// bar a row of the poll, each its own colour, values as dollars, the legend naming each bar
// with its value, the title bold italic. One form, three names (the
// poll browser opens a report's graph by the report's class).
#include "shell/report/tfrmbasegraph.h"

struct Sharp600GraphSpec {
    const char* caption;   // the window's
    const char* title;     // the chart's
    const char* labelField;
    bool percentMarks;     // marks (hidden until shown) give each bar's label and share
    bool gradient;         // bars shaded to white, 80 percent of their category wide
    const char* labelFormat = "";   // the labels' display format
};

class Sharp600BarGraph : public TfrmBaseGraph {
    Q_OBJECT
public:
    static constexpr const char* kMoneyFormat = "$###,###,##0.00";
    explicit Sharp600BarGraph(const Sharp600GraphSpec& spec, QWidget* parent = nullptr);
};

class TfrmEcrRptSharp600DeptGraph : public Sharp600BarGraph {
    Q_OBJECT
public:
    explicit TfrmEcrRptSharp600DeptGraph(QWidget* parent = nullptr);
};

class TfrmEcrRptSharp600DeptGroupGraph : public Sharp600BarGraph {
    Q_OBJECT
public:
    explicit TfrmEcrRptSharp600DeptGroupGraph(QWidget* parent = nullptr);
};

// Only the periods with an amount: a period of counts alone has no bar.
class TfrmEcrRptSharp600HourlyGraph : public Sharp600BarGraph {
    Q_OBJECT
public:
    explicit TfrmEcrRptSharp600HourlyGraph(QWidget* parent = nullptr);
};

void RegisterSharp600ReportScreens();
