#pragma once
// "SRV Parameters" (RAM file 193): the register's system options (tax system and methods,
// rounding, report contents, keyboard, drawer, slip printer and scale behaviour) in one
// 128-character record of bit fields, kept in a one-row table. The second ROM adds 13 options
// in bits the first leaves clear. The PLU file and the reports read one option of it, whether
// quantities are counted in thousandths (ReadFractionalQuantity).
//
// Besides flags (some of them True when their bit is clear) and plain numbers, the record
// holds numbers stored with an offset (ReadShiftedBits), the IR baud rate plus 4, the three
// tax methods as one code, and a constant 4 at characters 38-39.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class tEcrPrgSharp410SrvParameters : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    int MaxRows() const override { return 1; }
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    QString CheckRow(const RecordRow& row) const override;
    // Into an empty table: the default row (a Sharp 420's for the 420 classes).
    void FillDefaults(platform::Table& table) override;

    // The field's bits at `pos`: 0 reads 0, any other value v reads v - shift, never below 0.
    static qint16 ReadShiftedBits(const QByteArray& buffer, int pos, int startBit, int bitCount, int shift);
    // Writes 0 for a value below 1, else value + shift (the caller checks that it fits).
    static void WriteShiftedBits(QByteArray& buffer, int pos, int startBit, int bitCount, int shift, qint16 value);
    // The code of the three tax method fields (bits 0-3 of characters 18-19); -1 for a
    // combination no code stands for.
    static int TaxMethodCode(int tax4Method, int tax3Method, int tax12Method);

protected:
    // Whether the defaults are a Sharp 420's: no stamped logo, a separate no-sale key and
    // PLU price 2. Each class answers for itself, whichever screen is open.
    virtual bool Sharp420Defaults() const { return false; }
};

class tEcrPrgSharp410SrvParameters2A : public tEcrPrgSharp410SrvParameters {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420SrvParameters : public tEcrPrgSharp410SrvParameters {
public:
    const FileSpec* Spec() const override;

protected:
    bool Sharp420Defaults() const override { return true; }
};

class tEcrPrgSharp420SrvParameters2A : public tEcrPrgSharp410SrvParameters2A {
public:
    const FileSpec* Spec() const override;

protected:
    bool Sharp420Defaults() const override { return true; }
};

// The SRV parameters class of the Sharp 410 (model 0) or 420 (model 1) on ROM version `rom`
// ("...2A" on the second ROM, index 2).
QString SrvParametersClassName(int model, int rom);

// Whether the machine's register counts quantities in thousandths: FractionalQuantity of the
// first row of the machine's SRV parameters table (of its model and ROM). False when the
// machine has no such table, the table no row or the field no value.
bool ReadFractionalQuantity(const tMachineContext& machine);
