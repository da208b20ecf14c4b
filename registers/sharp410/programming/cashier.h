#pragma once
// "Cashier" (file 81): the register's cashiers, one 26-character record each: number, secret
// sign-on code, the drawer that opens for them and the first eight characters of the name.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class tEcrPrgSharp410Cashier : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    void FillDefaults(platform::Table& table) override;

protected:
    std::span<const qint16> Sections() const override;
};

// The Sharp 420's: the same file under its own name, so with a table of its own.
class tEcrPrgSharp420Cashier : public tEcrPrgSharp410Cashier {
public:
    const FileSpec* Spec() const override;
};
