#pragma once
// "File Allocations" (RAM file 244): how many departments, PLUs, PBLUs and cashiers the
// register's memory is set up for (the second ROM adds the overlapped cashiers and the
// kitchen-printer buffer). Only saved from the register and shown, never sent.
// "PGM 2 Secret Code" (RAM file 194): the four-digit code that guards the register's
// programming mode 2; the register's own, which the PC edits, sends and saves.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class tEcrPrgSharp410FileAllocations : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    // One row of the allocations of a new register, when the table is empty.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSharp410FileAllocations2A : public tEcrPrgSharp410FileAllocations {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420FileAllocations : public tEcrPrgSharp410FileAllocations {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420FileAllocations2A : public tEcrPrgSharp410FileAllocations2A {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp410PGM2Code : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    // One row with no code, when the table is empty: the system holds no code of its own.
    void FillDefaults(platform::Table& table) override;
    // An empty code is not sent (the register would take 0000).
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
};

class tEcrPrgSharp420PGM2Code : public tEcrPrgSharp410PGM2Code {
public:
    const FileSpec* Spec() const override;
};
