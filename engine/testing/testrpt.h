#pragma once
// The report of the test register family: "Sales", blocks of 6-byte records
// [Code: uint16 LE][Amount: int32 LE], at most 10 a block. Its table also has a Quantity
// column the records leave empty (so prints can skip rows without amount), its template is
// "TestSales.rtm" and its graph one bar of Amount per Code.
#include "engine/ecrrpt.h"

class tEcrRptTestSales : public tEcrRpt {
public:
    const ReportSpec* Spec() const override;
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
    qint64 ReadDecimal(const QByteArray& data, int pos, int width) const override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;
};
