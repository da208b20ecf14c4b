/*
 * Walks a report's data blocks record by record and turns each record into a table row.
 * ProcessBlock and storeRecords use the same arithmetic, resting on GetRecordSize, which here also
 * refreshes the counter and total widths. They differ on a refused row: ProcessBlock goes through
 * storeOrLog, which logs a bad value or a failed post and carries on, while storeRecords lets the
 * exception out. Both leave the bytes to the virtual ParseRecord, so a report can replace the
 * parsing and keep the walk.
 */
#include "registers/sam4s7000/reports/tecrrptsam4s7000.h"

#include "engine/ecrerrors.h"
#include "engine/logfiles.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/programming/memallocation.h"

void tEcrRptSam4s7000::SetWidths(int counter, int total)
{
    m_counterWidth = counter;
    m_totalWidth = total;
    m_fixedWidths = true;
}

// The division drops the remainder, so 6 and 7 digits both give 4 bytes. CounterWidth and
// TotalWidth return the machine's widths only once this has run, normally through GetRecordSize.
void tEcrRptSam4s7000::readWidths() const
{
    if (m_fixedWidths)
        return;
    const MemAlloc alloc = MemAlloc::Read(Machine());
    m_counterWidth = alloc.digitRptCtrs / 2 + 1;
    m_totalWidth = alloc.digitRptTotals / 2 + 1;
}

int tEcrRptSam4s7000::GetRecordSize() const
{
    readWidths();
    return m_counterWidth + m_totalWidth;
}

int tEcrRptSam4s7000::RecordsPerBlock() const
{
    return kMaxRecordBytes / GetRecordSize();
}

qint64 tEcrRptSam4s7000::number(const QByteArray& block, int pos, int width) const
{
    return sam4s::readBcd(block, pos, width, true);
}

void tEcrRptSam4s7000::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    if (BlockCount == 1)
        return;
    const int size = GetRecordSize();
    // Counted before the first append, so a block of the wrong length is refused with no row
    // begun.
    const int count = GetRecordCount(BlockLength - kFrameBytes, size, RecordsPerBlock());
    for (int i = 0; i < count; ++i) {
        // Worked out afresh from i, not from where the parser left off: with 9-byte records,
        // record 2 starts at 9 + 18 = 27.
        int offset = kRecordStart + size * i;
        table.append();
        table.setValue(QStringLiteral("PollId"), PollId);
        storeOrLog(table, [&] { ParseRecord(table, block, i, offset); });
    }
}

void tEcrRptSam4s7000::storeRecords(platform::Table& table, const QByteArray& block, int dropped)
{
    if (BlockCount == 1)
        return;
    const int size = GetRecordSize();
    const int count = GetRecordCount(BlockLength - kFrameBytes, size, RecordsPerBlock());
    // With `count` no greater than `dropped` the loop does not run and the block adds no row.
    for (int i = 0; i < count - dropped; ++i) {
        int offset = kRecordStart + size * i;
        table.append();
        table.setValue(QStringLiteral("PollId"), PollId);
        ParseRecord(table, block, i, offset);
        if (table.state() == platform::Table::State::Insert)
            table.post();
    }
}

void tEcrRptSam4s7000::ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset)
{
    RecordRow row = NewRow();
    DecodeRecord(row, data, offset, index);
    StoreRow(table, row);
}

void tEcrRptSam4s7000::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int)
{
    DecodeFields(*row.layout(), sam4s::Sam4sCodec(), data, offset, row);
    offset += row.layout()->size;
}

void tEcrRptSam4s7000::storeOrLog(platform::Table& table, const std::function<void()>& fill)
{
    try {
        fill();
    } catch (const platform::TableError& e) {
        // Only a bad value costs just this row; other table errors go on to the caller.
        if (e.kind() != platform::TableError::BadValue)
            throw;
        logRefused(table, &e);
        return;
    }
    if (table.state() != platform::Table::State::Insert)
        return;
    try {
        table.post();
    } catch (const std::exception&) {
        logRefused(table, nullptr);
    }
}

void tEcrRptSam4s7000::logRefused(platform::Table& table, const platform::TableError* refusedValue)
{
    PostError = true;
    QStringList values;
    // The values must be gathered before the cancel below ends the insert. The refused one is
    // taken from the exception, since the table did not accept it.
    for (const auto& f : GetFieldDefs()) {
        const bool refused = refusedValue && f.name.compare(refusedValue->field(), Qt::CaseInsensitive) == 0;
        values << (refused ? refusedValue->value() : table.value(f.name)).toString();
    }
    // Appended: the file keeps every poll's refused rows until the user clears it.
    bool fresh = false;
    AppendLogLine(QStringLiteral("\\") + ClassName() + QStringLiteral(".err"), values.join(QStringLiteral(", ")), fresh);
    table.cancel();
}
