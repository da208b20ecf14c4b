/*
 * Turns rows into Sharp block texts and received Sharp packets back into rows, for one small
 * program file and one report. Sending goes from the table through SharpTestBlocks into the work
 * file as bare texts. Receiving goes through recordsOf, which expects whole packets with STX,
 * sequence digit, check characters and CR, so a work file written here for sending cannot be read
 * back by PrgFlToTbl.
 */
#include "protocols/sharp/testing/sharptestfiles.h"

#include "engine/ecrregistry.h"
#include "engine/tableschema.h"
#include "engine/workfile.h"
#include "platform/table/table.h"

namespace {

// The file number is hex but the block number decimal: file 0x2A, block 1, marked last, gives
// "2A000101/".
QByteArray header(int fileNumber, int blockNo, bool last)
{
    return QByteArray::number(fileNumber, 16).toUpper().rightJustified(2, '0')
           + QByteArray::number(blockNo).rightJustified(4, '0') + '0' + (last ? '1' : '0') + '/';
}

// The records of a received packet (STX, seq digit, text, check, CR); none in a header.
QList<QPair<int, QString>> recordsOf(const QByteArray& packet)
{
    QList<QPair<int, QString>> records;
    // The 5 counts STX and the sequence digit in front plus the two check characters and CR at the
    // end.
    const QByteArray text = packet.mid(2, packet.size() - 5);
    for (const QByteArray& record : text.mid(text.indexOf('/') + 1).split(';')) {
        const qsizetype comma = record.indexOf(',');
        // The first comma ends the code, so a name may hold commas but not a semicolon. The empty
        // piece after the last ";" has no comma and drops out here, as does the empty text of a
        // header.
        if (comma > 0)
            records.append({record.left(comma).toInt(), QString::fromLatin1(record.mid(comma + 1))});
    }
    return records;
}

} // namespace

QList<QByteArray> SharpTestBlocks(int fileNumber, const QList<QPair<int, QString>>& records, int perBlock)
{
    // With no records the header is the whole result, and its last-block mark stays "0".
    QList<QByteArray> blocks{header(fileNumber, 0, false)};
    for (int i = 0; i < records.size(); i += perBlock) {
        // The header took number 0, so the list's size is the next block's number. Three records
        // at two per block: i = 0 tests 2 >= 3, not last; i = 2 tests 4 >= 3, so block 2 is last.
        QByteArray block = header(fileNumber, int(blocks.size()), i + perBlock >= records.size());
        for (int j = i; j < std::min<int>(i + perBlock, int(records.size())); ++j)
            block += QByteArray::number(records[j].first) + ',' + records[j].second.toLatin1() + ';';
        blocks << block;
    }
    return blocks;
}

FieldDefs tEcrPrgSharpTestFile::GetFieldDefs() const
{
    FieldDefs defs;
    AddFieldDef(1, QStringLiteral("Code"), FieldType::Integer, 0, true, defs);
    AddFieldDef(2, QStringLiteral("Name"), FieldType::String, 20, false, defs);
    AddFieldDef(3, QStringLiteral("DtModified"), FieldType::DateTime, 0, false, defs);
    AddFieldDef(4, QStringLiteral("Changed"), FieldType::Boolean, 0, false, defs);
    return defs;
}

IndexDefs tEcrPrgSharpTestFile::GetIndexDefs() const
{
    IndexDefs defs;
    AddIndexDef(1, QString(), QStringLiteral("Code"), IndexOption::Primary, defs);
    return defs;
}

void tEcrPrgSharpTestFile::openTable(platform::Table& table) const
{
    if (table.isOpen())
        return;
    if (!CreateOrRestructureTable(table.folder(), GetFieldDefs(), GetIndexDefs(), table.name()))
        throw std::runtime_error(("Cannot create " + table.name()).toStdString());
    table.open();
}

void tEcrPrgSharpTestFile::PrgFlToTbl(tWorkFile& workFile, platform::Table& table)
{
    openTable(table);
    ReceivedBlockCount = workFile.openForReading();
    // The received file replaces the table's rows; it is not merged with them.
    table.emptyTable();
    for (QByteArray block; workFile.readBlock(block);) {
        for (const auto& [code, name] : recordsOf(block)) {
            table.append();
            table.setValue(QStringLiteral("Code"), code);
            table.setValue(QStringLiteral("Name"), name);
            table.post();
        }
    }
    table.close();
}

void tEcrPrgSharpTestFile::TblToPrgFl(tWorkFile& workFile, platform::Table& table, bool)
{
    openTable(table);
    QList<QPair<int, QString>> records;
    for (table.first(); !table.eof(); table.next())
        records.append({table.value(QStringLiteral("Code")).toInt(), table.value(QStringLiteral("Name")).toString()});
    const QList<QByteArray> blocks = SharpTestBlocks(GetFileNumber(), records);
    workFile.create();
    for (const QByteArray& block : blocks)
        workFile.appendBlock(block);
    // The count includes the header: three records at two per block finish with 3.
    workFile.finish(int(blocks.size()));
    workFile.close();
    table.clearFilter();
    table.close();
}

void RegisterSharpTestFiles()
{
    EcrPrgClasses().add<tEcrPrgSharpTestFile>();
    EcrPrgClasses().add<tEcrPrgSharpTestFileAppend>();
    EcrPrgClasses().add<tEcrPrgSharpTestFileChangesOnly>();
}

FieldDefs tEcrRptSharpTest::GetFieldDefs() const
{
    FieldDefs defs;
    AddFieldDef(1, QStringLiteral("PollId"), FieldType::Integer, 0, true, defs);
    AddFieldDef(2, QStringLiteral("Code"), FieldType::Integer, 0, true, defs);
    AddFieldDef(3, QStringLiteral("Name"), FieldType::String, 20, false, defs);
    return defs;
}

IndexDefs tEcrRptSharpTest::GetIndexDefs() const
{
    IndexDefs defs;
    AddIndexDef(1, QString(), QStringLiteral("PollId;Code"), IndexOption::Primary, defs);
    return defs;
}

// PollId goes into every row and leads the primary key, so two polls can hold the same code. The
// table must already be open, as nothing here opens it.
void tEcrRptSharpTest::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    for (const auto& [code, name] : recordsOf(block)) {
        table.append();
        table.setValue(QStringLiteral("PollId"), PollId);
        table.setValue(QStringLiteral("Code"), code);
        table.setValue(QStringLiteral("Name"), name);
        table.post();
    }
}
