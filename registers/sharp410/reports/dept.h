#pragma once
// The department reports (report file 1): "Department" (job "10"), one 52-character record
// a department: its number, 16 characters of description, the amount in cents (9 digits and
// a sign) and the count (7 digits and a sign), in thousandths when the register counts
// fractional quantities (its SRV parameters). "Dept Zero Sales" asks for the departments
// without sales and prints all of them whatever Zero Skip says. "Dept/Trans Z" resets the
// department and transaction totals: it keeps one row per poll and none of the register's
// data, only the Z counter of its AllPolls row.
#include "registers/sharp410/reports/tecrrptsharp410.h"

class tEcrRptSharp410Dept : public tEcrRptSharp410 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("10"); }
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;
};

// The second ROM's department report: its own table, the second ROM's SRV parameters.
class tEcrRptSharp410Dept2A : public tEcrRptSharp410Dept {
public:
    const ReportSpec* Spec() const override;

protected:
    QString SrvParametersClass() const override { return ModelPrgClass("SrvParameters2A"); }
};

// One class for both ROMs: it reads the SRV parameters of its machine's ROM.
class tEcrRptSharp410DeptZero : public tEcrRptSharp410ZeroSales<tEcrRptSharp410Dept> {
public:
    const ReportSpec* Spec() const override;

protected:
    QString SrvParametersClass() const override;
};

class tEcrRptSharp410DeptTransZ : public tEcrRptSharp410 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("00"); }
    // The first header leaves the poll's one row; nothing else is stored.
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void PrintReport(int, const PollContext&) override {}
};
