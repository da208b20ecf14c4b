#pragma once
// The graph of the "Credit Card Sales" report: "Credit Card Sales Information", a bar of its
// own colour for each card in card order, named by the card and as high as its amount, the
// amounts in money format and each bar's value in the legend.
#include "shell/report/tfrmbasegraph.h"

class TfrmEcrRptTEC1595CreditCardGraph : public TfrmBaseGraph {
    Q_OBJECT
public:
    explicit TfrmEcrRptTEC1595CreditCardGraph(QWidget* parent = nullptr);
};
