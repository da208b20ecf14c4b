#pragma once
// "Preset Options" (RAM file 209): the register's second set of settings (what register mode
// allows, validation prints, zero skips of the reports, PLU level and price shifts, slip feeds,
// the till timer, the hourly report's slots, the three access codes, power saving) in one
// 64-character record (66 on the second ROM, laid out anew), kept in a one-row table.
//
// The access codes are the user's: the default row leaves them empty, and a send fails,
// naming the code, until they are typed or saved from the register; the port trace keeps
// only the length of the file's traffic.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class tEcrPrgSharp410PresetOptions : public tEcrPrgSharp410 {
public:
    static constexpr const char* kSecretCodes[] = {"PGM1SecretCode", "Area1SecretCode", "Area2SecretCode"};

    const FileSpec* Spec() const override;
    int MaxRows() const override { return 1; }
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // Into an empty table: the default row.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSharp410PresetOptions2A : public tEcrPrgSharp410PresetOptions {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420PresetOptions : public tEcrPrgSharp410PresetOptions {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420PresetOptions2A : public tEcrPrgSharp410PresetOptions2A {
public:
    const FileSpec* Spec() const override;
};
