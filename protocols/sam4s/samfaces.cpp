/*
 * Fills a Sam4s report object with the values of a report's first block and writes the poll's
 * AllPolls row from that object and its options. ReadReportHeader has to run before
 * CreatePollRecord, because the row's EcrDate is read from the member it sets. The Z counter takes
 * another way: the row gets it from the familyValue argument, not from the member.
 */
#include "protocols/sam4s/samfaces.h"

#include "engine/enginecolumns.h"
#include "platform/legacy/oledate.h"
#include "platform/table/table.h"

void tEcrRptSam4s::CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber,
                                    int machineNumber, int familyValue)
{
    // The base call comes first, because the fields set below are edits to the row it leaves
    // behind.
    tEcrRpt::CreatePollRecord(ecrClass, machineId, storeNumber, machineNumber, familyValue);
    platform::Table& poll = AllPollsRow();
    poll.edit();
    poll.setValue(AllPollsColumns::PollDate.name(), QDateTime::currentDateTime());
    poll.setValue(AllPollsColumns::EcrDate.name(), SamRptDateTime.isValid() ? SamRptDateTime : QDateTime::currentDateTime());
    poll.setValue(AllPollsColumns::PollType.name(), GetOption(ReportOption::Mode) != 0 ? "Z" : "X");
    poll.setValue(AllPollsColumns::PollArea.name(), GetOption(ReportOption::AreaToPoll) + 1);
    poll.setValue(AllPollsColumns::ZCounter.name(), familyValue);
    poll.setValue(AllPollsColumns::Data2.name(), QStringLiteral("%1 to %2")
                                                      .arg(GetOption(ReportOption::FromRegister))
                                                      .arg(GetOption(ReportOption::ToRegister)));
    poll.post();
}

namespace sam4s {

namespace {

// Two BCD digits; -1 when a nibble is no digit.
int digits(const QByteArray& block, int at)
{
    // A byte past the end counts as unreadable, so a short block gives -1 instead of a read out of
    // range.
    if (at >= block.size())
        return -1;
    const quint8 b = quint8(block[at]);
    // 0x59 gives 59; 0x5A gives -1, because its low half is 10.
    return (b >> 4) > 9 || (b & 0x0F) > 9 ? -1 : (b >> 4) * 10 + (b & 0x0F);
}

}  // namespace

void ReadReportHeader(const QByteArray& block, tEcrRptSam4s& report, const QDateTime& now)
{
    report.SamRptHeaderByte = block.size() > 11 ? quint8(block[11]) : 0;
    const int century = digits(block, 12), year = digits(block, 13), month = digits(block, 14), day = digits(block, 15),
              hour = digits(block, 16), minute = digits(block, 17);
    // Digits can be good and still make no date: 20 24 02 30 is 30 February 2024, which isValid
    // refuses. A -1 from digits also goes into this sum, so the tests below look at each part as
    // well.
    const QDate date(century * 100 + year, month, day);
    const QTime time(hour, minute);
    const bool valid = century >= 0 && year >= 0 && month >= 0 && day >= 0 && date.isValid() && time.isValid() &&
                       hour >= 0 && minute >= 0;
    // The digits alone say whether the register gave a date; a time the local clock skipped
    // (a register knows no summer time) is moved on by the gap as a table reads it.
    report.SamRptDateTime = valid ? platform::legacy::wallMoment(date, time) : now;
    const int high = digits(block, 18), low = digits(block, 19);
    // Bytes 12 34 give 1234; if either byte is unreadable, the counter is 0.
    report.SamRptZCounter = high >= 0 && low >= 0 ? high * 100 + low : 0;
}

}  // namespace sam4s
