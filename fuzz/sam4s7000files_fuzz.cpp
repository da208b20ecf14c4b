// Every one of the Sam4s 7000 and 7040 programming files the family registers, picked by the input's first byte, fed the
// blocks the register sent: each stores rows or refuses with an error, never reading past a
// block or crashing (fuzz/familytarget.h gives the input's layout).
#include "fuzz/familytarget.h"
#include "fuzz/sam4smachine.h"
#include "registers/sam4s/sam4sfamily.h"

NORVA_FAMILY_FUZZ_TARGET_WITH(RegisterSam4s7000Family, kSam4sMfg, fuzz::Decoders::Files, "tEcrPrgSam4s70",
                              fuzz::kSam4sHooks)
