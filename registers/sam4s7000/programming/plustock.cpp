/*
 * Carries one quantity for each PLU between the PLU table and the register, for two files that
 * differ in number and in the column they use. A save runs from DecodeBlock to DecodeDataRecords,
 * which unpacks a record and looks up its PLU by code. A send goes through EncodeBlock and
 * EncodeRecord. QuantityColumn() picks the column, and quantityFault holds the limits for both the
 * row check and the send, so the two cannot disagree.
 */
#include "registers/sam4s7000/programming/plustock.h"

#include "engine/ecrerrors.h"
#include "platform/table/fielddef.h"
#include "platform/table/table.h"
#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/programming/plu.h"

#include <cmath>

namespace {

// The PLU table's declaration under the stock file's own name and number.
FileSpec stockSpec(const char* className, const char* prgName, int fileNumber)
{
    static const tEcrPrgSam4s7000PLU plu;
    // Works on a copy, so the PLU file's own declaration stays as it is while the columns and
    // indexes remain the PLU table's.
    FileSpec spec = *plu.Spec();
    spec.className = className;
    spec.prgName = prgName;
    spec.fileNumber = quint8(fileNumber);
    spec.capabilities = kCapSend | kCapSave;
    spec.reportTemplate = "";
    spec.keepSavedCopy = false;
    return spec;
}

const QString kStockPluCode = QStringLiteral("PLUCode");

}  // namespace

const FileSpec* tEcrPrgSam4s7000PLUStock::Spec() const
{
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid. The minimum file needs a static of its own for its name and number.
    static const FileSpec spec = stockSpec("tEcrPrgSam4s7000PLUStock", "PLU Stock", 81);
    return &spec;
}

const FileSpec* tEcrPrgSam4s7000PLUStockMin::Spec() const
{
    static const FileSpec spec = stockSpec("tEcrPrgSam4s7000PLUStockMin", "PLU Stock Minimum", 68);
    return &spec;
}

void tEcrPrgSam4s7000PLUStock::FillDefaults(platform::Table& table)
{
    tEcrPrgSam4s7000PLU().InsertDefaults(table);
}

void tEcrPrgSam4s7000PLUStock::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // Done at the first data block and not at later ones, so the record size does not change
    // halfway through a save.
    if (BlockNo == GetFirstDataBlock())
        ForgetAllocatedParts();
    tEcrPrgSam4s7000Allocated::DecodeBlock(dataSet, block);
}

void tEcrPrgSam4s7000PLUStock::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    // Here blockNo still holds the number before the block to be built, hence the minus 1 that
    // DecodeBlock does without.
    if (blockNo == GetFirstDataBlock() - 1)
        ForgetAllocatedParts();
    tEcrPrgSam4s7000Allocated::EncodeBlock(block, blockNo, dataSet, length);
}

void tEcrPrgSam4s7000PLUStock::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // Comes before the reads, which would otherwise run past the end of a short block.
    RequireWholeRecord(buffer, offset, recIndex);
    const int width = GetRecordSize() - kCodeBytes;
    row.setValue(kStockPluCode, double(sam4s::readBcd(buffer, offset, kCodeBytes, false)));
    // The bytes 0000250D read as -250 hundredths and give -2.5.
    row.setValue(QLatin1String(QuantityColumn()), double(sam4s::readBcd(buffer, offset + kCodeBytes, width, true)) / 100);
    offset += GetRecordSize();
}

// Returns an empty string when the row can be written. Only then is hundredths sure to hold the
// quantity to send, as a bad code returns before it is set.
QString tEcrPrgSam4s7000PLUStock::quantityFault(const RecordRow& row, qint64& hundredths) const
{
    const QVariant& code = row.value(kStockPluCode);
    // a code goes out as it was typed or not at all: 1.5 is no PLU 2
    if (code.isNull() || code.toDouble() < 0 || code.toDouble() != std::floor(code.toDouble())
        || !sam4s::fitsBcd(qint64(code.toDouble()), kCodeBytes, false))
        return QStringLiteral("PLUCode: %1 is no code of 14 digits").arg(platform::numberText(code.toDouble()));
    const double quantity = row.value(QLatin1String(QuantityColumn())).toDouble();
    // a quantity finer than the register's hundredths would go out rounded
    if (QString finer = FinerThan(QLatin1String(QuantityColumn()), row.value(QLatin1String(QuantityColumn())), 2); !finer.isEmpty())
        return finer;
    // Rounds because a product can fall just short: 0.29 * 100 is 28.999999999999996, which a
    // plain cast would cut to 28. Infinity and NaN have no whole number to round to, so they skip
    // llround and are refused below.
    hundredths = std::isfinite(quantity) ? qint64(std::llround(quantity * 100)) : 0;
    // A 12-byte record leaves 5 bytes, nine digits and a sign, so 9999999.99 is the most it holds.
    if (!std::isfinite(quantity) || !sam4s::fitsBcd(hundredths, GetRecordSize() - kCodeBytes, true))
        return QStringLiteral("%1: %2 has more digits than the register's counters hold")
            .arg(QLatin1String(QuantityColumn()), QString::number(quantity, 'g', 15));
    return {};
}

QString tEcrPrgSam4s7000PLUStock::CheckRow(const RecordRow& row) const
{
    qint64 hundredths = 0;
    return quantityFault(row, hundredths);
}

void tEcrPrgSam4s7000PLUStock::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const int size = GetRecordSize();
    qint64 hundredths = 0;
    // quantityFault also fills hundredths here, so this call has to stay ahead of the writes.
    RequireWritableRecord(buffer, offset, recIndex, quantityFault(row, hundredths));
    sam4s::writeBcd(buffer, offset, kCodeBytes, qint64(row.value(kStockPluCode).toDouble()), false);
    sam4s::writeBcd(buffer, offset + kCodeBytes, size - kCodeBytes, hundredths, true);
    offset += size;
}

void tEcrPrgSam4s7000PLUStock::DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count)
{
    const QString column = QLatin1String(QuantityColumn());
    // DecodeRecord moves offset on by one record each time, so the loop does not.
    for (int i = 0; i < count; ++i) {
        RecordRow row = NewRow();
        DecodeRecord(row, block, offset, i);
        if (!table.locate({kStockPluCode}, {row.value(kStockPluCode)}))
            continue;   // a PLU the PC does not keep
        table.edit();
        table.setValue(column, row.value(column));
        table.post();
    }
}
