#pragma once
// The dynamic UPC file (register file 50), the register's second item file, two ways:
//   "Dynamic UPC"          a row per item and price level: the code, the item's name from the
//                          machine's Dynamic UPC table (the level's price name above level 1),
//                          sales, waste, refund and coupon totals and their net sums
//   "Dynamic UPC By Dept"  the same records with the item's department, in text form only;
//                          made by name only (no model offers it for polling)
//
// Like the PLU/UPC report, the register sends its item list once a price level, each pass in
// rising code order, so a code that does not rise starts the next level. The counters follow
// the code in one of three layouts, chosen by the PLU file's allocation (row 17) and the area:
//   short    Field03 4 or more, daily          groups at 7 + 9k
//   long     Field03 4 or more, period-to-date groups at 16 + 18k (9 unread bytes ahead of each)
//   compact  Field03 under 4                   groups at T + 9k, T = 7 + width 4 (the item text)
// Groups the header gives no width (waste 40, or 41 in the compact layout; refund 56; coupon
// 72) read 0.
#include "registers/sharp600/reports/tecrrptsharp600.h"

#include <QHash>
#include <QStringList>
#include <optional>

class tEcrRptSharp600DynUpc : public tEcrRptSharp600 {
public:
    enum class Layout { Short, Long, Compact };

    // The allocation of the PLU file (row 17) that decides the request and the layout.
    struct PluFlags {
        bool field03 = false;   // Field03 4 or more
        bool field04 = false;   // Field04 above 16
        bool field56 = false;   // Field56 4 or more
    };

    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("69"); }
    QString GetTableName() const override { return QStringLiteral("tEcrRptSharp600DynUPC"); }
    // The sum of the header's 80 widths.
    int RecordBytes() const override;
    // By the area and the PLU file's allocation; fails when the machine's file allocation has
    // no row 17 (the flags would be a guess).
    QString GetRequestParam() const override;
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

    // The request parameter for `area` (AreaToPoll) and the flags.
    static QString RequestParam(int area, const PluFlags& flags);
    static Layout LayoutFor(const PluFlags& flags, int area);
    // The code without its first digit (13 digits), as the report keeps it.
    static qint64 ReportCode(qint64 digits);
    // The flags given (a test, or a job that read them); otherwise read from the machine.
    void SetPluFlags(const PluFlags& flags) { m_flags = flags; }
    PluFlags Flags() const;

protected:
    void StartPoll() override;
    void RecordFields(std::vector<FieldSpec>& fields) const override;
    virtual Layout PollLayoutKind() const;

private:
    struct Item {
        QStringList names;   // Description, PriceName2 .. PriceName6
        QVariant dept;
    };
    void readItems();
    const Item* itemOf(qint64 digits) const;
    QString nameOf(qint64 digits) const;

    mutable std::optional<PluFlags> m_flags;
    bool m_itemsRead = false;
    QHash<QPair<qint64, int>, Item> m_items;   // by code and type
    int m_level = 1;
    qint64 m_lastCode = -1;

    friend class tEcrRptSharp600DynUpcByDept;
};

// "Dynamic UPC By Dept": the records of the compact layout with "Poll Id", "Number" (the
// record's place in the report, from 1), "PLU Num", "Dept" (the item's department in the
// Dynamic UPC table, 0 without one) and the counters under the names the register's
// programs gave them. Text form only.
class tEcrRptSharp600DynUpcByDept : public tEcrRptSharp600DynUpc {
public:
    const ReportSpec* Spec() const override;
    QString GetTableName() const override;
    QString GetTemplateName() const override { return {}; }
    QString GetRequestParam() const override { return {}; }
    bool CanConsolidate() const override { return false; }
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

protected:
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
