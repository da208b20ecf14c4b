#pragma once
// The bench machine's Sharp 600 file allocation holding one file: its number, its record
// count and the sizes in bytes of its fields (field -> bytes).
#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "registers/sharp600/programming/fileallocation.h"

#include <initializer_list>
#include <utility>

inline void AllocateBenchFile(const BenchHome& home, int fileNumber, int records,
                              std::initializer_list<std::pair<int, int>> sizes)
{
    tEcrPrgSharp600FileAlloc alloc;
    const QString allocName = CreateBenchPrgTable(alloc, home.folder, home.machineId);
    platform::Table rows(home.folder, allocName);
    rows.open();
    rows.append();
    rows.setValue("FileNumber", fileNumber);
    rows.setValue("Records", records);
    for (const auto& [field, bytes] : sizes)
        rows.setValue(QStringLiteral("Field%1").arg(field, 2, 10, QLatin1Char('0')), bytes);
    rows.post();
}
