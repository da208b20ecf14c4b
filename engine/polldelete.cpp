#include "engine/polldelete.h"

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

void deleteOne(const QString& folder, const Poll& poll, QSet<QString>& touched)
{
    auto session = std::make_shared<platform::TableSession>();
    std::vector<std::unique_ptr<platform::Table>> tables;
    tables.push_back(std::make_unique<platform::Table>(session, folder, kAllPolls));
    for (const QString& name : reportTables(poll.reportClass))
        if (platform::tablefiles::exists(folder, name))
            tables.push_back(std::make_unique<platform::Table>(session, folder, name));
    for (const auto& t : tables)
        t->open();
    platform::Transaction transaction = session->transaction();
    for (const auto& t : tables) {
        if (platform::deleteWhere(*t, platform::Filter::eq(QStringLiteral("PollId"), poll.pollId)) > 0)
            touched.insert(t->name());
    }
    transaction.commit();
}

}  // namespace

QStringList reportTables(const QString& reportClass)
{
    if (reportClass.isEmpty())
        return {};
    return {reportClass, reportClass + QStringLiteral("JobInfo"), reportClass + QStringLiteral("EntryInfo")};
}

QStringList deletePolls(const QString& reportFolder, const QList<Poll>& polls, IProgress* progress, bool compact)
{
    QStringList failures;
    QSet<QString> touched;
    for (int i = 0; i < polls.size(); ++i) {
        try {
            deleteOne(reportFolder, polls[i], touched);
        } catch (const std::exception& e) {
            const QString reason =
                dynamic_cast<const platform::TableError*>(&e) ? static_cast<const platform::TableError&>(e).message()
                                                              : QString::fromUtf8(e.what());
            failures << QStringLiteral("Poll %1: %2").arg(polls[i].pollId).arg(reason);
        }
        if (progress)
            progress->setPosition(int(qint64(i + 1) * 100 / polls.size()));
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
