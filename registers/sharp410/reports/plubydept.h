#pragma once
// "PLU By Department" (report file 17, job "20"): the PLU report's records filed under the
// department the machine's PLU programming gives each item when the poll is stored (0 for an
// item it does not hold), so the printout runs department by department. The second ROM's
// codes are split by their type prefix and looked up by code and type, as the PLU file keeps
// them: an EAN-13 is found under its own department, and a PLU 12345 and a UPC-E 012345 stay
// two rows.
#include "registers/sharp410/reports/plu.h"

#include <QHash>
#include <optional>

class tEcrRptSharp410PLUByDept : public tEcrRptSharp410PLU {
public:
    const ReportSpec* Spec() const override;
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;
    void OpenLookupTables() override;
    void CloseLookupTables() override { m_departments.reset(); }
    // Every printout reads the department table of the poll's machine beside its rows.
    std::optional<PrintLookup> GetPrintLookup(const PollContext& poll) const override
    {
        return ProgramTableOfPoll(poll, {QStringLiteral("DeptNumber")});
    }

protected:
    QString ProgramClass() const override { return ModelPrgClass("Dept"); }
    // The PLU file whose rows give the departments, and whether it keys on a code type.
    virtual QString PluClass() const { return ModelPrgClass("PLU"); }
    // The department of the item `code` of `type` (0 on the first ROM); 0 when unknown.
    int DepartmentOf(qint64 code, int type);

private:
    std::optional<QHash<QPair<qint64, int>, int>> m_departments;
};

class tEcrRptSharp410PLUByDept2A : public tEcrRptSharp410PLUByDept {
public:
    const ReportSpec* Spec() const override;
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

protected:
    QString SrvParametersClass() const override { return ModelPrgClass("SrvParameters2A"); }
    QString ProgramClass() const override { return ModelPrgClass("Dept2A"); }
    QString PluClass() const override { return ModelPrgClass("PLU2A"); }
};
