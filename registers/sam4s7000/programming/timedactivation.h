#pragma once
// The timed activation files: "TA Keyboard Level" (file 37) and "TA Price Level" (38), 4
// bytes an entry; "TA Macro" (39), 6 bytes with a repeat interval; "TA String Report" (40), 8
// bytes with the IRC flag, a repeat interval and a register number. Entries are numbered by
// place, never sent.
//
// Each keeps its time of day as an hour byte and a minute byte of two BCD digits; a disabled
// entry has 99 in both (an hour of 99 disables the entry whatever its minute byte holds),
// read as 00:00 and Enable false. A byte that is no pair of decimal digits, an hour of 24 to
// 98 or a minute past 59 fails the save naming the field. The weekdays are bits 6, 5, 4, 2, 1
// and 0 of one byte (Sunday to Friday) and bit 6 of the next (Saturday).
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

class tEcrPrgSam4s7000TimedActivation : public tEcrPrgSam4s7000 {
public:
    const char* PlaceKey() const override { return "Number"; }
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // The factory entries (every day on, disabled at 00:00, the rest 0), into an empty table only.
    void FillDefaults(platform::Table& table) override;

protected:
    virtual int TimeOffset() const = 0;
    virtual int DefaultRows() const = 0;
};

class tEcrPrgSam4s7000TAKeyboardLevel : public tEcrPrgSam4s7000TimedActivation {
public:
    const FileSpec* Spec() const override;

protected:
    int TimeOffset() const override { return 0; }
    int DefaultRows() const override { return 5; }
};

class tEcrPrgSam4s7000TAPriceLevel : public tEcrPrgSam4s7000TimedActivation {
public:
    const FileSpec* Spec() const override;

protected:
    int TimeOffset() const override { return 0; }
    int DefaultRows() const override { return 20; }
};

class tEcrPrgSam4s7000TAMacro : public tEcrPrgSam4s7000TimedActivation {
public:
    const FileSpec* Spec() const override;

protected:
    int TimeOffset() const override { return 0; }
    int DefaultRows() const override { return 40; }
};

class tEcrPrgSam4s7000TAStringReport : public tEcrPrgSam4s7000TimedActivation {
public:
    const FileSpec* Spec() const override;

protected:
    int TimeOffset() const override { return 1; }
    int DefaultRows() const override { return 4; }
};
