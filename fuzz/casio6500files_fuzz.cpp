// Every one of the Casio 6500 programming files, picked by the input's first byte, fed the
// blocks the register sent: each stores rows or refuses with an error, never reading past a
// block or crashing (fuzz/familytarget.h gives the input's layout).
#include "fuzz/familytarget.h"
#include "registers/casio/casiofamily.h"
#include "registers/casio6500/catalogue.h"

// The brand first: the Casio 6500 is a model of it.
void RegisterCasioBrandAnd6500()
{
    RegisterCasioFamily();
    RegisterCasio6500Family();
}

NORVA_FAMILY_FUZZ_TARGET(RegisterCasioBrandAnd6500, kCasioMfg, fuzz::Decoders::Files, "tEcrPrgCasio6500")
