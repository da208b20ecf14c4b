/*
 * Builds the header and data blocks of a report in text and binary form, and cuts a record list
 * into groups that each fill one data block.
 */
#include "tools/simulator/sharp600reportblocks.h"

namespace sim::sharp600 {

namespace {

QByteArray hex(int value, int digits)
{
    // The value must fit in the digits: truncation keeps the field width but drops the low digits,
    // so 256 in two digits gives "10".
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0', true);
}

}  // namespace

QByteArray headerText(const Widths& widths, int file, int records, int dataBlocks)
{
    QByteArray text = "/HDR1/" + hex(file, 2) + "01" + hex(records, 4) + "000000" + "01" + hex(dataBlocks, 2);
    for (quint8 w : widths)
        text += hex(w, 2);
    return text;
}

QByteArray headerBody(const Widths& widths, int file, int records, int dataBlocks)
{
    // The six characters of "/HDR1/" stay raw; the 178 hex digits after them become 89 bytes, 95
    // in all.
    return "/HDR1/" + QByteArray::fromHex(headerText(widths, file, records, dataBlocks).mid(6));
}

QByteArray dataText(const QList<QByteArray>& records, bool last)
{
    QByteArray text = "0000" + hex(int(records.size()), 2) + (last ? "01" : "00");
    for (const QByteArray& r : records)
        text += r.toHex().toUpper();
    return text;
}

QByteArray dataBody(const QList<QByteArray>& records)
{
    QByteArray body(2, '\0');
    body += char((records.size() >> 8) & 0xFF);
    body += char(records.size() & 0xFF);
    for (const QByteArray& r : records)
        body += r;
    return body;
}

QList<QList<QByteArray>> blockGroups(const QList<QByteArray>& records, bool text)
{
    const int space = text ? kBlockRecordSpace / 2 : kBlockRecordSpace;
    QList<QList<QByteArray>> groups{{}};
    int used = 0;
    for (const QByteArray& r : records) {
        // A record larger than the space still gets a group of its own, with no empty group before
        // it. With 100-byte records a text block takes 4 (496 bytes) and a binary one 9.
        if (!groups.last().isEmpty() && used + r.size() > space) {
            groups.append(QList<QByteArray>());
            used = 0;
        }
        groups.last().append(r);
        used += int(r.size());
    }
    return groups;
}

}  // namespace sim::sharp600
