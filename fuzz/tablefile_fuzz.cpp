// A table file damaged any way: bringing it to its definition gives a table that opens and
// walks, or says why not; a repair never leaves fewer files than it found and always keeps the
// damaged file; it ends, however the file is damaged.
#include "fuzz/fuzztarget.h"
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"

#include <QDir>
#include <QFile>

namespace {

platform::TableSchema schema()
{
    using platform::FieldType;
    platform::TableSchema s;
    s.fields = {{QStringLiteral("Code"), FieldType::Integer}, {QStringLiteral("Name"), FieldType::String, 16},
                {QStringLiteral("Price"), FieldType::Currency}};
    s.indexes = {{QString(), {QStringLiteral("Code")}, platform::IndexOption::Primary, {}}};
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::needApplication();
    // A folder per input: the layer remembers files it checked by path.
    static int run = 0;
    const QString folder = fuzz::scratchFolder() + QStringLiteral("/t%1").arg(++run);
    QDir().mkpath(folder);
    {
        QFile file(folder + QStringLiteral("/Plu.dat"));
        file.open(QIODevice::WriteOnly);
        file.write(fuzz::bytes(data, size));
    }
    for (int call = 0; call < 2; ++call) {
        // The second call runs SQLite's full check, which meets damage the cheap one misses.
        const platform::RestructureResult result = platform::createOrRestructure(
            folder, QStringLiteral("Plu"), schema(), call == 0 ? platform::OpeningCheck::Cheap : platform::OpeningCheck::Full);
        fuzz::require(QFile::exists(folder + QStringLiteral("/Plu.dat")), "the table's file is still there");
        fuzz::require(!result.repaired || QFile::exists(folder + QStringLiteral("/Plu.dat.bad")),
                      "a repaired table's damaged file is kept");
        if (!result.ok)
            continue;
        try {
            platform::Table table(folder, QStringLiteral("Plu"));
            table.open();
            for (bool more = table.first(); more; more = table.next()) {
            }
        } catch (const platform::TableError&) {
        }
    }
    QDir(folder).removeRecursively();
    return 0;
}
