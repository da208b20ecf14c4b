#pragma once
// "PLU Status Group" (file 65): what many PLUs share (taxes, kind, what is allowed, where the
// item prints, links to a tare table, product-mix groups, a linked PLU and a mix-and-match
// entry), 41 bytes a group, 31 groups a block. A PLU names its status group by number, which
// is the record's place in the file and never sent. LinkGroup1 is the PC's own: the record
// has no place for it.
//
// The one-bit numbers (PluStatus, CompCondiment, Sign, Validation, NonAdd) take 0 or 1; a
// larger value is refused at post, import and send rather than cut to its lowest bit, which
// would turn a typed 2 into 0 without a word.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

class tEcrPrgSam4s7000PLUStatusGroup : public tEcrPrgSam4s7000 {
public:
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "DeptNumber"; }
    // The next group after the table's rows, the listed print and allow flags on, the rest
    // off and 0 (LinkGroup1 left empty), into the row being inserted.
    void FillDefaults(platform::Table& table) override;
};
