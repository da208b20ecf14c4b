#pragma once
// "Printer Driver Table" (file 43): how the register drives each of its 21 printer models.
// A record of 88 bytes a model, 14 a block: for each of 11 print functions (1 Initialize,
// 2 Compressed, 3 Red/Rev, 4 Expanded, 5 Bold, 6 Underline, 7 Long Feed, 8 Full Cut,
// 9 Partial Cut, 10 Standard, 11 Logo Print) the start and cancel sequences as three binary
// bytes each, first byte most significant, then the byte count of each. A sequence goes out
// whole whatever its count says. The model's name is not sent: it comes from the record's
// place, and a file of more records than the register has models fails its save and its send.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

// The register's printer model `number` (1 to 21; empty past them).
QString Sam4sPrinterModelName(int number);

class tEcrPrgSam4s7000PrinterDriver : public tEcrPrgSam4s7000 {
public:
    static constexpr int kModels = 21;
    static constexpr int kFunctions = 11;

    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    int RegisterRecords() const override { return kModels; }
    // The fields, and the model's name.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    // The 21 models with the control codes of their printer families, into an empty table.
    void FillDefaults(platform::Table& table) override;
};
