// The TEC family's part of the register simulator.
#include "tools/simulator/tecdialect.h"

void RegisterTecDialects()
{
    sim::RegisterDialect(QStringLiteral("tec"), QStringLiteral("TEC 1595 over TCP/IP: messages framed by their length"),
                         [] { return std::make_unique<sim::TecDialect>(); });
}
