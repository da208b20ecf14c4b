/*
 * Turns one poll at a time from a register's report tables into an IIF block for QuickBooks,
 * guided by a map that ties register lines to accounts, items or employees. MapWriter::block looks
 * up the map, one of four builders is picked by map type, and the builder joins cached map rows
 * with the poll's report rows by a normalised key. Lines the caller names as written before are
 * counted but left out, and the block carries the keys of the new ones. IifFile encodes the
 * written blocks into one file, which is finished by a commit after the last append.
 */
#include "quickbooks/qbwriters.h"

#include "engine/folders.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbmaptables.h"
#include "quickbooks/qbtables.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <functional>
#include <map>

namespace qb {

namespace {

const QString kPollId = QStringLiteral("PollId");
const QString kMapNum = QStringLiteral("MapNum");

// A key compared as the register and the map hold it: numbers by their plain text, texts
// without regard to case.
QString keyText(const QVariant& value)
{
    // The three numeric types go through one conversion, so a 5 stored as an integer in the map
    // and as a double in the report gives the same key.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
        value.typeId() == QMetaType::Int)
        return iif::generalNumber(value.toDouble());
    return value.toString().toLower();
}

QString pollNotWritten(qint64 pollId)
{
    // Begins with a blank because it is appended to a sentence giving the reason.
    return QStringLiteral(" The poll with Poll Id %1 was not written.").arg(pollId);
}

// The keys of the poll's lines, as "TransferredLines" records them.
QString pluLine(double code)
{
    // These texts are compared with the keys of lines written earlier. Changing their form would
    // make an old line look new, and it would be written a second time.
    return QStringLiteral("PLU ") + iif::generalNumber(code);
}

QString totalLine(const QString& key)
{
    return QStringLiteral("Total ") + key;
}

QString groupLine(const QString& key)
{
    return QStringLiteral("Group ") + key;
}

QString jobLine(const QVariant& clerk, const QString& jobCode)
{
    return QStringLiteral("Clerk %1 Job %2").arg(keyText(clerk), jobCode);
}

// The lines the map holds of one poll: those written before are counted and left out, the
// others handed to the builder.
class PollLines {
public:
    explicit PollLines(const QSet<QString>& written) : m_written(written) {}
    // Whether the line `key`, which the map holds, is to be written now.
    bool take(const QString& key)
    {
        // Counted before the check, so the total includes lines left out. With three mapped lines
        // of which two were written before, the count ends at 3 with one key listed. Keys are not
        // compared with each other: two rows of one poll with the same key are both taken.
        ++m_mapped;
        if (m_written.contains(key))
            return false;
        m_keys << key;
        return true;
    }
    iif::Block into(iif::Block block) const
    {
        // Only the keys and the count are set, so a refusal made by the iif builder stays a
        // refusal. MapWriter::block relies on this to recognise a refused poll with nothing left
        // to write.
        block.lineKeys = m_keys;
        block.mappedRows = m_mapped;
        return block;
    }

private:
    // Held by reference: the caller's set must outlive this object.
    const QSet<QString>& m_written;
    QStringList m_keys;
    int m_mapped = 0;
};

// Calls `each` for every row of the open table.
void forEachRow(platform::Table& table, const std::function<void(platform::Table&)>& each)
{
    // The callback receives the table itself, standing on the current row. It must not move or
    // refilter that table, or the loop loses its place; a nested loop needs another table object.
    for (bool more = table.first(); more; more = table.next())
        each(table);
}

// A row of a map table, read once for all the polls a writer writes.
struct MapRow {
    QVariantMap values;
    // A field the row lacks gives an invalid QVariant, which reads as an empty text, 0 or false.
    QVariant value(const QString& field) const { return values.value(field); }
};

struct InvItem {
    QString name;
    QString incomeAcct;
    QString price;
    QString taxVend;
    bool taxable = false;
};

struct PluLine {
    QString description;
    QString qbItem;
    const InvItem* item = nullptr;   // in the writer's item list; null when the list lacks it
};

}  // namespace

