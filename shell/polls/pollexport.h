#pragma once
// A stored poll's report rows as comma-separated lines, in one of five layouts: the poll's
// first columns (its id; its location; its report name and location; its location and
// area) before the table's own fields, or plain PLU code and quantity lines. A value that
// holds a comma, a quotation mark or a line break is quoted (its quotation marks doubled);
// numbers and dates take one fixed form. A consolidated poll's lines sit between the
// markers "****** CONSOLIDATE ******" and "**** END CONSOLIDATE ****".

#include "platform/drive/wholefile.h"

#include <QDateTime>
#include <QString>

#include <stdexcept>

namespace pollexport {

enum FileOption { Append = 0, Overwrite = 1, Stamped = 2 };

// The poll's AllPolls values as the first columns show them.
struct PollColumns {
    QString reportDate;      // EcrDate, as a date
    QString area;
    QString pollType;
    QString zCounter;
    QString machineNumber;
    QString storeNumber;
    QString reportName;
    QString pollId;
};

struct RowsJob {
    QString reportFolder;
    QString tableName;       // the report's table
    QString fileName;
    int fileOption = Append; // Overwrite makes the file anew; anything else appends (or creates)
    int layout = 0;          // 0..3 first columns, 4 PLU code and quantity
    bool headers = true;     // layouts 0..3
    bool consolidated = false;
    PollColumns poll;
};

// `fileName` with the time `now` before its extension (at the end when it has none):
// month, day, four-digit year, hour, minute, second, without leading zeros, joined by "_".
QString stampedName(const QString& fileName, const QDateTime& now);

// The lines of one poll. Throws std::runtime_error when its table cannot be read.
QByteArray reportRows(const RowsJob& job);

// A failure to write the export file, naming the file and the cause.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The target of one export, written beside and put in place whole at commit(): on any
// failure the file stays as it was. Appending starts from a copy of the file as it stands.
class ExportFile {
public:
    ExportFile(const QString& fileName, int fileOption);
    // Both throw WriteError; after a failure nothing more is written.
    void add(const QByteArray& rows);
    void commit();

private:
    [[noreturn]] void fail() const;

    platform::WholeFile m_file;
};

// Writes the rows of one poll to `job.fileName` (replaced or added to, whole). Throws
// std::runtime_error (table missing) or WriteError; the file stays as it was then.
void writeReportRows(const RowsJob& job);

}  // namespace pollexport
