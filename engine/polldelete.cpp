/*
 * Removes polls by deleting the rows with their PollId from AllPolls and from the existing tables
 * their report class may use. reportTables gives the candidate names, and deletePolls runs the
 * deletes through a PollBatch, so a failed delete undoes that poll alone, while a failed commit is
 * reported for the whole pending batch. consolidatedPolls reads AllPolls and returns a list
 * deletePolls can take.
 */
#include "engine/polldelete.h"

#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/pollbatch.h"
#include "engine/progress.h"
#include "platform/table/bulk.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"

#include <QSet>
#include <memory>
#include <vector>

namespace polldelete {

namespace {

const QString kAllPolls = QStringLiteral("AllPolls");

}  // namespace

QStringList reportTables(const QString& reportClass)
{
    // Without a class, deletePolls removes the AllPolls row alone.
    if (reportClass.isEmpty())
        return {};
    QStringList names{reportClass, reportClass + QStringLiteral("JobInfo"), reportClass + QStringLiteral("EntryInfo")};
    // A report keeping its rows under another name (a Sharp 700 report in its Sharp 600
    // twin's table) is found through its class.
    if (const std::unique_ptr<tEcrRpt> report = EcrRptClasses().create(reportClass)) {
        for (QString name : {report->GetTableName(), report->GetDetailTableName(), report->GetDetail2TableName()}) {
            // The extension goes so that "X.dat" and "X" count as one name in the duplicate test
            // below.
            if (name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive))
                name.chop(4);
            if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
                names << name;
        }
    }
    return names;
}

QStringList deletePolls(const QString& reportFolder, const QList<Poll>& polls, IProgress* progress, bool compact)
{
    QStringList failures;
    QSet<QString> touched;
    PollBatch batch(reportFolder);
    const auto failed = [&failures](int pollId, const std::exception& e) {
        const QString reason =
            dynamic_cast<const platform::TableError*>(&e) ? static_cast<const platform::TableError&>(e).message()
                                                          : QString::fromUtf8(e.what());
        failures << QStringLiteral("Poll %1: %2").arg(pollId).arg(reason);
    };
    QList<int> pending;   // polls of the batch not committed yet
    // A count above 0 means the batch committed all the polls it held, so none listed here is
    // still open to failure; 0 means no poll was committed.
    const auto committed = [&pending](int count) {
        if (count > 0)
            pending.clear();
    };
    for (int i = 0; i < polls.size(); ++i) {
        // AllPolls goes in unchecked and must exist; report tables without a file are left out, as
        // prepare needs existing ones.
        QStringList tables{kAllPolls};
        for (const QString& name : reportTables(polls[i].reportClass))
            if (platform::tablefiles::exists(reportFolder, name))
                tables << name;
        try {
            committed(batch.prepare(tables));
            batch.beginPoll();
            try {
                for (const QString& name : tables)
                    if (platform::deleteWhere(batch.table(name), platform::Filter::eq(QStringLiteral("PollId"), polls[i].pollId)) > 0)
                        touched.insert(name);
                // Added before endPoll, whose commit includes this poll: a filled batch then
                // clears it with the rest.
                pending << polls[i].pollId;
                committed(batch.endPoll());
            } catch (const std::exception& e) {
                batch.failPoll();
                failed(polls[i].pollId, e);
            }
        } catch (const std::exception& e) {
            // The batch could not be committed or a table not opened: its polls stay whole.
            const bool current = pending.contains(polls[i].pollId);
            // The current poll may be in `pending` already, if the error came after it was added;
            // `current` keeps it from being reported twice.
            for (int id : pending)
                failed(id, e);
            pending.clear();
            if (!current)
                failed(polls[i].pollId, e);
        }
        // Three polls give 33, 66 and 100, failed ones counted too.
        if (progress)
            progress->setPosition(int(qint64(i + 1) * 100 / polls.size()));
    }
    try {
        // Commits what an unfilled batch still holds: of 600 polls on the same tables, none
        // failing, the loop commits 250 twice and the last 100 go here.
        batch.commit();
    } catch (const std::exception& e) {
        for (int id : pending)
            failed(id, e);
    }
    // Compaction only gives space back; a table busy elsewhere keeps its space for now.
    for (const QString& name : compact ? touched : QSet<QString>()) {
        try {
            platform::compactTable(reportFolder, name);
        } catch (const platform::TableError&) {
        }
    }
    return failures;
}

QList<Poll> consolidatedPolls(const QString& reportFolder)
{
    QList<Poll> polls;
    if (!platform::tablefiles::exists(reportFolder, kAllPolls))
        return polls;
    platform::Table allPolls(reportFolder, kAllPolls);
    allPolls.open();
    allPolls.setFilter(platform::Filter::eq(QStringLiteral("Info3"), -1));
    for (bool more = allPolls.first(); more; more = allPolls.next())
        polls << Poll{allPolls.value(QStringLiteral("PollId")).toInt(), allPolls.value(QStringLiteral("EcrRptClass")).toString()};
    return polls;
}

}  // namespace polldelete
