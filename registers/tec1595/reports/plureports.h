#pragma once
// The TEC 1595's sales by PLU (letter "7"): "PLU", and "PLU By Department" over the same
// records in a table kept in department order. A PLU record (type 34) names the PLU (its
// 14-digit code at 9) and its department (at 4); each sales line (type 31) after it becomes a
// row of that PLU, with its description from the machine's PLU table and its department's
// name from the department table (left empty where the tables have none). Count lines (36)
// and lines before any PLU record are not stored. Only the register's data replies ("M", and
// "E" on the last) are read: the answers that open a "Consolidate Report Only" reading are
// passed over by their mark. A consolidated poll prints with the PLU table of the poll's
// machine beside it ("DBPipeline2", linked on PLUCode).
#include "protocols/tec/tecfaces.h"

class tEcrRptTEC1595PLU : public tEcrRptTEC1595 {
public:
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return '7'; }
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
    std::optional<PrintLookup> GetPrintLookup(const PollContext& poll) const override;
    void OpenLookupTables() override;
    void CloseLookupTables() override;

protected:
    bool TakesBlock(const QByteArray& block) override;
    void StartReading() override;
    void DecodeRecords(platform::Table& table, const QByteArray& block) override;

private:
    int m_currentId = 0;
    qint64 m_currentPluCode = 0;
    std::unique_ptr<platform::Table> m_plus, m_depts;
};

class tEcrRptTEC1595PLUByDept : public tEcrRptTEC1595PLU {
public:
    const ReportSpec* Spec() const override;
};
