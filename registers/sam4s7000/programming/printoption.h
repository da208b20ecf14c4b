#pragma once
// "Print Option" (file 11): what a receipt and a guest check print and when, the totals in
// double size, the six currency symbols, feed lines, logo images and the date format; one
// 55-byte record, bytes 32 on unused (0).
//
// The currency symbols have three bytes in the record but one character on the PC: a
// received symbol keeps its first character, a sent one is that character and two zero
// bytes. DateFormat (bits 4..5) and GuestChk (bits 1..2) take 0 to 3: a larger value is
// refused at post, import and send rather than sent as its two low bits.
#include "registers/sam4s7000/programming/onerecordfile.h"

class tEcrPrgSam4s7000PrintOption : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const Default> Defaults() const override;
    int DefaultNumber() const override { return 1; }
};
