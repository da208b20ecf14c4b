#pragma once
// "AutoTransfer.txt" in the module folder: what the automatic transfer writes and which
// polls it takes. Three lines, each ended by CR LF: the output file (may be empty), "X" or
// "Z", the polled area 1 to 5. Read with LF-only lines too.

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
QString autoTransferFilePath();

// Unset when the file is missing or cannot be read. Line 2 "X" gives X reports, anything
// else Z; a line 3 that is no number gives area 0 (no poll matches it).
std::optional<AutoTransferSettings> readAutoTransferSettings(const QString& path = autoTransferFilePath());
// False when the file could not be written; the old one then stays.
bool writeAutoTransferSettings(const AutoTransferSettings& settings, const QString& path = autoTransferFilePath());

}  // namespace qb
