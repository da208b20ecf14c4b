#pragma once
// The blocks of an IIF file for QuickBooks, built from plain values: a cash sale from a PLU
// poll, general-journal entries from a financial poll, one general-journal entry from a group
// poll, and time activities from a time-keeping poll. The table readers (qbwriters.h) match
// the poll's rows to the map and hand over only mapped rows.

#include "quickbooks/iiftext.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace qb::iif {

// What one poll gave: lines to write, nothing to write, or a refusal with its message. A
// refusal that `retires` the poll is one no change of map or list could mend (QuickBooks
// cannot import a negative cash sale): the poll is marked transferred all the same, so the
// automatic transfer does not offer it again. Any other refused poll stays untransferred.
struct Block {
    enum Outcome { Written, Empty, Refused };
    Outcome outcome = Empty;
    QList<Line> lines;
    QString message;   // for Refused
    bool retires = false;
    // Filled by the table readers (qbwriters.h): the poll's lines handed to the builder, by
    // their keys ("PLU 2"), and how many of the poll's rows the map holds, with those left
    // out as written before. Empty with mappedRows 0: nothing in the poll is mapped.
    QStringList lineKeys;
    int mappedRows = 0;

    static Block refused(const QString& message, bool retires = false)
    {
        Block block;
        block.outcome = Refused;
        block.message = message;
        block.retires = retires;
        return block;
    }
};
// The first value of `lines` a QuickBooks file cannot hold as it stands (a character
// Windows-1252 lacks, a TAB or a line break), named with why; empty when every value fits.
QString unwritableValue(const QList<Line>& lines);

struct CashSaleRow {
    QString description;   // the map line's
    QString qbItem;
    QString incomeAcct;    // the item's
    bool taxable = false;
    double quantity = 0;
    double amount = 0;
    double waste = 0;      // 0 where the report keeps no waste
    double promo = 0;
};
struct CashSale {
    QDate date;
    QString pollId;
    QString depAcct;
    QString taxAcct;        // empty: no sales-tax line
    bool taxItemFound = false;
    QString taxItemName;
    QString taxPrice;       // "8.25%"
    QString taxVendor;
    QString taxAccount;
    QList<CashSaleRow> rows;
};
// Refused when the tax price is not a rate or the total is below 0.
Block cashSale(const CashSale& sale);

struct JournalRow {
    QString debitAcct;
    QString creditAcct;
    QString vendCustName;
    double amount = 0;
};
struct FinancialJournal {
    QDate date;
    QString className;
    QList<JournalRow> rows;
};
Block financialJournal(const FinancialJournal& journal);

struct GroupRow {
    QString groupName;
    QString className;
    double amount = 0;
};
struct GroupJournal {
    QDate date;
    QString totalAcct;
    QString incAcct;
    QList<GroupRow> rows;
};
Block groupJournal(const GroupJournal& journal);

struct TimeEntry {
    QString employee;
    QString payItem;
    QString duration;     // "HH:MM"; "00:00" writes no line
    QString otPayItem;
    QString otDuration;   // empty or "00:00": no overtime line
};
struct TimeActivities {
    QDate date;
    QList<TimeEntry> entries;
};
Block timeActivities(const TimeActivities& activities);

}  // namespace qb::iif
