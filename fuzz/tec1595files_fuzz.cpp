// Every one of the TEC 1595 programming files the family registers, picked by the input's first byte, fed the
// blocks the register sent: each stores rows or refuses with an error, never reading past a
// block or crashing (fuzz/familytarget.h gives the input's layout).
#include "fuzz/familytarget.h"
#include "registers/tec/tecfamily.h"

NORVA_FAMILY_FUZZ_TARGET(RegisterTec1595Family, kTecMfg, fuzz::Decoders::Files, "tEcrPrgTEC1595")