// What a writer reads once for all its polls: the map, its rows, the item list and job
// codes, and the report tables, kept open.
struct MapWriter::Cache {
    // Tells "not looked up yet" from "looked up and not found", which an unset mapNum alone cannot
    // do.
    bool mapLooked = false;
    std::optional<qint64> mapNum;
    // By table name. The rows are already filtered to one map number, which is enough because a
    // writer serves a single map.
    QHash<QString, QList<MapRow>> mapRows;
    std::optional<QHash<QString, InvItem>> items;     // never changed once read: the PLU lines point into it
    std::optional<QHash<double, PluLine>> pluLines;   // by PLU code (both sides hold numbers)
    bool jobsLooked = false;
    std::optional<QHash<QString, QString>> jobCodes;
    // Kept beside the codes so that a refusal can name the table even when reading it failed.
    QString jobTable;
    // By lower-case table name. The tables live on the heap, so a reference to one stays valid
    // when others are added.
    std::map<QString, std::unique_ptr<platform::Table>> reports;
};

namespace {

using Cache = MapWriter::Cache;

// The map's number, or unset when the map table holds no map of that name.
std::optional<qint64> findMap(Cache& cache, const MapChoice& map)
{
    if (cache.mapLooked)
        return cache.mapNum;
    platform::Table maps(moduleFolder(), mapsTableName(map.machineId, map.programClass));
    maps.open();
    // Set only after the table has opened: if opening throws, the next call looks again instead of
    // reporting a missing map.
    cache.mapLooked = true;
    for (bool more = maps.first(); more; more = maps.next())
        if (sameMapName(maps.value(QString(MapColumns::MapName.name())).toString(), map.mapName)) {
            // The first row with a matching name wins, and the search stops there.
            cache.mapNum = maps.value(QString(MapColumns::MapNum.name())).toLongLong();
            break;
        }
    return cache.mapNum;
}

// The rows of the map's own table `name` (lines or settings).
void forEachMapRow(Cache& cache, const QString& name, qint64 mapNum, const std::function<void(const MapRow&)>& each)
{
    // The rows are read from the table on the first request and from memory afterwards, so a later
    // change to the map is not seen by the same writer. The callback must not ask for another map
    // table: an insertion into the QHash may move the list being walked.
    auto rows = cache.mapRows.find(name);
    if (rows == cache.mapRows.end()) {
        platform::Table table(moduleFolder(), name);
        table.open();
        // The table holds the rows of several maps, told apart by their number.
        table.setFilter(platform::Filter::eq(kMapNum, mapNum));
        QList<MapRow> read;
        QStringList fields;
        for (const platform::FieldDef& field : table.schema().fields)
            fields << field.name;
        forEachRow(table, [&](platform::Table& t) {
            MapRow row;
            for (const QString& field : fields)
                row.values.insert(field, t.value(field));
            read << row;
        });
        // Stored only once the whole table is read, so an exception midway leaves no partial list
        // in the cache.
        rows = cache.mapRows.insert(name, read);
    }
    for (const MapRow& row : *rows)
        each(row);
}

// The poll's rows in `reportTable` of the report folder.
void forEachPollRow(Cache& cache, const QString& reportTable, qint64 pollId, const std::function<void(platform::Table&)>& each)
{
    std::unique_ptr<platform::Table>& report = cache.reports[reportTable.toLower()];
    if (!report) {
        report = std::make_unique<platform::Table>(reportPath(QStringLiteral("Polling")), reportTable);
        report->open();
    }
    // The open table is reused from poll to poll, and each call sets the filter anew. The rows are
    // read live, not cached like those of the map.
    report->setFilter(platform::Filter::eq(kPollId, pollId));
    forEachRow(*report, each);
}

QString settingsTable(const MapChoice& map)
{
    // The result of mapKind is dereferenced unchecked, so the map type must be one it knows. The
    // switch in buildBlock turns other types away before a builder gets here.
    return mapSettingsTableName(map.machineId, map.programClass, *mapKind(map.mapType));
}

QString reportTableOf(const MapChoice& map)
{
    // A model without a report for this map type ends in an exception, not in a refused block, so
    // callers of MapWriter::block have to expect a TableError.
    const QString name = reportClass(map.modelName, map.romVersion, map.mapType);
    if (name.isEmpty())
        throw platform::TableError(platform::TableError::NotFound,
                                   QStringLiteral("The model %1 keeps no report for this map").arg(map.modelName));
    return name;
}

const QHash<QString, InvItem>& readItems(Cache& cache)
{
    if (cache.items)
        return *cache.items;
    // Filled locally and stored at the end, so a read that throws leaves the cache unset and the
    // next call starts over. The returned reference is const, which keeps the hash from detaching
    // and moving the items that PLU lines point to.
    QHash<QString, InvItem> items;
    platform::Table table(moduleFolder(), QLatin1String(listTable(Items).table));
    table.open();
    forEachRow(table, [&](platform::Table& t) {
        namespace C = QBInvItemsColumns;
        InvItem item{t.value(QString(C::ItemName.name())).toString(), t.value(QString(C::IncomeAcct.name())).toString(),
                     t.value(QString(C::Price.name())).toString(), t.value(QString(C::TaxVend.name())).toString(),
                     t.value(QString(C::Taxable.name())).toBool()};
        // Names differing only in case share one key, and the later row replaces the earlier one.
        items.insert(item.name.toLower(), item);
    });
    cache.items = items;
    return *cache.items;
}

// Joins the PLU rows of the poll with the map's PLU lines and the item list. One new line whose
// item is missing from the list refuses the whole poll, so that no partial sale is written.
iif::Block cashSale(Cache& cache, const MapChoice& map, const PollToWrite& poll, qint64 mapNum,
                        const QSet<QString>& written)
{
    namespace L = PluMapItemColumns;
    namespace S = PluMapSettingsColumns;
    iif::CashSale sale;
    sale.date = poll.pollDate.date();
    sale.pollId = QString::number(poll.pollId);
    // With several settings rows the last one counts; with none both accounts stay as the sale was
    // created.
    forEachMapRow(cache, settingsTable(map), mapNum, [&](const MapRow& t) {
        sale.depAcct = t.value(QString(S::DepAcct.name())).toString();
        sale.taxAcct = t.value(QString(S::TaxAcct.name())).toString();
    });
    const QHash<QString, InvItem>& items = readItems(cache);
    // The tax setting is looked up as an item name, and the account used comes from that item's
    // income account. The test for an empty setting keeps it from matching an item with a blank
    // name.
    if (const auto tax = items.constFind(sale.taxAcct.toLower()); !sale.taxAcct.isEmpty() && tax != items.cend()) {
        sale.taxItemFound = true;
        sale.taxItemName = tax->name;
        sale.taxPrice = tax->price;
        sale.taxVendor = tax->taxVend;
        sale.taxAccount = tax->incomeAcct;
    }
    // Built for the first poll and kept for the following ones. readItems has to come first, since
    // each line stores a pointer into its list.
    if (!cache.pluLines) {
        cache.pluLines.emplace();
        forEachMapRow(cache, mapItemsTableName(map.machineId, map.programClass), mapNum, [&](const MapRow& t) {
            const QString qbItem = t.value(QString(L::QBItem.name())).toString();
            const auto item = items.constFind(qbItem.toLower());
            // A line whose item is missing is kept with a null pointer rather than dropped. It
            // then matters only to a poll that has a new row for that PLU; other polls are still
            // written.
            cache.pluLines->insert(t.value(QString(L::PLUCode.name())).toDouble(),
                                   {t.value(QString(L::Description.name())).toString(), qbItem,
                                    item == items.cend() ? nullptr : &*item});
        });
    }
    const QHash<double, PluLine>& lines = *cache.pluLines;
    QString refusal;
    // The fields are looked up once a poll, not once a row.
    struct Fields {
        platform::Table::Field code, quantity, amount, waste, promo;
    };
    // Filled on the first row, because the report table is opened inside forEachPollRow and is not
    // at hand before. It stays unset when the poll has no rows.
    std::optional<Fields> f;
    // Waste and Promo may be absent from a report's schema. The invalid field returned then makes
    // `figure` give 0.
    const auto optionalField = [](const platform::Table& t, const QString& name) {
        return t.schema().field(name) ? t.field(name) : platform::Table::Field();
    };
    const auto figure = [](const platform::Table& t, const platform::Table::Field& field) {
        return field.isValid() ? t.value(field).toDouble() : 0.0;
    };
    PollLines taken(written);
    forEachPollRow(cache, reportTableOf(map), poll.pollId, [&](platform::Table& t) {
        if (!f)
            f = Fields{t.field(QStringLiteral("PLUCode")), t.field(QStringLiteral("Quantity")),
                       t.field(QStringLiteral("Amount")), optionalField(t, QStringLiteral("Waste")),
                       optionalField(t, QStringLiteral("Promo"))};
        const double code = t.value(f->code).toDouble();
        const auto line = lines.constFind(code);
        // The order matters: take() records the key, so it must come last, after the row is known
        // to be mapped and no refusal is pending. Unmapped rows are passed over without being
        // counted.
        if (line == lines.cend() || !refusal.isEmpty() || !taken.take(pluLine(code)))
            return;
        const InvItem* item = line->item;
        // Reached only for lines not written before, so a missing item behind an already written
        // line does not hold the poll back.
        if (!item) {
            refusal = QStringLiteral("PLU %1 is mapped to the item \"%2\", which is not in the QuickBooks item list.")
                          .arg(iif::generalNumber(code), line->qbItem) + pollNotWritten(poll.pollId);
            return;
        }
        sale.rows << iif::CashSaleRow{line->description, line->qbItem, item->incomeAcct, item->taxable,
                                      t.value(f->quantity).toDouble(), t.value(f->amount).toDouble(),
                                      figure(t, f->waste), figure(t, f->promo)};
    });
    // Returned without into(), so this refusal carries neither keys nor count and MapWriter::block
    // does not mistake it for a poll with nothing left.
    if (!refusal.isEmpty())
        return iif::Block::refused(refusal);
    return taken.into(iif::cashSale(sale));
}

// Joins the report's totals with the map's lines by description, ignoring case: "NET Sales" in the
// map meets "Net sales" in the report under the key "Total net sales". The accounts come from the
// map, the amount from the poll.
iif::Block financialJournal(Cache& cache, const MapChoice& map, const PollToWrite& poll, qint64 mapNum,
                        const QSet<QString>& written)
{
    namespace L = FinancialMapItemColumns;
    iif::FinancialJournal journal;
    journal.date = poll.pollDate.date();
    forEachMapRow(cache, settingsTable(map), mapNum, [&](const MapRow& t) {
        journal.className = t.value(QString(FinancialMapSettingsColumns::ClassName.name())).toString();
    });
    QHash<QString, iif::JournalRow> lines;
    forEachMapRow(cache, mapItemsTableName(map.machineId, map.programClass), mapNum, [&](const MapRow& t) {
        // The trailing 0 is a placeholder; the amount is filled in per report row. If two map rows
        // share a data item, the later one holds.
        lines.insert(keyText(t.value(QString(L::DataItem.name()))),
                     {t.value(QString(L::DebitAcct.name())).toString(), t.value(QString(L::CreditAcct.name())).toString(),
                      t.value(QString(L::VendCustName.name())).toString(), 0});
    });
    PollLines taken(written);
    forEachPollRow(cache, reportTableOf(map), poll.pollId, [&](platform::Table& t) {
        const QString key = keyText(t.value(QStringLiteral("Description")));
        const auto line = lines.constFind(key);
        if (line == lines.cend() || !taken.take(totalLine(key)))
            return;
        // A copy, because the map's line is a template that another row of the poll may use again.
        iif::JournalRow row = *line;
        row.amount = t.value(QStringLiteral("Amount")).toDouble();
        journal.rows << row;
    });
    return taken.into(iif::financialJournal(journal));
}

// The field of a group report that holds the group's number.
QString groupKeyField(const QString& model)
{
    // Model names are compared exactly, including case and blanks. A name that fits neither test
    // falls back to "Number".
    if (model == QLatin1String("ER - 7000"))
        return QStringLiteral("GroupNumber");
    static const QStringList kSharp{QStringLiteral("410"), QStringLiteral("420"), QStringLiteral("600"),
                                    QStringLiteral("700")};
    return kSharp.contains(model) ? QStringLiteral("Department") : QStringLiteral("Number");
}

// Works like financialJournal, but joins by group number and takes both accounts from the map's
// settings, so they hold for the whole journal instead of differing by line.
iif::Block groupJournal(Cache& cache, const MapChoice& map, const PollToWrite& poll, qint64 mapNum,
                        const QSet<QString>& written)
{
    namespace L = GroupMapItemColumns;
    iif::GroupJournal journal;
    journal.date = poll.pollDate.date();
    forEachMapRow(cache, settingsTable(map), mapNum, [&](const MapRow& t) {
        journal.incAcct = t.value(QString(GroupMapSettingsColumns::IncAcct.name())).toString();
        journal.totalAcct = t.value(QString(GroupMapSettingsColumns::TotalAcct.name())).toString();
    });
    QHash<QString, iif::GroupRow> lines;
    forEachMapRow(cache, mapItemsTableName(map.machineId, map.programClass), mapNum, [&](const MapRow& t) {
        lines.insert(keyText(t.value(QString(L::GroupNum.name()))),
                     {t.value(QString(L::GroupName.name())).toString(), t.value(QString(L::ClassName.name())).toString(), 0});
    });
    // The column holding the group number depends on the model, so it is settled once before the
    // rows are read.
    const QString key = groupKeyField(map.modelName);
    PollLines taken(written);
    forEachPollRow(cache, reportTableOf(map), poll.pollId, [&](platform::Table& t) {
        const QString group = keyText(t.value(key));
        const auto line = lines.constFind(group);
        if (line == lines.cend() || !taken.take(groupLine(group)))
            return;
        iif::GroupRow row = *line;
        row.amount = t.value(QStringLiteral("Amount")).toDouble();
        journal.rows << row;
    });
    return taken.into(iif::groupJournal(journal));
}

// The job codes of the register by their description, from its job-code file; unset when
// the file cannot be read.
std::optional<QHash<QString, QString>> readJobCodes(const MapChoice& map, QString* table)
{
    const QString jobClass = jobCodeClass(map.modelName);
    *table = map.programId + QLatin1Char('.') + jobClass;
    if (jobClass.isEmpty() || map.programId.isEmpty())
        return std::nullopt;
    QHash<QString, QString> codes;
    try {
        platform::Table jobs(dataPath(QStringLiteral("Polling")), *table);
        jobs.open();
        forEachRow(jobs, [&](platform::Table& t) {
            // The code is stored as keyText gives it, so it can be put straight into the employee
            // and job key of timeActivities. Of two jobs with the same description the later one
            // holds.
            codes.insert(t.value(QStringLiteral("Description")).toString().toLower(), keyText(t.value(QStringLiteral("JobCode"))));
        });
    } catch (const platform::TableError& e) {
        qWarning() << "Job codes not read:" << e.message();
        // Codes read before the failure are dropped: a partial list would make valid jobs look as
        // if they had no code.
        return std::nullopt;
    }
    return codes;
}

// Walks two levels: the clerks of the poll, then the job rows of each clerk. A job name is first
// turned into a job code, and clerk and code together find the map's line.
iif::Block timeActivities(Cache& cache, const MapChoice& map, const PollToWrite& poll, qint64 mapNum,
                        const QSet<QString>& written)
{
    namespace L = TimeKeepingMapItemColumns;
    // A failed read is remembered too, so this writer refuses its later polls without trying the
    // file again.
    if (!cache.jobsLooked) {
        cache.jobCodes = readJobCodes(map, &cache.jobTable);
        cache.jobsLooked = true;
    }
    const auto& jobCodes = cache.jobCodes;
    if (!jobCodes)
        return iif::Block::refused(QStringLiteral("The job code table %1 cannot be read.").arg(cache.jobTable) +
                                   pollNotWritten(poll.pollId));
    struct Line {
        QString employee;
        QString payItem;
        bool includeOT = false;
        QString otPayItem;
    };
    QHash<QString, Line> lines;   // by "employee|job code"
    forEachMapRow(cache, mapItemsTableName(map.machineId, map.programClass), mapNum, [&](const MapRow& t) {
        // The separator keeps the pairs apart: employee 1 with job 23 gives "1|23" and employee 12
        // with job 3 gives "12|3", where both would be "123" without it.
        lines.insert(keyText(t.value(QString(L::EmployeeNum.name()))) + QLatin1Char('|') +
                         keyText(t.value(QString(L::JobCode.name()))),
                     {t.value(QString(L::QBEmployee.name())).toString(), t.value(QString(L::QBPayItem.name())).toString(),
                      t.value(QString(L::IncludeOT.name())).toBool(), t.value(QString(L::OTPayItem.name())).toString()});
    });
    iif::TimeActivities activities;
    activities.date = poll.pollDate.date();
    const QString report = reportTableOf(map);
    // The job rows sit in a second table, named after the report with "JobInfo" added. Being a
    // separate object, it can be filtered and walked without disturbing the outer loop over the
    // clerks.
    std::unique_ptr<platform::Table>& jobInfo = cache.reports[(report + QStringLiteral("JobInfo")).toLower()];
    if (!jobInfo) {
        jobInfo = std::make_unique<platform::Table>(reportPath(QStringLiteral("Polling")), report + QStringLiteral("JobInfo"));
        jobInfo->open();
    }
    platform::Table& jobs = *jobInfo;
    // The clerk of each entry is the report row's own: a clerk without job rows writes nothing.
    PollLines taken(written);
    forEachPollRow(cache, report, poll.pollId, [&](platform::Table& clerkRow) {
        const QVariant clerk = clerkRow.value(QStringLiteral("Clerk"));
        // Both conditions are needed, since the same clerk can appear in other polls. The clerk's
        // stored value is used here, not its key text.
        jobs.setFilter(platform::Filter::eq(kPollId, poll.pollId) && platform::Filter::eq(QStringLiteral("Clerk"), clerk));
        forEachRow(jobs, [&](platform::Table& job) {
            const QString jobName = job.value(QStringLiteral("Job")).toString();
            const auto code = jobCodes->constFind(jobName.toLower());
            // A job without a code costs only its own entry. It is skipped before take(), so it
            // shows in the log but not in the count of mapped rows.
            if (code == jobCodes->cend()) {
                qWarning() << "Time of clerk" << clerk.toString() << "in poll" << poll.pollId << "skipped: the job"
                           << jobName << "has no job code";
                return;
            }
            const auto line = lines.constFind(keyText(clerk) + QLatin1Char('|') + *code);
            if (line == lines.cend() || !taken.take(jobLine(clerk, *code)))
                return;
            // The register keeps regular hours as hours and hundredths, overtime as hours and minutes.
            activities.entries << iif::TimeEntry{
                line->employee, line->payItem, iif::decimalHoursDuration(job.value(QStringLiteral("RegJob")).toDouble()),
                line->otPayItem,
                line->includeOT ? iif::hoursMinutesDuration(job.value(QStringLiteral("OTJob")).toDouble()) : QString()};
        });
    });
    return taken.into(iif::timeActivities(activities));
}

}  // namespace

