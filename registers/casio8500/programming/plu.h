#pragma once
// The Casio 8500 PLU file (65-byte records, PLU n the n-th record of the file) and its two
// hidden variants, which keep tables of their own. The PLU table keeps columns the register
// does not: user groups, stamps, sale state, scanning, shift prices and "2nd @"; a receive
// gives them back to the PLUs whose code comes back.
#include "protocols/casio/casiofaces.h"

class tEcrPrgCasio8500Plu : public tEcrPrgCasio8500 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
    // A new PLU: department 1, "Non Tax" (1), price 0 and every other register value 0 or
    // false, so the row shows what a send gives the register.
    void FillDefaults(platform::Table& table) override;
    // Every register value of a PLU-shaped row 0 or false (the templates' too).
    static void ZeroRegisterValues(platform::Table& table);
};

class tEcrPrgCasio8500PLUAppend final : public tEcrPrgCasio8500Plu {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};

class tEcrPrgCasio8500PluChangesOnly final : public tEcrPrgCasio8500Plu {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};
