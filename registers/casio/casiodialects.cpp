// The Casio family's part of the register simulator.
#include "tools/simulator/casio6500dialect.h"
#include "tools/simulator/casio8500dialect.h"
#include "tools/simulator/dialect.h"

// Makes both Casio dialects available to the simulator under a short key and a description. What
// is handed over is a factory, so no dialect object exists until one is asked for, and each call
// builds a new one.
void RegisterCasioDialects()
{
    sim::RegisterDialect(QStringLiteral("casio8500"),
                         QStringLiteral("Casio 8500: XMODEM-1K-like blocks with CRC-16, programs and reports by code"),
                         [] { return std::make_unique<sim::Casio8500Dialect>(); });
    sim::RegisterDialect(QStringLiteral("casio6500"),
                         QStringLiteral("Casio 6500: AA FD 01 frames with an XOR check, the PLU file in seven blocks"),
                         [] { return std::make_unique<sim::Casio6500Dialect>(); });
}
