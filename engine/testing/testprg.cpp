/*
 * Describes two small register files as constant tables and converts their records between table
 * rows and work-file blocks. A block is a two-byte number followed by up to three 18-byte records.
 * The codec handles single fields, the record methods move one record at a time, and the block
 * methods handle the header and record count. Encoding keeps its progress in m_encoding and
 * m_ended from one EncodeBlock call to the next.
 */
#include "engine/testing/testprg.h"

#include "platform/table/table.h"

namespace {

constexpr int kBlockHeader = 2;

// Offsets and widths must add up to the record size in the layout: 2 + 12 + 4 = 18.
constexpr FieldSpec kDeptFields[] = {
    field::Number("DeptNumber", 0, 2).key(),
    field::Text("Description", 2, 12),
    field::Signed("Price", 14, 4),
};
constexpr IndexSpec kDeptIndexes[] = {{"", "DeptNumber", IndexOption::Primary}};
constexpr FileSpec kDept{.className = "tEcrPrgTestDept",
                         .prgName = "Department",
                         .layout = {kDeptFields, kDeptIndexes, 18},
                         .recordsPerBlock = 3};

// Notes has no place in the register's record, so the size is 4 + 10 + 4 = 18 without it.
constexpr FieldSpec kPluFields[] = {
    field::Number("Code", 0, 4).key(),
    field::Text("Description", 4, 10),
    field::Signed("Price", 14, 4),
    field::PcOnly("Notes", FieldType::String, 20),
};
constexpr IndexSpec kPluIndexes[] = {{"", "Code", IndexOption::Primary}};
constexpr FileSpec kPlu{.className = "tEcrPrgTestPlu",
                        .prgName = "PLU",
                        .layout = {kPluFields, kPluIndexes, 18},
                        .recordsPerBlock = 3,
                        .capabilities = kCapSend | kCapSave | kCapMaintainList | kCapPartialSend | kCapImport | kCapExport,
                        .keepSavedCopy = true};
// Shares class name and layout with kPlu, but lacks the save, maintain, import and export
// capabilities.
constexpr FileSpec kPluChangesOnly{.className = "tEcrPrgTestPlu",
                                   .prgName = "PLU Changes Only",
                                   .layout = kPlu.layout,
                                   .recordsPerBlock = 3,
                                   .capabilities = kCapSend | kCapPartialSend,
                                   .keepSavedCopy = true};

}  // namespace

qint64 TestFieldCodec::readNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const
{
    quint64 value = 0;
    // The lowest byte comes first, so the loop runs from the last byte down: 2C 01 reads as 300.
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(buffer.at(pos + i));
    // Fills the upper bits of a negative number: FE FF at width 2 has bit 15 set and becomes -2.
    // At width 8 there is nothing to fill, and a shift by 64 would be undefined.
    if (isSigned && width < 8 && (value >> (width * 8 - 1)) & 1)
        value |= ~quint64(0) << (width * 8);
    return qint64(value);
}

void TestFieldCodec::writeNumber(QByteArray& buffer, int pos, int width, qint64 value, bool) const
{
    // Bytes beyond the width are dropped, so 65537 at width 2 is written as 1.
    for (int i = 0; i < width; ++i)
        buffer[pos + i] = char((quint64(value) >> (8 * i)) & 0xff);
}

QString TestFieldCodec::readText(const QByteArray& buffer, int pos, int width) const
{
    return QString::fromLatin1(buffer.constData() + pos, width).trimmed();
}

void TestFieldCodec::writeText(QByteArray& buffer, int pos, int width, const QString& text) const
{
    // Pads or cuts to exactly the width, so the replacement cannot shift the fields behind it.
    const QByteArray bytes = text.toLatin1().leftJustified(width, ' ', true);
    buffer.replace(pos, width, bytes);
}

tEcrPrgTest::tEcrPrgTest()
{
    TransferMode = 2;
}

qint64 tEcrPrgTest::ReadNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const
{
    return TestFieldCodec().readNumber(buffer, pos, width, isSigned);
}

void tEcrPrgTest::WriteNumber(QByteArray& buffer, int pos, int width, qint64 value, bool isSigned) const
{
    TestFieldCodec().writeNumber(buffer, pos, width, value, isSigned);
}

QString tEcrPrgTest::ReadText(const QByteArray& buffer, int pos, int width) const
{
    return TestFieldCodec().readText(buffer, pos, width);
}

void tEcrPrgTest::WriteText(QByteArray& buffer, int pos, int width, const QString& text) const
{
    TestFieldCodec().writeText(buffer, pos, width, text);
}

void tEcrPrgTest::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int)
{
    DecodeFields(*row.layout(), TestFieldCodec(), buffer, offset, row);
    offset += row.layout()->size;
}

void tEcrPrgTest::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int)
{
    EncodeFields(*row.layout(), TestFieldCodec(), row, buffer, offset);
    offset += row.layout()->size;
}

void tEcrPrgTest::TblToPrgFl(tWorkFile& workFile, platform::Table& table, bool newFile)
{
    // The same object may encode more than once; an m_ended left from the previous run would stop
    // the new file before its first block.
    m_encoding = false;
    m_ended = false;
    tEcrPrg::TblToPrgFl(workFile, table, newFile);
}

void tEcrPrgTest::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // The header is taken off before counting: a full block of 56 bytes leaves 54, which is three
    // records of 18.
    const int count = CheckRecordCount(int(block.size()) - kBlockHeader, GetRecordSize(), GetRecordsPerBlock());
    DecodeRecords(dataSet, block, kBlockHeader, count);
}

void tEcrPrgTest::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    if (m_ended)
        return;   // length stays 0: the file is complete
    // Rewinds only for the first block; later calls carry on from the row where the last one
    // stopped.
    if (!m_encoding)
        dataSet.first();
    m_encoding = true;
    ++blockNo;
    WriteNumber(block, 0, kBlockHeader, blockNo, false);
    const int count = EncodeRecords(block, kBlockHeader, dataSet, GetRecordsPerBlock());
    // The end shows only when no record is left, so a last block holding just its header is still
    // written. Seven rows give lengths 56, 56, 20 and 2.
    m_ended = count == 0;
    length = kBlockHeader + count * GetRecordSize();
}

const FileSpec* tEcrPrgTestDept::Spec() const { return &kDept; }

const FileSpec* tEcrPrgTestPlu::Spec() const { return m_changesOnly ? &kPluChangesOnly : &kPlu; }
