// Merging the polls of an archive into the current ones.
#include "archive/archivecatalog.h"
#include "archive/namemask.h"
#include "archive/restorestaging.h"
#include "archive/tdmarchive.h"
#include "archive/zipfile.h"

#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/pollnumbers.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/pollbatch.h"
#include "engine/progress.h"
#include "engine/tableschema.h"
#include "engine/tdmpending.h"
#include "platform/desktop/dialogservice.h"
#include "platform/drive/filewrite.h"
#include "platform/table/bulk.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"

#include <QDir>
#include <QSet>
#include <QStorageInfo>
#include <map>
#include <memory>
#include <vector>

namespace archive {

namespace {

const QString kAllPolls = QStringLiteral("AllPolls");

// Empties the merge area whatever way the merge ends.
struct MergeAreaGuard {
    ~MergeAreaGuard() { TdmArchive::ClearMergeArea(); }
};

// Extracts the report tables, then AllPolls, with the restore's checks on every entry.
void extractForMerge(const QString& archiveFile, const QString& area, ArchiveMeters* meters)
{
    const ZipReader reader(archiveFile);
    const QList<ZipEntry> entries = reader.entries();
    int done = 0;
    for (const QString& mask : {QStringLiteral("tEcrRpt*.*"), QStringLiteral("AllPolls*.*")}) {
        for (const ZipEntry& entry : entries) {
            const QString name = checkedEntryName(entry);
            if (name.isEmpty() || !matchesMask(name, mask) || QFileInfo::exists(area + u'/' + name))
                continue;
            const QStorageInfo disk(area);
            if (disk.isValid() && entry.size > quint64(std::max<qint64>(0, disk.bytesAvailable())))
                throw ZipError(QStringLiteral("%1 in the archive is larger than the free space of %2")
                                   .arg(entry.storedName, area));
            reader.extract(entry, area + u'/' + name);
            if (meters)
                meters->item(++done, int(entries.size()));
        }
    }
}

// The tables a poll of `reportClass` has rows in: its own and its detail tables.
struct ReportTables {
    QStringList names;
    std::vector<std::pair<FieldDefs, IndexDefs>> definitions;
};

ReportTables reportTablesOf(const tEcrRpt& report, const QString& reportClass)
{
    ReportTables tables;
    tables.names << reportClass;
    tables.definitions.emplace_back(report.GetFieldDefs(), report.GetIndexDefs());
    if (!report.GetDetailTableName().isEmpty()) {
        tables.names << platform::tablefiles::logicalName(report.GetDetailTableName());
        tables.definitions.emplace_back(report.GetDetailFieldDefs(), report.GetDetailIndexDefs());
    }
    if (!report.GetDetail2TableName().isEmpty()) {
        tables.names << platform::tablefiles::logicalName(report.GetDetail2TableName());
        tables.definitions.emplace_back(report.GetDetail2FieldDefs(), report.GetDetail2IndexDefs());
    }
    return tables;
}

// The stored texts of a table's date-and-time columns, by row id: value() reads such a date as
// the moment it names in this PC's zone, which moves a time the clocks skip here on by the gap,
// so a copy made from it would not be the date the register wrote.
class StoredDates {
public:
    explicit StoredDates(platform::Table& table)
    {
        for (const platform::FieldDef& field : table.schema().fields)
            if (field.type == platform::FieldType::DateTime)
                m_texts.insert(field.name.toLower(), platform::storedTexts(table, field.name));
    }
    bool holds(const QString& field) const { return m_texts.contains(field.toLower()); }
    // Null for an empty field.
    QVariant text(const QString& field, qint64 rowId) const
    {
        const auto column = m_texts.constFind(field.toLower());
        if (column == m_texts.cend())
            return {};
        const auto found = column->constFind(rowId);
        return found == column->cend() ? QVariant() : QVariant(*found);
    }

private:
    QHash<QString, QHash<qint64, QString>> m_texts;
};

// Copies the fields the two rows share by name, each date and time as `fromDates` holds it;
// `skip` stays as the target has it.
void copyByName(const platform::Table& from, const StoredDates& fromDates, platform::Table& to, const QString& skip)
{
    for (const platform::FieldDef& field : to.schema().fields) {
        if (field.name.compare(skip, Qt::CaseInsensitive) == 0 || field.type == platform::FieldType::AutoInc ||
            !from.hasField(field.name))
            continue;
        to.setValue(field.name, fromDates.holds(field.name) ? fromDates.text(field.name, from.rowId())
                                                            : from.value(field.name));
    }
}

// A poll's twin is a poll of the same machine and report class taken at the same time: two
// machines polled in one second are two polls. The time is the text the file holds (`date`),
// the same in every zone the merge may run under.
QString twinKey(const platform::Table& poll, const QString& date)
{
    return date + u'\x1f' + poll.value(QStringLiteral("MachineId")).toString() + u'\x1f' +
           poll.value(QStringLiteral("EcrRptClass")).toString();
}

QSet<QString> currentPolls(platform::Table& allPolls)
{
    const QHash<qint64, QString> dates = platform::storedTexts(allPolls, QStringLiteral("PollDate"));
    QSet<QString> keys;
    for (bool more = allPolls.first(); more; more = allPolls.next())
        keys.insert(twinKey(allPolls, dates.value(allPolls.rowId())));
    return keys;
}

// An archived report table, opened and its dates read once for the whole merge.
struct ArchivedTable {
    ArchivedTable(const QString& area, const QString& name) : table(area, name), dates(opened(table)) {}
    static platform::Table& opened(platform::Table& table)
    {
        table.open();
        return table;
    }
    platform::Table table;
    StoredDates dates;
};

class ArchivedTables {
public:
    explicit ArchivedTables(QString area) : m_area(std::move(area)) {}
    ArchivedTable& operator[](const QString& name)
    {
        std::unique_ptr<ArchivedTable>& table = m_tables[name.toLower()];
        if (!table)
            table = std::make_unique<ArchivedTable>(m_area, name);
        return *table;
    }

private:
    QString m_area;
    std::map<QString, std::unique_ptr<ArchivedTable>> m_tables;
};

void mergePoll(PollBatch& batch, ArchivedTables& archivedTables, const platform::Table& archivedPoll,
               const StoredDates& pollDates, const QStringList& tables)
{
    const int oldPollId = archivedPoll.value(QStringLiteral("PollId")).toInt();
    platform::Table& allPolls = batch.table(kAllPolls);
    // The merged poll takes a number none of its tables' rows holds.
    for (const QString& name : tables)
        if (name != kAllPolls)
            KeepPollNumbersAbove(allPolls, batch.table(name));
    allPolls.append();
    // The dates as the archive holds them, so that the merged poll keeps its identity in every zone.
    copyByName(archivedPoll, pollDates, allPolls, QStringLiteral("PollId"));
    allPolls.post();
    const QVariant newPollId = allPolls.value(QStringLiteral("PollId"));
    for (const QString& name : tables) {
        if (name == kAllPolls)
            continue;
        platform::Table& target = batch.table(name);
        ArchivedTable& archived = archivedTables[name];
        platform::Table& source = archived.table;
        source.setFilter(platform::Filter::eq(QStringLiteral("PollId"), oldPollId));
        for (bool more = source.first(); more; more = source.next()) {
            target.append();
            copyByName(source, archived.dates, target, QStringLiteral("PollId"));
            target.setValue(QStringLiteral("PollId"), newPollId);
            target.post();
        }
    }
}

}  // namespace

QString TdmArchive::mergeArea()
{
    return folderOf(FolderRole::Reports) + QStringLiteral("/Temporary Merge Area");
}

void TdmArchive::ClearMergeArea()
{
    QDir(mergeArea()).removeRecursively();
}

ArchiveResult TdmArchive::MergeReports(QString archiveFile, const PollSelection& selection, ArchiveMeters* meters)
{
    ArchiveResult result;
    if (refusedWhilePending(result))
        return result;
    const ArchiveOperation operation;
    if (archiveFile.isEmpty()) {
        platform::FileDialogRequest request;
        request.title = QStringLiteral("Select File to Merge");
        request.folder = archiveFolderFor(QStringLiteral("Reports"));
        request.filter = QStringLiteral("Report Archives (*.zip)|AllFiles*.zip; Report*.zip|PKZip Archives (*.zip)|*.ZIP|"
                                        "Self Extracting Archives (*.exe)|*.EXE|All Files|*.*");
        const platform::FileDialogResult chosen = platform::dialogService().openFile(request);
        if (!chosen.accepted || chosen.file().isEmpty())
            return result;
        archiveFile = chosen.file();
    }
    result.archivePath = archiveFile;
    const QString fileName = QFileInfo(archiveFile).fileName();
    if (!fileName.contains(QStringLiteral("AllFiles")) && !fileName.contains(QStringLiteral("Report"))) {
        result.message = QStringLiteral("File name does not conform to specified naming conventions. \r\nPlease select "
                                        "an all file or a report file archive.");
        platform::showMessage(result.message);
        return result;
    }

    const MergeAreaGuard clearAtEnd;
    const QString reports = folderOf(FolderRole::Reports);
    const QString area = mergeArea();
    try {
        ClearMergeArea();
        if (QString why; !platform::makeFolder(area, &why))
            throw ZipError(QStringLiteral("Cannot create the folder %1: %2").arg(area, why));
        extractForMerge(archiveFile, area, meters);
        if (platform::messageDlg(QStringLiteral("Your archived files have been extracted.  The software will now \r\n"
                                                "attempt to merge your report files.  This process may take \r\n"
                                                "several minutes. Are you sure you want to continue?"),
                                 platform::MessageKind::Confirmation,
                                 platform::MessageButton::Yes | platform::MessageButton::No) != platform::MessageButton::Yes)
            return result;
        if (!platform::tablefiles::exists(area, kAllPolls)) {
            result.message = QStringLiteral("The archived file does not contain a copy of AllPolls. The merge has been cancelled. ");
            platform::showMessage(result.message);
            return result;
        }
        if (!EnsureAllPollsTable(reports)) {
            result.message = QStringLiteral("The archived file does not contain a copy of AllPolls. The merge has been cancelled");
            platform::showMessage(result.message);
            return result;
        }
        result.count = mergePolls(reports, area, selection);
    } catch (const ZipError& e) {
        result.message = e.text();
        platform::messageDlg(result.message, platform::MessageKind::Error, platform::MessageButton::Ok);
        return result;
    } catch (const platform::TableError& e) {
        result.message = e.message() + QStringLiteral("\r\nThe polls merged before it stay; the poll it stopped at was "
                                                      "not merged.");
        platform::messageDlg(result.message, platform::MessageKind::Error, platform::MessageButton::Ok);
        return result;
    }
    if (meters)
        meters->item(0, 1);
    result.ok = true;
    result.message = result.count > 0 ? QString::number(result.count) + QStringLiteral(" report entries were merged.")
                                      : QStringLiteral("No reports were merged.");
    platform::showMessage(result.message);
    return result;
}

int TdmArchive::mergePolls(const QString& reports, const QString& area, const PollSelection& selection)
{
    platform::Table archived(area, kAllPolls);
    archived.open();
    const StoredDates archivedDates(archived);
    const int total = std::max(1, archived.recordCount());
    auto progress = progressService().progress(QStringLiteral("Merging Reports"), QStringLiteral("Merging Reports..."), 100);
    PollBatch batch(reports);
    ArchivedTables archivedTables(area);
    QSet<QString> twins;
    bool twinsRead = false;
    int merged = 0;
    int pendingMerged = 0;   // polls of the batch under way that count as merged
    const auto committed = [&](int polls) {
        if (polls > 0) {
            merged += pendingMerged;
            pendingMerged = 0;
        }
    };
    QHash<QString, QStringList> tablesOfClass;   // the tables each class merges into, made once
    QStringList refused;
    int row = 0;
    for (bool more = archived.first(); more; more = archived.next()) {
        progress->setPosition(++row * 100 / total);
        const QVariant pollDate = archived.value(QStringLiteral("PollDate"));
        const QString type = archived.value(QStringLiteral("PollType")).toString();
        const QVariant pollArea = archived.value(QStringLiteral("PollArea"));
        if (!PollSelection{selection.pollType, selection.pollArea, {}, {}}.takes({}, type, pollArea))
            continue;
        // An empty date passes only when no from date is asked for; it is then named and skipped.
        if (pollDate.isNull() || !pollDate.toDateTime().isValid()) {
            if (!selection.from.isValid())
                platform::showMessage(QStringLiteral("Record: ") + archived.value(QStringLiteral("PollId")).toString() +
                                      QStringLiteral(" was skipped due to invalid Poll Date values."));
            continue;
        }
        if (!selection.takes(pollDate.toDateTime(), type, pollArea))
            continue;
        // The class names the tables written to: only report classes of this program.
        const QString reportClass = archived.value(QStringLiteral("EcrRptClass")).toString();
        if (!tablesOfClass.contains(reportClass)) {
            const std::unique_ptr<tEcrRpt> report =
                EcrRptClasses().contains(reportClass) ? EcrRptClasses().create(reportClass) : nullptr;
            QStringList names;
            if (report) {
                const ReportTables tables = reportTablesOf(*report, report->ClassName());
                names << kAllPolls;
                for (size_t i = 0; i < tables.definitions.size(); ++i) {
                    if (!platform::tablefiles::exists(area, tables.names[i]))
                        continue;
                    if (!CreateOrRestructureTable(reports, tables.definitions[i].first, tables.definitions[i].second,
                                                  tables.names[i]))
                        throw platform::TableError(platform::TableError::Database, LastTableError());
                    names << tables.names[i];
                }
            }
            tablesOfClass.insert(reportClass, names);
        }
        const QStringList tables = tablesOfClass.value(reportClass);
        if (tables.isEmpty()) {
            refused << reportClass;
            continue;
        }
        committed(batch.prepare(tables));
        if (!twinsRead) {
            twins = currentPolls(batch.table(kAllPolls));
            twinsRead = true;
        }
        // A poll merged before from the date as read (a time the clocks skip moved on by the
        // gap) is the twin too, in the zone it was merged under.
        const QString date = archivedDates.text(QStringLiteral("PollDate"), archived.rowId()).toString();
        const QString key = twinKey(archived, date);
        if (twins.contains(key) || twins.contains(twinKey(archived, platform::wallTextAsRead(date))))
            continue;
        twins.insert(key);
        batch.beginPoll();
        try {
            mergePoll(batch, archivedTables, archived, archivedDates, tables);
        } catch (const platform::TableError& e) {
            // The poll goes whole; the polls before it stay.
            batch.failPoll();
            committed(batch.commit());
            throw platform::TableError(e.kind(), QStringLiteral("Poll %1 was not merged: %2")
                                                     .arg(archived.value(QStringLiteral("PollId")).toString(), e.message()));
        }
        if (tables.size() > 1)
            ++pendingMerged;
        committed(batch.endPoll());
    }
    committed(batch.commit());
    refused.removeDuplicates();
    if (!refused.isEmpty())
        platform::showMessage(QStringLiteral("Polls of report classes this program does not know were not merged: ") +
                              refused.join(QStringLiteral(", ")));
    return merged;
}

}  // namespace archive
