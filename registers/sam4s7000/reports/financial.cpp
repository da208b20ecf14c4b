/*
 * Turns the blocks of a financial reading into table rows and works out the average guest row from
 * values met on the way. RecordsPerBlock and GetRecordSize size a block by BlockCount, and
 * ParseRecord splits on the same number: one open row a record in block 2, a whole run of rows
 * posted through postTotal in the last block. Totals 41 and 74 are kept in members as they are
 * filled, so the blocks must be parsed in order on one object. setAverageGuest serves both a
 * single reading and a consolidated poll.
 */
#include "registers/sam4s7000/reports/financial.h"

#include "engine/ecrerrors.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr ReportSpec kFinancial{.className = "tEcrRptSam4s7000Financial",
                                .reportName = "Financial",
                                .layout = sam4stotals::kLayout,
                                .keyFields = sam4stotals::kKeyFields,
                                .displayFields = sam4stotals::kDisplayFields,
                                .sumFields = "Amount;Quantity",
                                .templateName = "Sam4s7000Financial.rtm",
                                .fileNumber = 190,
                                .options = tEcrRptSam4s7000::kOptions};

// The last total of each run and its TotalType.
struct TypeRun {
    // `last` is inclusive; a run starts one past the `last` of the run before it.
    int last, type;
};
// Must stay in ascending order of `last`, because TotalType takes the first run that reaches n: 87
// passes over {86, 2} and stops at {87, 1}.
constexpr TypeRun kTypeRuns[] = {{41, 2},  {60, 1},  {80, 2},  {81, 1},  {86, 2},  {87, 1},  {102, 2}, {103, 1},
                                 {121, 2}, {129, 1}, {133, 2}, {134, 0}, {138, 2}, {157, 1}, {181, 3}, {184, 1}};

const QString kFinTotalNum = QStringLiteral("TotalNum");
const QString kFinDescription = QStringLiteral("Description");
const QString kFinAmount = QStringLiteral("Amount");
const QString kFinQuantity = QStringLiteral("Quantity");
const QString kFinTotalType = QStringLiteral("TotalType");

// An amount in hundredths as the register holds it, every digit ("-1234.05").
QString centsText(qint64 cents)
{
    // Negated as unsigned, since the lowest qint64 has no positive counterpart. The sign is
    // written apart because the division would lose it: -5 gives "-0.05".
    const quint64 whole = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 100)
        .arg(whole % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

const ReportSpec* tEcrRptSam4s7000Financial::Spec() const
{
    return &kFinancial;
}

int tEcrRptSam4s7000Financial::TotalType(int n)
{
    for (const TypeRun& run : kTypeRuns)
        if (n <= run.last)
            return run.type;
    return 1;
}

int tEcrRptSam4s7000Financial::perBlock2() const
{
    // The base class's record size is called by name: the override needs perBlock2 for block 3 and
    // would recurse. At 9 bytes 1300 / 9 gives 144; at 2 bytes 650 is cut to 180.
    return std::min(kMaxRecordBytes / tEcrRptSam4s7000::GetRecordSize(), kTotals);
}

int tEcrRptSam4s7000Financial::GetRecordSize() const
{
    const int s = tEcrRptSam4s7000::GetRecordSize();
    if (BlockCount == 2)
        return s;
    // At 9-byte records this is (180 - 144) * 9 + 30 = 354.
    return (kTotals - perBlock2()) * s + 3 * kGrandTotalBytes;
}

int tEcrRptSam4s7000Financial::RecordsPerBlock() const
{
    return BlockCount == 3 ? 1 : perBlock2();
}

void tEcrRptSam4s7000Financial::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    // ParseRecord takes whatever is not block 2 for the last block, so a fourth block would be
    // read as totals once more.
    if (BlockCount > 3)
        throw ERecMismatch(QStringLiteral("Financial: the register sent a block %1, past the totals").arg(BlockCount));
    tEcrRptSam4s7000::ProcessBlock(table, block);
}

QString Sam4sFinancialMessages::description(int n) const
{
    return m_messages.text(n, QStringLiteral("Description"), QStringLiteral("Undefined"));
}

void tEcrRptSam4s7000Financial::OpenLookupTables()
{
    m_messages.read(Machine());
}

void tEcrRptSam4s7000Financial::fillTotal(platform::Table& table, int n, const QByteArray& data, int offset,
                                          bool hundredthCounts)
{
    const qint64 count = number(data, offset, CounterWidth());
    const double quantity = hundredthCounts ? double(count) / 100 : double(count);
    const double amount = double(number(data, offset + CounterWidth(), TotalWidth())) / 100;
    table.setValue(kFinTotalNum, n);
    table.setValue(kFinDescription, m_messages.description(n));
    table.setValue(kFinQuantity, quantity);
    table.setValue(kFinAmount, amount);
    table.setValue(kFinTotalType, TotalType(n));
    capture(n, quantity, amount);
}

