#pragma once
// A file whose record holds a period of the day as four bytes of two decimal digits each
// (start hour and minute, end hour and minute) that the same bytes switch off: a disabled
// period goes out as 99 99 99 99, and a start hour of 99 reads as disabled (00:00) whatever
// the end holds; an end hour of 99 reads as 00:00. A byte that is no two decimal digits, or a
// pair that is no time of day, fails the save naming the field. The kitchen printer periods
// and the shift times keep their periods so.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

class tEcrPrgSam4s7000SwitchedPeriod : public tEcrPrgSam4s7000 {
public:
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;

protected:
    // Where the four bytes lie in the record, and the column of the switch ("Start" and "End"
    // hold the times).
    virtual int PeriodOffset() const = 0;
    virtual const char* SwitchColumn() const = 0;
};
