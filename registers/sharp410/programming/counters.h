#pragma once
// The register's running state in three one-record RAM files, each with a Sharp 420 twin
// that keeps a table of its own:
//   "Current Z Counters" (200)  the Z counter of each report and reset level; saved only.
//                               The Z polls of the reports stamp their counter from it.
//   "Current GT" (196)          the grand totals; saved only (the transaction report reads them)
//   "Date / Time" (208)         the register's clock "yymmddwhhmm" (w: 0 Sunday); edited on
//                               its screen only: its record codes both ways, but it is
//                               offered neither for sending nor for saving.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class tEcrPrgSharp410CurrentZ : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    void FillDefaults(platform::Table& table) override;   // one row of zeros
};

class tEcrPrgSharp420CurrentZ : public tEcrPrgSharp410CurrentZ {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp410CurrentGT : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    void FillDefaults(platform::Table& table) override;   // one row of zeros
};

class tEcrPrgSharp420CurrentGT : public tEcrPrgSharp410CurrentGT {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp410DateTime : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    // The current row's dates and time become now, "sendCurrent" 0 (the row is not posted).
    void FillDefaults(platform::Table& table) override;
    // "sendCurrent" 1 sends the PC's clock, any other value the row's date and time.
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // A date or time the register cannot have had (30 February, 25 o'clock) reads as now;
    // "sendCurrent" becomes 1.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
};

class tEcrPrgSharp420DateTime : public tEcrPrgSharp410DateTime {
public:
    const FileSpec* Spec() const override;
};
