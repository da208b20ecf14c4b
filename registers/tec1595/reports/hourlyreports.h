#pragma once
// The TEC 1595's reports whose rows take two records: "Hourly" (letter "C": a time slot,
// type 33, with its hour, minute, amount and quantity, completed by the customer count of
// the type 31 after it, whose place the row is numbered by) and "Check Track" ("W": a check,
// type 34, with its number at 11 and its name from the machine's check track file or
// "Undefined", completed by its amount, type 31). Count lines (type 36) change nothing.
//
// A row stays open from its starting record until the next starting record or the end of
// the reading, taking what the records between bring, and is stored then; nothing is
// stored twice. Where the register's documents leave a choice: a completing record before
// any starting record of the reading has no row to complete (the documents would edit a row
// already stored, possibly of an earlier poll); it is left out and the poll notes it.
#include "protocols/tec/tecfaces.h"

#include <optional>

class tEcrRptTEC1595PairedRows : public tEcrRptTEC1595 {
public:
    // Stores the row still open.
    void EndDecode(platform::Table& table) override;

protected:
    void StartReading() override;
    void DecodeRecords(platform::Table& table, const QByteArray& block) override;
    // The type of the record that starts a row.
    virtual int StartingType() const = 0;
    // A starting record into its new row.
    virtual void Start(RecordRow& row, const Record& r, int index) = 0;
    // A later record into the open row.
    virtual void Complete(RecordRow& row, const Record& r, int index) = 0;

private:
    std::optional<RecordRow> m_open;
    int m_orphans = 0;
};

class tEcrRptTEC1595Hourly final : public tEcrRptTEC1595PairedRows {
public:
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return 'C'; }

protected:
    // The register's loop sets the count back by one: the rows of "Consolidate Report Only"
    // are numbered from the second block's.
    int ConsolidationCorrection() const override { return 1; }
    int StartingType() const override { return 33; }
    void Start(RecordRow& row, const Record& r, int index) override;
    void Complete(RecordRow& row, const Record& r, int index) override;
};

class tEcrRptTEC1595CheckTrack final : public tEcrRptTEC1595PairedRows {
public:
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return 'W'; }
    void OpenLookupTables() override;
    void CloseLookupTables() override;

protected:
    int StartingType() const override { return 34; }
    void Start(RecordRow& row, const Record& r, int index) override;
    void Complete(RecordRow& row, const Record& r, int index) override;

private:
    std::unique_ptr<platform::Table> m_checks;
};
