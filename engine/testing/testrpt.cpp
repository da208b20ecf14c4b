#include "engine/testing/testrpt.h"

#include "engine/testing/testprg.h"
#include "platform/table/table.h"

FieldDefs tEcrRptTestSales::GetFieldDefs() const
{
    FieldDefs defs;
    AddFieldDef(1, QStringLiteral("PollId"), FieldType::Integer, 0, true, defs);
    AddFieldDef(2, QStringLiteral("Code"), FieldType::Integer, 0, true, defs);
    AddFieldDef(3, QStringLiteral("Amount"), FieldType::Integer, 0, false, defs);
    AddFieldDef(4, QStringLiteral("Quantity"), FieldType::Integer, 0, false, defs);
    return defs;
}

IndexDefs tEcrRptTestSales::GetIndexDefs() const
{
    IndexDefs defs;
    AddIndexDef(1, QString(), QStringLiteral("PollId;Code"), IndexOption::Primary, defs);
    return defs;
}

std::unique_ptr<tEcrPrg> tEcrRptTestSales::CreateProgramObject() const
{
    return std::make_unique<tEcrPrgTestDept>();
}

qint64 tEcrRptTestSales::ReadDecimal(const QByteArray& data, int pos, int width) const
{
    return ReadTestNumber(data, pos, width, true);
}

void tEcrRptTestSales::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    const int count = GetRecordCount(int(block.size()), GetRecordSize(), 10);
    int offset = 0;
    for (int i = 0; i < count; ++i)
        ParseRecord(table, block, i, offset);
}

void tEcrRptTestSales::ParseRecord(platform::Table& table, const QByteArray& data, int, int& offset)
{
    table.append();
    table.setValue(QStringLiteral("PollId"), PollId);
    table.setValue(QStringLiteral("Code"), ReadDecimal(data, offset, 2) & 0xffff);
    table.setValue(QStringLiteral("Amount"), ReadDecimal(data, offset + 2, 4));
    table.post();
    offset += GetRecordSize();
}
