#pragma once
// The Casio 8500 department file (42-byte records, numbered by their place in the file) and
// its two hidden variants, which keep tables of their own; the sub-department file, whose
// records carry a department's settings and the department they belong to.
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

class tEcrPrgCasio8500SubDept final : public tEcrPrgCasio8500 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};
