#pragma once
// The Casio 8500 general program: the register's machine-wide settings in one 444-byte
// record, received and shown, never sent.
#include "protocols/casio/casiofaces.h"

class tEcrPrgCasio8500GeneralProgram final : public tEcrPrgCasio8500 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
};
