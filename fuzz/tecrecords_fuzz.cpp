// Received TEC 1595 records: any bytes decode through every file's record layout without a
// crash, and a decoded row the file accepts is written again without an error.
#include "fuzz/fuzztarget.h"
#include "registers/tec1595/programming/dept.h"
#include "registers/tec1595/programming/names.h"
#include "registers/tec1595/programming/plu.h"
#include "registers/tec1595/programming/rates.h"
#include "registers/tec1595/programming/sfkc.h"
#include "registers/tec1595/programming/terminals.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    std::vector<std::unique_ptr<tEcrPrgTEC1595>> files;
    files.push_back(std::make_unique<tEcrPrgTEC1595Dept>());
    files.push_back(std::make_unique<tEcrPrgTEC1595PLU>());
    files.push_back(std::make_unique<tEcrPrgTEC1595Group>());
    files.push_back(std::make_unique<tEcrPrgTEC1595StoreMsg>());
    files.push_back(std::make_unique<tEcrPrgTEC1595Salesperson>());
    files.push_back(std::make_unique<tEcrPrgTEC1595SFKC>());
    files.push_back(std::make_unique<tEcrPrgTEC1595TermConnectTbl>());
    files.push_back(std::make_unique<tEcrPrgTEC1595RamAllocations>());
    files.push_back(std::make_unique<tEcrPrgTEC1595PercentRate>());
    for (const auto& prg : files) {
        // the row's record: the terminal connection reads its 16 terminal records as one
        const int size = prg->NewRow().layout()->size;
        for (int offset = 0; offset + size <= input.size() && offset < 4096;) {
            RecordRow row = prg->NewRow();
            prg->DecodeRecord(row, input, offset, 0);
            if (prg->CheckRow(row).isEmpty()) {
                QByteArray record(size, '\0');
                int at = 0;
                prg->EncodeRecord(record, row, at, 0);
                fuzz::require(at == size, "a record written is its size");
            }
        }
    }
    return 0;
}
