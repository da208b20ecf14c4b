#pragma once
// The Sam4s 7000 tax files.
//
// "Tax Table" (file 29): a record a tax rate, 222 bytes, five a block, numbered by place. A
// rate x 1000, the type (0 add-on, 1 by table, 2 VAT) and the five "taxable by rate" flags,
// the first tax and the largest untaxed sale in cents, and the table of up to 100 break
// points: the PC keeps them as absolute sale amounts (Break0 ..), the register as the step
// from each break to the one before (from the untaxed amount for the first) in cents, with
// the sums of the non-repeating and of the repeating steps behind them. The sums go out as
// worked from the breaks, whatever NoRepeatTtl and RepeatTtl hold; only the counted breaks
// go out, and only they come back.
//
// The register stores the steps unsigned, so a break below the one before it is refused
// rather than sent as the size of its fall; so is a step or a sum its digits cannot hold, and
// more breaks than the record's 100.
//
// "Tax Option" (file 4): one record of rounding and printing options.
#include "registers/sam4s7000/programming/onerecordfile.h"

class tEcrPrgSam4s7000TaxTable : public tEcrPrgSam4s7000 {
public:
    static constexpr int kBreaks = 100;
    // The most a break may lie above the one before it (the first above the untaxed amount),
    // in cents: the register keeps each step in two BCD bytes.
    static constexpr qint64 kMostStepCents = 9999;

    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // Taxes 1 to 6, every rate, amount, flag and break 0, into an empty table only.
    void FillDefaults(platform::Table& table) override;

    // The declared fields, then the breaks as running sums of the steps; a record counting
    // more breaks than it holds fails the save.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    // The declared fields, then the steps and their two sums.
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    QString CheckRow(const RecordRow& row) const override;

private:
    // Why the breaks of `row` cannot go out ("<field>: <reason>"), or nothing; the steps and
    // their sums into `record` when it is given.
    static QString writeSteps(const RecordRow& row, QByteArray* record, int offset);
};

class tEcrPrgSam4s7000TaxOption : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const Default> Defaults() const override;
};
