#pragma once
// "GLU Table" of the Sharp 600 and 700: one row of settings kept on the PC only (never sent
// or saved): the range of guest look-up codes, the GLU time and the drive-thru codes. A code
// below 0 or past the register's four digits, and a range whose start is above its end, is
// refused at the post, naming the field; the screen refuses a range's end as its box is left.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600GLU : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override;
    // The one row of zeros, the time 00:00, when the table has none.
    void FillDefaults(platform::Table& table) override;
    QString CheckRow(const RecordRow& row) const override;
    // Why `value` in `field`, one end of the GLU or drive-thru range, cannot stand with the
    // range's other end `otherEnd` (a start above its end); empty when it can, or when `field`
    // is no end of a range. What the row check says, so a box left says it too.
    static QString RangeEndRefusal(const QString& field, const QVariant& value, const QVariant& otherEnd);
    // The other end of the range `field` is an end of ("GluStartCode" for "GluEndCode"), or
    // nothing.
    static QString OtherEndOf(const QString& field);
};

class tEcrPrgSharp700GLU : public tEcrPrgSharp600GLU {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600GluClasses();
