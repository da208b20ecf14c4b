#pragma once
// "Server" (file 81) of the Sharp 600 and 700: the register's servers (its clerks), one
// 128-byte record each: number and secret code (four digits each), drawer, net sales rate,
// fifty GLU codes, the register and individual-clock flags, IRC and terminal numbers and an
// eight-character name. The secret code reaches the register in clear; the PC shows it to
// nobody who does not ask and traces it by its length only.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600Server : public tEcrPrgSharp600 {
public:
    static constexpr int kGluCodes = 50;

    const FileSpec* Spec() const override;
    // Drawer 1, every other value 0, the name empty (the grid's new row).
    void FillDefaults(platform::Table& table) override;
    // Bytes 5 to 13 are the register's own: 00 00 01 00 01 99 99 99 99 whatever the row.
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // A drawer 0 to 9 (its four bits would hold up to 15, the register has nine).
    std::span<const NumberLimit> NumberLimits() const override;
};

class tEcrPrgSharp700Server : public tEcrPrgSharp600Server {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600ServerClasses();
