#include "quickbooks/qbtransfers.h"

#include "engine/ecr.h"
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/enginecolumns.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/progress.h"
#include "engine/tableschema.h"
#include "platform/drive/fileidentity.h"
#include "platform/drive/owntemporary.h"
#include "platform/drive/writtencontent.h"
#include "platform/table/bulk.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"
#include "platform/text/messagetext.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbtables.h"
#include "quickbooks/tdmqb.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

namespace qb {

namespace {

namespace MT = ManualTransferColumns;

// A poll's identity: its id, its date as stored, machine and report class.
QString transferKey(qint64 pollId, const QString& dateText, const QString& machineId, const QString& reportClass)
{
    return QString::number(pollId) + QLatin1Char('|') + dateText + QLatin1Char('|') + machineId.toLower() +
           QLatin1Char('|') + reportClass.toLower();
}

QString transferKey(const TransferPoll& poll)
{
    return transferKey(poll.pollId, poll.pollDateText, poll.machineId, poll.reportClass);
}

// The key a row written from the date as read (before keys were built from the stored text)
// holds for the poll: in the zone it was written under, the date of a time the clocks skip
// moved on by the gap.
QString transferKeyAsRead(const TransferPoll& poll)
{
    return transferKey(poll.pollId, platform::wallTextAsRead(poll.pollDateText), poll.machineId, poll.reportClass);
}

TransferPoll readTransferRow(const platform::Table& t, const QHash<qint64, QString>& dates)
{
    return {t.value(QString(MT::PollId.name())).toLongLong(), t.value(QString(MT::PollDate.name())).toDateTime(),
            t.value(QString(MT::MachineId.name())).toString(), t.value(QString(MT::ReportClass.name())).toString(),
            t.value(QString(MT::XorZ.name())).toString(),     t.value(QString(MT::PollArea.name())).toInt(),
            t.value(QString(MT::Transferred.name())).toBool(), dates.value(t.rowId())};
}

namespace TM = TransferredMapsColumns;
namespace TL = TransferredLinesColumns;

// Makes or brings up to date the module table `name` of `layout`; `caption` names it in the error.
void makeModuleTable(const RecordLayout& layout, const char* name, const char* caption)
{
    const QString folder = ensureModuleFolder();
    if (!CreateOrRestructureTable(folder, layout.fieldDefs(), layout.indexDefs(), QLatin1String(name)))
        throw platform::TableError(platform::TableError::Database,
                                   QStringLiteral("Error opening the %1 table").arg(QLatin1String(caption)));
}

void makeManualTransfer()
{
    makeModuleTable(MT::kLayout, kManualTransfer, "Manual Transfer");
}

void makeTransferredMaps()
{
    makeModuleTable(TM::kLayout, kTransferredMaps, "Transferred Maps");
}

void makeTransferredLines()
{
    makeModuleTable(TL::kLayout, kTransferredLines, "Transferred Lines");
}

namespace UP = UnmarkedPollsColumns;

void makeUnmarkedPolls()
{
    makeModuleTable(UP::kLayout, kUnmarkedPolls, "Unmarked Polls");
}

namespace TF = TransferFilesColumns;

void makeTransferFiles()
{
    makeModuleTable(TF::kLayout, kTransferFiles, "Transfer Files");
}

namespace TB = TransferredBlocksColumns;

void makeTransferredBlocks()
{
    makeModuleTable(TB::kLayout, kTransferredBlocks, "Transferred Blocks");
}

// The poll a "TransferredMaps" or "TransferredLines" row belongs to (its identity only; both
// name it by the same fields).
TransferPoll readPassagePoll(const platform::Table& t, const QHash<qint64, QString>& dates)
{
    TransferPoll poll;
    poll.pollId = t.value(QString(TM::PollId.name())).toLongLong();
    poll.pollDate = t.value(QString(TM::PollDate.name())).toDateTime();
    poll.pollDateText = dates.value(t.rowId());
    poll.machineId = t.value(QString(TM::MachineId.name())).toString();
    poll.reportClass = t.value(QString(TM::ReportClass.name())).toString();
    return poll;
}

void setPollIdentity(platform::Table& t, const TransferPoll& poll)
{
    t.setValue(QString(TM::PollId.name()), poll.pollId);
    // The date as its "ManualTransfer" row holds it, so the row names the poll in every zone.
    t.setValue(QString(TM::PollDate.name()), poll.pollDateText.isEmpty() ? QVariant() : QVariant(poll.pollDateText));
    t.setValue(QString(TM::MachineId.name()), poll.machineId);
    t.setValue(QString(TM::ReportClass.name()), poll.reportClass);
}

// The files of a passage or a line, one a line.
QStringList outFiles(const QVariant& stored)
{
    return stored.toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString fileText(const QStringList& files)
{
    return files.join(QLatin1Char('\n'));
}

MapPassage readPassage(const platform::Table& t)
{
    return {t.value(QString(TM::MapType.name())).toInt(), t.value(QString(TM::MapName.name())).toString(),
            outFiles(t.value(QString(TM::OutFile.name()))), t.value(QString(TM::Owed.name())).toBool(),
            outFiles(t.value(QString(TM::Replaced.name()))), {}, {}, t.value(QString(TM::AllFiles.name())).toBool()};
}

// A map is one by type and name, its name ignoring case (as "AutoTransfer" keys it).
QString passageKey(const QString& pollKey, int mapType, const QString& mapName)
{
    return pollKey + QLatin1Char('|') + QString::number(mapType) + QLatin1Char('|') + mapName.toLower();
}

bool sameMap(const MapPassage& map, int mapType, const QString& mapName)
{
    return map.mapType == mapType && map.mapName.compare(mapName, Qt::CaseInsensitive) == 0;
}

void appendPassage(platform::Table& maps, const TransferPoll& poll, const MapPassage& map)
{
    maps.append();
    setPollIdentity(maps, poll);
    maps.setValue(QString(TM::MapType.name()), map.mapType);
    maps.setValue(QString(TM::MapName.name()), map.mapName);
    maps.setValue(QString(TM::OutFile.name()), fileText(map.outFiles));
    maps.setValue(QString(TM::Owed.name()), map.owed);
    maps.setValue(QString(TM::Replaced.name()), fileText(map.replaced));
    maps.setValue(QString(TM::AllFiles.name()), true);
    maps.post();
}

// A poll gone through a map in this run, or held back and owed to it.
struct PollPassage {
    TransferPoll poll;
    MapPassage map;
};

// A line of a poll written in this run.
struct PollLine {
    TransferPoll poll;
    QString line;
    int mapType = 0;
    QString mapName;
    QString outFile;
};

// What a run wrote of a poll into its file: the poll's blocks of every map, one after another.
struct PollBlock {
    TransferPoll poll;
    platform::WrittenPart part;
};

// The poll's block a row of "TransferredBlocks" or "UnmarkedPolls" (the same columns) names;
// unset in a note of an earlier version, without its loose form in a row of one a little later.
std::optional<platform::WrittenPart> blockOf(const platform::Table& t)
{
    const QVariant sha256 = t.value(QString(TB::BlockSha256.name()));
    if (sha256.isNull())
        return std::nullopt;
    platform::WrittenPart part{{t.value(QString(TB::BlockSize.name())).toLongLong(), sha256.toString().toLatin1()},
                               t.value(QString(TB::BlockLines.name())).toLongLong()};
    if (const QVariant loose = t.value(QString(TB::BlockLooseSha256.name())); !loose.isNull())
        part.loose = platform::WrittenContent{t.value(QString(TB::BlockLooseSize.name())).toLongLong(), loose.toString().toLatin1()};
    return part;
}

void setBlock(platform::Table& t, const platform::WrittenPart& part)
{
    t.setValue(QString(TB::BlockSize.name()), part.content.size);
    t.setValue(QString(TB::BlockLines.name()), qint64(part.lines));
    t.setValue(QString(TB::BlockSha256.name()), QString::fromLatin1(part.content.sha256));
    if (part.loose) {
        t.setValue(QString(TB::BlockLooseSize.name()), part.loose->size);
        t.setValue(QString(TB::BlockLooseSha256.name()), QString::fromLatin1(part.loose->sha256));
    }
}

// What a run leaves in the record.
struct RunRecord {
    QList<PollPassage> passages;
    QList<PollLine> lines;
    QString replacedFile;   // the file the run wrote over, when it wrote one
    std::optional<platform::WrittenContent> written;   // what it holds now
    QList<PollBlock> blocks;   // of each poll in it
};

// The rows of `table` whose files (field OutFile, one a line) include `file`.
QList<qint64> rowsNaming(platform::Table& table, const QString& file)
{
    table.setFilter(platform::Filter::contains(QStringLiteral("OutFile"), file));
    QList<qint64> rows;
    for (bool more = table.first(); more; more = table.next())
        if (outFiles(table.value(QStringLiteral("OutFile"))).contains(file))
            rows << table.rowId();
    table.clearFilter();
    return rows;
}

// What `file` held before it was written over is in it no more: the lines' rows drop it from
// their files (a line in no file stays written: QuickBooks may have imported it), the maps'
// rows count it replaced. The run's own lines and maps name it again after.
void forgetWrittenOver(platform::Table& lines, platform::Table& maps, const QString& file)
{
    for (const qint64 row : rowsNaming(lines, file)) {
        if (!lines.gotoRowId(row))
            continue;
        QStringList files = outFiles(lines.value(QString(TL::OutFile.name())));
        files.removeAll(file);
        lines.edit();
        lines.setValue(QString(TL::OutFile.name()), fileText(files));
        lines.post();
    }
    for (const qint64 row : rowsNaming(maps, file)) {
        if (!maps.gotoRowId(row))
            continue;
        QStringList replaced = outFiles(maps.value(QString(TM::Replaced.name())));
        if (replaced.contains(file))
            continue;
        replaced << file;
        maps.edit();
        maps.setValue(QString(TM::Replaced.name()), fileText(replaced));
        maps.post();
    }
}

// Drops the notes of polls put into `file` unmarked: the file was written again, or the marks
// are saved.
void dropNotes(platform::Table& notes, const QString& file)
{
    for (const qint64 row : rowsNaming(notes, file))
        if (notes.gotoRowId(row))
            notes.remove();
}

// What a row of "TransferFiles" or "UnmarkedPolls" (the same columns) says was written into
// its file: the bytes (size and hash), or in a row of an earlier version the disk's identity
// of the file written, which is all that version kept.
struct WrittenMark {
    std::optional<platform::WrittenContent> content;
    std::optional<platform::FileIdentity> identity;

    static WrittenMark of(const platform::Table& t)
    {
        WrittenMark mark;
        if (const QVariant hash = t.value(QString(TF::Sha256.name())); !hash.isNull())
            mark.content = platform::WrittenContent{t.value(QString(TF::Size.name())).toLongLong(), hash.toString().toLatin1()};
        else if (const QVariant inode = t.value(QString(TF::Inode.name())); !inode.isNull())
            mark.identity = platform::FileIdentity{quint64(t.value(QString(TF::Device.name())).toLongLong()),
                                                   quint64(inode.toLongLong())};
        return mark;
    }
    static void set(platform::Table& t, const platform::WrittenContent& content)
    {
        t.setValue(QString(TF::Size.name()), content.size);
        t.setValue(QString(TF::Sha256.name()), QString::fromLatin1(content.sha256));
    }
    // Whether `file` holds what was written: those very bytes (or, by an earlier version's
    // row, is still the disk's file it wrote).
    bool heldBy(const QString& file) const
    {
        if (content)
            return platform::holdsContent(file, *content);
        return identity && platform::fileIdentity(file) == identity;
    }
    // What `file` holds as the run wrote it, when it still does.
    std::optional<platform::WrittenContent> contentIn(const QString& file) const
    {
        if (!heldBy(file))
            return std::nullopt;
        return content ? content : platform::contentOf(file);
    }
};

// The record's tables on one session, so that a change to them is one transaction.
struct RecordTables {
    std::shared_ptr<platform::TableSession> session = std::make_shared<platform::TableSession>();
    platform::Table maps{session, moduleFolder(), QLatin1String(kTransferredMaps)};
    platform::Table lines{session, moduleFolder(), QLatin1String(kTransferredLines)};
    platform::Table notes{session, moduleFolder(), QLatin1String(kUnmarkedPolls)};
    platform::Table files{session, moduleFolder(), QLatin1String(kTransferFiles)};
    platform::Table blocks{session, moduleFolder(), QLatin1String(kTransferredBlocks)};

    RecordTables()
    {
        makeTransferredMaps();
        makeTransferredLines();
        makeUnmarkedPolls();
        makeTransferFiles();
        makeTransferredBlocks();
        maps.open();
        lines.open();
        notes.open();
        files.open();
        blocks.open();
    }
    // `file` took what a transfer wrote: the polls the record placed in it before are in it
    // no more.
    void forgetPolls(const QString& file)
    {
        forgetWrittenOver(lines, maps, file);
        dropNotes(blocks, file);
    }
    // `file` was written over: what it held, and what a stopped run put in it, is in it no more.
    void forget(const QString& file)
    {
        forgetPolls(file);
        dropNotes(notes, file);
        dropNotes(files, file);
    }
    // `file` holds what a transfer wrote, `written`.
    void wrote(const QString& file, const platform::WrittenContent& written)
    {
        dropNotes(files, file);
        files.append();
        files.setValue(QString(TF::OutFile.name()), file);
        WrittenMark::set(files, written);
        files.post();
    }
    // `file` holds `written` of the poll.
    void wroteBlock(const QString& file, const PollBlock& written)
    {
        blocks.append();
        setPollIdentity(blocks, written.poll);
        blocks.setValue(QString(TB::OutFile.name()), file);
        setBlock(blocks, written.part);
        blocks.post();
    }
};

// What the files the record names are now: holding what a transfer wrote into them, or not
// (deleted or renamed; changed since: written over by something else than a transfer,
// another file saved at its name, appended to). A file written before the record kept what
// was written counts while it is there. A file changed since still holds a poll whose block's
// lines stand in it whole (a line appended after it, another poll's figure edited, what an
// editor or a copy through another system changes without changing a figure: the line ends,
// a byte-order mark, the empty fields at the lines' ends trimmed; see platform::WrittenPart):
// QuickBooks imports that sale from it.
class FileStates {
public:
    static FileStates read()
    {
        makeTransferFiles();
        makeTransferredBlocks();
        FileStates states;
        platform::Table files(moduleFolder(), QLatin1String(kTransferFiles));
        files.open();
        for (bool more = files.first(); more; more = files.next())
            states.m_written.insert(files.value(QString(TF::OutFile.name())).toString(), WrittenMark::of(files));
        platform::Table blocks(moduleFolder(), QLatin1String(kTransferredBlocks));
        blocks.open();
        const QHash<qint64, QString> dates = pollDateTexts(blocks);
        for (bool more = blocks.first(); more; more = blocks.next()) {
            Blocks& inFile = states.m_blocks[blocks.value(QString(TB::OutFile.name())).toString()];
            inFile.polls << transferKey(readPassagePoll(blocks, dates));
            inFile.parts << blockOf(blocks).value_or(platform::WrittenPart{});
        }
        return states;
    }
    // Whether `file` holds all that was written into it.
    bool holds(const QString& file) const
    {
        const auto cached = m_holds.constFind(file);
        if (cached != m_holds.cend())
            return *cached;
        const auto written = m_written.constFind(file);
        const bool holds = written == m_written.cend() ? platform::fileIdentity(file).has_value() : written->heldBy(file);
        m_holds.insert(file, holds);
        return holds;
    }
    // Whether `file` holds what was written into it of the poll `pollKey` (transferKey).
    bool holds(const QString& file, const QString& pollKey) const
    {
        return holds(file) || blocksHeld(file).contains(pollKey);
    }
    // Whether `file` holds anything a transfer wrote into it.
    bool holdsAny(const QString& file) const { return holds(file) || !blocksHeld(file).isEmpty(); }
    // Of `files`, those that hold no more what was written into them of the poll `pollKey`.
    QStringList lost(const QStringList& files, const QString& pollKey) const
    {
        QStringList lost;
        for (const QString& file : files)
            if (!holds(file, pollKey))
                lost << file;
        return lost;
    }

private:
    // The polls written into a file and their blocks, in the same order.
    struct Blocks {
        QStringList polls;
        QList<platform::WrittenPart> parts;
    };
    // The polls whose blocks `file` holds whole; read once a file, only of a file changed since.
    QSet<QString> blocksHeld(const QString& file) const
    {
        const auto cached = m_blocksHeld.constFind(file);
        if (cached != m_blocksHeld.cend())
            return *cached;
        QSet<QString> polls;
        const auto written = m_blocks.constFind(file);
        if (written != m_blocks.cend()) {
            const QList<bool> held = platform::partsHeldInFile(file, written->parts);
            for (qsizetype i = 0; i < held.size(); ++i)
                if (held[i])
                    polls.insert(written->polls[i]);
        }
        m_blocksHeld.insert(file, polls);
        return polls;
    }

    QHash<QString, WrittenMark> m_written;
    QHash<QString, Blocks> m_blocks;
    mutable QHash<QString, bool> m_holds;
    mutable QHash<QString, QSet<QString>> m_blocksHeld;
};

// Brings the rows of "TransferredLines" up to the lines of `lines`: a line written again
// names the map that wrote it last, and its file beside those holding it already.
void recordLines(platform::Table& table, const QList<PollLine>& lines)
{
    const QHash<qint64, QString> dates = pollDateTexts(table);
    QHash<QString, qsizetype> toRecord;
    const auto lineKey = [](const QString& pollKey, const QString& line) { return pollKey + QLatin1Char('|') + line.toLower(); };
    for (qsizetype i = 0; i < lines.size(); ++i)
        toRecord.insert(lineKey(transferKey(lines[i].poll), lines[i].line), i);
    const auto setWriter = [&](const PollLine& line) {
        QStringList files = outFiles(table.value(QString(TL::OutFile.name())));
        if (!files.contains(line.outFile))
            files << line.outFile;
        table.setValue(QString(TL::MapType.name()), line.mapType);
        table.setValue(QString(TL::MapName.name()), line.mapName);
        table.setValue(QString(TL::OutFile.name()), fileText(files));
    };
    // Only the run's polls are looked at: the record grows by a row a line.
    QSet<qint64> pollIds;
    for (const PollLine& line : lines)
        pollIds.insert(line.poll.pollId);
    for (const qint64 pollId : pollIds) {
        table.setFilter(platform::Filter::eq(QString(TL::PollId.name()), pollId));
        for (bool more = table.first(); more; more = table.next()) {
            const auto at = toRecord.constFind(
                lineKey(transferKey(readPassagePoll(table, dates)), table.value(QString(TL::Line.name())).toString()));
            if (at == toRecord.cend())
                continue;
            table.edit();
            setWriter(lines[*at]);
            table.post();
            toRecord.erase(at);
        }
    }
    table.clearFilter();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (toRecord.value(lineKey(transferKey(lines[i].poll), lines[i].line), -1) != i)
            continue;
        table.append();
        setPollIdentity(table, lines[i].poll);
        table.setValue(QString(TL::Line.name()), lines[i].line);
        table.setValue(QString(TL::AllFiles.name()), true);
        setWriter(lines[i]);
        table.post();
    }
}

// Records the maps and lines of a run and marks the polls it wrote or retired transferred,
// all or none. A poll marked before maps were recorded keeps its meaning, written through
// every map, beside the map it goes through now. A map owed a poll keeps what it had when the
// record names it already.
void markTransferred(const RunRecord& run)
{
    if (run.passages.isEmpty() && run.lines.isEmpty())
        return;
    const QList<PollPassage>& passages = run.passages;
    RecordTables record;
    platform::Table& maps = record.maps;
    platform::Table rows(record.session, moduleFolder(), QLatin1String(kManualTransfer));
    rows.open();
    const QHash<qint64, QString> rowDates = pollDateTexts(rows);
    const QHash<qint64, QString> mapDates = pollDateTexts(maps);
    platform::Transaction transaction(*record.session);
    if (!run.replacedFile.isEmpty())
        record.forget(run.replacedFile);
    if (!run.replacedFile.isEmpty() && run.written)
        record.wrote(run.replacedFile, *run.written);
    if (!run.replacedFile.isEmpty())
        for (const PollBlock& block : run.blocks)
            record.wroteBlock(run.replacedFile, block);
    QHash<QString, qsizetype> toRecord;   // passage key -> index in passages
    QSet<QString> polls;                  // polls named by the run
    QSet<QString> toMark;                 // of those, the polls written or retired
    for (qsizetype i = 0; i < passages.size(); ++i) {
        const QString pollKey = transferKey(passages[i].poll);
        polls.insert(pollKey);
        if (!passages[i].map.owed)
            toMark.insert(pollKey);
        toRecord.insert(passageKey(pollKey, passages[i].map.mapType, passages[i].map.mapName), i);
    }
    QSet<QString> recorded;   // polls with any map recorded
    for (bool more = maps.first(); more; more = maps.next()) {
        const QString pollKey = transferKey(readPassagePoll(maps, mapDates));
        recorded.insert(pollKey);
        const MapPassage had = readPassage(maps);
        const auto at = toRecord.constFind(passageKey(pollKey, had.mapType, had.mapName));
        if (at == toRecord.cend())
            continue;
        const MapPassage& now = passages[*at].map;
        // Written again: the row names every file the map wrote the poll into, and the file
        // written now holds it again; a run with nothing to write through the map adds none.
        QStringList files = had.outFiles;
        QStringList replaced = had.replaced;
        for (const QString& file : now.outFiles) {
            if (!files.contains(file))
                files << file;
            replaced.removeAll(file);
        }
        if (!now.owed && (had.owed || files != had.outFiles || replaced != had.replaced)) {
            maps.edit();
            maps.setValue(QString(TM::OutFile.name()), fileText(files));
            maps.setValue(QString(TM::Owed.name()), false);
            maps.setValue(QString(TM::Replaced.name()), fileText(replaced));
            maps.post();
        }
        toRecord.erase(at);
    }
    for (bool more = rows.first(); more; more = rows.next()) {
        const TransferPoll poll = readTransferRow(rows, rowDates);
        const QString pollKey = transferKey(poll);
        if (!polls.contains(pollKey))
            continue;
        if (poll.transferred && !recorded.contains(pollKey))
            appendPassage(maps, poll, {TM::kEveryMap, QString(), {}, false});
        if (!toMark.contains(pollKey) || poll.transferred)
            continue;
        rows.edit();
        rows.setValue(QString(MT::Transferred.name()), true);
        rows.post();
    }
    for (qsizetype i = 0; i < passages.size(); ++i) {
        const PollPassage& passage = passages[i];
        const QString key = passageKey(transferKey(passage.poll), passage.map.mapType, passage.map.mapName);
        if (toRecord.value(key, -1) == i)
            appendPassage(maps, passage.poll, passage.map);
    }
    recordLines(record.lines, run.lines);
    transaction.commit();
}

// Notes, before `file` takes its name, the polls it holds from this run and their blocks
// (`made`: what it will hold), so that a run stopped before its marks are saved is told later.
void noteUnmarked(const QString& file, const std::optional<platform::WrittenContent>& made, const QList<PollBlock>& polls)
{
    if (!made || polls.isEmpty())
        return;
    makeUnmarkedPolls();
    auto session = std::make_shared<platform::TableSession>();
    platform::Table notes(session, moduleFolder(), QLatin1String(kUnmarkedPolls));
    notes.open();
    platform::Transaction transaction(*session);
    for (const PollBlock& poll : polls) {
        notes.append();
        setPollIdentity(notes, poll.poll);
        notes.setValue(QString(UP::OutFile.name()), file);
        WrittenMark::set(notes, *made);
        setBlock(notes, poll.part);
        notes.setValue(QString(UP::Settled.name()), false);
        notes.post();
    }
    transaction.commit();
}

// Drops the notes of a run whose file did not take its name: they would tell of polls the
// file does not hold. Notes left (the table failing) are dropped by the next settling while
// the file holds something else. Notes an earlier stopped run left of the same bytes, settled
// before this run began, stay: the file holds them.
void dropNotesOf(const QString& file, const platform::WrittenContent& made)
{
    try {
        platform::Table notes(moduleFolder(), QLatin1String(kUnmarkedPolls));
        notes.open();
        platform::Transaction write = notes.session().transaction();   // one sync, however many polls
        for (const qint64 row : rowsNaming(notes, file))
            if (notes.gotoRowId(row) && !notes.value(QString(UP::Settled.name())).toBool() &&
                WrittenMark::of(notes).content == made)
                notes.remove();
        write.commit();
    } catch (const platform::TableError& e) {
        qWarning() << "Notes of a transfer that wrote nothing not dropped:" << e.message();
    }
}

// Whether the file of the note `notes` stands on holds what its run wrote: read once a file
// and what was written into it, as the notes of one run share both.
class NotedFiles {
public:
    // Whether the file holds what the run wrote, or the noted poll's block from it whole (a
    // line appended after it).
    bool held(const platform::Table& notes)
    {
        const QString file = notes.value(QString(UP::OutFile.name())).toString();
        const WrittenMark mark = WrittenMark::of(notes);
        if (!mark.content)
            return mark.heldBy(file);   // an earlier version's note: the file's identity
        if (once(file, "whole " + mark.content->sha256, [&] { return mark.heldBy(file); }))
            return true;
        const std::optional<platform::WrittenPart> block = blockOf(notes);
        return block && once(file, "block " + block->content.sha256,
                             [&] { return platform::partsHeldInFile(file, {*block}).value(0); });
    }

private:
    // What `look` says of `what` (the bytes of a hash, whole or a block) in `file`, looked at once.
    bool once(const QString& file, const QByteArray& what, const std::function<bool()>& look)
    {
        const QString key = file + QLatin1Char('\n') + QString::fromLatin1(what);
        auto at = m_held.find(key);
        if (at == m_held.end())
            at = m_held.insert(key, look());
        return *at;
    }

