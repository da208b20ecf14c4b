#pragma once
// The Casio 8500 files that are plain lists of names, numbered by their place in the file:
// fixed totalizers, groups, order characters and the five arrange tables.
#include "protocols/casio/casiofaces.h"

class tEcrPrgCasio8500FixedTotalizer final : public tEcrPrgCasio8500 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};

class tEcrPrgCasio8500Group final : public tEcrPrgCasio8500 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};

class tEcrPrgCasio8500OrderChar final : public tEcrPrgCasio8500 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};

class tEcrPrgCasio8500ArrangeTable1 : public tEcrPrgCasio8500 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};

class tEcrPrgCasio8500ArrangeTable2 final : public tEcrPrgCasio8500ArrangeTable1 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};

class tEcrPrgCasio8500ArrangeTable3 final : public tEcrPrgCasio8500ArrangeTable1 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};

class tEcrPrgCasio8500ArrangeTable4 final : public tEcrPrgCasio8500ArrangeTable1 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};

class tEcrPrgCasio8500ArrangeTable5 final : public tEcrPrgCasio8500ArrangeTable1 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};
