#pragma once
// The targets that feed every programming file, or every report, of one register family:
// the input's first byte picks the class (among the family's, in its models' list order),
// its second byte the report's options, and the rest is the blocks the register sent (see
// forEachBlock), followed by what a save or a poll does after the last block. Each class's
// table is made once in the scratch folder and emptied for each input, so a run spends its
// time in the decoder. Every decoder belongs to one machine of the target's own, which holds
// what the family's decoders read of their machine (see fuzzMachine).
//   byte 0     the class: its index modulo the number of classes
//   byte 1     bit 0: reset (Z); bit 1: period to date; bit 2: Non-zero Items
//   then       blocks, each a 16-bit little-endian length (at most 4,096) and that many bytes
#include "fuzz/blocktarget.h"

#include "engine/ecr.h"
#include "engine/ecrregistry.h"
#include "engine/enginecolumns.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/machinecontext.h"
#include "platform/table/tablesession.h"

#include <QDir>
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
// has, each once, as their models make them; then those only a model's ROM version lists
// (the Sam4s 7040's own keyboard and macro files), after all the rest so that a corpus input
// keeps its class when a ROM's class is added.
inline QList<FamilyDecoder> familyDecoders(int mfg, Decoders kind, const QString& prefix)
{
    QList<FamilyDecoder> decoders;
    QStringList seen;
    const auto addListed = [&](const std::shared_ptr<tEcr>& ecr) {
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
    };
    for (int model = 0; model < 32; ++model)
        if (const std::shared_ptr<tEcr> ecr = tMachine::CreateRegisterObject(mfg, model, true, -1))
            addListed(ecr);
    for (int model = 0; model < 32; ++model) {
        const std::shared_ptr<tEcr> first = tMachine::CreateRegisterObject(mfg, model, true, -1);
        for (int rom = 0; first && rom < first->RomVersionCount(); ++rom)
            if (const std::shared_ptr<tEcr> ecr = tMachine::CreateRegisterObject(mfg, model, true, rom))
                addListed(ecr);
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

// What a family's decoders read of their machine, stored for it once (a Sam4s's memory
// allocation); nothing for most families.
using PrepareMachine = void (*)(const tMachineContext& machine);
// What the family's protocol module takes from a report read's first block and sets on the
// report before the blocks are stored (a Sam4s report's header byte); nothing for most.
using ReadReportHeader = void (*)(tEcrRpt& report, const QByteArray& firstBlock);

// What a family's target does besides feeding the blocks.
struct FamilyHooks {
    PrepareMachine prepareMachine = nullptr;
    ReadReportHeader readReportHeader = nullptr;
};

// A program folder of the target's own in the scratch folder, set once before anything reads
// it: nothing of the user's is read or written (the machine, the reports' ".err" files).
inline void needOwnProgramFolder()
{
    static const bool set = [] {
        const QString home = scratchFolder() + QStringLiteral("/home");
        require(QDir().mkpath(home), "the program folder is made");
        qputenv("NORVAPOLL_HOME", QFile::encodeName(home));
        return true;
    }();
    (void)set;
}

// The machine every decoder belongs to: "FUZZ", model 0 of maker `mfg`, in the target's own
// program folder, with what `prepare` stores for it; made once.
inline const tMachineContext& fuzzMachine(int mfg, PrepareMachine prepare)
{
    static const tMachineContext* machine = [mfg, prepare] {
        needOwnProgramFolder();
        const QString folder = dataPath(QStringLiteral("Polling"));
        require(tMachine::CreateTables(folder).isEmpty(), "the machine tables are made");
        platform::Table machines(folder, QStringLiteral("Machine"));
        machines.open();
        machines.append();
        machines.setValue(MachineColumns::MachineId.name(), QStringLiteral("FUZZ"));
        machines.setValue(MachineColumns::ProgramId.name(), QStringLiteral("FZ"));
        machines.setValue(MachineColumns::Mfg.name(), mfg);
        machines.setValue(MachineColumns::Model.name(), 0);
        machines.post();
        machines.close();
        auto* context = new tMachineContext(tMachineContext::Of(QStringLiteral("FUZZ")));
        if (prepare)
            prepare(*context);
        return context;
    }();
    return *machine;
}

// The blocks through `decoder` and what a save or a poll does after the last one, in one
// transaction as a save or a poll runs them (which also spares a write to disk a row). A
// refused input must leave the (empty) table as it was.
template <class Decoder>
void decodeInTransaction(Decoder& decoder, platform::Table& table, const QByteArray& blocks)
{
    {
        platform::Transaction transaction = table.session().transaction();
        if (decodeBlocks(decoder, table, blocks, [&] { decoder.EndDecode(table); })) {
            transaction.commit();
            return;
        }
    }
    if (table.state() != platform::Table::State::Browse)
        table.cancel();
    require(table.isEmpty(), "a refused save or poll leaves the table as it was");
}

// One input through the decoder it picks of `decoders`, of `machine`.
inline int runFamilyInput(const QList<FamilyDecoder>& decoders, Decoders kind, const tMachineContext& machine,
                          const FamilyHooks& hooks, const uint8_t* data, size_t size)
{
    if (size < 2 || decoders.isEmpty())
        return 0;
    const QByteArray input = bytes(data, size);
    const int number = int(quint8(input[0])) % int(decoders.size());
    const int options = quint8(input[1]);
    // decodeBlocks takes the blocks from its input's byte 1 on: the input's byte 2, as above
    const QByteArray blocks = input.mid(1);
    const FamilyDecoder& picked = decoders[number];
    if (kind == Decoders::Files) {
        const std::unique_ptr<tEcrPrg> prg = picked.model->CreateProgram(picked.index);
        require(prg != nullptr, "a listed file is made by its model");
        prg->SetMachine(machine);
        if (platform::Table* table = classTable(*prg, number))
            decodeInTransaction(*prg, *table, blocks);
        return 0;
    }
    const std::unique_ptr<tEcrRpt> report = picked.model->CreateReport(picked.index);
    require(report != nullptr, "a listed report is made by its model");
    report->SetMachine(machine);
    report->SetOption(ReportOption::Mode, options & 1);
    report->SetOption(ReportOption::AreaToPoll, (options >> 1) & 1);
    report->SkipZeroRows = (options >> 2) & 1;
    report->PollId = 1;
    if (hooks.readReportHeader)
        forEachBlock(blocks, 1, [&](const QByteArray& block, int blockNumber) {
            if (blockNumber == 1)
                hooks.readReportHeader(*report, block);
        });
    if (platform::Table* table = classTable(*report, number))
        decodeInTransaction(*report, *table, blocks);
    return 0;
}

}  // namespace fuzz

// A target over the files or reports of one family: `registerFamily` is called once, and
// the FamilyHooks `hooks` as they say.
#define NORVA_FAMILY_FUZZ_TARGET_WITH(registerFamily, mfg, kind, prefix, hooks)                     \
    void registerFamily();                                                                          \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)                         \
    {                                                                                               \
        fuzz::needApplication();                                                                    \
        fuzz::needOwnProgramFolder();                                                               \
        static const auto* decoders = new QList<fuzz::FamilyDecoder>([] {                          \
            registerFamily();                                                                       \
            return fuzz::familyDecoders(mfg, kind, QStringLiteral(prefix));                         \
        }());                                                                                       \
        static const fuzz::FamilyHooks familyHooks = hooks;                                         \
        const tMachineContext& machine = fuzz::fuzzMachine(mfg, familyHooks.prepareMachine);        \
        return fuzz::runFamilyInput(*decoders, kind, machine, familyHooks, data, size);             \
    }
#define NORVA_FAMILY_FUZZ_TARGET(registerFamily, mfg, kind, prefix) \
    NORVA_FAMILY_FUZZ_TARGET_WITH(registerFamily, mfg, kind, prefix, fuzz::FamilyHooks{})
