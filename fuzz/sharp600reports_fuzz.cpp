// Every one of the Sharp 600 and 700 reports the family registers, picked by the input's first byte, fed the
// blocks the register sent: each stores rows or refuses with an error, never reading past a
// block or crashing (fuzz/familytarget.h gives the input's layout).
#include "fuzz/familytarget.h"
#include "registers/sharp/sharpfamily.h"

NORVA_FAMILY_FUZZ_TARGET(RegisterSharp600Family, kSharpMfg, fuzz::Decoders::Reports, "tEcrRptSharp")
