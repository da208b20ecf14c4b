// Blocks a Sharp 600/700 answers a save with, in either mode, into the PLU, system options,
// file allocation, department, tax, grand totals, Z counter, server and clock tables: whatever
// the register sends, the decoders refuse it with an error or store rows; they never read past a
// block or crash.
//   byte 0     bit 0: binary mode; bits 1-4: 0 PLU, 1 system options, 2 file allocation,
//              3 taxes, 4 grand totals, 5 Z counters, 6 servers, 7 clock, 8 departments (the
//              name as wide as the header says)
//   then       blocks, each a 16-bit little-endian length (at most 4,096) and that many bytes
#include "fuzz/blocktarget.h"

#include "registers/sharp600/programming/dept.h"
#include "registers/sharp600/programming/fileallocation.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/programming/datetime.h"
#include "registers/sharp600/programming/server.h"
#include "registers/sharp600/programming/srvparams.h"
#include "registers/sharp600/programming/taxtable.h"
#include "registers/sharp600/programming/totals.h"

#include <memory>

namespace {

std::unique_ptr<tEcrPrg> fileFor(int kind)
{
    if (kind == 1)
        return std::make_unique<tEcrPrgSharp600SrvParameters>();
    if (kind == 2)
        return std::make_unique<tEcrPrgSharp600FileAlloc>();
    if (kind == 3)
        return std::make_unique<tEcrPrgSharp600TaxTable>();
    if (kind == 4)
        return std::make_unique<tEcrPrgSharp600CurrentGT>();
    if (kind == 5)
        return std::make_unique<tEcrPrgSharp600CurrentZ>();
    if (kind == 6)
        return std::make_unique<tEcrPrgSharp600Server>();
    if (kind == 7)
        return std::make_unique<tEcrPrgSharp600DateTime>();
    if (kind == 8)
        return std::make_unique<tEcrPrgSharp600Dept>();
    auto plu = std::make_unique<tEcrPrgSharp600PLU>();
    plu->SetStockInThousandths(true);
    return plu;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::needApplication();
    const QByteArray input = fuzz::bytes(data, size);
    const int kind = (input[0] >> 1) & 15;
    const std::unique_ptr<tEcrPrg> prg = fileFor(kind);
    prg->TransferMode = (input[0] & 1) ? 2 : 3;
    const std::unique_ptr<platform::Table> table = fuzz::emptyScratchTable(*prg, QStringLiteral("file%1").arg(kind));
    if (!table)
        return 0;
    fuzz::decodeBlocks(*prg, *table, input);
    fuzz::require(table->recordCount() >= 0, "the table stays readable");
    return 0;
}