// `fill` runs inside the try, so a value refused while it is set and a row refused at the post end
// the same way. The row appended afterwards is left open for the caller's next total.
void tEcrRptSam4s7000Financial::postTotal(platform::Table& table, int n, const QString& description, qint64 cents,
                                          const std::function<void()>& fill)
{
    try {
        fill();
        table.post();
    } catch (const platform::TableError& e) {
        table.cancel();
        throw ERecMismatch(QStringLiteral("Financial: total %1 \"%2\" of %3 cannot be stored: %4")
                               .arg(n)
                               .arg(description, centsText(cents), e.message()));
    }
    table.append();
    // The fills do not set PollId, which is part of the primary key.
    table.setValue(QStringLiteral("PollId"), PollId);
}

// Takes the values as fillTotal scaled them, so the count of total 41 from block 2 is already
// divided by 100.
void tEcrRptSam4s7000Financial::capture(int n, double quantity, double amount)
{
    if (n == 41)
        m_adjustCount = quantity;
    if (n == 74) {
        m_netSalesCount = quantity;
        m_netSalesAmount = amount;
    }
}

void tEcrRptSam4s7000Financial::ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset)
{
    OpenLookupTables();
    const int s = CounterWidth() + TotalWidth();
    if (BlockCount == 2) {
        const int n = index + 1;
        fillTotal(table, n, data, offset, n <= 41);
        if (n == 145)
            table.cancel();
        // Moves on for the cancelled row too, or total 146 would be read from the bytes of 145.
        offset += s;
        return;
    }
    // block 3: the totals past block 2, then the grand totals, each row posted here; one the
    // table refuses fails the poll naming it, so no reading is stored without it. The walk
    // posts the last row.
    for (int n = perBlock2() + 1; n <= kTotals; ++n) {
        // The amount is read here as well as in fillTotal so that an error can quote the exact
        // integer, not a rounded double.
        postTotal(table, n, m_messages.description(n), number(data, offset + CounterWidth(), TotalWidth()),
                  [&] { fillTotal(table, n, data, offset, false); });
        offset += s;
    }
    const char* grand[] = {"Gross", "Net", "Negative"};
    for (int i = 0; i < 3; ++i) {
        const qint64 cents = number(data, offset, kGrandTotalBytes);
        postTotal(table, 182 + i, QLatin1String(grand[i]), cents, [&] {
            // Quantity is left unset: a grand total has no count, and its cell stays empty.
            table.setValue(kFinTotalNum, 182 + i);
            table.setValue(kFinDescription, QLatin1String(grand[i]));
            table.setValue(kFinTotalType, 1);
            table.setValue(kFinAmount, double(cents) / 100);
        });
        offset += kGrandTotalBytes;
    }
    // Fills the row that the post of total 184 left open.
    table.setValue(kFinTotalNum, 181);
    table.setValue(kFinDescription, QStringLiteral("AVG. Guest"));
    table.setValue(kFinTotalType, 3);
    setAverageGuest(table, m_netSalesAmount, m_netSalesCount, m_adjustCount);
}

void tEcrRptSam4s7000Financial::setAverageGuest(platform::Table& table, double amount, double count, double adjustCount)
{
    const bool guests = count != 0;
    table.setValue(kFinAmount, guests ? amount / count : 0.0);
    // An adjusted count of 97.5 over 40 guests is 2.4375, rounded to 2.44.
    table.setValue(kFinQuantity, guests ? std::round(adjustCount / count * 100) / 100 : 0.0);
}

void tEcrRptSam4s7000Financial::DeriveConsolidatedRows(platform::Table& rows, int pollId) const
{
    double amount = 0, count = 0, adjustCount = 0;
    // findKey moves to the row it finds, so the values are copied out before the next search, and
    // row 181 is sought last because edit works on it.
    if (rows.findKey({pollId, 74})) {
        amount = rows.value(kFinAmount).toDouble();
        count = rows.value(kFinQuantity).toDouble();
    }
    if (rows.findKey({pollId, 41}))
        adjustCount = rows.value(kFinQuantity).toDouble();
    if (!rows.findKey({pollId, 181}))
        return;
    rows.edit();
    setAverageGuest(rows, amount, count, adjustCount);
    rows.post();
}
