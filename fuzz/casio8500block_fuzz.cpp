// A received Casio 8500 block: decoded record by record as a department block and as a
// general-program block; every record either decodes, moving on, or fails with a range
// error that names it.
#include "fuzz/fuzztarget.h"
#include "registers/casio8500/programming/dept.h"
#include "registers/casio8500/programming/generalprogram.h"

namespace {

void decodeAll(tEcrPrgCasio8500& prg, const QByteArray& block)
{
    int offset = 0;
    int record = 0;
    while (offset < block.size()) {
        RecordRow row = prg.NewRow();
        const int before = offset;
        try {
            prg.DecodeRecord(row, block, offset, ++record);
        } catch (const casio::CasioRangeError&) {
            return;
        }
        fuzz::require(offset > before && offset <= block.size(), "a decoded record moves on inside its block");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray block = fuzz::bytes(data, size);
    tEcrPrgCasio8500Dept dept;
    decodeAll(dept, block);
    tEcrPrgCasio8500GeneralProgram general;
    decodeAll(general, block);
    return 0;
}
