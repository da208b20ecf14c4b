// Blocks a Sharp 410 answers a save of its keyboard, direct keys or auto keys with, into
// their tables: whatever the register sends, the save is refused with an error or stores
// rows numbered 1 upwards by their places, each of them one the file could send back.
//   byte 0     bits 0-1: 0 keyboard, 1 direct keys (RCC1A), 2 direct keys (RCC2A), 3 auto keys
//   then       received blocks (the header first), each a 16-bit little-endian length (at most
//              4,096) and that many bytes
#include "fuzz/blocktarget.h"

#include "registers/sharp410/programming/autokey.h"
#include "registers/sharp410/programming/directkey.h"
#include "registers/sharp410/programming/keyboard.h"

#include <memory>

namespace {

std::unique_ptr<tEcrPrg> fileFor(int kind)
{
    switch (kind) {
    case 0: return std::make_unique<tEcrPrgSharp410Keyboard>();
    case 1: return std::make_unique<tEcrPrgSharp410DirectKey>();
    case 2: return std::make_unique<tEcrPrgSharp410DirectKey2A>();
    default: return std::make_unique<tEcrPrgSharp410AutoKey>();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::needApplication();
    const QByteArray input = fuzz::bytes(data, size);
    const int kind = input[0] & 3;
    const std::unique_ptr<tEcrPrg> prg = fileFor(kind);
    const std::unique_ptr<platform::Table> table = fuzz::emptyScratchTable(*prg, QStringLiteral("keys%1").arg(kind));
    if (!table)
        return 0;
    if (!fuzz::decodeBlocks(*prg, *table, input, [&] { prg->EndDecode(*table); }))
        return 0;
    const QString number = prg->GetIndexDefs().front().fields.front();
    int expected = 1;
    for (bool more = table->first(); more; more = table->next(), ++expected) {
        fuzz::require(table->value(number).toInt() == expected, "items are numbered by their places");
        fuzz::require(prg->CheckTableRow(*table).isEmpty(), "a stored item can be sent back");
    }
    return 0;
}
