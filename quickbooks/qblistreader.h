#pragma once
// Reads the list file QuickBooks exports (File > Export > Lists to IIF Files): TAB-separated
// lines, each led by a keyword; lines whose first field starts with "!" name the columns and
// are skipped. Columns are taken by position after the keyword.
//
// The file is read by lines, ending in CR LF or LF, so a file saved with LF line ends
// imports the same as one with CR LF, and a keyword that happens to stand in a later column
// of a line never starts a record. A CR alone ends a line only in a file with no other line
// end, and only before what begins a line (a header, a keyword in capitals, nothing); any
// other lone CR is a line break inside a value and refuses the file, as no name holds one. A field that starts with "!" drops itself and the
// rest of its line. A field enclosed in double quotes (a name with a comma, saved through a
// spreadsheet) loses the enclosing pair, and "" inside it stands for one quote.
//
// The whole file is read before any list changes: a line that cannot be taken (a record with
// no name, a name longer than its column or holding a character QuickBooks files cannot
// hold, a line that is not text or longer than any list line) refuses the file, naming the
// line and why, and quoting at most the start of the value (its TABs, CRs and NULs shown). The file is read a block at a
// time, never a line past the longest a list line can be. Names repeated within a list
// (compared without regard to case) keep their first line and are counted.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

class QIODevice;

namespace qb {

struct QbAccount {
    QString name;
    QString type;
};

struct QbItem {
    QString name;
    QString type;
    QString incomeAcct;
    QString price;
    bool taxable = true;
    QString taxVend;
};

struct QbLists {
    QList<QbAccount> accounts;
    QList<QbItem> items;
    QStringList classes;
    QStringList customers;
    QStringList vendors;
    QStringList payItems;   // hourly pay items only
    QStringList employees;
    int repeatsSkipped = 0;

    bool isEmpty() const;
};

struct ListFileError {
    int line = 0;   // 1-based; 0: the file as a whole
    QString reason;
    QString text() const;   // "Line 7: ..." or the reason alone
};

// The column of an item line that holds the tax vendor: 16 for QuickBooks 2000 and 2001
// (version index 0 and 1 of [Ledgrin] "Version"), 17 for 2002 and later.
int taxVendorColumn(int versionIndex);

// Longer lines are no list export's.
inline constexpr qsizetype kLongestListLine = 64 * 1024;

// Reads `device` (open for reading, from its start; it is read twice: once to tell UTF-8 from
// Windows-1252, once to take the records).
std::variant<QbLists, ListFileError> readListFile(QIODevice& device, int taxVendorColumn);
std::variant<QbLists, ListFileError> readListFile(const QByteArray& bytes, int taxVendorColumn);

}  // namespace qb
