#pragma once
// The Casio 6500's server, server parameter and tax files, kept on the PC (listed on the
// Maintain page, never sent or saved). The list entries are the register software's own
// ("Set Menu" is the server file, "Special Character" the server parameters).
//   Server          256 characters: number, code, drawer (bits 0-3 of a byte), 18 digits the
//                   register expects as they are (000001000199999999), the rate in
//                   hundredths, 50 GLU numbers, two flags, IRC, terminal and a 16-character
//                   name (the table keeps all 16).
//   Srv Parameters  a table only: the places of its 169 options in the register's
//                   124-character record are not known.
//   Tax Table       178 characters: type, rate (ten-thousandths), cycle, lower limit and
//                   initial tax (hundredths), six zeros, then the break points as steps from
//                   the one before (the first from the lower limit): type 2 in 73 steps of two
//                   digits, type 3 in 36 of four, each list ending at the first break point
//                   of 0 (steps FF or FFFF from there on); types 0 and 1 keep none. The break
//                   points are held in hundredths (cents), as the steps count them. A step the
//                   digits cannot hold, a break point the type does not keep, or one after the
//                   list has ended is refused, naming it.
#include "registers/casio6500/programming/tecrprgcasio6500.h"

class tEcrPrgCasio6500SetMenu final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
};

class tEcrPrgCasio6500SpecialChar final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgCasio6500TaxTable final : public tEcrPrgCasio6500 {
public:
    static constexpr int kRecordSize = 178;
    static constexpr int kBreakPoints = 73;
    static constexpr int kFirstStep = 32;

    const FileSpec* Spec() const override;
    int GetBlockOverhead() const override { return 0; }
    // Number := the record's place in the file; the break points from their steps.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // Type takes 0 to 3, the tax types the record is written for.
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;
    // A new table's row: every value 0, numbered past the highest so a second row does not
    // collide with the first.
    void FillDefaults(platform::Table& table) override;
};
