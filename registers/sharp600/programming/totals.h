#pragma once
// The register's running totals of the Sharp 600 and 700, saved from it and never sent:
//   "Current GTs" (RAM file 196)       grand totals 1 to 3, training and balance, seven
//                                      bytes of signed packed BCD each (13 digits and sign)
//   "Consolidated GTs" (198)           the same record, for the whole in-line system
//   "Z Counters" (200)                 eleven four-digit counters; the reports' Z polls take
//                                      their counter from it
// The save the family queues after a Transactions poll (FillTransReport) writes GT 1 to 3 and
// the training total into that poll's rows 996 to 999 once it is stored.
#include "registers/sharp600/programming/tecrprgsharp600.h"

#include <array>
#include <optional>

class tEcrPrgSharp600CurrentGT : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override;
    // Over serial lines the two places ahead of the record hold the last-block mark.
    int RAMFileExtraBytes() const override { return Binary() ? 0 : 2; }
    void FillDefaults(platform::Table& table) override;   // one row of zeros
    // Over serial lines only a sign "D" is negative.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    // Amount of the rows 996 (GT 1), 997 (GT 2), 998 (GT 3) and 999 (training) of the poll,
    // found by its PollId; a row the poll lacks is left out. Nothing is written when the save
    // stored nothing, which the note says.
    QString CompletePoll(tEcrRpt& poll) override;

private:
    std::optional<std::array<QVariant, 4>> m_pollTotals;   // from the record a completing save read
};

class tEcrPrgSharp600ConsolidatedGT : public tEcrPrgSharp600CurrentGT {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp700CurrentGT : public tEcrPrgSharp600CurrentGT {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

class tEcrPrgSharp700ConsolidatedGT : public tEcrPrgSharp700CurrentGT {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp600CurrentZ : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override;
    // Over serial lines the record follows the block's last-block mark, which it skips itself.
    int GetBlockOverhead() const override { return Binary() ? 0 : 2; }
    int AsciiRecordLead() const override { return 2; }
    void FillDefaults(platform::Table& table) override;   // one row of zeros
};

class tEcrPrgSharp700CurrentZ : public tEcrPrgSharp600CurrentZ {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600TotalsClasses();
