#pragma once
// The group reports, each with its own walk and no ".err" file (a row the table refuses fails
// the poll and nothing of it is kept):
//
// "Group" (file 189): records of one counter and one total, 99 a block, group g = place in
// the block + 99 x (block - 2) + 1; the last record of every data block is not stored. Count
// and amount in hundredths. Description and AddToTotal from the Group file ("Undefined" and
// true for a group it lacks; "Undefined" for a blank name).
//
// "Group by Employee" (file 216): 270-byte records, 4 a block, one employee each (e = place
// in the block + 4 x (block - 2) + 1): 30 entries of a 4-byte counter and a 5-byte total, both
// in hundredths, whatever the allocation. Entry k is the k-th group of the employee's
// "Employee Groups" row (GroupNumber<k>), named from the Group file; GroupNumber is k.
// "Undefined" without the employee's row, the group's row, or for a blank name; the employee
// "Employee <e>" without an Employee row or name.
//
// "Group by Time Period" (file 196): one record of 100 x (counter + total) a block, one time
// period each (p = block - 1); entries 1 to 99 are groups 1 to 99, the 100th is not read.
// Group names from the Group file ("GROUP<g>" without its row, "Undefined" when blank); the
// period "<Start> - <End>" of its "Time Period" row, "Undefined" without it.
#include "registers/sam4s7000/reports/prglookup.h"
#include "registers/sam4s7000/reports/tecrrptsam4s7000.h"

class tEcrRptSam4s7000Group : public tEcrRptSam4s7000 {
public:
    static constexpr int kPerBlock = 99;

    const ReportSpec* Spec() const override;
    int RecordsPerBlock() const override { return kPerBlock; }
    void OpenLookupTables() override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;

private:
    Sam4sPrgLookup m_groups{"Group", "tEcrPrgSam4s7000Group", {QStringLiteral("Description"), QStringLiteral("AddToTotal")}};
};

class tEcrRptSam4s7000GroupByEmp : public tEcrRptSam4s7000 {
public:
    static constexpr int kEntries = 30;
    static constexpr int kEntryCounter = 4;
    static constexpr int kEntryTotal = 5;
    static constexpr int kPerBlock = 4;

    tEcrRptSam4s7000GroupByEmp();
    const ReportSpec* Spec() const override;
    int GetRecordSize() const override { return kEntries * (kEntryCounter + kEntryTotal); }
    int RecordsPerBlock() const override { return kPerBlock; }
    void OpenLookupTables() override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;

private:
    QString groupName(int employee, int k) const;

    Sam4sPrgLookup m_groups{"Group", "tEcrPrgSam4s7000Group", {QStringLiteral("Description")}};
    Sam4sPrgLookup m_employeeGroups;
    Sam4sPrgLookup m_employees{"Employee", "tEcrPrgSam4s7000Employee", {QStringLiteral("Description")}, "EmpNumber"};
};

class tEcrRptSam4s7000GroupByTP : public tEcrRptSam4s7000 {
public:
    static constexpr int kEntries = 100;
    static constexpr int kGroups = 99;

    const ReportSpec* Spec() const override;
    int GetRecordSize() const override { return kEntries * tEcrRptSam4s7000::GetRecordSize(); }
    int RecordsPerBlock() const override { return 1; }
    void OpenLookupTables() override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;

private:
    Sam4sPrgLookup m_groups{"Group", "tEcrPrgSam4s7000Group", {QStringLiteral("Description")}};
    Sam4sPrgLookup m_periods{"Time Period", "tEcrPrgSam4s7000TP", {QStringLiteral("Start"), QStringLiteral("End")}};
};
