#pragma once
// The screens of the files that set up a store (departments, cashiers, texts, taxes, file
// allocations, PGM 2 code), for the Sharp 410 screen table.
#include "registers/sharp410/screens/tfrmcashier.h"
#include "registers/sharp410/screens/tfrmdept.h"
#include "registers/sharp410/screens/tfrmfileallocations.h"
#include "registers/sharp410/screens/tfrmtaxtable.h"
#include "registers/sharp410/screens/tfrmtranstext.h"
