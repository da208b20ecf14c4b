#pragma once
// The register option files, one record each: "Report Option" (file 13), "Report Print
// Option" (12), "Time Keeping Option" (14), "Tracking File Option" (8), "Training Mode
// Option" (6) and "Valid/Subttl Print Option" (10). Options are bits 6, 5, 4, 2, 1 and 0 of
// their bytes (3 and 7 stay 0); the few numbers are BCD or bit fields after them; the rest of
// each record is 0.
//
// Every one of them, the report print option included, numbers a saved row 1. A number too
// large for its field or bits (a validation port of 8, a check reset choice of 4) is refused
// at post, import and send rather than cut to its low bits. The training password goes to
// the register in clear, as it must; the PC keeps it out of traces and exports.
#include "registers/sam4s7000/programming/onerecordfile.h"

class tEcrPrgSam4s7000ReportOption : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const Default> Defaults() const override;
};

class tEcrPrgSam4s7000ReportPrintOption : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const Default> Defaults() const override;
};

// Tip: a percentage, the record holding it x 10000 rounded half to even; OTFactor: the record
// holding it x 10 cut to a whole number (1.55 goes as 15).
class tEcrPrgSam4s7000TKOption : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const Default> Defaults() const override;
};

class tEcrPrgSam4s7000TrackingFileOption : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const Default> Defaults() const override;
};

class tEcrPrgSam4s7000TrainingOptions : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const Default> Defaults() const override;
};

class tEcrPrgSam4s7000ValidOptions : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const Default> Defaults() const override;
};
