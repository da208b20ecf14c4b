#pragma once
// The targets that feed every programming file, or every report, of one register family:
// the input's first byte picks the class (among the family's, in its models' list order),
// its second byte the report's options, and the rest is the blocks the register sent (see
// forEachBlock). Each class's table is made once in the scratch folder and emptied for each
// input, so a run spends its time in the decoder.
//   byte 0     the class: its index modulo the number of classes
//   byte 1     bit 0: reset (Z); bit 1: period to date; bit 2: Non-zero Items
//   then       blocks, each a 16-bit little-endian length (at most 4,096) and that many bytes
#include "fuzz/blocktarget.h"

#include "engine/ecr.h"
#include "engine/ecrregistry.h"
#include "engine/machine.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

namespace fuzz {

enum class Decoders { Files, Reports };

// One decoder of the family: the model object that lists it and its place in that list.
struct FamilyDecoder {
    std::shared_ptr<tEcr> model;
    int index = 0;
};

// The file or report classes whose names start with `prefix`, of every model maker `mfg`
// has, each once, as their models make them.
inline QList<FamilyDecoder> familyDecoders(int mfg, Decoders kind, const QString& prefix)
{
    QList<FamilyDecoder> decoders;
    QStringList seen;
    for (int model = 0; model < 32; ++model) {
        const std::shared_ptr<tEcr> ecr = tMachine::CreateRegisterObject(mfg, model, true, -1);
        if (!ecr)
            continue;
        const int count = kind == Decoders::Files ? ecr->ProgramCount() : ecr->ReportCount();
        for (int index = 0; index < count; ++index) {
            const QString name = kind == Decoders::Files ? ecr->ProgramClassName(index) : ecr->ReportClassName(index);
            // a listed file without a class of its own (none is made) has no decoder
            const bool made = kind == Decoders::Files ? ecr->CreateProgram(index) != nullptr
                                                      : ecr->CreateReport(index) != nullptr;
            if (made && name.startsWith(prefix, Qt::CaseInsensitive) && !seen.contains(name)) {
                seen << name;
                decoders.append({ecr, index});
            }
        }
    }
    return decoders;
}

// The table of decoder `number`, made once and emptied now; none when it cannot be made. The
// tables live as long as the process (Qt's database drivers go before static objects would).
template <class Decoder>
platform::Table* classTable(const Decoder& decoder, int number)
{
    static auto* tables = new QHash<int, platform::Table*>;
    auto found = tables->find(number);
    if (found == tables->end())
        found = tables->insert(number, emptyScratchTable(decoder, QStringLiteral("class%1").arg(number)).release());
    if (!*found)
        return nullptr;
    // a row the decoder refused stays in the buffer: it goes with the input that made it
    if ((*found)->state() != platform::Table::State::Browse)
        (*found)->cancel();
    (*found)->emptyTable();
    return *found;
}

// One input through the decoder it picks of `decoders`.
inline int runFamilyInput(const QList<FamilyDecoder>& decoders, Decoders kind, const uint8_t* data, size_t size)
{
    if (size < 2 || decoders.isEmpty())
        return 0;
    needApplication();
    const QByteArray input = bytes(data, size);
    const int number = int(quint8(input[0])) % int(decoders.size());
    const int options = quint8(input[1]);
    const QByteArray blocks = input.mid(2);
    const FamilyDecoder& picked = decoders[number];
    if (kind == Decoders::Files) {
        const std::unique_ptr<tEcrPrg> prg = picked.model->CreateProgram(picked.index);
        require(prg != nullptr, "a listed file is made by its model");
        if (platform::Table* table = classTable(*prg, number))
            decodeBlocks(*prg, *table, blocks);
        return 0;
    }
    const std::unique_ptr<tEcrRpt> report = picked.model->CreateReport(picked.index);
    require(report != nullptr, "a listed report is made by its model");
    report->SetOption(ReportOption::Mode, options & 1);
    report->SetOption(ReportOption::AreaToPoll, (options >> 1) & 1);
    report->SkipZeroRows = (options >> 2) & 1;
    report->PollId = 1;
    if (platform::Table* table = classTable(*report, number))
        decodeBlocks(*report, *table, blocks);
    return 0;
}

}  // namespace fuzz

// A target over the files or reports of one family: `registerFamily` is called once.
#define NORVA_FAMILY_FUZZ_TARGET(registerFamily, mfg, kind, prefix)                                  \
    void registerFamily();                                                                          \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)                         \
    {                                                                                               \
        static const auto* decoders = new QList<fuzz::FamilyDecoder>([] {                          \
            registerFamily();                                                                       \
            return fuzz::familyDecoders(mfg, kind, QStringLiteral(prefix));                         \
        }());                                                                                       \
        return fuzz::runFamilyInput(*decoders, kind, data, size);                                   \
    }
