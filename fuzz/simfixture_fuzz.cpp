// A simulator fixture file: read, or refused with the file and line named.
#include "fuzz/fuzztarget.h"
#include "tools/simulator/fixture.h"

#include <QFile>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::scratchFile(QStringLiteral("fuzz.fixture"), data, size);
    try {
        const sim::Fixture fixture = sim::Fixture::load(path);
        for (const QString& name : fixture.names())
            fuzz::require(fixture.has(name), "a listed name is held");
    } catch (const std::runtime_error& e) {
        fuzz::require(QString::fromUtf8(e.what()).contains(QStringLiteral("fuzz.fixture")), "the error names the file");
    }
    return 0;
}
