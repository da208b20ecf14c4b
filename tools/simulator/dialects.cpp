/*
 * Keeps the process-wide list of dialects, starting with the built-in echo, that registration
 * extends and lookup by exact name reads.
 */
#include "tools/simulator/dialect.h"

#include "tools/simulator/echodialect.h"

#include <algorithm>

namespace sim {

namespace {

std::vector<DialectEntry>& entries()
{
    // Built on the first call, so a registration during static initialisation still finds it
    // ready.
    static std::vector<DialectEntry> list{
        {QStringLiteral("echo"), QStringLiteral("trivial acknowledged frames (GET, PUT, echo)"),
         [] { return std::make_unique<EchoDialect>(); }},
    };
    return list;
}

} // namespace

void RegisterDialect(const QString& name, const QString& description, std::function<std::unique_ptr<Dialect>()> make)
{
    // Erasing first keeps names unique; a replaced dialect moves to the end.
    std::erase_if(entries(), [&name](const DialectEntry& e) { return e.name == name; });
    entries().push_back({name, description, std::move(make)});
}

std::unique_ptr<Dialect> CreateDialect(const QString& name)
{
    for (const DialectEntry& e : entries())
        if (e.name == name)
            return e.make();
    return nullptr;
}

const std::vector<DialectEntry>& Dialects()
{
    return entries();
}

} // namespace sim
