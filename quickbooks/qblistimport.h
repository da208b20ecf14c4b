#pragma once
// Replaces the QuickBooks lists of the module folder with those of a list file: the file is
// read to its end first (a file that cannot be read changes nothing and the message names the line
// and why), then every list table and "QBList" change in one transaction. The pay items stay
// and gain the file's new hourly items; the other lists are replaced.

#include "quickbooks/qblistreader.h"

#include <QString>
#include <QStringList>

namespace qb {

struct ListImportResult {
    bool ok = false;
    QString message;   // the failure, or what was imported
};

class QbListImport {
public:
    // Creates or brings up to date the seven list tables and "QBList" in the module folder (made
    // when missing); the message of each that failed ("Error opening the Accounts table" ...).
    static QStringList createTables();

    // The list file at `path`, items read for QuickBooks version `versionIndex` (0 = 2000).
    static ListImportResult importFile(const QString& path, int versionIndex);
    // The lists already read, into the tables.
    static ListImportResult store(const QbLists& lists);

    // [Ledgrin] "Version" of the program INI file (0 = QuickBooks 2000 ... 5 = 2005).
    static int versionIndex();
};

}  // namespace qb