MapWriter::MapWriter(MapChoice map) : m_map(std::move(map)), m_cache(std::make_unique<Cache>()) {}

// Defined here because Cache is complete only in this file, and the unique_ptr needs the full type
// to delete it.
MapWriter::~MapWriter() = default;

bool MapWriter::mapExists()
{
    // Uses the writer's cache, so a following block() does not search the map table again.
    return findMap(*m_cache, m_map).has_value();
}

iif::Block MapWriter::block(const PollToWrite& poll, const QSet<QString>& linesWritten)
{
    // The checks run in a fixed order: first a refusal that concerns nothing new is lifted, then
    // other unwritten results are passed on, and only a block to be written has its values
    // examined.
    iif::Block built = buildBlock(poll, linesWritten);
    // Every line the map holds of the poll was written before: a refusal of the map as a whole
    // (a tax rate that is no number) is about nothing left to write, and holds nothing back.
    if (built.outcome == iif::Block::Refused && built.mappedRows > 0 && built.lineKeys.isEmpty()) {
        // For example, with three mapped lines all written earlier, the count is 3 and the key
        // list empty. The fresh block keeps the count, so the caller can still tell this from a
        // poll without mapped lines.
        iif::Block nothingLeft;
        nothingLeft.mappedRows = built.mappedRows;
        return nothingLeft;
    }
    if (built.outcome != iif::Block::Written)
        return built;
    // A value is written as it is stored, or the poll is not written: never a changed name.
    if (const QString value = iif::unwritableValue(built.lines); !value.isEmpty())
        return iif::Block::refused(QStringLiteral("The poll with Poll Id %1 was not written: the value %2.").arg(poll.pollId).arg(value));
    return built;
}

