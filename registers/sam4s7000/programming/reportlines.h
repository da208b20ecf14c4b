#pragma once
// The lines of the register's own reports:
//
// "Financial Report" (file 50, 200 a block) and "Employee Report" (file 51, 118 a block): a
// byte a line, bit 6 printed and bit 5 in red, the other bits 0. The line's number is its
// place in the file and, beside it, the PC keeps the line's standard name (Description,
// never sent): a receive names lines 1 to 161 (financial) or 1 to 101 (employee) from the
// standard names, the rest blank. The employee defaults carry the register's factory names,
// which differ from those in places ("XMPTTAX1 SALES", "%1", "P/0 4", "DRAWER 1 TOTAL").
//
// "Custom Report" (file 41): 50 lines of 21 bytes, 50 a block: the line's text (17), the
// report its total comes from (1 financial, 2 sales by time period, 0 none; BCD 1), the
// total's number (BCD 2; 998 a separator, 999 a subtotal when the report is 0), bit 6 of
// byte 20 red, bits 4..5 the add rule (0 non-add, 1 add, 2 subtract).
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

class tEcrPrgSam4s7000ReportFlags : public tEcrPrgSam4s7000 {
public:
    const char* PlaceKey() const override { return "Number"; }
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    // The default lines the table lacks: printed, not red, named.
    void FillDefaults(platform::Table& table) override;

protected:
    virtual int DefaultRows() const = 0;
    // The standard name of `line` (from 1), empty past the named lines.
    virtual QString StandardName(int line) const = 0;
    virtual QString DefaultName(int line) const { return StandardName(line); }
};

class tEcrPrgSam4s7000FinancialReport : public tEcrPrgSam4s7000ReportFlags {
public:
    const FileSpec* Spec() const override;

protected:
    int DefaultRows() const override { return 180; }
    QString StandardName(int line) const override;
};

class tEcrPrgSam4s7000EmployeeReport : public tEcrPrgSam4s7000ReportFlags {
public:
    const FileSpec* Spec() const override;

protected:
    int DefaultRows() const override { return 118; }
    QString StandardName(int line) const override;
    QString DefaultName(int line) const override;
};

class tEcrPrgSam4s7000CustomReport : public tEcrPrgSam4s7000 {
public:
    static constexpr int kLines = 50;
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // The 50 lines the table lacks, each undefined.
    void FillDefaults(platform::Table& table) override;
};
