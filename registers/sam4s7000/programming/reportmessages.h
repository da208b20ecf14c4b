#pragma once
// "Financial Report Message" (file 21) and "Employee Report Message" (file 22): the text the
// register prints for each line of its financial and employee reports, 17 characters a line,
// 76 lines a block; the line's number is its place in the file, never sent. Beside each text
// the PC keeps the register's standard name of the line (DefDescription, never sent): the
// financial report's 161 names and "Not Used" after them, the employee report's 101 names and
// "Not Used" after them ("NOT USED" in the employee defaults, as the register's factory
// file has it).
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

#include <functional>

// The lines 1 to `rows` that `table` lacks (told by Number), each appended with its Number,
// filled through `fill` and posted: a table cut short gets its missing lines back, never a
// second copy of a line it holds.
void InsertMissingLines(platform::Table& table, int rows, const std::function<void(int line)>& fill);

// The standard line names, from 1 (empty past the lists).
QString Sam4sFinancialLineName(int line);
QString Sam4sEmployeeLineName(int line);

class tEcrPrgSam4s7000ReportMsg : public tEcrPrgSam4s7000 {
public:
    const char* PlaceKey() const override { return "Number"; }
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;

protected:
    virtual QString StandardName(int line) const = 0;
};

class tEcrPrgSam4s7000FinancialMsg : public tEcrPrgSam4s7000ReportMsg {
public:
    static constexpr int kDefaultRows = 180;
    const FileSpec* Spec() const override;
    // 180 lines: the 161 names in both texts, then "Not Used" in both; only the lines the
    // table lacks.
    void FillDefaults(platform::Table& table) override;

protected:
    QString StandardName(int line) const override { return Sam4sFinancialLineName(line); }
};

class tEcrPrgSam4s7000EmployeeMsg : public tEcrPrgSam4s7000ReportMsg {
public:
    static constexpr int kDefaultRows = 118;
    const FileSpec* Spec() const override;
    // 118 lines: the 101 names in both texts, then "NOT USED" beside an empty text; only the
    // lines the table lacks.
    void FillDefaults(platform::Table& table) override;

protected:
    QString StandardName(int line) const override { return Sam4sEmployeeLineName(line); }
};
