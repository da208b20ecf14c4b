#pragma once
// The print windows of the Sharp 600's (and 700's) PLU and transaction reports. Their
// templates keep the component names the handlers reach:
//
//   PLU/UPC, PLU/UPC By Dept   ppDetailBand1, ppDBText2 (the item's name on level 1),
//                              lblLevelDesc (the price level's name above it, same place)
//   Transactions               ppDetailBand1, ppDBText2 (the amount), vGTAmount
//
// A PLU row's name: a plain print shows the row's own Description (the decoder wrote the
// level's name there already); a consolidated print names each line from the PLU table of
// the poll's machine linked as "DBPipeline2" (PriceName2 to PriceName6 above level 1), and
// keeps the row's own where that table has no such item. Only a consolidated print links
// the PLU table. An item is its code and its form: the link gives the rows of the line's
// code, and the line's Type (the form's text) picks the row of that form (the table keeps
// the form's number).
#include "registers/sharp410/screens/tfrmtrans.h"

class ReportEngine;

class TfrmEcrRptSharp600PLU : public TfrmReportForm {
    Q_OBJECT
public:
    explicit TfrmEcrRptSharp600PLU(QObject* owner = nullptr);

    // The column of the PLU table that names level `level`; empty for level 1 (and below)
    // and past the six levels the table names ("Description" then).
    static QString LevelNameColumn(int level);

protected:
    void bindLookup(const PollPrint& job) override;

private:
    // The name the current row prints with, given the name the item shows unchanged.
    QString nameOf(const ReportEngine& engine, const QString& own);
    // Whether the linked PLU table stands on the current line's item: of the rows of its
    // code, the one of its form (a line of no form has none).
    bool onItemRow(const ReportEngine& engine);

    bool m_namesLinked = false;
    bool m_formsLinked = false;   // both tables have Type: the form picks the row too
};

class TfrmEcrRptSharp600PLUByDept : public TfrmEcrRptSharp600PLU {
    Q_OBJECT
public:
    explicit TfrmEcrRptSharp600PLUByDept(QObject* owner = nullptr);
};

// "CONS. GT 1", "CONS. GT 2", "CONS. GT 3" and "CONS. TRAIN GT" show vGTAmount: on a
// consolidated print the latest poll's totals (they are running totals). The lines print
// in the register's order (their line number, Function), the grand totals after them.
class TfrmEcrRptSharp600Trans : public TfrmSharpTransForm {
    Q_OBJECT
public:
    explicit TfrmEcrRptSharp600Trans(QObject* owner = nullptr);

protected:
    QString rowOrder() const override;
};

void RegisterSharp600ReportForms();
