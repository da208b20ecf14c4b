#pragma once
// "PBLU" (report file 145, job "80", parameter "8000"): one 420-character record an entry of
// the register's PBLU file: its number, cashier, discount flag, slip print line, status
// bits and forty totals. Each record gives 41 rows: the entry's header (Number 0) and its
// totals (Number 8 to 47, each with its fixed text). Amounts are in thousandths; the two
// counts (44, 45) in tenths when the register counts fractional quantities. The cashier is
// named from the machine's cashier table by cashier number.
#include "registers/sharp410/reports/tecrrptsharp410.h"

#include <QHash>
#include <optional>

class tEcrRptSharp410PBLU : public tEcrRptSharp410 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("80"); }
    QString GetRequestParam() const override { return QStringLiteral("8000"); }
    void OpenLookupTables() override;
    void CloseLookupTables() override;

    // The 41 rows of the record at `offset`.
    QList<RecordRow> DecodeEntry(const QByteArray& data, int offset);

protected:
    void StoreRecord(platform::Table& table, const QByteArray& block, int offset, int index, bool intoHeaderRow) override;
    // Where the record keeps the cashier number.
    virtual int CashierOffset() const { return 8; }

private:
    std::optional<QHash<int, QString>> m_cashierNames;
};

// The second ROM's: its own table, the cashier at 14, the second ROM's SRV parameters.
class tEcrRptSharp410PBLU2A : public tEcrRptSharp410PBLU {
public:
    const ReportSpec* Spec() const override;

protected:
    int CashierOffset() const override { return 14; }
    QString SrvParametersClass() const override { return ModelPrgClass("SrvParameters2A"); }
};
