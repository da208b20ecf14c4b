// Every one of the Casio 8500 reports the family registers, picked by the input's first byte, fed the
// blocks the register sent: each stores rows or refuses with an error, never reading past a
// block or crashing (fuzz/familytarget.h gives the input's layout).
#include "fuzz/familytarget.h"
#include "registers/casio/casiofamily.h"

NORVA_FAMILY_FUZZ_TARGET(RegisterCasioFamily, kCasioMfg, fuzz::Decoders::Reports, "tEcrRptCasio8500")
