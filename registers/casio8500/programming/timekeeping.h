#pragma once
// The Casio 8500 time-keeping files: employees (number, name, identification number, clock-in
// options, allowed jobs and work figures), job codes (pay rate, overtime ratio, tip
// declaration) and the weekly schedules (a job and its times for each of three shifts of
// seven days, 21 records an employee).
#include "protocols/casio/casiofaces.h"

class tEcrPrgCasio8500Employee final : public tEcrPrgCasio8500 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};

// The tip flag is the tens digit of byte 16 both ways: the register's reading of the file
// takes it from there, so a flag written anywhere else would read back as cleared.
class tEcrPrgCasio8500JobCode final : public tEcrPrgCasio8500 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};

// The register takes its schedule records by place: employee n's day d (1 Monday), shift s
// is record 21(n - 1) + 3(d - 1) + s. A save keys the rows that way (RecNumber is the
// employee's place, WeekDay and Shift the day and shift), and a send goes out in that order
// and refuses a table with a gap, which would move every later record to another day. A
// record without a job (job code 0) has no times or graces: they read empty and go out 0.
class tEcrPrgCasio8500Schedule final : public tEcrPrgCasio8500 {
public:
    static constexpr int kDays = 7;
    static constexpr int kShifts = 3;
    static constexpr int kRecordsPerEmployee = kDays * kShifts;
    struct Place {
        int employee, day, shift;
    };
    // The employee, day and shift of the register's record `record` (from 1).
    static constexpr Place PlaceOf(int record)
    {
        const int i = record - 1;
        return {i / kRecordsPerEmployee + 1, i % kRecordsPerEmployee / kShifts + 1, i % kShifts + 1};
    }

    const Casio8500FileSpec* CasioSpec() const override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;

protected:
    int PlaceKeyColumn() const override { return -1; }
    QString CheckPlace(const RecordRow& row, int place) const override;
};
