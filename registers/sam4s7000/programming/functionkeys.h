#pragma once
// "Function Keys" (file 2): the register's 270 function keys, a 20-byte record each, the key's
// number its record's place (65 records a block, never sent):
//    0  text (12)     12  amount limit, 4 BCD: x 1000 on keys 157 to 166 (the % keys), x 100
//                         on every other key, rounded half to even
//   16..19  options whose form depends on the key:
//     16  key 23: iValue1 in bits 4..6; key 190: iValue1 as 2 BCD digits;
//         else bValue1..6 in bits 6, 5, 4, 2, 1, 0
//     17  keys 26-30, 136-145: iValue2 BCD; else bValue7..12 in bits 6, 5, 4, 2, 1, 0
//     18  keys 18, 26-30, 38, 39, 136-145, 147, 223: iValue3 BCD;
//         keys 21, 119-134: bValue13 bit 6, bValue14 bit 5, iValue3 in bits 0..2;
//         else bValue13..18 in bits 6, 5, 4, 2, 1, 0
//     19  keys 119-134, 197-200, 214-217: iValue4 BCD; else bValue19 bit 6, bValue20 bit 5
// The columns a key's record does not carry are neither sent nor read for it; iValue5 is the
// PC's alone. Bits 3 and 7 of an option byte stay 0. Each key has its own declared layout
// (LayoutOf) with the same columns in the same order, so a post, an import and a send refuse
// what that key's record cannot hold, naming the field.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

class tEcrPrgSam4s7000FunctionKeys : public tEcrPrgSam4s7000 {
public:
    static constexpr int kKeys = 270;

    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "KeyNum"; }
    int RegisterRecords() const override { return kKeys; }
    // The 270 keys with the register's texts and switches, into an empty table.
    void FillDefaults(platform::Table& table) override;

    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    QString CheckRow(const RecordRow& row) const override;

    // The record layout of key `key` (the file's declared one for a key without a form of
    // its own); every layout holds the file's columns in the declared order.
    static const RecordLayout& LayoutOf(int key);
    // The text of default key `key` (1 to 270).
    static QString DefaultDescription(int key);
    // A row of defaults: no limit, every switch off and every number 0 (the table sits on a
    // row being inserted or edited; nothing is posted).
    static void ClearFunctionKeyRow(platform::Table& table);
};
