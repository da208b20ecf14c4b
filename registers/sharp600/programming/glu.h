#pragma once
// "GLU Table" of the Sharp 600 and 700: one row of settings kept on the PC only (never sent
// or saved): the range of guest look-up codes, the GLU time and the drive-thru codes. A code
// below 0 or past the register's four digits, and a range whose end comes before its start,
// is refused at the post, naming the field.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600GLU : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override;
    // The one row of zeros, the time 00:00, when the table has none.
    void FillDefaults(platform::Table& table) override;
    QString CheckRow(const RecordRow& row) const override;
};

class tEcrPrgSharp700GLU : public tEcrPrgSharp600GLU {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600GluClasses();
