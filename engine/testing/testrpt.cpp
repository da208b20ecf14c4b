/*
 * Turns a received block of sales records into table rows. ProcessBlock works out the record count
 * from the block's length and hands ParseRecord a running offset, while DecodeRecord fills one row
 * through the shared field codec and moves its offset on by the record size. The static spec at
 * the top supplies that size and the fields.
 */
#include "engine/testing/testrpt.h"

#include "engine/testing/testprg.h"

namespace {

// Code fills bytes 0 and 1 and Amount bytes 2 to 5, which makes the 6 given in kSales; the two
// must change together, since DecodeRecord steps by that size.
constexpr FieldSpec kSalesFields[] = {
    field::PcOnly("PollId", FieldType::Integer).key(),
    field::Number("Code", 0, 2).key(),
    field::Signed("Amount", 2, 4),
    field::PcOnly("Quantity", FieldType::Integer),
};
constexpr IndexSpec kSalesIndexes[] = {{"", "PollId;Code", IndexOption::Primary}};
constexpr ReportSpec kSales{.className = "tEcrRptTestSales",
                            .reportName = "Sales",
                            .layout = {kSalesFields, kSalesIndexes, 6},
                            .recordsPerBlock = 10,
                            .keyFields = "Code",
                            .displayFields = "Code;Amount",
                            .sumFields = "Amount",
                            .graphFields = "Code;Amount",
                            .templateName = "TestSales.rtm"};

}  // namespace

const ReportSpec* tEcrRptTestSales::Spec() const { return &kSales; }

std::unique_ptr<tEcrPrg> tEcrRptTestSales::CreateProgramObject() const
{
    return std::make_unique<tEcrPrgTestDept>();
}

qint64 tEcrRptTestSales::ReadDecimal(const QByteArray& data, int pos, int width) const
{
    // Read as signed, so an amount stored as FF FF FF FF is -1 and not 4294967295.
    return TestFieldCodec().readNumber(data, pos, width, true);
}

void tEcrRptTestSales::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    const int count = GetRecordCount(int(block.size()), GetRecordSize(), Spec()->recordsPerBlock);
    int offset = 0;
    for (int i = 0; i < count; ++i)
        ParseRecord(table, block, i, offset);
}

void tEcrRptTestSales::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int)
{
    DecodeFields(*row.layout(), TestFieldCodec(), data, offset, row);
    offset += row.layout()->size;
}
