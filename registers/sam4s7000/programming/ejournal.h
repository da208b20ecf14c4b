#pragma once
// The register's electronic journal:
//   "Electronic Journal" (file 84)        the printed lines, 33 characters and a kind code
//                                         (BCD of four digits) in 36 bytes, 35 a block,
//                                         numbered by their place; saved from the register
//                                         only, never sent, imported or exported
//   "EJrnl/Detail Print Option" (file 36) one record of 33 bytes: which transactions go to the
//                                         journal and to the detail printer, 22 switches over
//                                         bits 6, 5, 4, 2, 1, 0 of bytes 0 to 3
#include "registers/sam4s7000/programming/onerecordfile.h"

class tEcrPrgSam4s7000EJ : public tEcrPrgSam4s7000 {
public:
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // The new row the caller inserted: Number 0, no text, kind 0.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000EJPrintOptions : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;
    // One row, Number 0, every switch clear; none when the table has a row.
    void FillDefaults(platform::Table& table) override;
};
