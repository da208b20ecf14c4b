#pragma once
// "Financial" (report file 190): the register's 180 financial totals of one reading, each a
// count and an amount, its gross, net and negative grand totals and the average a guest.
// With records of s = counter + total bytes and N = 1300 div s:
//   block 2   totals 1 to N, one s-byte record each
//   block 3   one record of (180 - N) x s + 30 bytes: totals N + 1 to 180, then the gross,
//             net and negative totals, 10 bytes of signed BCD each (rows 182, 183, 184)
// Amounts are in hundredths; the counts of totals 1 to 41 of block 2 too (the register
// counts PLU quantities with two decimals), every other count as read. Total 145 of block 2
// is not stored (block 3 brings it when N is below 145). Row 181 "AVG. Guest" is computed:
// net sales (total 74) by its count, and the adjusted count (total 41) by the same count,
// rounded to cents; zeros when total 74 did not come in block 2 or its count is 0.
// Records of fewer than 8 bytes (digit counts no register uses) would let block 2 hold more
// than 180 totals: block 2 then holds totals 1 to 180 and block 3 the grand totals alone.
// A total too large for 64 bits, and a block past the third, fail the poll with nothing of
// it stored; so does a total of block 3 or a grand total the table refuses (an amount past
// its column), naming it: the reading would be stored without it. A row of block 2 the table
// refuses goes to the ".err" file, as in every report.
// The descriptions are the store's texts of the "Financial Report Message" file, by total
// number; "Undefined" where it has none.
#include "registers/sam4s7000/reports/prglookup.h"
#include "registers/sam4s7000/reports/tecrrptsam4s7000.h"

// The table of a reading of financial totals (the Financial report and the day shifts): a
// row a total, keyed by its number.
namespace sam4stotals {
inline constexpr FieldSpec kFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("TotalNum", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 20),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
    field::PcOnly("TotalType", FieldType::Integer),
};
inline constexpr IndexSpec kIndexes[] = {{"", "PollId;TotalNum", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes, 0};
inline constexpr const char* kKeyFields = "TotalNum;Description;TotalType";
inline constexpr const char* kDisplayFields = "TotalNum;Description;Amount;Quantity;TotalType";
}  // namespace sam4stotals

// The texts of the machine's "Financial Report Message" file by total number, read once;
// the Financial report and the day shifts describe their totals with them.
class Sam4sFinancialMessages {
public:
    void read(const tMachineContext& machine) { m_messages.read(machine); }
    // "Undefined" where the file has no text for total `n`.
    QString description(int n) const;

private:
    Sam4sPrgLookup m_messages{"Financial Report Message", "tEcrPrgSam4s7000FinancialMsg", {QStringLiteral("Description")}};
};

class tEcrRptSam4s7000Financial : public tEcrRptSam4s7000 {
public:
    static constexpr int kTotals = 180;
    static constexpr int kGrandTotalBytes = 10;

    const ReportSpec* Spec() const override;
    // s in block 2, the one record of block 3 there.
    int GetRecordSize() const override;
    int RecordsPerBlock() const override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;
    void OpenLookupTables() override;

    // TotalType of total `n` (1 to 184), by which the printout groups.
    static int TotalType(int n);
    // Row 181 of a consolidated poll from its summed totals 74 and 41, as a reading works it
    // out: the summed averages would mean nothing.
    void DeriveConsolidatedRows(platform::Table& rows, int pollId) const override;

private:
    int perBlock2() const;
    void fillTotal(platform::Table& table, int n, const QByteArray& data, int offset, bool hundredthCounts);
    // Fills total `n` of block 3 through `fill` and posts it, then appends the next row; a
    // row the table refuses fails the poll naming the total, its `description` and its
    // amount of `cents` as read.
    void postTotal(platform::Table& table, int n, const QString& description, qint64 cents,
                   const std::function<void()>& fill);
    void capture(int n, double quantity, double amount);
    // "AVG. Guest" of net sales `amount` over `count` guests with `adjustCount` adjusted
    // items: the amount a guest and the items a guest to the cent; zeros without guests.
    static void setAverageGuest(platform::Table& table, double amount, double count, double adjustCount);

    Sam4sFinancialMessages m_messages;
    double m_adjustCount = 0, m_netSalesCount = 0, m_netSalesAmount = 0;
};
