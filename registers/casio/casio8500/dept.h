#pragma once
// The Casio 8500 department file (42-byte records, numbered by their place in the file) and
// its two hidden variants, which keep tables of their own.
#include "protocols/casio/casiofaces.h"

class tEcrPrgCasio8500Dept : public tEcrPrgCasio8500 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};

class tEcrPrgCasio8500DeptAppend final : public tEcrPrgCasio8500Dept {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};

class tEcrPrgCasio8500DeptChangesOnly final : public tEcrPrgCasio8500Dept {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};
