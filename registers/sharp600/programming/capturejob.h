#pragma once
// "Capture Job Preset" (file 168) of the Sharp 600 and 700: what the register asks for when a
// capture key is used, up to four entries, a 65-byte record: the job's number (2 digits),
// then four entries of three bytes (the entry byte: the kind of input in bits 4-5, bit 2 set
// when the capture key's text is NOT printed; the longest and shortest entry, 2 digits each),
// then the four prompts of 13 characters. Values the record cannot hold (a number or a length
// past 99, a kind of input past 3, a prompt the register has no characters for) are refused
// at a post, an import and a send, naming the row and field.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600CaptureJob : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override;
    // The new row: number 0, every entry inhibited, not printed, lengths 0, no prompt.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSharp700CaptureJob : public tEcrPrgSharp600CaptureJob {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600CaptureJobClasses();
