#include "engine/testing/testprg.h"

#include "platform/table/table.h"

namespace {
constexpr int kBlockHeader = 2;
}

tEcrPrgTest::tEcrPrgTest()
{
    TransferMode = 2;
}

qint64 tEcrPrgTest::ReadNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const
{
    return ReadTestNumber(buffer, pos, width, isSigned);
}

qint64 ReadTestNumber(const QByteArray& buffer, int pos, int width, bool isSigned)
{
    quint64 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(buffer.at(pos + i));
    if (isSigned && width < 8 && (value >> (width * 8 - 1)) & 1)
        value |= ~quint64(0) << (width * 8);
    return qint64(value);
}

void tEcrPrgTest::WriteNumber(QByteArray& buffer, int pos, int width, qint64 value, bool) const
{
    for (int i = 0; i < width; ++i)
        buffer[pos + i] = char((quint64(value) >> (8 * i)) & 0xff);
}

QString tEcrPrgTest::ReadText(const QByteArray& buffer, int pos, int width) const
{
    return QString::fromLatin1(buffer.mid(pos, width)).trimmed();
}

void tEcrPrgTest::WriteText(QByteArray& buffer, int pos, int width, const QString& text) const
{
    const QByteArray bytes = text.toLatin1().leftJustified(width, ' ', true);
    buffer.replace(pos, width, bytes);
}

int tEcrPrgTest::GetRecordSize() const
{
    int size = 0;
    for (const Column& c : RecordLayout())
        size += c.width;
    return size;
}

void tEcrPrgTest::DecodeRecord(platform::Table& dataSet, const QByteArray& buffer, int& offset, int)
{
    for (const Column& c : RecordLayout()) {
        dataSet.setValue(c.field, c.text ? QVariant(ReadText(buffer, offset, c.width))
                                         : QVariant(ReadNumber(buffer, offset, c.width, c.isSigned)));
        offset += c.width;
    }
}

void tEcrPrgTest::EncodeRecord(QByteArray& buffer, platform::Table& dataSet, int& offset, int)
{
    for (const Column& c : RecordLayout()) {
        const QVariant value = dataSet.value(c.field);
        if (c.text)
            WriteText(buffer, offset, c.width, value.toString());
        else
            WriteNumber(buffer, offset, c.width, value.toLongLong(), c.isSigned);
        offset += c.width;
    }
}

void tEcrPrgTest::TblToPrgFl(tWorkFile& workFile, platform::Table& table, bool newFile)
{
    m_encoding = false;
    m_ended = false;
    tEcrPrg::TblToPrgFl(workFile, table, newFile);
}

void tEcrPrgTest::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    const int count = CheckRecordCount(int(block.size()) - kBlockHeader, GetRecordSize(), GetRecordsPerBlock());
    int offset = kBlockHeader;
    for (int i = 0; i < count; ++i) {
        dataSet.append();
        DecodeRecord(dataSet, block, offset, i);
        dataSet.post();
    }
}

void tEcrPrgTest::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    if (m_ended)
        return;   // length stays 0: the file is complete
    bool more = m_encoding ? !dataSet.eof() : dataSet.first();
    m_encoding = true;
    ++blockNo;
    WriteNumber(block, 0, kBlockHeader, blockNo, false);
    int offset = kBlockHeader;
    for (int i = 0; more && i < GetRecordsPerBlock(); ++i) {
        EncodeRecord(block, dataSet, offset, i);
        more = dataSet.next();
    }
    m_ended = offset == kBlockHeader;
    length = offset;
}

FieldDefs tEcrPrgTestDept::GetFieldDefs() const
{
    FieldDefs defs;
    AddFieldDef(1, QStringLiteral("DeptNumber"), FieldType::Integer, 0, true, defs);
    AddFieldDef(2, QStringLiteral("Description"), FieldType::String, 12, false, defs);
    AddFieldDef(3, QStringLiteral("Price"), FieldType::Integer, 0, false, defs);
    return defs;
}

IndexDefs tEcrPrgTestDept::GetIndexDefs() const
{
    IndexDefs defs;
    AddIndexDef(1, QString(), QStringLiteral("DeptNumber"), IndexOption::Primary, defs);
    return defs;
}

QList<tEcrPrgTest::Column> tEcrPrgTestDept::RecordLayout() const
{
    return {{QStringLiteral("DeptNumber"), 2}, {QStringLiteral("Description"), 12, true}, {QStringLiteral("Price"), 4, false, true}};
}

QString tEcrPrgTestPlu::GetPrgName() const
{
    return m_changesOnly ? QStringLiteral("PLU Changes Only") : QStringLiteral("PLU");
}

quint8 tEcrPrgTestPlu::GetCapabilities() const
{
    return m_changesOnly ? quint8(kCapSend | kCapPartialSend) : quint8(tEcrPrg::GetCapabilities() | kCapPartialSend);
}

void tEcrPrgTestPlu::MergeSavedCopy(platform::Table& savedTable, platform::Table& table)
{
    for (bool more = table.first(); more; more = table.next()) {
        if (!savedTable.findKey({table.value(QStringLiteral("Code"))}))
            continue;
        table.edit();
        table.setValue(QStringLiteral("Notes"), savedTable.value(QStringLiteral("Notes")));
        table.post();
    }
}

FieldDefs tEcrPrgTestPlu::GetFieldDefs() const
{
    FieldDefs defs;
    AddFieldDef(1, QStringLiteral("Code"), FieldType::Integer, 0, true, defs);
    AddFieldDef(2, QStringLiteral("Description"), FieldType::String, 10, false, defs);
    AddFieldDef(3, QStringLiteral("Price"), FieldType::Integer, 0, false, defs);
    AddFieldDef(4, QStringLiteral("Notes"), FieldType::String, 20, false, defs);
    return defs;
}

IndexDefs tEcrPrgTestPlu::GetIndexDefs() const
{
    IndexDefs defs;
    AddIndexDef(1, QString(), QStringLiteral("Code"), IndexOption::Primary, defs);
    return defs;
}

QList<tEcrPrgTest::Column> tEcrPrgTestPlu::RecordLayout() const
{
    return {{QStringLiteral("Code"), 4}, {QStringLiteral("Description"), 10, true}, {QStringLiteral("Price"), 4, false, true}};
}
