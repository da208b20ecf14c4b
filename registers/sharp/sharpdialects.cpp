// The Sharp family's part of the register simulator.
#include "tools/simulator/dialect.h"
#include "tools/simulator/sharpdialect.h"

void RegisterSharpDialects()
{
    sim::RegisterDialect(QStringLiteral("sharp"), QStringLiteral("Sharp serial: log-on frame, numbered commands, checked blocks"),
                         [] { return std::make_unique<sim::SharpDialect>(); });
}
