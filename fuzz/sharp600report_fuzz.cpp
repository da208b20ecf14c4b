// A Sharp 600 report as the register sends it, the header block first, into the Transactions,
// Dynamic UPC and Dynamic UPC By Dept tables: whatever the blocks hold (widths that size no
// record or one past a block, groups past the record, bad packed decimals, short blocks), the
// report stores rows or refuses with an error; it never reads past a block or crashes.
//   byte 0     bit 0: binary mode; bits 1-2: 0 Transactions, 1 Dynamic UPC, 2 Dynamic UPC By
//              Dept; bit 3: Field03 4 or more; bit 4: Field56 4 or more; bit 5: period-to-date;
//              bit 6: Non-zero Items
//   then       blocks, each a 16-bit little-endian length (at most 4,096) and that many bytes
#include "fuzz/blocktarget.h"

#include "registers/sharp600/reports/dynupc.h"
#include "registers/sharp600/reports/trans.h"

#include <memory>

namespace {

std::unique_ptr<tEcrRptSharp600> reportFor(int kind, int flags)
{
    if (kind == 0)
        return std::make_unique<tEcrRptSharp600Trans>();
    std::unique_ptr<tEcrRptSharp600DynUpc> dyn;
    if (kind == 1)
        dyn = std::make_unique<tEcrRptSharp600DynUpc>();
    else
        dyn = std::make_unique<tEcrRptSharp600DynUpcByDept>();
    dyn->SetAllocation({(flags & 1) != 0, false, (flags & 2) != 0});
    return dyn;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::needApplication();
    const QByteArray input = fuzz::bytes(data, size);
    const int kind = std::min(2, (input[0] >> 1) & 3);
    const std::unique_ptr<tEcrRptSharp600> report = reportFor(kind, (input[0] >> 3) & 3);
    report->TransferMode = (input[0] & 1) ? 2 : 0;
    report->SetOption(ReportOption::AreaToPoll, (input[0] >> 5) & 1);
    report->SkipZeroRows = (input[0] >> 6) & 1;
    report->PollId = 1;
    const std::unique_ptr<platform::Table> table = fuzz::emptyScratchTable(*report, QStringLiteral("report%1").arg(kind));
    if (!table)
        return 0;
    fuzz::decodeBlocks(*report, *table, input);
    fuzz::require(table->recordCount() >= 0, "the table stays readable");
    return 0;
}
