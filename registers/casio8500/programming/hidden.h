#pragma once
// The Casio 8500 files the register lists but nobody here offers: each answers every
// question (empty names, no record, capabilities 0), so the model's list has an object for
// every entry and hides it from the Maintain page and every transfer list. Three keep a
// table and a record writer all the same (PLU 2nd @, the scale table, the VP texts).
#include "protocols/casio/casiofaces.h"

class tEcrPrgCasio8500Hidden final : public tEcrPrgCasio8500 {
public:
    explicit tEcrPrgCasio8500Hidden(const Casio8500FileSpec& spec) : m_spec(spec) {}
    const Casio8500FileSpec* CasioSpec() const override { return &m_spec; }

private:
    const Casio8500FileSpec& m_spec;
};

// Registers the hidden classes by their names (the PLU 2nd @ file, the scale table, ...).
void RegisterCasio8500HiddenFiles();
