#pragma once
// "Transactions" (file 49, job "30"): the register's financial totals, one record a function
// (net sales, taxes, tenders, discounts ...): its code (`Label`), the amount in cents and the
// count, never scaled. Each line is numbered in the register's order (`Function`, from 1; a
// line Non-zero Items leaves out keeps its number) and named by the machine's function texts,
// else "Undefined". A consolidation sums the lines by code, the table's key (a line's number
// differs between an "All Items" and a "Non-zero Items" poll); the number and name are the
// latest poll's.
//
// Ahead of the first line four grand-total rows (`Function` 996 to 999, Labels 1 to 4) wait
// for the register's grand totals: the save the family queues after the poll fills their
// amounts, and the poll's automatic export and print wait for it. They read "CONS." on a
// register of an in-line system numbered 1 or more (whose consolidated totals that save
// brings), "CUR." on any other.
#include "registers/sharp600/reports/tecrrptsharp600.h"

#include <QHash>
#include <array>

class tEcrRptSharp600Trans : public tEcrRptSharp600 {
public:
    static constexpr int kGrandTotals = 4;
    static constexpr int kFirstGrandTotalFunction = 996;
    // The table's index in the register's order of the lines (PollId;Function).
    static constexpr const char* kLineOrder = "ByLine";

    // "CONS. GT 1" .. "CONS. TRAIN GT" or "CUR. GT 1" .. "CUR. TRAIN GT", Label 1 to 4.
    static std::array<QString, kGrandTotals> GrandTotalDescriptions(bool consolidated);
    // Whether `description` names one of the consolidated grand-total rows.
    static bool IsConsolidatedGrandTotal(const QString& description);

    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("30"); }
    int PrintWaitTicks(int rows) const override { return 4 * rows; }
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

protected:
    void StartPoll() override;
    // The grand-total rows come ahead of the poll's first record, whatever block it is in;
    // with Non-zero Items a line of amount and count 0 leaves no row.
    void StoreRecord(platform::Table& table, const QByteArray& block, int offset, int index, bool intoHeaderRow) override;

private:
    void readLookups();

    bool m_lookupsRead = false;
    bool m_consolidated = false;
    QHash<int, QString> m_texts;
};

// The Sharp 700's: its own table, the 700's programming tables.
class tEcrRptSharp700Trans : public tEcrRptSharp600Trans {
public:
    QString ClassName() const override { return QStringLiteral("tEcrRptSharp700Trans"); }
    int Model() const override { return 3; }
};
