#pragma once
// The report of the test register family: "Sales", blocks of 6-byte records
// [Code: uint16 LE][Amount: int32 LE], at most 10 a block. Its table also has a Quantity
// column the records leave empty (so prints can skip rows without amount), its template is
// "TestSales.rtm" and its graph one bar of Amount per Code.
#include "engine/ecrrpt.h"

class tEcrRptTestSales : public tEcrRpt {
public:
    QString ClassName() const override { return QStringLiteral("tEcrRptTestSales"); }
    QString GetReportName() const override { return QStringLiteral("Sales"); }
    int GetRecordSize() const override { return 6; }
    QStringList BuildKeyFields() const override { return {QStringLiteral("Code")}; }
    QStringList BuildSumFields() const override { return {QStringLiteral("Amount")}; }
    QStringList BuildDisplayFields() const override { return {QStringLiteral("Code"), QStringLiteral("Amount")}; }
    QString GetTemplateName() const override { return QStringLiteral("TestSales.rtm"); }
    QStringList GetGraphFields() const override { return {QStringLiteral("Code"), QStringLiteral("Amount")}; }
    FieldDefs GetFieldDefs() const override;
    IndexDefs GetIndexDefs() const override;
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
    qint64 ReadDecimal(const QByteArray& data, int pos, int width) const override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;
};