iif::Block MapWriter::buildBlock(const PollToWrite& poll, const QSet<QString>& linesWritten)
{
    const std::optional<qint64> mapNum = findMap(*m_cache, m_map);
    // A missing map refuses the poll with a message instead of throwing, unlike a missing report.
    if (!mapNum)
        return iif::Block::refused(QStringLiteral("The map \"%1\" of machine %2 was not found.").arg(m_map.mapName, m_map.machineId) +
                                   pollNotWritten(poll.pollId));
    switch (m_map.mapType) {
    case PluMap:
        return cashSale(*m_cache, m_map, poll, *mapNum, linesWritten);
    case FinancialMap:
        return financialJournal(*m_cache, m_map, poll, *mapNum, linesWritten);
    case GroupMap:
        return groupJournal(*m_cache, m_map, poll, *mapNum, linesWritten);
    case TimeKeepingMap:
        return timeActivities(*m_cache, m_map, poll, *mapNum, linesWritten);
    // Also protects settingsTable, which relies on a known map type.
    default:
        return iif::Block::refused(QStringLiteral("Unknown map type %1.").arg(m_map.mapType) + pollNotWritten(poll.pollId));
    }
}

bool mapExists(const MapChoice& map)
{
    // Uses a writer of its own, so nothing read here is kept for later calls.
    return MapWriter(map).mapExists();
}

