#pragma once
// "Group" (file 1): the register's 99 PLU groups, each a name of 12 characters and whether
// its sales add to the total (bit 6 of byte 12). The group number is the record's place in
// the file, never sent. The smallest file of the Sam4s 7000: its declaration is the pattern
// of the others.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

class tEcrPrgSam4s7000Group : public tEcrPrgSam4s7000 {
public:
    static constexpr int kGroups = 99;

    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // "GROUP1" to "GROUP99", each adding to the total, into an empty table.
    void FillDefaults(platform::Table& table) override;
};
