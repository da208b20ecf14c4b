#pragma once
// "AutoTransfer.txt" in the module folder: what the automatic transfer writes and which
// polls it takes. Three lines, each ended by CR LF: the output file (a full path; empty until
// one is chosen), "X" or "Z", the polled area 1 to 5. Read with LF-only lines too, a line at
// a time and never past a bound, so a file that is something else is refused at its first
// line that cannot be taken, by number, without being read whole.

#include <QString>
#include <optional>

namespace qb {

struct AutoTransferSettings {
    QString outputFile;
    bool xReports = false;   // false: Z reports
    int area = 1;

    QString pollType() const { return xReports ? QStringLiteral("X") : QStringLiteral("Z"); }
};

inline constexpr char kAutoTransferFile[] = "AutoTransfer.txt";
inline constexpr int kAutoTransferAreas = 5;
// No path is longer; a longer line is no settings line.
inline constexpr qsizetype kLongestAutoTransferLine = 4096;
QString autoTransferFilePath();

// A line of the file that cannot be taken.
struct AutoTransferFault {
    int line = 0;   // 1-based, within the file
    QString reason;
    QString advice;   // what helps, where setting up the area again is not enough; else empty
    // "AutoTransfer.txt, line 2: ..."
    QString text() const;
};

struct AutoTransferFile {
    bool found = false;                       // the file is there and could be opened
    AutoTransferSettings settings;            // the lines taken; the defaults for lines refused
    std::optional<AutoTransferFault> fault;   // the first line refused
    QString error;                            // why the file could not be opened or read
};

// An output file that is not a full path, that names a folder or whose folder is missing or
// cannot be written (tried by writing there, and named with the system's cause, such as
// "Read-only file system"), a line 2 other than "X" or "Z", a line 3 other than an area 1 to 5, a
// missing line, a line that is not UTF-8 text, one longer than kLongestAutoTransferLine, and
// any further line that is not empty are faults. An empty line 1 is no fault: the transfer
// then asks for a file name.
AutoTransferFile readAutoTransferFile(const QString& path = autoTransferFilePath());
// False when the file could not be written; the old one then stays.
bool writeAutoTransferSettings(const AutoTransferSettings& settings, const QString& path = autoTransferFilePath());

}  // namespace qb
