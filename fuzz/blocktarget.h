#pragma once
// What the targets that feed a programming file's or a report's decoder share: the decoder's
// table made empty in the scratch folder, and the input's blocks fed in as the register sent
// them, a refusal caught (what matters is that it was refused, not how).
#include "fuzz/fuzztarget.h"

#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"

#include <exception>
#include <functional>
#include <memory>

namespace fuzz {

// The table `name` of the scratch folder made from `decoder`'s definition, open and empty;
// none when it cannot be made.
template <class Decoder>
std::unique_ptr<platform::Table> emptyScratchTable(const Decoder& decoder, const QString& name)
{
    const QString folder = scratchFolder();
    if (!CreateOrRestructureTable(folder, decoder.GetFieldDefs(), decoder.GetIndexDefs(), name))
        return nullptr;
    auto table = std::make_unique<platform::Table>(folder, name);
    table->open();
    table->emptyTable();
    return table;
}

// One block, numbered from 1, into `table` as a save or a poll hands it over: counted and
// sized, decoded unless empty.
inline void decodeBlock(tEcrPrg& prg, platform::Table& table, const QByteArray& block, int number)
{
    prg.BlockNo = number;
    prg.BlockLength = int(block.size());
    if (block.size() > 0)
        prg.DecodeBlock(table, block);
}
inline void decodeBlock(tEcrRpt& report, platform::Table& table, const QByteArray& block, int number)
{
    report.BlockCount = number;
    report.BlockLength = int(block.size());
    if (block.size() > 0)
        report.ProcessBlock(table, block);
}

// The blocks of `input` from byte 1 on (see forEachBlock) into `table` through `decoder`,
// then `finish`; false when the decoder refused (threw).
template <class Decoder>
bool decodeBlocks(Decoder& decoder, platform::Table& table, const QByteArray& input,
                  const std::function<void()>& finish = {})
{
    try {
        forEachBlock(input, 1, [&](const QByteArray& block, int number) { decodeBlock(decoder, table, block, number); });
        if (finish)
            finish();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace fuzz
