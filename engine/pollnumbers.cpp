#include "engine/pollnumbers.h"

#include "engine/enginecolumns.h"
#include "engine/machine.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"

#include <QDir>
#include <algorithm>

namespace {

// The highest number `rows` keeps its rows under; 0 for none.
qint64 highestPollId(platform::Table& rows)
{
    const QString pollId = AllPollsColumns::PollId.name();
    return rows.hasField(pollId) ? rows.maxOf(pollId).toLongLong() : 0;
}

}  // namespace

qint64 HighestReportPollId(const QString& reportFolder)
{
    qint64 highest = 0;
    const QStringList names =
        QDir(reportFolder).entryList({QStringLiteral("tEcrRpt*.dat")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        try {
            platform::Table rows(reportFolder, name);
            rows.open();
            highest = std::max(highest, highestPollId(rows));
        } catch (const platform::TableError&) {
            // Damaged or locked: passed over here, see the header.
        }
    }
    return highest;
}

bool EnsureAllPollsTable(const QString& reportFolder)
{
    const platform::RestructureResult result =
        BringTableToDefinition(reportFolder, tEcrAllPolls::FieldDefs(), tEcrAllPolls::IndexDefs(),
                               QStringLiteral("AllPolls"));
    if (!result.ok)
        return false;
    if (!result.created && !result.repaired)
        return true;
    const qint64 highest = HighestReportPollId(reportFolder);
    if (highest <= 0)
        return true;
    try {
        platform::Table polls(reportFolder, QStringLiteral("AllPolls"));
        polls.open();
        polls.raiseAutoInc(AllPollsColumns::PollId.name(), highest);
    } catch (const platform::TableError&) {
        // Each poll raises the counter past its own report table's rows before it takes a
        // number, so a poll is still stored under a number of its own.
    }
    return true;
}

void KeepPollNumbersAbove(platform::Table& allPolls, platform::Table& rows)
{
    const qint64 highest = highestPollId(rows);
    if (highest > 0)
        allPolls.raiseAutoInc(AllPollsColumns::PollId.name(), highest);
}
