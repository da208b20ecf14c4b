#pragma once
// The PLU reports of a Sharp 600 (register file 17):
//   "PLU/UPC"          a row per item and price level: sales, combo, waste, refund and
//                      coupon totals
//   "PLU/UPC By Dept"  the same rows with the item's department
//   "PLU/UPC Stock"    stock on hand and minimum stock of every item (text form only; made
//                      by name, not offered for polling)
//
// The register sends its item list once per price level, each pass in ascending code order:
// a code that does not rise above the one before starts the next level. A record is the item
// code (14 digits, plucode.h) and then counter groups in one of three layouts, which the PLU
// row of the machine's file allocation (fields 3, 4 and 56), the area, the retrieve choice
// and the transfer mode decide; the header's widths say which groups are there and where the
// item text ends. The request asks for the layout, so a machine whose file allocation lacks
// the PLU row cannot be polled for these reports.
#include "registers/sharp600/reports/plucode.h"
#include "registers/sharp600/reports/tecrrptsharp600.h"

#include <array>
#include <optional>

class tEcrRptSharp600Plu : public tEcrRptSharp600 {
public:
    // What the PLU row of the file allocation says of the records.
    struct Allocation {
        bool field03 = false;   // Field03 >= 4: the counters follow the code (short layout)
        bool field04 = false;   // Field04 > 16: names of the levels above 1 are the price names
        bool field56 = false;   // Field56 >= 4: five counter groups asked for
    };
    enum class Layout { Short, Long, Compact };
    static constexpr int kGroups = 5;   // sales, combo, waste, refund, coupon
    static constexpr int kAllocationRow = 17;
    // The text a poll without the allocation's PLU row fails with.
    static const QString kNoAllocation;

    tEcrRptSharp600Plu();

    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("20"); }
    // The sum of the header's 80 widths.
    int RecordBytes() const override;
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
    // The request by area and allocation; reads the allocation when SetAllocation was not
    // called, and throws kNoAllocation (std::runtime_error) without its PLU row.
    QString GetRequestParam() const override;
    QString RequestFault() const override;
    // A consolidated poll prints with the PLU table of its own machine, linked on PLUCode (the
    // print window picks the row of the line's form among the code's).
    std::optional<PrintLookup> GetPrintLookup(const PollContext& poll) const override;
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

    // The allocation the records follow (GetRequestParam reads it from the machine).
    void SetAllocation(const Allocation& allocation) { m_allocation = allocation; }
    static Allocation AllocationOf(int field03, int field04, int field56);
    static QString RequestParam(int area, const Allocation& allocation);
    static Layout LayoutOf(const Allocation& allocation, int area, int retrieval, bool binary);
    // Which of the five groups the records hold, by the header's widths (in bytes).
    static std::array<bool, kGroups> GroupsPresent(const std::array<quint8, kWidthCount>& widths,
                                                   const Allocation& allocation, bool binary);
    // The Type column of a code: its form's text, empty (not null) without one, so that the
    // table's index tells codes apart by it.
    static QString TypeColumn(const sharp600::ItemCode& code) { return code.hasForm() ? code.typeText() : QStringLiteral(""); }

protected:
    void StartPoll() override;
    void RecordFields(std::vector<FieldSpec>& fields) const override;
    // The machine's PLU table by code and form, read once a poll.
    const sharp600::ItemCatalogue& Items();
    // The form of the record's code `digits`, kept as LastItem for the subclasses' steps after.
    const sharp600::ItemCode& ClassifyItem(qint64 digits) { return m_item = sharp600::ClassifyItemCode(digits); }
    // The code of the record decoded last.
    const sharp600::ItemCode& LastItem() const { return m_item; }
    // The price level of the record whose code is `digits`: the list comes once a level in
    // rising code order, so a code that does not rise above the last starts the next level.
    int LevelOf(qint64 digits);

    // The allocation the request and the records follow: the one given or read for this
    // poll; throws kNoAllocation without the PLU row.
    const Allocation& allocation() const;

private:
    // The PLU row of the machine's file allocation; nothing without it.
    std::optional<Allocation> readAllocation() const;

    mutable std::optional<Allocation> m_allocation;
    int m_level = 1;
    qint64 m_lastCode = -1;
    sharp600::ItemCode m_item;
    sharp600::ItemCatalogue m_items;
};

class tEcrRptSharp600PluByDept : public tEcrRptSharp600Plu {
public:
    const ReportSpec* Spec() const override;
    // The item's department by the PLU row of its code and form, named from the department
    // table; 0 and "Undefined" for an item the PLU table lacks.
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

protected:
    void StartPoll() override;

private:
    bool m_deptsRead = false;
    QHash<int, QString> m_deptNames;
};

class tEcrRptSharp600PluStock : public tEcrRptSharp600 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("24"); }
    QString GetRequestParam() const override { return QStringLiteral("140000000000"); }
    // Code, text of field width 4, stock and minimum stock.
    int RecordBytes() const override { return FieldWidthBytes[4] + 15; }
    bool ReadsBinary() const override { return false; }
    bool CanConsolidate() const override { return false; }
    // The report has no printout.
    void PrintReport(int destination, const PollContext& poll) override;
    // Price: the stock's value at the item's first price (Price1 x Stock, negative for a
    // minus item) when the PLU table holds the code and form; else empty.
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

protected:
    void StartPoll() override;
    void RecordFields(std::vector<FieldSpec>& fields) const override;

private:
    sharp600::ItemCatalogue m_items;
};
