#pragma once
// "Cashier" (report file 82, job "50"): one 20-character record a line of a cashier's
// totals: the register's function code (4 hex digits), the amount in cents (9 digits and a
// sign) and the count (5 digits and a sign). Code 3001 starts the next cashier's lines; the
// cashiers are numbered by counting those, and named by that number as the record number of
// the machine's cashier table (in cashier-number order). Each line takes its text from the
// machine's transaction texts by code. Lines ahead of the first 3001 belong to cashier 0,
// "Undefined".
#include "registers/sharp410/reports/tecrrptsharp410.h"

#include <QHash>
#include <optional>

class tEcrRptSharp410Cashier : public tEcrRptSharp410 {
public:
    static constexpr int kCashierStart = 0x3001;

    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("50"); }
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;
    void OpenLookupTables() override;
    void CloseLookupTables() override;

private:
    struct Lookups {
        QStringList names;           // by record number - 1
        QHash<int, QString> texts;   // by function code
    };
    std::optional<Lookups> m_lookups;
    int m_cashierCounter = 0;
};
