#pragma once
// The TEC 1595's sales by department and group: "Department" (letter "5"), "Group" ("4") and
// "PLU Group" ("J"). The register sends the first two as sections: a heading (type 33) names
// a department (0xFE at 1), a group (2 at 2) or a major group and carries its totals; total
// lines (type 31, the level at 2) and count lines (type 36) follow. Each row carries the
// section's number, kind and name, the names looked up in the machine's department, group and
// major-group tables ("Dept 7", "Group 3", "M.Group 1" where a table has none). A total line
// of a major group, a group or a department total steps the section number on by one, as the
// register's layout has it, and is named "Totals". The Department report also carries special
// lines (0xFE at 1 of a type 31, the line's code at 4): discounts, the customer count, store
// coupons, returns, voids.
// "PLU Group" keeps one row per record but its total and count lines, each with the PLU
// group of the last heading and its name from the PLU group name table ("Group n" without).
#include "protocols/tec/tecfaces.h"

// What the Department and Group reports share: the section in hand (its number and kind) and
// the names of groups and major groups.
class tEcrRptTEC1595Sections : public tEcrRptTEC1595 {
public:
    void OpenLookupTables() override;
    void CloseLookupTables() override;

protected:
    // The Department's own reading loop sets the count back by one, as the Group's does.
    int ConsolidationCorrection() const override { return 1; }
    void StartReading() override;
    // A heading of a group (2 at 2) or else of a major group: the section and its totals into
    // `row`, its name returned; `groupText` or `majorText` its description.
    QString groupHeading(RecordRow& row, const Record& r, const char* groupText, const char* majorText);

    int m_currentId = 0;
    QString m_currentType;
    std::unique_ptr<platform::Table> m_groups, m_majorGroups;
};

class tEcrRptTEC1595Dept : public tEcrRptTEC1595Sections {
public:
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return '5'; }
    void OpenLookupTables() override;
    void CloseLookupTables() override;

protected:
    void DecodeRecords(platform::Table& table, const QByteArray& block) override;

private:
    std::unique_ptr<platform::Table> m_depts;
};

class tEcrRptTEC1595Group : public tEcrRptTEC1595Sections {
public:
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return '4'; }

protected:
    void DecodeRecords(platform::Table& table, const QByteArray& block) override;
};

class tEcrRptTEC1595PLUGroup : public tEcrRptTEC1595 {
public:
    const ReportSpec* Spec() const override;
    char GetReportCode() const override { return 'J'; }
    void OpenLookupTables() override;
    void CloseLookupTables() override;

protected:
    void StartReading() override { m_currentId = 0; }
    void DecodeRecords(platform::Table& table, const QByteArray& block) override;

private:
    int m_currentId = 0;
    std::unique_ptr<platform::Table> m_names;
};
