// Merging an archive of 1,000 polls with 100,000 report rows into an empty report folder, and
// deleting them again by days, against what lies underneath: libzip extracting the same
// files plus SQLite reading and inserting the same rows in one transaction, and one indexed
// DELETE of the same polls.
#include "archive/tdmarchive.h"
#include "archive/zipfile.h"

#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/tableschema.h"
#include "engine/testing/testrpt.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/testing/benchsize.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/rawsqlite.h"
#include "platform/testing/scopedenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const int kPolls = platform::benchSize(1000, 30);
const int kRowsPerPoll = platform::benchSize(100, 20);
const QDate kDay(2026, 11, 30);

void fill(const QString& reports)
{
    CreateOrRestructureTable(reports, tEcrAllPolls::FieldDefs(), tEcrAllPolls::IndexDefs(), "AllPolls");
    tEcrRptTestSales report;
    CreateOrRestructureTable(reports, report.GetFieldDefs(), report.GetIndexDefs(), "tEcrRptTestSales");
    platform::Table polls(reports, "AllPolls");
    polls.open();
    platform::Table rows(reports, "tEcrRptTestSales");
    rows.open();
    for (int p = 1; p <= kPolls; ++p) {
        // The two tables are written through sessions of their own, hence one transaction for
        // each.
        platform::Transaction transaction(polls.session());
        polls.append();
        // Poll p gets minute p of the day: the 1,000th is at 16:40, still on kDay, which is the
        // one day the timed deletion asks for. QTime wraps at midnight, so from 1,441 polls on
        // times would repeat.
        polls.setValue("PollDate", QDateTime(kDay, QTime(0, 0).addSecs(p * 60)));
        polls.setValue("MachineId", "REG1");
        polls.setValue("EcrRptClass", "tEcrRptTestSales");
        polls.setValue("PollType", "X");
        polls.setValue("PollArea", 1);
        polls.post();
        transaction.commit();
        platform::Transaction rowsTransaction(rows.session());
        for (int code = 1; code <= kRowsPerPoll; ++code) {
            rows.append();
            // AllPolls gives out PollId itself. Using p here counts on a new table numbering its
            // polls from 1, so fill needs a folder without report tables.
            rows.setValue("PollId", p);
            rows.setValue("Code", code);
            rows.setValue("Amount", code * 10);
            rows.post();
        }
        rowsTransaction.commit();
    }
}

// libzip out, SQLite in: every row of each extracted table read and inserted again.
void rawMerge(const QString& zip, const QString& folder)
{
    // Emptied first, so no table of an earlier run is mixed with the extracted ones.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const archive::ZipReader reader(zip);
    for (const archive::ZipEntry& entry : reader.entries()) {
        // Only the file name of the stored path is used, so all tables land directly in `folder`.
        const QString path = folder + u'/' + QFileInfo(entry.storedName).fileName();
        reader.extract(entry, path);
        platform::rawReinsertRows(path, QStringLiteral("rowid"));
    }
}

// Only the DELETE is timed, not the opening of the database. "PollId <= kPolls" matches all rows
// that fill wrote.
double rawDelete(const QString& reports)
{
    const QString path = reports + QStringLiteral("/tEcrRptTestSales.dat");
    double ms = 0;
    {
        // The connection and its query live in this block because Qt wants both gone before
        // removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("del"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        ms = platform::millis([&] { q.exec(QStringLiteral("DELETE FROM data WHERE PollId <= %1").arg(kPolls)); });
    }
    QSqlDatabase::removeDatabase(QStringLiteral("del"));
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A merge leaves out polls whose report class is not registered.
    EcrRptClasses().add<tEcrRptTestSales>();
    QTemporaryDir home;
    // Set before reportPath is asked, so that the tables are made in the temporary folder.
    platform::ScopedEnv env{"NORVAPOLL_HOME", home.path()};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService service{dialogs};
    const QString reports = reportPath(QStringLiteral("Polling"));
    fill(reports);
    archive::TdmArchive dm;
    const QString zip = dm.ArchiveItem(archive::ReportFiles).archivePath;
    // With the tables gone the merge finds no twins and has to bring in every poll.
    dm.DeleteReportFiles();

    // The answer must be waiting before the merge asks its question.
    dialogs.answerMessage(platform::MessageButton::Yes);
    archive::ArchiveResult merged;
    const double merge = platform::millis([&] { merged = dm.MergeReports(zip, {}); });
    const double raw = platform::millis([&] { rawMerge(zip, home.path() + QStringLiteral("/raw")); });
    std::printf("merge %d polls, %d report rows (%d merged): %.0f ms; libzip + SQLite read and insert %.0f ms: %.2fx "
                "(goal <= 3x)\n", kPolls, kPolls * kRowsPerPoll, merged.count, merge, raw, merge / raw);

    archive::ArchiveResult deleted;
    const double del = platform::millis([&] { deleted = dm.DeleteReports({"ALL", "ALL", kDay, kDay}); });
    // The timed deletion takes out rows but leaves the tables. Removing the files lets fill start
    // new ones, whose ids begin at 1 again as rawDelete expects.
    dm.DeleteReportFiles();
    fill(reports);
    const double rawDel = rawDelete(reports);
    std::printf("delete those %d polls by day: %.0f ms; one indexed DELETE %.0f ms: %.2fx (goal <= 2x)\n", deleted.count,
                del, rawDel, del / rawDel);
    return 0;
}