    QHash<QString, bool> m_held;
};

// What notes a stopped run left are brought up to what its file now holds. The file holds
// what the run wrote (or a noted poll's block whole, a line appended after it): it took its
// name, so what it held before is in it no more (the record follows), and it holds the noted
// polls unmarked. It holds something else (the run stopped before, or something wrote over
// it since): the notes go.
void settleStoppedRuns()
{
    makeUnmarkedPolls();
    platform::Table notes(moduleFolder(), QLatin1String(kUnmarkedPolls));
    notes.open();
    QList<qint64> gone;
    struct ToSettle {
        std::optional<platform::WrittenContent> written;
        QList<qint64> rows;
    };
    QHash<QString, ToSettle> toSettle;   // by file
    NotedFiles files;
    for (bool more = notes.first(); more; more = notes.next()) {
        const QString file = notes.value(QString(UP::OutFile.name())).toString();
        if (!files.held(notes)) {
            gone << notes.rowId();
        } else if (!notes.value(QString(UP::Settled.name())).toBool()) {
            ToSettle& settle = toSettle[file];
            if (!settle.written)
                settle.written = WrittenMark::of(notes).contentIn(file);
            settle.rows << notes.rowId();
        }
    }
    notes.close();
    if (gone.isEmpty() && toSettle.isEmpty())
        return;
    RecordTables record;
    platform::Transaction transaction(*record.session);
    for (const qint64 row : gone)
        if (record.notes.gotoRowId(row))
            record.notes.remove();
    for (auto at = toSettle.cbegin(); at != toSettle.cend(); ++at) {
        record.forgetPolls(at.key());
        if (at->written)
            record.wrote(at.key(), *at->written);
        for (const qint64 row : at->rows) {
            if (!record.notes.gotoRowId(row))
                continue;
            record.notes.edit();
            record.notes.setValue(QString(UP::Settled.name()), true);
            // An earlier version's note is told by the bytes from now on, as the file holds them.
            if (at->written)
                WrittenMark::set(record.notes, *at->written);
            record.notes.post();
        }
    }
    transaction.commit();
}

// The polls `file` holds from a run stopped before it marked them.
QList<qint64> pollsUnmarkedIn(const QString& file)
{
    QList<qint64> polls;
    platform::Table notes(moduleFolder(), QLatin1String(kUnmarkedPolls));
    notes.open();
    NotedFiles files;
    for (const qint64 row : rowsNaming(notes, file))
        if (notes.gotoRowId(row) && files.held(notes))
            if (const qint64 pollId = notes.value(QString(UP::PollId.name())).toLongLong(); !polls.contains(pollId))
                polls << pollId;
    return polls;
}

// The files that hold `poll` from runs stopped before they marked it, `except` left out.
QStringList filesOfStoppedRuns(const TransferPoll& poll, const QString& except)
{
    settleStoppedRuns();
    platform::Table notes(moduleFolder(), QLatin1String(kUnmarkedPolls));
    notes.open();
    const QHash<qint64, QString> dates = pollDateTexts(notes);
    QStringList files;
    NotedFiles held;
    notes.setFilter(platform::Filter::eq(QString(UP::PollId.name()), poll.pollId));
    for (bool more = notes.first(); more; more = notes.next()) {
        const QString file = notes.value(QString(UP::OutFile.name())).toString();
        if (file != except && !files.contains(file) && transferKey(readPassagePoll(notes, dates)) == transferKey(poll) &&
            held.held(notes))
            files << file;
    }
    return files;
}

// One poll through one map that applies to it. A map that cannot be used (named in the
// run's notes) is kept as such: the poll waits for it like for any refusal that can be mended.
// `again`: the user chose to write the poll through the map again, its lines as well.
struct WorkItem {
    TransferPoll poll;
    std::optional<MapChoice> map;
    int mapType = 0;
    QString mapName;
    bool again = false;
};

void addOnce(QStringList& list, const QString& text)
{
    if (!list.contains(text))
        list << text;
}

// What each map that applies to one poll gave it.
struct MapBlock {
    int mapType = 0;
    QString mapName;
    iif::Block block;
    bool unusable = false;   // the map could not be used at all (a note says why)

