// Every one of the Sam4s 7000 reports the family registers, picked by the input's first byte, fed the
// blocks the register sent: each stores rows or refuses with an error, never reading past a
// block or crashing (fuzz/familytarget.h gives the input's layout).
#include "fuzz/familytarget.h"
#include "fuzz/sam4smachine.h"
#include "registers/sam4s/sam4sfamily.h"

NORVA_FAMILY_FUZZ_TARGET_WITH(RegisterSam4s7000Family, kSam4sMfg, fuzz::Decoders::Reports, "tEcrRptSam4s7000",
                              fuzz::kSam4sHooks)
