#pragma once
// A Sam4s 7000 file of one record (an options or message file): a received record is the
// register's only one and reads as Number 1, while the row the PC makes up by default keeps
// the Number 0 it was given, and either goes out as the file's record.
#include "registers/sam4s7000/programs/tecrprgsam4s.h"

class tEcrPrgSam4s7000OneRecord : public tEcrPrgSam4s7000 {
public:
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override
    {
        tEcrPrgSam4s7000::DecodeRecord(row, buffer, offset, recIndex);
        row.setValue(QStringLiteral("Number"), 1);
    }
};