    bool waits() const { return unusable || (block.outcome == iif::Block::Refused && !block.retires); }
};

class PollBlocks {
public:
    TransferPoll poll;
    QList<MapBlock> maps;

    bool waits() const
    {
        return std::any_of(maps.cbegin(), maps.cend(), [](const MapBlock& map) { return map.waits(); });
    }
    bool writes() const
    {
        return std::any_of(maps.cbegin(), maps.cend(),
                           [](const MapBlock& map) { return map.block.outcome == iif::Block::Written; });
    }
    // A map's refusal, named by its map when several maps apply to the poll.
    QString refusal(const MapBlock& map) const
    {
        return maps.size() > 1 ? QStringLiteral("Map \"%1\": %2").arg(map.mapName, map.block.message) : map.block.message;
    }
    // The refusals of maps that retire the poll, one a line.
    QStringList retiringRefusals() const
    {
        QStringList lines;
        for (const MapBlock& map : maps)
            if (map.block.outcome == iif::Block::Refused && map.block.retires)
                lines << refusal(map);
        return lines;
    }
    QStringList mapsWriting() const
    {
        QStringList names;
        for (const MapBlock& map : maps)
            if (map.block.outcome == iif::Block::Written)
                names << QStringLiteral("\"%1\"").arg(map.mapName);
        return names;
    }
    // Of the poll's rows the maps hold, how many, and how many were left to write.
    int mappedRows() const
    {
        int rows = 0;
        for (const MapBlock& map : maps)
            rows += map.block.mappedRows;
        return rows;
    }
    bool linesLeft() const
    {
        return std::any_of(maps.cbegin(), maps.cend(), [](const MapBlock& map) { return !map.block.lineKeys.isEmpty(); });
    }
};

// The polls of the work, each with what every map gave it, in the order of the work. A line
// written before (as `record` says) or by an earlier map of the run is left out; a repeat the
// user chose writes again the lines its map wrote.
QList<PollBlocks> buildBlocks(const QList<WorkItem>& work, const TransferRecord& record)
{
    QList<PollBlocks> polls;
    QHash<QString, qsizetype> at;
    QHash<QString, QSet<QString>> takenInRun;   // by poll
    std::map<QString, std::unique_ptr<MapWriter>> writers;
    for (const WorkItem& item : work) {
        const QString key = transferKey(item.poll);
        if (!at.contains(key)) {
            at.insert(key, polls.size());
            polls << PollBlocks{item.poll, {}};
        }
        PollBlocks& poll = polls[at.value(key)];
        if (!item.map) {
            poll.maps << MapBlock{item.mapType, item.mapName, iif::Block::refused(QString()), true};
            continue;
        }
        const QString mapKey = item.map->machineId + QLatin1Char('|') + QString::number(item.map->mapType) +
                               QLatin1Char('|') + item.map->mapName;
        std::unique_ptr<MapWriter>& writer = writers[mapKey];
        if (!writer)
            writer = std::make_unique<MapWriter>(*item.map);
        QSet<QString>& taken = takenInRun[key];
        const QSet<QString> written =
            record.linesWritten(item.poll, item.again ? std::optional<MapPassage>(MapPassage{item.mapType, item.mapName, {}, false})
                                                      : std::nullopt) |
            taken;
        const iif::Block block = writer->block({item.poll.pollId, item.poll.pollDate}, written);
        for (const QString& line : block.lineKeys)
            taken.insert(line);
        poll.maps << MapBlock{item.mapType, item.map->mapName, block, false};
    }
    return polls;
}

// A poll that a map refused for what the user can mend is written by none of its maps: the
// blocks of the others are held back, so that after the mend the whole poll is written once,
// each map's block in it once.
void holdBack(const PollBlocks& poll, TransferOutcome& outcome)
{
    for (const MapBlock& map : poll.maps)
        if (map.block.outcome == iif::Block::Refused && !map.unusable)
            addOnce(outcome.refused, poll.refusal(map));
    for (const MapBlock& map : poll.maps)
        if (map.block.outcome == iif::Block::Written)
            addOnce(outcome.refused, QStringLiteral("Map \"%1\": the poll with Poll Id %2 was held back, to be written "
                                                    "with its other maps once the refusal is mended.")
                                         .arg(map.mapName)
                                         .arg(poll.poll.pollId));
}

// A poll with nothing to write is marked all the same: nothing in it is mapped, its mapped
// lines sold nothing or were written before, or QuickBooks could never import it.
RetiredPoll retire(const PollBlocks& poll, TransferOutcome& outcome)
{
    const QStringList refusals = poll.retiringRefusals();
    if (!refusals.isEmpty())
        return {poll.poll.pollId, refusals.join(QLatin1Char('\n'))};
    const QString id = QString::number(poll.poll.pollId);
    if (poll.mappedRows() == 0) {
        outcome.empty << poll.poll.pollId;
        return {poll.poll.pollId, QStringLiteral("Poll Id %1: nothing in it is mapped.").arg(id)};
    }
    if (!poll.linesLeft())
        return {poll.poll.pollId, QStringLiteral("Poll Id %1: every line its maps hold was written before.").arg(id)};
    return {poll.poll.pollId, QStringLiteral("Poll Id %1: nothing was sold through its maps.").arg(id)};
}

TransferOutcome writeAll(const QList<WorkItem>& work, const QString& outFile, TransferOutcome outcome, bool automatic,
                         const TransferRecord& record)
{
    IifFile file(outFile);
    RunRecord run;
    int written = 0;
    try {
        for (const PollBlocks& poll : buildBlocks(work, record)) {
            if (poll.waits()) {
                holdBack(poll, outcome);
                // The maps included now are owed the poll until each writes it, whatever is
                // left out of the automatic transfer in between.
                if (automatic)
                    for (const MapBlock& map : poll.maps)
                        run.passages << PollPassage{poll.poll, {map.mapType, map.mapName, {}, true}};
                continue;
            }
            for (const MapBlock& map : poll.maps) {
                const bool wrote = map.block.outcome == iif::Block::Written;
                run.passages << PollPassage{poll.poll, {map.mapType, map.mapName, wrote ? QStringList{outFile} : QStringList(), false}};
                if (wrote)
                    for (const QString& line : map.block.lineKeys)
                        run.lines << PollLine{poll.poll, line, map.mapType, map.mapName, outFile};
            }
            if (automatic)
                run.passages << PollPassage{poll.poll, {TM::kEveryIncludedMap, QString(), {}, false}};
            if (!poll.writes()) {
                // Automatically, a poll marked already (gone through another map) is listed
                // only when a map refused it for good: nothing left to write in the maps left
                // is news to nobody. By hand the user chose the map, and hears it.
                if (!automatic || !poll.poll.transferred || !poll.retiringRefusals().isEmpty())
                    outcome.retired << retire(poll, outcome);
                continue;
            }
            // The poll's blocks lie one after another: a file changed since holds the poll
            // while they stand in it whole.
            QByteArray pollBytes;
            for (const MapBlock& map : poll.maps)
                pollBytes += file.append(map.block);
            run.blocks << PollBlock{poll.poll, platform::writtenPart(pollBytes)};
            ++written;
            if (const QStringList refusals = poll.retiringRefusals(); !refusals.isEmpty())
                outcome.partly << QStringLiteral("Poll Id %1: written through %2 %3.")
                                      .arg(QString::number(poll.poll.pollId),
                                           poll.mapsWriting().size() > 1 ? QStringLiteral("maps") : QStringLiteral("map"),
                                           poll.mapsWriting().join(QStringLiteral(", ")))
                               << refusals;
        }
        const std::optional<platform::WrittenContent> made = file.content();
        noteUnmarked(outFile, made, run.blocks);
        QString error;
        if (!file.commit(&error)) {
            outcome.error = QStringLiteral("%1 could not be written: %2").arg(outFile, error);
            if (made)
                dropNotesOf(outFile, *made);
            return outcome;
        }
        // Nothing to write: a file of that name stays as it was, it may hold sales not yet
        // imported.
        outcome.oldFileKept = !file.hasBlocks() && QFileInfo::exists(outFile);
        if (file.hasBlocks()) {
            run.replacedFile = outFile;
            run.written = made;
        }
        markTransferred(run);
    } catch (const platform::TableError& e) {
        outcome.error = e.message();
        return outcome;
    }
    outcome.written = written;
    outcome.fileWritten = file.hasBlocks();
    return outcome;
}

bool mapExistsQuietly(const MapChoice& map)
{
    try {
        return mapExists(map);
    } catch (const platform::TableError&) {
        return false;   // no map of the type was ever made for the machine
    }
}

}  // namespace

QStringList updateManualTransfer()
{
    makeManualTransfer();
    QStringList unlisted;
    namespace AP = AllPollsColumns;
    auto session = std::make_shared<platform::TableSession>();
    platform::Table rows(session, moduleFolder(), QLatin1String(kManualTransfer));
    rows.open();
    QSet<QString> known;
    QHash<qint64, QStringList> keysById;
    const QHash<qint64, QString> rowDates = pollDateTexts(rows);
    for (bool more = rows.first(); more; more = rows.next()) {
        const TransferPoll poll = readTransferRow(rows, rowDates);
        known.insert(transferKey(poll));
        keysById[poll.pollId] << transferKey(poll);
    }
    platform::Table polls(session, reportPath(QStringLiteral("Polling")), QStringLiteral("AllPolls"));
    polls.open();
    const QHash<qint64, QString> pollDates = pollDateTexts(polls);
    platform::Transaction transaction(*session);
    for (bool more = polls.first(); more; more = polls.next()) {
        TransferPoll poll{polls.value(QString(AP::PollId.name())).toLongLong(),
                          polls.value(QString(AP::PollDate.name())).toDateTime(),
                          polls.value(QString(AP::MachineId.name())).toString(),
                          polls.value(QString(AP::EcrRptClass.name())).toString(),
                          polls.value(QString(AP::PollType.name())).toString(),
                          polls.value(QString(AP::PollArea.name())).toInt(),
                          false,
                          pollDates.value(polls.rowId())};
        const QString key = transferKey(poll);
        if (known.contains(key) || known.contains(transferKeyAsRead(poll)))
            continue;
        // An id that belonged to a poll since deleted: its row gives way.
        if (keysById.contains(poll.pollId)) {
            rows.setFilter(platform::Filter::eq(QString(MT::PollId.name()), poll.pollId));
            while (rows.first())
                rows.remove();
            rows.clearFilter();
            keysById.remove(poll.pollId);
        }
        // A poll the table cannot hold is named; the others are listed all the same.
        try {
            rows.append();
            rows.setValue(QString(MT::PollId.name()), poll.pollId);
            rows.setValue(QString(MT::ReportClass.name()), poll.reportClass);
            rows.setValue(QString(MT::MachineId.name()), poll.machineId);
            // The date as stored, so the row names the poll in every zone.
            rows.setValue(QString(MT::PollDate.name()), poll.pollDateText.isEmpty() ? QVariant() : QVariant(poll.pollDateText));
            rows.setValue(QString(MT::XorZ.name()), poll.xorZ);
            rows.setValue(QString(MT::PollArea.name()), poll.pollArea);
            rows.setValue(QString(MT::Transferred.name()), false);
            rows.post();
        } catch (const platform::TableError& e) {
            rows.cancel();
            unlisted << QStringLiteral("Poll Id %1 (%2, machine %3): %4")
                            .arg(QString::number(poll.pollId), platform::startOf(poll.reportClass),
                                 platform::startOf(poll.machineId), e.message());
            continue;
        }
        known.insert(key);
    }
    transaction.commit();
    return unlisted;
}

QString unlistedPollsNotice(const QStringList& unlisted)
{
    if (unlisted.isEmpty())
        return {};
    return QStringLiteral("These polls cannot be listed for a transfer; the others are:\n") +
           unlisted.join(QLatin1Char('\n'));
}

QHash<qint64, QString> pollDateTexts(platform::Table& table)
{
    return platform::storedTexts(table, QStringLiteral("PollDate"));
}

TransferRecord TransferRecord::read(const QList<TransferPoll>& linesOf)
{
    makeTransferredMaps();
    makeTransferredLines();
    settleStoppedRuns();
    TransferRecord record;
    const FileStates files = FileStates::read();
    platform::Table maps(moduleFolder(), QLatin1String(kTransferredMaps));
    maps.open();
    const QHash<qint64, QString> dates = pollDateTexts(maps);
    for (bool more = maps.first(); more; more = maps.next()) {
        MapPassage passage = readPassage(maps);
        const QString pollKey = transferKey(readPassagePoll(maps, dates));
        passage.gone = files.lost(passage.holding(), pollKey);
        record.m_byPoll[pollKey] << passage;
    }
    if (linesOf.isEmpty())
        return record;
    platform::Table lines(moduleFolder(), QLatin1String(kTransferredLines));
    lines.open();
    const QHash<qint64, QString> lineDates = pollDateTexts(lines);
    QSet<qint64> pollIds;
    for (const TransferPoll& poll : linesOf)
        pollIds.insert(poll.pollId);
    for (const qint64 pollId : pollIds) {
        lines.setFilter(platform::Filter::eq(QString(TL::PollId.name()), pollId));
        for (bool more = lines.first(); more; more = lines.next())
            record.m_lines[transferKey(readPassagePoll(lines, lineDates))]
                << WrittenLine{lines.value(QString(TL::Line.name())).toString(),
                               lines.value(QString(TL::MapType.name())).toInt(),
                               lines.value(QString(TL::MapName.name())).toString(),
                               outFiles(lines.value(QString(TL::OutFile.name())))};
    }
    // A file an earlier version named for a map holds the poll for sure only where a line of
    // the poll names it: that version did not record the files it wrote over.
    for (const TransferPoll& poll : linesOf) {
        const QString key = transferKey(poll);
        const auto at = record.m_byPoll.find(key);
        if (at == record.m_byPoll.end())
            continue;
        QSet<QString> named;
        for (const WrittenLine& line : record.m_lines.value(key))
            for (const QString& file : line.files)
                named.insert(file);
        for (MapPassage& passage : *at)
            if (!passage.allFiles)
                for (const QString& file : passage.holding())
                    if (!named.contains(file))
                        passage.perhaps << file;
    }
    return record;
}

QList<MapPassage> TransferRecord::passages(const TransferPoll& poll) const
{
    return m_byPoll.value(transferKey(poll));
}

bool TransferRecord::pending(const TransferPoll& poll, int mapType, const QString& mapName) const
{
    const auto at = m_byPoll.constFind(transferKey(poll));
    if (at == m_byPoll.cend())
        return !poll.transferred;
    for (const MapPassage& map : *at)
        if (sameMap(map, mapType, mapName))
            return map.owed;
    return std::none_of(at->cbegin(), at->cend(), [](const MapPassage& map) {
        return map.mapType == TM::kEveryMap || map.mapType == TM::kEveryIncludedMap;
    });
}

bool TransferRecord::wentThrough(const TransferPoll& poll, int mapType, const QString& mapName) const
{
    const auto at = m_byPoll.constFind(transferKey(poll));
    if (at == m_byPoll.cend())
        return poll.transferred;   // marked before maps were recorded
    return std::any_of(at->cbegin(), at->cend(), [&](const MapPassage& map) {
        return map.mapType == TM::kEveryMap || (!map.owed && sameMap(map, mapType, mapName));
    });
}

bool TransferRecord::passedOver(const TransferPoll& poll, int mapType, const QString& mapName) const
{
    const auto at = m_byPoll.constFind(transferKey(poll));
    if (at == m_byPoll.cend() || owed(poll))
        return false;
    bool wentOver = false;
    for (const MapPassage& map : *at) {
        if (map.mapType == TM::kEveryMap || sameMap(map, mapType, mapName))
            return false;
        wentOver = wentOver || map.mapType == TM::kEveryIncludedMap;
    }
    return wentOver;
}

bool TransferRecord::owed(const TransferPoll& poll) const
{
    const QList<MapPassage> maps = m_byPoll.value(transferKey(poll));
    return std::any_of(maps.cbegin(), maps.cend(), [](const MapPassage& map) { return map.owed; });
}

bool TransferRecord::linesKnown(const TransferPoll& poll) const
{
    const QString key = transferKey(poll);
    const auto at = m_byPoll.constFind(key);
    if (at == m_byPoll.cend())
        return !poll.transferred;
    const QList<WrittenLine> lines = m_lines.value(key);
    return std::none_of(at->cbegin(), at->cend(), [&](const MapPassage& map) {
        if (map.mapType == TM::kEveryMap)
            return true;
        // A map that wrote the poll before lines were recorded names no line.
        return !map.owed && !map.outFiles.isEmpty() && std::none_of(lines.cbegin(), lines.cend(), [&](const WrittenLine& line) {
            return line.mapType == map.mapType && line.mapName.compare(map.mapName, Qt::CaseInsensitive) == 0;
        });
    });
}

QSet<QString> TransferRecord::linesWritten(const TransferPoll& poll, const std::optional<MapPassage>& except) const
{
    QSet<QString> lines;
    for (const WrittenLine& line : m_lines.value(transferKey(poll)))
        if (!except || line.mapType != except->mapType || line.mapName.compare(except->mapName, Qt::CaseInsensitive) != 0)
            lines.insert(line.line);
    return lines;
}

namespace {

// "a.iif", "a.iif and b.iif", "a.iif, b.iif and c.iif".
QString listed(const QStringList& items)
{
    if (items.size() < 2)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

}  // namespace

QStringList MapPassage::holding() const
{
    QStringList files = outFiles;
    for (const QString& file : replaced + gone)
        files.removeAll(file);
    return files;
}

namespace {

// ", and into x.iif, deleted, renamed or changed since": the files of `map` that held the poll
// and no longer hold what was written, beside those that still do.
QString alsoChanged(const MapPassage& map)
{
    if (map.gone.isEmpty())
        return {};
    return QStringLiteral(", and into %1, deleted, renamed or changed since").arg(listed(map.gone));
}

}  // namespace

QString alreadyTransferredNotice(const TransferPoll& poll, const QList<MapPassage>& passages)
{
    const QString start = QStringLiteral("This report (PollId : %1) has already been transferred").arg(poll.pollId);
    const QString unrecorded = QStringLiteral("; an earlier version marked it so without recording its maps");
    bool everyMap = poll.transferred && passages.isEmpty();
    QStringList through;
    for (const MapPassage& map : passages) {
        if (map.mapType == TM::kEveryIncludedMap || map.owed)
            continue;   // the maps themselves are named
        if (map.mapType == TM::kEveryMap)
            everyMap = true;
        else if (map.outFiles.isEmpty())
            through << QStringLiteral("map \"%1\" (nothing in it to write)").arg(map.mapName);
        else if (!map.perhaps.isEmpty()) {
            QStringList sure = map.holding();
            for (const QString& file : map.perhaps)
                sure.removeAll(file);
            through << QStringLiteral("map \"%1\" into %2perhaps %3 (an earlier version wrote it there and did not "
                                      "record whether it wrote over %4 since)")
                               .arg(map.mapName, sure.isEmpty() ? QString() : listed(sure) + QStringLiteral(" and "),
                                    listed(map.perhaps), map.perhaps.size() > 1 ? QStringLiteral("them") : QStringLiteral("it")) +
                           alsoChanged(map);
        } else if (const QStringList files = map.holding(); !files.isEmpty())
            through << QStringLiteral("map \"%1\" into %2").arg(map.mapName, listed(files)) + alsoChanged(map);
        else if (map.gone.isEmpty())
            through << QStringLiteral("map \"%1\" into %2 overwritten since")
                           .arg(map.mapName, map.outFiles.size() > 1 ? QStringLiteral("files") : QStringLiteral("a file"));
        else
            // Deleted, renamed, or changed without a transfer knowing: named, so the user can
            // look for a copy.
            through << QStringLiteral("map \"%1\" into %2 deleted, renamed or changed since (%3)")
                           .arg(map.mapName, map.outFiles.size() > 1 ? QStringLiteral("files") : QStringLiteral("a file"),
                                listed(map.outFiles));
    }
    if (through.isEmpty())
        return everyMap ? start + unrecorded + QLatin1Char('.') : QString();
    return start + QStringLiteral(" through ") + through.join(QStringLiteral(", ")) + (everyMap ? unrecorded : QString()) +
           QLatin1Char('.');
}

QString writeAgainQuestion(const TransferPoll& poll, const QList<MapPassage>& passages, const QString& mapName,
                           const QString& stoppedRun)
{
    QStringList lines;
    for (const QString& notice : {alreadyTransferredNotice(poll, passages), stoppedRun})
        if (!notice.isEmpty())
            lines << notice;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n') +
           QStringLiteral("Write poll %1 through \"%2\" again?").arg(poll.pollId).arg(mapName);
}

QString stoppedRunNotice(const TransferPoll& poll, const QString& except)
{
    QStringList files;
    try {
        files = filesOfStoppedRuns(poll, except);
    } catch (const platform::TableError& e) {
        return QStringLiteral("Whether a stopped transfer left poll %1 in a file could not be read: %2")
            .arg(poll.pollId)
            .arg(e.message());
    }
    if (files.isEmpty())
        return {};
    return QStringLiteral("%1 already %2 poll %3, written by a transfer that was stopped before it could record it.")
        .arg((files.size() > 1 ? QStringLiteral("The files ") : QStringLiteral("The file ")) + listed(files),
             files.size() > 1 ? QStringLiteral("hold") : QStringLiteral("holds"), QString::number(poll.pollId));
}

bool writesNewLines(const MapChoice& map, const TransferPoll& poll, const TransferRecord& record)
{
    if (!record.linesKnown(poll))
        return false;
    MapWriter writer(map);
    return writer.block({poll.pollId, poll.pollDate}, record.linesWritten(poll)).outcome != iif::Block::Empty;
}

QList<qint64> pollsPassedOver(const QString& machineId, const QString& reportClass, int mapType, const QString& mapName)
{
    QList<qint64> polls;
    try {
        const TransferRecord record = TransferRecord::read();
        for (const TransferPoll& poll : readManualTransfer())
            if (poll.machineId == machineId && poll.reportClass == reportClass && record.passedOver(poll, mapType, mapName))
                polls << poll.pollId;
    } catch (const platform::TableError& e) {
        qWarning() << "Polls passed over not read:" << e.message();
    }
    return polls;
}

namespace {

// "poll 7", "polls 7 and 9", "polls 1, 2, ..., 10 and 4 more".
QString namedPolls(const QList<qint64>& polls)
{
    constexpr qsizetype kNamed = 10;
    QStringList ids;
    for (qsizetype i = 0; i < std::min(polls.size(), kNamed); ++i)
        ids << QString::number(polls[i]);
    if (polls.size() > kNamed)
        ids << QStringLiteral("%1 more").arg(polls.size() - kNamed);
    return (polls.size() > 1 ? QStringLiteral("polls ") : QStringLiteral("poll ")) + listed(ids);
}

// Whether the record holds a line of `poll` written by `map` (`dates`: the lines' stored dates).
bool mapWroteLines(platform::Table& lines, const QHash<qint64, QString>& dates, const TransferPoll& poll,
                   const MapPassage& map)
{
    lines.setFilter(platform::Filter::eq(QString(TL::PollId.name()), poll.pollId) &&
                    platform::Filter::eq(QString(TL::MapType.name()), map.mapType));
    bool wrote = false;
    for (bool more = lines.first(); more && !wrote; more = lines.next())
        wrote = transferKey(readPassagePoll(lines, dates)) == transferKey(poll) &&
                lines.value(QString(TL::MapName.name())).toString().compare(map.mapName, Qt::CaseInsensitive) == 0;
    lines.clearFilter();
    return wrote;
}

// The polls with a line the record places in `file` and in no other file that still holds
// what was written into it, in the order of the record: by the lines' own files, or where a
// map wrote the poll before lines were recorded, by the map's. Those `file` still holds are
// `polls`; those it no longer holds as written (changed since without a transfer knowing: a
// figure edited, a line cut, another file saved at its name) are `changed`. A line an earlier
// version recorded (it named the file written last) may be in the other files its map's row
// names too: such polls are `perhaps`, with those files. Of the polls, those the record placed
// in other files too, which no longer hold what was written into them (deleted, renamed or
// changed since): `lostFrom`, with those files `lost`.
struct OnlyInto {
    QList<qint64> polls;
    QList<qint64> changed;
    QList<QPair<qint64, QStringList>> perhaps;
    QList<qint64> lostFrom;
    QStringList lost;
};

OnlyInto pollsWrittenOnlyInto(const QString& file)
{
    makeTransferredMaps();
    makeTransferredLines();
    OnlyInto only;
    const FileStates states = FileStates::read();
    // The poll of `pollKey` written into `files` (`file` among them) is in no other file of
    // them that holds it: `file` holds it still or was its last copy.
    const auto add = [&](qint64 pollId, const QString& pollKey, QStringList files) {
        QList<qint64>& into = states.holds(file, pollKey) ? only.polls : only.changed;
        if (!into.contains(pollId))
            into << pollId;
        files.removeAll(file);
        for (const QString& copy : states.lost(files, pollKey)) {
            if (!only.lost.contains(copy))
                only.lost << copy;
            if (!only.lostFrom.contains(pollId))
                only.lostFrom << pollId;
        }
    };
    // The files of `files` but `file` that hold what was written into them of the poll `pollKey`.
    const auto othersHolding = [&](QStringList files, const QString& pollKey) {
        files.removeAll(file);
        for (const QString& lost : states.lost(files, pollKey))
            files.removeAll(lost);
        return files;
    };
    const auto known = [&](qint64 pollId) { return only.polls.contains(pollId) || only.changed.contains(pollId); };
    platform::Table lines(moduleFolder(), QLatin1String(kTransferredLines));
    lines.open();
    const QHash<qint64, QString> lineDates = pollDateTexts(lines);
    QHash<QString, std::pair<qint64, QString>> earlier;   // passage key -> poll and its key, of lines an earlier version recorded
    QList<QString> earlierOrder;
    for (const qint64 row : rowsNaming(lines, file)) {
        if (!lines.gotoRowId(row))
            continue;
        const QStringList lineFiles = outFiles(lines.value(QString(TL::OutFile.name())));
        const QString pollKey = transferKey(readPassagePoll(lines, lineDates));
        if (!othersHolding(lineFiles, pollKey).isEmpty())
            continue;
        const qint64 pollId = lines.value(QString(TL::PollId.name())).toLongLong();
        if (lines.value(QString(TL::AllFiles.name())).toBool()) {
            add(pollId, pollKey, lineFiles);
            continue;
        }
        const QString key = passageKey(pollKey, lines.value(QString(TL::MapType.name())).toInt(),
                                       lines.value(QString(TL::MapName.name())).toString());
        if (!earlier.contains(key))
            earlierOrder << key;
        earlier.insert(key, {pollId, pollKey});
    }
    platform::Table maps(moduleFolder(), QLatin1String(kTransferredMaps));
    maps.open();
    const QHash<qint64, QString> dates = pollDateTexts(maps);
    QHash<QString, QStringList> otherCopies;   // of the earlier lines, by passage key
    for (bool more = maps.first(); more && !earlier.isEmpty(); more = maps.next()) {
        const MapPassage map = readPassage(maps);
        const QString pollKey = transferKey(readPassagePoll(maps, dates));
        const QString key = passageKey(pollKey, map.mapType, map.mapName);
        if (earlier.contains(key))
            otherCopies.insert(key, othersHolding(map.holding(), pollKey));
    }
    for (const QString& key : earlierOrder) {
        const auto& [pollId, pollKey] = earlier.value(key);
        const QStringList others = otherCopies.value(key);
        if (others.isEmpty())
            add(pollId, pollKey, {});
        else if (!known(pollId))
            only.perhaps << qMakePair(pollId, others);
    }
    for (const qint64 row : rowsNaming(maps, file)) {
        if (!maps.gotoRowId(row))
            continue;
        const MapPassage map = readPassage(maps);
        const TransferPoll poll = readPassagePoll(maps, dates);
        const QString pollKey = transferKey(poll);
        // A file written over by a transfer since holds nothing the map wrote.
        if (map.owed || !map.holding().contains(file) || !othersHolding(map.holding(), pollKey).isEmpty() ||
            known(poll.pollId))
            continue;
        if (!mapWroteLines(lines, lineDates, poll, map))
            add(poll.pollId, pollKey, map.holding());
    }
    // A poll named for one of its lines is not "perhaps" for another.
    only.perhaps.removeIf([&](const QPair<qint64, QStringList>& poll) { return known(poll.first); });
    return only;
}

}  // namespace

QString passedOverNotice(const QString& mapName, const QList<qint64>& polls)
{
    if (polls.isEmpty())
        return {};
    return QStringLiteral("The automatic transfer went over %1 before map \"%2\" was included: it writes through "
                          "\"%2\" only the polls after %3. \"Manual Transfer\" writes %3 through \"%2\", leaving out "
                          "the lines written already.")
        .arg(namedPolls(polls), mapName, polls.size() > 1 ? QStringLiteral("them") : QStringLiteral("it"));
}

QString overwriteQuestion(const QString& question, const QString& file)
{
    OnlyInto only;
    QList<qint64> unmarked;
    try {
        settleStoppedRuns();
        only = pollsWrittenOnlyInto(file);
        unmarked = pollsUnmarkedIn(file);
    } catch (const platform::TableError& e) {
        qWarning() << "Polls written into" << file << "not read:" << e.message();
        return question + QStringLiteral("\nWhich polls only this file holds could not be read: %1").arg(e.message());
    }
    const QList<qint64>& polls = only.polls;
    QString text = question;
    if (!polls.isEmpty())
        text += QStringLiteral("\nNo other file holds what was written of %1: once the file is overwritten, those "
                               "sales are in the books only if QuickBooks imported it already, as no transfer "
                               "writes them again by itself.")
                    .arg(namedPolls(polls));
    // What the file holds of them now the books cannot tell: whatever is left goes with it.
    if (!only.changed.isEmpty())
        text += QStringLiteral("\nThe file has been changed since a transfer wrote %1 into it, and no other file holds "
                               "what was written of %2: once the file is overwritten, what is left of those sales in it "
                               "is gone, and they are in the books only if QuickBooks imported it already, as no "
                               "transfer writes them again by itself.")
                    .arg(namedPolls(only.changed), only.changed.size() > 1 ? QStringLiteral("them") : QStringLiteral("it"));
    if (!only.lost.isEmpty())
        text += QStringLiteral("\n%1 %2 held what was written of %3 too, but %4 been deleted, renamed or changed since.")
                    .arg(only.lost.size() > 1 ? QStringLiteral("The files") : QStringLiteral("The file"), listed(only.lost),
                         namedPolls(only.lostFrom),
                         only.lost.size() > 1 ? QStringLiteral("have") : QStringLiteral("has"));
    for (const auto& [pollId, others] : only.perhaps)
        text += QStringLiteral("\nAn earlier version wrote poll %1 into %2 too, which %3 it still unless that version "
                               "wrote over %4 since: it did not record that.")
                    .arg(QString::number(pollId), listed(others), others.size() > 1 ? QStringLiteral("hold") : QStringLiteral("holds"),
                         others.size() > 1 ? QStringLiteral("them") : QStringLiteral("it"));
    if (!unmarked.isEmpty())
        text += QStringLiteral("\nThe file already holds %1, written by a transfer that was stopped before it could "
                               "record %2.")
                    .arg(namedPolls(unmarked), unmarked.size() > 1 ? QStringLiteral("them") : QStringLiteral("it"));
    return text;
}

void fileReplaced(const QString& file)
{
    settleStoppedRuns();
    RecordTables record;
    platform::Transaction transaction(*record.session);
    record.forget(file);
    transaction.commit();
}

QList<TransferPoll> readManualTransfer()
{
    platform::Table rows(moduleFolder(), QLatin1String(kManualTransfer));
    rows.open();
    const QHash<qint64, QString> dates = pollDateTexts(rows);
    QList<TransferPoll> polls;
    for (bool more = rows.first(); more; more = rows.next())
        polls << readTransferRow(rows, dates);
    return polls;
}

namespace {

// `text` ended as a sentence, so that the next one does not run on from it.
QString sentence(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.endsWith(QLatin1Char('.')) || trimmed.endsWith(QLatin1Char('!')) ||
        trimmed.endsWith(QLatin1Char('?')))
        return trimmed;
    return trimmed + QLatin1Char('.');
}

}  // namespace

QString TransferOutcome::message(const QString& created, const QString& none, const QString& file) const
{
    QStringList parts;
    if (!error.isEmpty())
        parts << sentence(error) + QStringLiteral(" No poll was marked as transferred.");
    else if (fileWritten)
        parts << QStringLiteral("The %1 file has been created( %2).").arg(created, file);
    else if (!nothingWaiting.isEmpty())
        parts << QStringLiteral("There were no %1 waiting to %2.").arg(nothingWaiting, none);
    else
        parts << QStringLiteral("There were no files to %1").arg(none);
    if (!error.isEmpty())
        return parts.join(QLatin1Char('\n'));
    if (oldFileKept)
        parts << QStringLiteral("The file %1 was kept as it was.").arg(file);
    if (!retired.isEmpty()) {
        parts << QStringLiteral("Marked as transferred with nothing written:");
        for (const RetiredPoll& poll : retired)
            parts << poll.reason;
    }
    if (!partly.isEmpty())
        parts << QStringLiteral("Written through some of their maps only (marked as transferred):") << partly;
    if (!refused.isEmpty())
        parts << QStringLiteral("Not transferred:") << refused;
    if (!notes.isEmpty())
        parts << notes;
    return parts.join(QLatin1Char('\n'));
}

MachineModel machineModel(const QString& machineId)
{
    namespace M = MachineColumns;
    try {
        platform::Table machines(dataPath(QStringLiteral("Polling")), QStringLiteral("Machine"));
        machines.open();
        if (!machines.locate({QString(M::MachineId.name())}, {machineId}, platform::LocateOption::CaseInsensitive))
            return {};
        const int model = machines.value(QString(M::Model.name())).toInt();
        const int rom = machines.value(QString(M::RomVersion.name())).toInt();
        const std::unique_ptr<tEcr> ecr =
            tMachine::CreateRegisterObject(machines.value(QString(M::Mfg.name())).toInt(), model, false, rom);
        if (!ecr)
            return {};
        return {ecr->ModelName(model), ecr->RomVersionName(rom)};
    } catch (const platform::TableError& e) {
        qWarning() << "Machine" << machineId << "not read:" << e.message();
        return {};
    }
}

std::optional<MapChoice> resolveMap(const QString& machineId, const MachineModel& model, int mapType,
                                    const QString& mapName, QString* why)
{
    const QString className = programClass(model.modelName, model.romVersion, mapType);
    const std::unique_ptr<tEcrPrg> prg = className.isEmpty() ? nullptr : EcrPrgClasses().create(className);
    if (!prg) {
        *why = QStringLiteral("Machine %1: this option is not supported by the Machine selected").arg(machineId);
        return std::nullopt;
    }
    const QString programId = machineProgramId(machineId, prg->GetPrgName());
    if (programId.isEmpty()) {
        *why = QStringLiteral("Machine %1 keeps no %2 file").arg(machineId, prg->GetPrgName());
        return std::nullopt;
    }
    return MapChoice{mapType, machineId, model.modelName, model.romVersion, mapName, className, programId};
}

TransferOutcome transferPolls(const MapChoice& map, const QList<TransferPoll>& polls, const QString& outFile,
                              const QSet<qint64>& writeAgain)
{
    // What a killed transfer left beside its file goes, also when this one writes nothing.
    platform::removeOwnLeftovers();
    TransferOutcome outcome;
    TransferRecord record;
    try {
        record = TransferRecord::read(polls);
    } catch (const platform::TableError& e) {
        outcome.error = e.message();
        return outcome;
    }
    QList<WorkItem> work;
    for (const TransferPoll& poll : polls)
        work << WorkItem{poll, map, map.mapType, map.mapName, writeAgain.contains(poll.pollId)};
    return writeAll(work, outFile, std::move(outcome), false, record);
}

TransferOutcome runAutoTransfer(const AutoTransferSettings& settings, const std::function<bool(const QString&)>& ask)
{
    namespace AT = AutoTransferColumns;
    platform::removeOwnLeftovers();
    TransferOutcome outcome;
    struct MapRow {
        QString mapName;
        int mapType;
        QString machineId;
        QString reportName;
    };
    QList<MapRow> maps;
    QList<TransferPoll> polls;
    TransferRecord record;
    const auto applies = [](const MapRow& row, const TransferPoll& poll) {
        return row.reportName == poll.reportClass && row.machineId == poll.machineId;
    };
    try {
        {
            const auto window = progressService().progress(QStringLiteral("Retrieving Polls"),
                                                           QStringLiteral("Retrieving Polls..."), 100);
            if (const QString unlisted = unlistedPollsNotice(updateManualTransfer()); !unlisted.isEmpty())
                outcome.notes << unlisted;
            window->setPosition(100);
        }
        platform::Table rows(reportPath(QStringLiteral("Polling")), QLatin1String(kAutoTransfer));
        rows.open();
        for (bool more = rows.first(); more; more = rows.next())
            if (rows.value(QString(AT::Include.name())).toBool())
                maps << MapRow{rows.value(QString(AT::MapName.name())).toString(), rows.value(QString(AT::MapType.name())).toInt(),
                               rows.value(QString(AT::MachineId.name())).toString(),
                               rows.value(QString(AT::ReportName.name())).toString()};
        record = TransferRecord::read();
        // A poll waits while it is untransferred, while an included map has yet to write it
        // (it went through another map by hand, or the map was included after it), or while a
        // map is owed it, included or not (a line moved out of that map waits for the map
        // that holds it now).
        for (const TransferPoll& poll : readManualTransfer()) {
            if (poll.xorZ.compare(settings.pollType(), Qt::CaseInsensitive) != 0 || poll.pollArea != settings.area)
                continue;
            const bool mapWaits = std::any_of(maps.cbegin(), maps.cend(), [&](const MapRow& row) {
                return applies(row, poll) && record.pending(poll, row.mapType, row.mapName);
            });
            if (!poll.transferred || mapWaits || record.owed(poll))
                polls << poll;
        }
        // A poll a stopped run left in another file is written into this one only when the
        // user says so: QuickBooks could import both.
        // What the record knows of such a poll is said with it.
        if (ask) {
            QStringList notices;
            QList<TransferPoll> inStopped;
            for (const TransferPoll& poll : polls)
                if (const QString notice = stoppedRunNotice(poll, settings.outputFile); !notice.isEmpty()) {
                    if (const QString went = alreadyTransferredNotice(poll, record.passages(poll)); !went.isEmpty())
                        notices << went;
                    notices << notice;
                    inStopped << poll;
                }
            if (!inStopped.isEmpty() &&
                !ask(notices.join(QLatin1Char('\n')) +
                     QStringLiteral("\nWrite %1 into %2 as well? No leaves %3 out of this transfer.")
                         .arg(inStopped.size() > 1 ? QStringLiteral("them") : QStringLiteral("it"), settings.outputFile,
                              inStopped.size() > 1 ? QStringLiteral("them") : QStringLiteral("it"))))
                polls.removeIf([&](const TransferPoll& poll) {
                    return std::any_of(inStopped.cbegin(), inStopped.cend(),
                                       [&](const TransferPoll& held) { return transferKey(held) == transferKey(poll); });
                });
        }
        // The lines of the polls waiting, which the maps leave out where written before.
        if (!polls.isEmpty())
            record = TransferRecord::read(polls);
    } catch (const platform::TableError& e) {
        outcome.error = e.message();
        return outcome;
    }
    // Nothing of the kind and area waits: the run ends there, and a file of the name stays.
    if (polls.isEmpty()) {
        outcome.nothingWaiting = QStringLiteral("%1 polls of area %2").arg(settings.pollType()).arg(settings.area);
        outcome.oldFileKept = QFileInfo::exists(settings.outputFile);
        return outcome;
    }
    outcome.ranOverPolls = true;
    const auto busy = progressService().process(QStringLiteral("Auto Transferring Data..."));
    // The model and ROM of each machine come from its own row, never from the machine last
    // shown on the mode's screens.
    QHash<QString, MachineModel> models;
    QHash<QString, std::optional<MapChoice>> resolved;
    QHash<QString, QString> whyUnusable;
    QList<WorkItem> work;
    for (const TransferPoll& poll : polls) {
        // A poll not done with goes through every included map, each writing only the lines
        // no map wrote; where the record cannot tell the lines, only through the maps that
        // have yet to write it.
        const bool everyMap = record.linesKnown(poll);
        for (const MapRow& row : maps) {
            if (!applies(row, poll))
                continue;
            const bool owes = record.pending(poll, row.mapType, row.mapName);
            if (!everyMap && !owes)
                continue;
            const QString mapKey = row.machineId + QLatin1Char('|') + QString::number(row.mapType) + QLatin1Char('|') + row.mapName;
            if (!resolved.contains(mapKey)) {
                if (!models.contains(row.machineId))
                    models.insert(row.machineId, machineModel(row.machineId));
                QString why;
                std::optional<MapChoice> map = resolveMap(row.machineId, models[row.machineId], row.mapType, row.mapName, &why);
                if (map && !mapExistsQuietly(*map)) {
                    why = QStringLiteral("Machine %1 has no map \"%2\"").arg(row.machineId, row.mapName);
                    map.reset();
                }
                resolved.insert(mapKey, map);
                whyUnusable.insert(mapKey, why);
            }
            // A map that cannot be used holds back only the polls it has yet to write.
            if (!resolved[mapKey] && !owes)
                continue;
            if (!resolved[mapKey])
                addOnce(outcome.notes, whyUnusable[mapKey] + QStringLiteral("; its polls were not transferred."));
            work << WorkItem{poll, resolved[mapKey], row.mapType, row.mapName};
        }
    }
    return writeAll(work, settings.outputFile, std::move(outcome), true, record);
}

}  // namespace qb
