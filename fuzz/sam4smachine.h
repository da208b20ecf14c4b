#pragma once
// What the Sam4s 7000 decoders read beyond their blocks: their machine's memory allocation
// ("Memory and Version"), here the factory's as the simulated register answers with it
// (without one the files sized by it, PLU, WLU and PLU stock, refuse every block and the
// reports read records of two bytes), and a report read's header values (the PLU reports'
// record layout follows its header byte).
#include "fuzz/familytarget.h"
#include "protocols/sam4s/samfaces.h"
#include "registers/sam4s7000/programming/memallocation.h"
#include "tools/simulator/sam4sdialect.h"

#include "engine/machinecontext.h"

namespace fuzz {

inline void saveSam4sFactoryAllocation(const tMachineContext& machine)
{
    tEcrPrgSam4s7000MemAllocation allocation;
    allocation.SetMachine(machine);
    const std::unique_ptr<platform::Table> table = machine.OpenPrgTable(allocation);
    require(table && table->isOpen(), "the machine's allocation table is made");
    table->emptyTable();
    // the register's one block as the protocol module stores it: DLE STX, the block number,
    // the allocation, DLE ETX and the two check bytes (not read)
    const QByteArray frame =
        QByteArray("\x10\x02\x00\x01", 4) + sim::Sam4sDialect::factoryAllocation() + QByteArray("\x10\x03\x00\x00", 4);
    try {
        decodeBlock(allocation, *table, frame, 1);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        require(false, "the factory allocation is saved");
    }
    table->close();
    require(MemAlloc::Read(machine).digitRptTotals == 8, "the machine reads the factory allocation back");
}

// The header values the protocol module sets from the read's first block, at a fixed time.
inline void readSam4sReportHeader(tEcrRpt& report, const QByteArray& firstBlock)
{
    if (auto* sam4s = dynamic_cast<tEcrRptSam4s*>(&report))
        sam4s::ReadReportHeader(firstBlock, *sam4s, QDateTime(QDate(2026, 10, 3), QTime(10, 3)));
}

// What the Sam4s 7000 targets do besides feeding the blocks.
inline constexpr FamilyHooks kSam4sHooks{saveSam4sFactoryAllocation, readSam4sReportHeader};

}  // namespace fuzz
