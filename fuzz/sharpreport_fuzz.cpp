// A Sharp 410 report record as the register sends it, read by the PLU reports of both ROMs
// and the transaction report: any bytes either decode into one row whose record the offset
// has passed, or fail with an error, never past the bytes given.
#include "fuzz/fuzztarget.h"
#include "registers/sharp410/reports/plu.h"
#include "registers/sharp410/reports/plubydept.h"
#include "registers/sharp410/reports/trans.h"

#include <exception>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::needApplication();
    const QByteArray record = fuzz::bytes(data, size);
    static std::vector<std::unique_ptr<tEcrRptSharp410>> reports = [] {
        std::vector<std::unique_ptr<tEcrRptSharp410>> all;
        all.push_back(std::make_unique<tEcrRptSharp410PLU>());
        all.push_back(std::make_unique<tEcrRptSharp410PLUPriceCat>());
        all.push_back(std::make_unique<tEcrRptSharp410PLUStock>());
        all.push_back(std::make_unique<tEcrRptSharp410PLU2A>());
        all.push_back(std::make_unique<tEcrRptSharp410PLUStock2A>());
        all.push_back(std::make_unique<tEcrRptSharp410PLUByDept2A>());
        all.push_back(std::make_unique<tEcrRptSharp410Trans>());
        return all;
    }();
    for (const auto& report : reports) {
        RecordRow row = report->NewRow();
        int offset = 0;
        try {
            report->DecodeRecord(row, record, offset, 0);
        } catch (const std::exception&) {
            continue;   // a record that cannot be read is refused, which is fine
        }
        fuzz::require(offset == report->GetRecordSize(), "a decoded record moves the offset by one record");
        fuzz::require(record.size() >= report->GetRecordSize(), "no record is read from fewer bytes than it has");
    }
    return 0;
}