iif::Block buildPollBlock(const MapChoice& map, const PollToWrite& poll)
{
    // Treats no line as written before. For several polls of one map a lasting MapWriter is
    // cheaper, since this one reads the map and lists anew on each call.
    return MapWriter(map).block(poll);
}

// Only notes the path; the file is opened by the first written block, so a transfer without one
// does not touch it.
IifFile::IifFile(const QString& path) : m_path(path) {}

IifFile::~IifFile() = default;

QByteArray IifFile::append(const iif::Block& block)
{
    // A refused block or one with nothing to write adds no bytes and does not cause the file to be
    // opened.
    if (block.outcome != iif::Block::Written)
        return {};
    if (!m_file) {
        // In the user's folder: what a killed transfer leaves there, the next one removes.
        m_file = std::make_unique<platform::WholeFile>(m_path, platform::WholeFile::Temporary::Listed);
        if (!m_file->open())
            throw platform::TableError(platform::TableError::ReadOnly,
                                       QStringLiteral("%1 cannot be written: %2").arg(m_path, m_file->errorString()));
    }
    const QByteArray bytes = iif::encode(block.lines, &m_cleaned, &m_unmapped);
    if (!m_file->write(bytes))
        throw platform::TableError(platform::TableError::ReadOnly,
                                   QStringLiteral("%1 cannot be written: %2").arg(m_path, m_file->errorString()));
    // Recorded only after the write succeeded, so content() does not count bytes of a failed
    // write. The same bytes are returned to the caller.
    m_written.add(bytes);
    ++m_blocks;
    return bytes;
}

std::optional<platform::WrittenContent> IifFile::content() const
{
    // Unset when no block led to opening the file, which differs from a file with empty content.
    return m_file ? std::optional(m_written.result()) : std::nullopt;
}

bool IifFile::commit(QString* error)
{
    // Nothing was appended, so there is nothing to finish, and this counts as success.
    if (!m_file)
        return true;
    // Logged before the commit, so the notes on altered characters appear even if the commit then
    // fails.
    if (m_cleaned > 0)
        qWarning() << m_path << ":" << m_cleaned << "values held a TAB or line break, written as a blank";
    if (m_unmapped > 0)
        qWarning() << m_path << ":" << m_unmapped << "characters Windows-1252 lacks, written as \"?\"";
    if (m_file->commit())
        return true;
    // The pointer may be null, and the text is set only on failure.
    if (error)
        *error = m_file->errorString();
    return false;
}

}  // namespace qb
