#pragma once
// Poll numbers. AllPolls' counter hands them out and every report table keeps its rows under
// them, so a number must never come again while a report table still holds rows under it:
// not after AllPolls was repaired from a damaged or zero-filled file, nor after it was
// deleted while report tables stayed. Otherwise the next poll would take the old rows as its
// own, and its own rows would be refused as duplicates.
#include <QString>

namespace platform { class Table; }

// AllPolls of `reportFolder` created or brought up to date (CreateOrRestructureTable); when
// it was created or repaired, its counter is raised past the highest PollId the report
// tables of the folder hold. False, with the reason in LastTableError(), when the table
// could not be made or brought up to date.
bool EnsureAllPollsTable(const QString& reportFolder);

// The highest PollId the report tables ("tEcrRpt*.dat") of `reportFolder` hold; 0 for none.
// A table that cannot be read now is passed over: its rows are checked again, as the poll's
// own table, when a poll of its report is stored (KeepPollNumbersAbove).
qint64 HighestReportPollId(const QString& reportFolder);

// Makes the open AllPolls cursor `allPolls` hand out only numbers above the highest PollId
// `rows` (an open report table) holds.
void KeepPollNumbersAbove(platform::Table& allPolls, platform::Table& rows);
