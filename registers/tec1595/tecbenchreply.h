#pragma once
// The TEC 1595 benches' save: a sent block as the register answers it in a save (the reply
// header, the count, in the first block the file's total, then the records).
#include <QByteArray>

inline QByteArray TecBenchReplyBlock(const QByteArray& records, int recordSize, bool first, int total)
{
    const auto be16 = [](int v) { return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xFF)); };
    QByteArray block = QByteArray(35, '\0') + be16(int(records.size() / recordSize));
    if (first)
        block += QByteArray(4, '\0') + be16(total);
    return block + records;
}
