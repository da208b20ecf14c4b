// The Sam4s family's part of the register simulator.
#include "tools/simulator/dialect.h"
#include "tools/simulator/sam4sdialect.h"

void RegisterSam4sDialects()
{
    sim::RegisterDialect(QStringLiteral("sam4s"),
                         QStringLiteral("Sam4s 7000: DLE frames with CRC-16, memory allocation, programs by file number"),
                         [] { return std::make_unique<sim::Sam4sDialect>(); });
}
