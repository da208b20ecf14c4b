#pragma once
// Four small lists of the register's, each numbered by place and never sending its number:
//   "Recipe Table" (file 60)  132 bytes, 9 a block: the name (12), then 20 items of 6 bytes:
//                             bit 6 of the first byte set for a recipe, clear for an
//                             ingredient; its number (2 BCD, 0 an empty slot); the quantity
//                             in thousandths (3 BCD, up to 999.999)
//   "Shift Time" (file 42)    16 bytes, 5 a block: the name (12), start and end as hour and
//                             minute bytes of two decimal digits; a disabled shift is 99 99 99
//                             99, and a start hour of 99 reads as disabled whatever the end
//   "Tare Table" (file 35)    3 bytes, 20 a block: the tare in thousandths (6 BCD digits)
//                             going out; coming back the register's bytes are read as signed
//                             BCD of 5 digits in hundredths
//   "Time Period" (file 64)   5 bytes, 96 a block: start and end (HHMM BCD), bit 6 of byte 4
//                             the period in use; a start that is no time of day reads as 00:00
//                             (the register leaves unused periods so), a bad end fails the save
//
// What a record cannot hold is refused naming the field, never cut: an item type other than
// 0 or 1, and a tare with a third decimal, which would come back from the register without
// it. The recipe file answers to its list name, "Recipe Table", everywhere, so that the
// screens, the jobs and the machine's program ids name one table. The tare's description and the time period's message live on the PC only and are
// given back to the rows a save brings again.
#include "registers/sam4s7000/programming/switchedperiod.h"

class tEcrPrgSam4s7000Recipe : public tEcrPrgSam4s7000 {
public:
    static constexpr int kItems = 20;
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // Recipes 1 to 10, every item empty, into an empty table only.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000ShiftTime : public tEcrPrgSam4s7000SwitchedPeriod {
public:
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // Shift 1 all day (00:00 to 23:59), shifts 2 to 5 disabled, into an empty table only.
    void FillDefaults(platform::Table& table) override;

protected:
    int PeriodOffset() const override { return 12; }
    const char* SwitchColumn() const override { return "Enable"; }
};

class tEcrPrgSam4s7000TareTable : public tEcrPrgSam4s7000 {
public:
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "TareNumber"; }
    // Tares 1 to 20 of 0, into an empty table only.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000TP : public tEcrPrgSam4s7000 {
public:
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // The 48 half hours of the day, each in use, into an empty table only.
    void FillDefaults(platform::Table& table) override;
};
