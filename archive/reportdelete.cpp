// Deleting logs, report tables and the polls of a range of days.
#include "archive/namemask.h"
#include "archive/tdmarchive.h"

#include "engine/folders.h"
#include "engine/polldelete.h"
#include "engine/progress.h"
#include "engine/tdmpending.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"

#include <QDir>
#include <QLocale>

namespace archive {

namespace {

// Removes the files of `folder` matching `masks`; the names of those that stay.
QStringList deleteMatching(const QString& folder, const QStringList& masks)
{
    // One file that stays does not stop the loop: the rest are still tried, and the caller gets
    // the names of those left.
    QStringList kept;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.startsWith(u'.') || !matchesAny(name, masks))
            continue;
        // Tables go through tablefiles::remove, which refuses one that is still open, while a
        // plain QFile::remove can succeed on an open file on Unix.
        const bool gone = name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)
                              ? platform::tablefiles::remove(folder, name)
                              : QFile::remove(dir.filePath(name));
        if (!gone)
            kept << name;
    }
    return kept;
}

ArchiveResult deleteFiles(const QString& folder, const QStringList& masks, const QString& done)
{
    ArchiveResult result;
    if (TdmArchive::refusedWhilePending(result))
        return result;
    // Made only after the refusal check has passed, and held until the function returns, the
    // closing message included.
    const ArchiveOperation operation;
    const QStringList kept = deleteMatching(folder, masks);
    if (kept.isEmpty()) {
        result.ok = true;
        result.message = done;
        platform::showMessage(done);
    } else {
        result.message = QStringLiteral("These files are in use or cannot be removed and were not deleted: ") +
                         kept.join(QStringLiteral(", "));
        platform::messageDlg(result.message, platform::MessageKind::Error, platform::MessageButton::Ok);
    }
    return result;
}

}  // namespace

QString pollDayText(const QDate& day)
{
    // The C locale keeps the text the same on every PC: 30 November 2026 gives "11/30/2026",
    // without leading zeros.
    return QLocale::c().toString(day, QStringLiteral("M/d/yyyy"));
}

bool PollSelection::takes(const QDateTime& pollDate, const QString& type, const QVariant& area) const
{
    // A day that is not set leaves its end of the range open. As soon as one end is set, a poll
    // without a date is refused.
    if (from.isValid() && (!pollDate.isValid() || pollDate.date() < from))
        return false;
    if (to.isValid() && (!pollDate.isValid() || pollDate.date() > to))
        return false;
    // The type only has to contain the text asked for: "X" takes "X" and also "XZ".
    if (pollType != u"ALL" && !type.contains(pollType))
        return false;
    // The area is a number: "1" takes area 1, not 11.
    return pollArea == u"ALL" || (!area.isNull() && area.toString() == pollArea);
}

ArchiveResult TdmArchive::DeleteLogFiles()
{
    return deleteFiles(folderOf(FolderRole::Data), {QStringLiteral("History*.*"), QStringLiteral("Pending*.*")},
                       QStringLiteral("Your Log Files were successfully deleted."));
}

ArchiveResult TdmArchive::DeleteReportFiles()
{
    // Detail tables begin with their report's name, so the first mask takes them too, and AllPolls
    // goes along with the rows it lists.
    return deleteFiles(folderOf(FolderRole::Reports), {QStringLiteral("tEcrRpt*.*"), QStringLiteral("AllPolls.*")},
                       QStringLiteral("Your Report Files were successfully deleted."));
}

// Works in two passes: it first collects the polls to delete from AllPolls, then hands the list to
// deletePolls. Both days must be valid here, since the message and the filter are built from them.
ArchiveResult TdmArchive::DeleteReports(const PollSelection& selection)
{
    ArchiveResult result;
    if (TdmArchive::refusedWhilePending(result))
        return result;
    const ArchiveOperation operation;
    const QString folder = folderOf(FolderRole::Reports);
    const QString range = pollDayText(selection.from) + QStringLiteral(" and ") + pollDayText(selection.to);
    // Asked before the table is opened, so a missing table gets a plain message instead of a table
    // error.
    if (!platform::tablefiles::exists(folder, QStringLiteral("AllPolls"))) {
        result.message = QStringLiteral("AllPolls.dat does not exist on your system.  No reports were deleted.");
        platform::showMessage(result.message);
        return result;
    }
    // Declared outside the try block so that the list outlives allPolls, which is gone before
    // deletePolls works on the same folder.
    QList<polldelete::Poll> doomed;
    try {
        platform::Table allPolls(folder, QStringLiteral("AllPolls"));
        allPolls.open();
        // The days are bound as values; the range reads only the polls of those days.
        allPolls.setFilter(platform::Filter::allOf(
            {platform::Filter::ge(QStringLiteral("PollDate"), selection.from.startOfDay()),
             platform::Filter::lt(QStringLiteral("PollDate"), selection.to.addDays(1).startOfDay())}));
        // The filter stops just before the start of the day after the last: for 30 November alone
        // it takes 23:59:59 but not 0:00 on 1 December. startOfDay also gives a bound on days that
        // have no midnight. takes then adds the checks of type and area.
        for (bool more = allPolls.first(); more; more = allPolls.next()) {
            if (selection.takes(allPolls.value(QStringLiteral("PollDate")).toDateTime(),
                                allPolls.value(QStringLiteral("PollType")).toString(),
                                allPolls.value(QStringLiteral("PollArea"))))
                doomed << polldelete::Poll{allPolls.value(QStringLiteral("PollId")).toInt(),
                                           allPolls.value(QStringLiteral("EcrRptClass")).toString()};
        }
    } catch (const platform::TableError& e) {
        // Nothing has been deleted yet at this point, so a read error leaves the reports as they
        // were.
        result.message = e.message();
        platform::messageDlg(result.message, platform::MessageKind::Error, platform::MessageButton::Ok);
        return result;
    }
    QStringList failures;
    {
        // The block ends the progress display before the closing message is shown.
        auto progress = progressService().progress(QStringLiteral("Deleting Reports"), QStringLiteral("Deleting Reports..."), 100);
        failures = polldelete::deletePolls(folder, doomed, progress.get());
    }
    result.ok = failures.isEmpty();
    // Counts on one failure text for each poll that was kept: five polls with one failure give 4.
    result.count = int(doomed.size() - failures.size());
    if (result.count > 0)
        result.message = QString::number(result.count) + QStringLiteral(" report entries were deleted between ") + range +
                         u'.';
    else
        result.message = QStringLiteral("No reports between ") + range + QStringLiteral(" were found.");
    if (!failures.isEmpty())
        result.message += QStringLiteral("\r\nThese polls were kept whole: ") + failures.join(QStringLiteral("; "));
    platform::showMessage(result.message);
    return result;
}

}  // namespace archive
