#pragma once
// "Logo Message" (file 23): five preamble and five postamble lines printed around a receipt,
// one record of 321 bytes laid out as the guest check message's: the justification in bits 5
// and 6 of byte 0 (0 centre, 1 left, 2 right), the preambles from 1 and the postambles from
// 161, 32 characters each. Unlike the other messages an empty line goes out as 32 zero bytes,
// not as a single blank.
#include "registers/sam4s7000/programming/onerecordfile.h"

class tEcrPrgSam4s7000LogoMsg : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;
};
