#pragma once
// The dynamic UPC file (register file 50), the register's second item file, two ways:
//   "Dynamic UPC"          a row per item and price level: the code, the item's name from the
//                          machine's Dynamic UPC table (the level's price name above level 1),
//                          sales, waste, refund and coupon totals and their net sums
//   "Dynamic UPC By Dept"  the same records with the item's department, in text form only;
//                          made by name only (no model offers it for polling)
//
// The report is asked for as the PLU/UPC report is (the PLU file's allocation and the area
// choose the request) and its records come the same way: the item list once a price level,
// each pass in rising code order, so a code that does not rise starts the next level. The
// counters follow the code in one of three layouts:
//   short    Field03 4 or more, daily          groups at 7 + 9k
//   long     Field03 4 or more, period-to-date groups at 16 + 18k (9 unread bytes ahead of each)
//   compact  Field03 under 4                   groups at T + 9k, T = 7 + width 4 (the item text)
// Groups the header gives no width (waste 40, or 41 in the compact layout; refund 56; coupon
// 72) read 0. A code of a known form keeps the digits after its prefix (the PLU/UPC report's
// rule); any other code its last 13 digits.
#include "registers/sharp600/reports/plu.h"

class tEcrRptSharp600DynUpc : public tEcrRptSharp600Plu {
public:
    static constexpr int kDynamicGroups = 4;   // sales, waste, refund, coupon

    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("69"); }
    QString GetTableName() const override { return QStringLiteral("tEcrRptSharp600DynUPC"); }
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
    // A consolidated poll prints through its template alone.
    std::optional<PrintLookup> GetPrintLookup(const PollContext&) const override { return std::nullopt; }
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

    static Layout DynamicLayoutOf(const Allocation& allocation, int area);
    // The PLUCode of a code of no known form: its last 13 digits (the first is dropped), in
    // both transfer modes.
    static qint64 WithoutFirstDigit(qint64 digits);

protected:
    void StartPoll() override;
    void RecordFields(std::vector<FieldSpec>& fields) const override;
    virtual Layout PollLayoutKind() const;
    // The machine's Dynamic UPC table by code and form, read once a poll.
    const sharp600::ItemCatalogue& DynamicItems();

private:
    sharp600::ItemCatalogue m_dynamicItems;
};

// "Dynamic UPC By Dept": the records of the compact layout with "Poll Id", "Number" (the
// record's place in the report, from 1), "PLU Num", "Dept" (the item's department in the
// Dynamic UPC table, 0 without one) and the counters under the names the register's
// programs gave them. Text form only; its records always take the compact layout, so its
// request asks nothing of the file allocation.
class tEcrRptSharp600DynUpcByDept : public tEcrRptSharp600DynUpc {
public:
    const ReportSpec* Spec() const override;
    QString GetTableName() const override;
    QString GetTemplateName() const override { return {}; }
    QString GetRequestParam() const override { return {}; }
    // Its request asks nothing of the file allocation; only the line can stop it.
    QString RequestFault() const override { return tEcrRptSharp600::RequestFault(); }
    bool ReadsBinary() const override { return false; }
    bool CanConsolidate() const override { return false; }
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

protected:
    void StartPoll() override;
    const RecordLayout& RecordDeclaration() const override;
    Layout PollLayoutKind() const override { return Layout::Compact; }
};

// The Sharp 700's: their own tables, the 700's programming tables.
class tEcrRptSharp700DynUpc : public tEcrRptSharp600DynUpc {
public:
    QString ClassName() const override { return QStringLiteral("tEcrRptSharp700DynUpc"); }
    QString GetTableName() const override { return QStringLiteral("tEcrRptSharp700DynUPC"); }
    int Model() const override { return 3; }
};

class tEcrRptSharp700DynUpcByDept : public tEcrRptSharp600DynUpcByDept {
public:
    QString ClassName() const override { return QStringLiteral("tEcrRptSharp700DynUpcByDept"); }
    QString GetTableName() const override { return QStringLiteral("tEcrRptSharp700DynUPCByDept"); }
    int Model() const override { return 3; }
};
