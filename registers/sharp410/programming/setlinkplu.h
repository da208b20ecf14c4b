#pragma once
// "Set PLU" (file 19) and "Link PLU" (file 18): numbered entries, each naming a PLU and the
// PLUs tied (a set, up to ten) or linked (up to five) to it. A record is the entry's number
// (two digits) and the codes, six digits each on the first ROM, fourteen on the second; a
// code of 0 is no PLU. A save empties the table and fills it from the register.
//
// A code the register's digits cannot hold is refused (the register would keep its low
// digits and tie another PLU), and so is a code that is no whole number or below 0.
#include "registers/sharp410/programming/tecrprgsharp410.h"

// What the set and link files share: the number, the codes, the checks.
class Sharp410PluGroupFile : public tEcrPrgSharp410 {
public:
    // One new row: every column 0.
    void FillDefaults(platform::Table& table) override;
    QString CheckRow(const RecordRow& row) const override;
};

class tEcrPrgSharp410SetPlu : public Sharp410PluGroupFile {
public:
    static constexpr int kTied = 10;
    const FileSpec* Spec() const override;

protected:
    std::span<const qint16> Sections() const override;
};

class tEcrPrgSharp410SetPlu2A : public tEcrPrgSharp410SetPlu {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const qint16> Sections() const override;
};

class tEcrPrgSharp420SetPLU : public tEcrPrgSharp410SetPlu {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420SetPLU2A : public tEcrPrgSharp410SetPlu2A {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp410LinkPlu : public Sharp410PluGroupFile {
public:
    static constexpr int kLinked = 5;
    const FileSpec* Spec() const override;

protected:
    std::span<const qint16> Sections() const override;
};

class tEcrPrgSharp410LinkPlu2A : public tEcrPrgSharp410LinkPlu {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const qint16> Sections() const override;
};

class tEcrPrgSharp420LinkPLU : public tEcrPrgSharp410LinkPlu {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420LinkPLU2A : public tEcrPrgSharp410LinkPlu2A {
public:
    const FileSpec* Spec() const override;
};

void RegisterSharp410SetLinkPluClasses();
