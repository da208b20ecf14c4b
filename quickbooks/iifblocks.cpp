/*
 * Each builder turns the values of one poll into lines of text fields and returns them as a Block.
 * It collects the body lines first, returns an empty Block when no row gave one, and otherwise
 * puts the "!" header lines on top and hands the list to written(). In the sales and journal
 * blocks the TRNS line carries an amount and the SPL lines the opposite sign. Only cashSale can
 * refuse a poll. unwritableValue is a check of its own over finished lines, which no builder here
 * calls.
 */
#include "quickbooks/iifblocks.h"

#include "platform/text/messagetext.h"
#include "quickbooks/cp1252.h"

#include <QLocale>
#include <optional>

namespace qb::iif {

namespace {

const QString kSpl = QStringLiteral("SPL");
const QString kEndTrns = QStringLiteral("ENDTRNS");
const QString kFinancialMemo = QStringLiteral("Financial Data From Vantrel");
const QString kGroupMemo = QStringLiteral("Group Data From Vantrel");
const QString kTimeNote = QStringLiteral("Vantrel Time Keeping Information");

// The split line of one PLU, waste or promotion figure.
Line cashSaleSplit(int splId, const CashSaleRow& row, const QString& amount, const QString& memo, double quantity,
                   bool taxable)
{
    // The fields follow the order of the "!SPL" header in cashSale, the last three being EXTRA,
    // NAME and PRICE, left blank. The quantity is negated like the amount: 3 sold is written as
    // -3, and a refund of 1 as 1.
    return {kSpl, QString::number(splId), row.incomeAcct, amount, row.description + memo,
            generalNumber(-quantity), row.qbItem, taxable ? QStringLiteral("Y") : QStringLiteral("N"),
            QString(), QString(), QString()};
}

// The tax rate of a price text such as "8.25%": the text without its last character, in
// percent. Unset when that text is not a number.
std::optional<double> taxRate(const QString& price)
{
    // "8.25%" leaves "8.25" and gives 0.0825. The "0" that cashSale passes for a tax item not
    // found leaves nothing, which counts as rate 0 and not as a bad number.
    const QString number = price.left(price.size() - 1).trimmed();
    if (number.isEmpty())
        return 0.0;
    bool ok = false;
    // The C locale reads "." as the decimal point whatever the system's settings are.
    const double percent = QLocale::c().toDouble(number, &ok);
    if (!ok)
        return std::nullopt;
    return percent / 100;
}

// The name field of a journal line: filled only for the accounts QuickBooks wants a name on.
QString journalName(const QString& account, const QString& name)
{
    static const QStringList kNamed{QStringLiteral("Accounts Receivable"), QStringLiteral("Accounts Payable"),
                                    QStringLiteral("Sales Tax Payable")};
    // The account must match exactly, case included; any other account gets an empty field, which
    // keeps the column in place.
    return kNamed.contains(account) ? name : QString();
}

Block written(QList<Line> lines)
{
    Block block;
    block.outcome = Block::Written;
    block.lines = std::move(lines);
    return block;
}

}  // namespace

Block cashSale(const CashSale& sale)
{
    // The price counts only when the tax item was found. The rate is checked before any row is
    // read, so a bad one refuses the poll even when nothing in it is taxable.
    const QString taxPrice = sale.taxItemFound ? sale.taxPrice : QStringLiteral("0");
    const std::optional<double> rate = taxRate(taxPrice);
    if (!rate)
        return Block::refused(QStringLiteral("The sales tax item %1 has the rate \"%2\", which is not a number. "
                                             "The poll with Poll Id %3 was not written.")
                                  .arg(sale.taxItemName, taxPrice, sale.pollId));
    // One number runs through sales, waste and promotion lines alike, so a row with all three
    // figures takes three numbers.
    int splId = 1;
    double total = 0;
    double tax = 0;
    QList<Line> splits;
    for (const CashSaleRow& row : sale.rows) {
        // The quantity decides, not the amount: a row with quantity 0 gives no sales line and adds
        // nothing to the total or the tax.
        if (row.quantity != 0) {
            splits << cashSaleSplit(splId++, row, currencyText(-row.amount), QStringLiteral(" Sales"), row.quantity,
                                    row.taxable);
            total += row.amount;
            if (row.taxable)
                tax += *rate * row.amount;
        }
        // Waste and promotions carry the amount "0" and are not taxable, so they report quantities
        // and leave the total alone.
        if (row.waste > 0)
            splits << cashSaleSplit(splId++, row, QStringLiteral("0"), QStringLiteral(" Waste"), row.waste, false);
        if (row.promo > 0)
            splits << cashSaleSplit(splId++, row, QStringLiteral("0"), QStringLiteral(" Promo"), row.promo, false);
    }
    // Tested on the lines and not on the total: a poll with waste alone, or with sales and refunds
    // that cancel out, is still written with the total 0.00.
    if (splits.isEmpty())
        return {};
    // The tax is rounded once for the whole poll, before it joins the total, so the total and the
    // tax line carry the same cents. At 8.25%, taxable sales of 12.50 give 1.03125, rounded to
    // 1.03, and a total of 13.53.
    tax = roundCents(tax);
    total += tax;
    // Rounding first keeps a tiny negative remainder of floating-point sums from refusing a poll
    // that nets to 0.
    if (roundCents(total) < 0)
        return Block::refused(QStringLiteral("The poll with Poll Id ") + sale.pollId + QStringLiteral(" ") +
                              QStringLiteral("had a negative total dollar amount.  QuickBooks can not ") +
                              QStringLiteral("import a poll that has an overall negative total."),
                              true);
    QList<Line> lines{
        {QStringLiteral("!TRNS"), QStringLiteral("TRNSTYPE"), QStringLiteral("DATE"), QStringLiteral("ACCNT"),
         QStringLiteral("AMOUNT")},
        {QStringLiteral("!SPL"), QStringLiteral("SPLID"), QStringLiteral("ACCNT"), QStringLiteral("AMOUNT"),
         QStringLiteral("MEMO"), QStringLiteral("QNTY"), QStringLiteral("INVITEM"), QStringLiteral("TAXABLE"),
         QStringLiteral("EXTRA"), QStringLiteral("NAME"), QStringLiteral("PRICE")},
        {QStringLiteral("!ENDTRNS")},
        {QStringLiteral("TRNS"), QStringLiteral("CASH SALE"), date(sale.date), sale.depAcct, twoDecimalText(total)},
    };
    lines << splits;
    // The tax line shares the number the last split left, as QuickBooks' own files do.
    if (!sale.taxAcct.isEmpty())
        lines << Line{kSpl, QString::number(splId), sale.taxAccount, twoDecimalText(-tax), QStringLiteral("Sales Tax"),
                      QString(), sale.taxItemName, QStringLiteral("N"), QStringLiteral("AUTOSTAX"), sale.taxVendor,
                      taxPrice};
    lines << Line{kEndTrns};
    return written(std::move(lines));
}

Block financialJournal(const FinancialJournal& journal)
{
    QList<Line> lines{
        {QStringLiteral("!TRNS"), QStringLiteral("TRNSTYPE"), QStringLiteral("DATE"), QStringLiteral("ACCNT"),
         QStringLiteral("AMOUNT"), QStringLiteral("MEMO"), QStringLiteral("CLASS"), QStringLiteral("NAME")},
        {QStringLiteral("!SPL"), QStringLiteral("SPLID"), QStringLiteral("ACCNT"), QStringLiteral("AMOUNT"),
         QStringLiteral("MEMO"), QStringLiteral("CLASS"), QStringLiteral("NAME")},
        {QStringLiteral("!ENDTRNS")},
    };
    // The header lines are already in the list, so "nothing to write" means that it has not grown
    // past this count.
    const qsizetype headers = lines.size();
    for (const JournalRow& row : journal.rows) {
        if (row.amount == 0)
            continue;
        // Each row becomes an entry of its own with a single split, hence the constant SPLID 1. An
        // amount of 50 puts 50 on the debit account and -50 on the credit account; a negative
        // amount swaps the signs.
        lines << Line{QStringLiteral("TRNS"), QStringLiteral("GENERAL JOURNAL"), date(journal.date), row.debitAcct,
                      generalNumber(row.amount), kFinancialMemo, journal.className,
                      journalName(row.debitAcct, row.vendCustName)}
              << Line{kSpl, QStringLiteral("1"), row.creditAcct, generalNumber(-row.amount), kFinancialMemo,
                      journal.className, journalName(row.creditAcct, row.vendCustName)}
              << Line{kEndTrns};
    }
    return lines.size() == headers ? Block() : written(std::move(lines));
}

Block groupJournal(const GroupJournal& journal)
{
    QList<Line> splits;
    double total = 0;
    for (const GroupRow& row : journal.rows) {
        if (row.amount == 0)
            continue;
        // The number comes from the lines kept so far, so skipped rows leave no gap.
        splits << Line{kSpl, QString::number(splits.size() + 1), journal.incAcct, generalNumber(-row.amount),
                       row.groupName + QStringLiteral(" Sales"), row.className};
        total += row.amount;
    }
    if (splits.isEmpty())
        return {};
    // One entry holds the whole poll. Its TRNS line can be built only now, since it carries the
    // sum of the splits: groups of 30 and 20 give 50 here against -30 and -20 below.
    QList<Line> lines{
        {QStringLiteral("!TRNS"), QStringLiteral("TRNSTYPE"), QStringLiteral("DATE"), QStringLiteral("ACCNT"),
         QStringLiteral("AMOUNT"), QStringLiteral("MEMO")},
        {QStringLiteral("!SPL"), QStringLiteral("SPLID"), QStringLiteral("ACCNT"), QStringLiteral("AMOUNT"),
         QStringLiteral("MEMO"), QStringLiteral("CLASS")},
        {QStringLiteral("!ENDTRNS")},
        {QStringLiteral("TRNS"), QStringLiteral("GENERAL JOURNAL"), date(journal.date), journal.totalAcct,
         generalNumber(total), kGroupMemo},
    };
    lines << splits << Line{kEndTrns};
    return written(std::move(lines));
}

Block timeActivities(const TimeActivities& activities)
{
    QList<Line> lines;
    // Regular and overtime hours go through the same test, so an entry gives two lines, one or
    // none. Only an empty text and exactly "00:00" count as no time.
    const auto add = [&](const TimeEntry& entry, const QString& payItem, const QString& duration) {
        if (!duration.isEmpty() && duration != QLatin1String("00:00"))
            lines << Line{QStringLiteral("TIMEACT"), date(activities.date), entry.employee, payItem, duration,
                          kTimeNote};
    };
    for (const TimeEntry& entry : activities.entries) {
        add(entry, entry.payItem, entry.duration);
        add(entry, entry.otPayItem, entry.otDuration);
    }
    if (lines.isEmpty())
        return {};
    // The header goes in last, once it is certain that a line follows it. Time activities stand
    // alone, with no TRNS or ENDTRNS around them.
    lines.prepend(Line{QStringLiteral("!TIMEACT"), QStringLiteral("DATE"), QStringLiteral("EMP"),
                       QStringLiteral("PITEM"), QStringLiteral("DURATION"), QStringLiteral("NOTE")});
    return written(std::move(lines));
}

// Goes through the values in file order and stops at the first bad one. TAB and line breaks are
// below 0x80, so cp1252Lacks lets them pass and they need tests of their own; a value with several
// troubles is reported for the first test it fails.
QString unwritableValue(const QList<Line>& lines)
{
    for (const Line& line : lines)
        for (const QString& value : line) {
            QString why;
            if (const QString lacking = cp1252Lacks(value); !lacking.isEmpty())
                why = QStringLiteral("holds %1, which a QuickBooks file cannot hold").arg(characterName(lacking));
            else if (value.contains(QLatin1Char('\t')))
                why = QStringLiteral("holds a TAB, which would start a new column");
            else if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
                why = QStringLiteral("holds a line break, which would start a new line");
            if (!why.isEmpty())
                return QStringLiteral("\"%1\" %2").arg(platform::startOf(value), why);
        }
    return {};
}

}  // namespace qb::iif
