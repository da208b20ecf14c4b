#pragma once
// The TEC 1595's financial lines: "Financial" (letter "A", one row a line), "Cashier" ("D",
// the same lines once per cashier) and "Salesperson" ("E", each salesperson's sales).
//
// Line n of the financial report is named by the financial report item whose code is n
// (files/messages.h). Most lines keep their count as read; the quantity lines (grand sales,
// net sales, discounts, currencies ...) in hundredths.
//
// The register sends 92 records per cashier: two name records (type 35, six characters of
// the name each, the cashier's number at 4) as lines 1 and 2, the cashier's financial lines
// 3 to 91, and a closing line 92; lines 3 to 91 are stored, each with the cashier's number
// and twelve-character name. A salesperson's heading (type 33) is line 3 and carries the
// salesperson's sales ("GS"); the lines after it are 4, 5 ... ("RTN", "NS WITHOUT TAX", "NS
// WITH TAX" by their kind at 4); count lines (type 36) are not stored but take their line.
// The Salesperson report has no period-to-date reading.
//
// Where the register's documents leave a choice: a cashier's lines before any name record
// of the reading, and a name record on a line other than 1 or 2, belong to no cashier known
// to the reading: they are counted as lines (the register's 92-line cycle stays in step)
// but change nothing stored, and the poll notes them.
#include "protocols/tec/tecfaces.h"

class tEcrRptTEC1595Financial : public tEcrRptTEC1595 {
public:
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return 'A'; }
    void OpenLookupTables() override;
    void CloseLookupTables() override;
    // The text of financial line `line`: the item whose Code is `line` in `items`; empty
    // without one.
    static QString LineText(platform::Table* items, int line);

protected:
    void DecodeRecords(platform::Table& table, const QByteArray& block) override;
    std::unique_ptr<platform::Table> m_items;
};

class tEcrRptTEC1595Cashier final : public tEcrRptTEC1595Financial {
public:
    static constexpr int kLinesPerCashier = 92;
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return 'D'; }

protected:
    void StartReading() override;
    void DecodeRecords(platform::Table& table, const QByteArray& block) override;

private:
    int m_lineNo = 0;
    int m_currentId = 0;
    QString m_currentName;
};

class tEcrRptTEC1595SalesPerson final : public tEcrRptTEC1595 {
public:
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return 'E'; }
    // X and Z only: the register keeps no period-to-date salesperson totals.
    char GetRequestCode(int k) const override;
    void OpenLookupTables() override;
    void CloseLookupTables() override;

protected:
    void StartReading() override;
    void DecodeRecords(platform::Table& table, const QByteArray& block) override;

private:
    int m_lineNo = 0;
    int m_currentId = 0;
    std::unique_ptr<platform::Table> m_names;
};
