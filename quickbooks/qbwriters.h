#pragma once
// Reads one stored poll and the map it is written through, and builds its IIF block
// (iifblocks.h): the map row by name, its lines and settings (module folder), the QuickBooks
// item list for cash sales, the poll's rows in the report table of the model (report folder)
// and, for time keeping, the register's job-code file (data folder). IifFile collects the
// blocks of one transfer and puts the file in place only when the transfer is done.

#include "platform/drive/wholefile.h"
#include "platform/drive/writtencontent.h"
#include "quickbooks/iifblocks.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <memory>

namespace qb {

// The map a poll is written through, and where its tables are.
struct MapChoice {
    int mapType = 0;
    QString machineId;
    QString modelName;
    QString romVersion;
    QString mapName;
    QString programClass;   // the programming class the map's tables are named from
    QString programId;      // the machine's program id of that file (time keeping reads its job codes)
};

struct PollToWrite {
    qint64 pollId = 0;
    QDateTime pollDate;
};

// The block of one poll. A map that is missing, a mapped PLU whose item is not in the item
// list, a missing job-code file and a value a QuickBooks file cannot hold as stored refuse
// the poll with a message naming it; a missing table of the map
// or the report throws platform::TableError.
iif::Block buildPollBlock(const MapChoice& map, const PollToWrite& poll);

// Writes the polls of one map: the map, its lines, the item list and the report tables are
// read once for all of them.
class MapWriter {
public:
    explicit MapWriter(MapChoice map);
    ~MapWriter();
    MapWriter(const MapWriter&) = delete;
    MapWriter& operator=(const MapWriter&) = delete;

    // As buildPollBlock; the poll's lines in `linesWritten` (written before, through this map
    // or another one that held them then) are left out, so that no sale is booked twice.
    iif::Block block(const PollToWrite& poll, const QSet<QString>& linesWritten = {});
    bool mapExists();

    struct Cache;

private:
    iif::Block buildBlock(const PollToWrite& poll, const QSet<QString>& linesWritten);

    MapChoice m_map;
    std::unique_ptr<Cache> m_cache;
};

// Whether the map table of the choice holds a map of its name (ignoring case). Throws
// platform::TableError when the map table is missing.
bool mapExists(const MapChoice& map);

// An IIF file written as a whole: blocks are appended to a temporary file beside it, which
// takes the file's name at commit(). Without a block nothing is touched. The temporary is
// listed as the program's own (owntemporary.h): one a stopped transfer left in the user's
// folder goes at the next write.
class IifFile {
public:
    explicit IifFile(const QString& path);
    ~IifFile();

    // The bytes of the block, as appended (none when it writes nothing). Throws
    // platform::TableError when the file cannot be written.
    QByteArray append(const iif::Block& block);
    // False, with the reason, when the file could not be put in place.
    bool commit(QString* error);

    bool hasBlocks() const { return m_blocks > 0; }
    // What the file holds once committed (the bytes appended); unset before a block is.
    std::optional<platform::WrittenContent> content() const;
    int cleanedValues() const { return m_cleaned; }

private:
    QString m_path;
    std::unique_ptr<platform::WholeFile> m_file;
    platform::WrittenContentSum m_written;
    int m_blocks = 0;
    int m_cleaned = 0;
    int m_unmapped = 0;
};

}  // namespace qb
