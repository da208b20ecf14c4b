/*
 * Adds a switched period of the day to the base record coding. Both directions note where the four
 * bytes lie, let the base convert its declared fields and move the offset on, then read or
 * overwrite just those bytes. The row is given the period only once both times have been read.
 */
#include "registers/sam4s7000/programming/switchedperiod.h"

#include "engine/ecrerrors.h"
#include "registers/sam4s7000/programming/codec.h"

void tEcrPrgSam4s7000SwitchedPeriod::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // Taken before the base call, which moves offset past the record; afterwards the same sum
    // would point beyond it.
    const int at = offset + PeriodOffset();
    tEcrPrgSam4s7000::DecodeRecord(row, buffer, offset, recIndex);
    const char* field = "Start";
    try {
        QTime start, end;
        const bool enabled = sam4s::readHourMinute(buffer, at, start);
        // Keeps track of the time being read, so that the error names the right one.
        field = "End";
        sam4s::readHourMinute(buffer, at + 2, end);
        row.setValue(QLatin1String(SwitchColumn()), enabled);
        row.setValue("Start", start);
        row.setValue("End", end);
    } catch (const std::exception& e) {
        throw ERecMismatch(QStringLiteral("%1, record %2: %3: %4")
                               .arg(GetPrgName())
                               .arg(RowNumber(recIndex))
                               .arg(QLatin1String(field), QString::fromUtf8(e.what())));
    }
}

void tEcrPrgSam4s7000SwitchedPeriod::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const int at = offset + PeriodOffset();
    tEcrPrgSam4s7000::EncodeRecord(buffer, row, offset, recIndex);
    if (!row.value(QLatin1String(SwitchColumn())).toBool()) {
        buffer.replace(at, 4, QByteArray(4, '\x99'));
        return;
    }
    sam4s::writeHourMinute(buffer, at, row.value("Start").toTime());
    sam4s::writeHourMinute(buffer, at + 2, row.value("End").toTime());
}
