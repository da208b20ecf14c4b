// Blocks a Sharp 600/700 answers a save with, in either mode, into the PLU, system options,
// file allocation and department tables: whatever the register sends, the decoders refuse it
// with an error or store rows; they never read past a block or crash.
//   byte 0     bit 0: binary mode; bits 1-2: 0 PLU, 1 system options, 2 file allocation,
//              3 departments (the name as wide as the header says)
//   then       blocks, each a 16-bit little-endian length (at most 4,096) and that many bytes
#include "fuzz/fuzztarget.h"

#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "registers/sharp600/programming/dept.h"
#include "registers/sharp600/programming/fileallocation.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/programming/srvparams.h"

#include <exception>
#include <memory>

namespace {

std::unique_ptr<tEcrPrg> fileFor(int kind)
{
    if (kind == 1)
        return std::make_unique<tEcrPrgSharp600SrvParameters>();
    if (kind == 2)
        return std::make_unique<tEcrPrgSharp600FileAlloc>();
    if (kind == 3)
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
    const int kind = (input[0] >> 1) & 3;
    const std::unique_ptr<tEcrPrg> prg = fileFor(kind);
    prg->TransferMode = (input[0] & 1) ? 2 : 3;
    const QString folder = fuzz::scratchFolder();
    const QString name = QStringLiteral("file%1").arg(kind);
    if (!CreateOrRestructureTable(folder, prg->GetFieldDefs(), prg->GetIndexDefs(), name))
        return 0;
    platform::Table table(folder, name);
    table.open();
    table.emptyTable();
    prg->BlockNo = 0;
    try {
        fuzz::forEachBlock(input, 1, [&](const QByteArray& block, int number) {
            prg->BlockNo = number;
            prg->BlockLength = int(block.size());
            if (block.size() > 0)
                prg->DecodeBlock(table, block);
        });
    } catch (const std::exception&) {
        // refused: what matters is that it was refused, not how
    }
    fuzz::require(table.recordCount() >= 0, "the table stays readable");
    return 0;
}
