#pragma once
// "Transaction" (report file 49, job "30"): one 20-character record a totaliser of the
// register (net sales, taxes, voids, refunds, media in drawer, charges, counters): its code
// (4 hex digits), the amount in cents (9 digits and a sign) and the count (5 digits and a
// sign, never scaled). Each line is named by the machine's transaction texts, else by the
// register's own name of the code, else "Unkown"; names are cut to 16 characters.
//
// Ahead of the first record four rows carry the machine's grand totals (Labels 1 to 4,
// "Current GT 1" .. "Current Training") from the Current GT file the session saves just
// before the poll. When that save did not bring the file in, their amounts stay empty and
// PollNotes says why: a stale grand total would pass for this poll's.
#include "registers/sharp410/reports/tecrrptsharp410.h"

#include <QHash>
#include <QVariant>
#include <array>
#include <optional>

class tEcrRptSharp410Trans : public tEcrRptSharp410 {
public:
    static constexpr int kGrandTotals = 4;
    // The descriptions of the grand-total rows, Label 1 to 4.
    static const std::array<QString, kGrandTotals>& GrandTotalDescriptions();
    static bool IsGrandTotal(const QString& description);
    // The register's own name of totaliser `code`, "Unkown" for a code it does not list.
    static QString BuiltInName(int code);

    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("30"); }
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;
    void OpenLookupTables() override;
    void CloseLookupTables() override { m_lookups.reset(); }

protected:
    // The first record of the poll comes after the four grand-total rows.
    void StoreRecord(platform::Table& table, const QByteArray& block, int offset, int index, bool intoHeaderRow) override;

private:
    struct Lookups {
        QHash<int, QString> texts;
        std::array<QVariant, kGrandTotals> grandTotals;   // empty when not known for this session
    };
    std::optional<Lookups> m_lookups;
};
