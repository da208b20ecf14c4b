#pragma once
// "PLU Template": named PLU settings kept on the PC only, from which the PLU screens create
// runs of new PLUs (every column but TemplateCode copied by name into the new PLU row).
// Never sent or saved. One layout per ROM version, with the PLU table's column names.
//
// New templates are numbered from one program-wide counter (NextPLUTemplateCode) that the
// template screens set to the last code + 1 when shown and after each delete.
#include "registers/sharp410/programming/tecrprgsharp410.h"

extern int NextPLUTemplateCode;

class tEcrPrgSharp410PLUTemplate : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    // The next code, "Template #<code>", department 1, entry type "Preset", the rest 0 or
    // false; then the counter moves on.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSharp410PLUTemplate2A : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSharp420PLUTemplate : public tEcrPrgSharp410PLUTemplate {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420PLUTemplate2A : public tEcrPrgSharp410PLUTemplate2A {
public:
    const FileSpec* Spec() const override;
};

void RegisterSharp410PluTemplateClasses();
