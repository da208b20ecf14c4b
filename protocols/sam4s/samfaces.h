#pragma once
// What the Sam4s protocol module asks of the Sam4s report classes: the values of the first
// block of a report read (header byte, the register's date and time, its Z counter), which
// the module sets on the job's report before storing it, and the poll's AllPolls row built
// from them. The Sam4s report base (the report decoders) derives from it.
#include "engine/ecrrpt.h"

#include <QDateTime>

class tEcrRptSam4s : public tEcrRpt {
public:
    quint8 SamRptHeaderByte = 0;
    QDateTime SamRptDateTime;
    int SamRptZCounter = 0;

    // The base row, then PollDate now, EcrDate the register's date, PollType "Z" for a reset
    // (option Mode not 0) else "X", PollArea option AreaToPoll + 1, ZCounter `familyValue`
    // (the register's Z counter), Data2 "<from> to <to>" register.
    void CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber, int machineNumber,
                          int familyValue) override;
};

namespace sam4s {

// The header values of a report's first block (un-doubled, frame start included): header
// byte at 11, year (four BCD digits) at 12, month, day, hour, minute at 14 to 17, Z counter
// (four BCD digits) at 18. Digits that make no date or time give `now`.
void ReadReportHeader(const QByteArray& block, tEcrRptSam4s& report, const QDateTime& now);

}  // namespace sam4s
