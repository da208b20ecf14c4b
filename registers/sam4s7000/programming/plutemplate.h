#pragma once
// "PLU Template": PLU settings prepared on the PC, from which the PLU screen's Mass Create
// makes runs of new PLUs (every column from Description on copied by name). Kept on the PC
// only: listed on the Maintain page, imported and exported, never sent or saved. The table
// carries the PLU's columns but the scheduled sale and the change mark, under a template
// code; its Description holds 12 characters where a PLU's holds 16.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

class tEcrPrgSam4s7000PLUTemplate : public tEcrPrgSam4s7000 {
public:
    // The code the next new template takes; the template screen sets it from its table.
    static int NextTemplateCode;

    const FileSpec* Spec() const override;
    // Number and TemplateCode the next code, "Template #<code>" (past
    // code 99, which the 12 characters cannot hold so, "Tmpl #<code>"), status group 1, preset, every
    // price and price level 0 (a new PLU's levels run 1 to 4), added and modified now; then
    // the counter moves on. A code already in the table is never given again: the counter
    // starts past the table's highest code.
    void FillDefaults(platform::Table& table) override;
};
