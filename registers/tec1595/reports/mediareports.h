#pragma once
// The TEC 1595's payment media: "Media Sales/CID" (letter "B": thirty named lines, every
// record a row, the count of lines 29 and 30 "REG NO" unsigned), "Media Sales/CID Total"
// ("G": the summary lines, count lines not kept) and "Credit Card Sales" ("F": one row per
// card of its card line, type 33, named from the machine's credit card name file; a bar
// graph of the amounts in card order).
//
// The documents store every record of the Credit Card Sales report as a row, those of
// types other than 33 holding nothing but the poll, so a second such record collides with the
// first on the report's key and fails the poll: only card lines are stored here, and the poll
// notes the others (count lines, type 36, are the register's own and pass silently).
#include "protocols/tec/tecfaces.h"

class tEcrRptTEC1595MediaSales final : public tEcrRptTEC1595 {
public:
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return 'B'; }
    // The text of media line `line` ("MEDIA TL" ...); empty past line 30.
    static QString LineText(int line);

protected:
    void DecodeRecords(platform::Table& table, const QByteArray& block) override;
};

class tEcrRptTEC1595AllMedia final : public tEcrRptTEC1595 {
public:
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return 'G'; }

protected:
    void DecodeRecords(platform::Table& table, const QByteArray& block) override;
};

class tEcrRptTEC1595CreditCard final : public tEcrRptTEC1595 {
public:
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return 'F'; }
    void OpenLookupTables() override;
    void CloseLookupTables() override;

protected:
    void DecodeRecords(platform::Table& table, const QByteArray& block) override;

private:
    std::unique_ptr<platform::Table> m_names;
};
