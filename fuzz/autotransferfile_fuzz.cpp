// "AutoTransfer.txt" as anything may have left it: a refusal names a line inside the file and
// quotes at most the start of it; settings taken name a full path (or none yet), X or Z and
// an area 1 to 5.
#include "fuzz/fuzztarget.h"
#include "quickbooks/autotransferfile.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const qb::AutoTransferFile read = qb::readAutoTransferFile(fuzz::scratchFile(QStringLiteral("AutoTransfer.txt"), data, size));
    fuzz::require(read.found, "a file that is there is read");
    if (read.fault) {
        fuzz::require(read.fault->line >= 1 && read.fault->line <= std::max(1, fuzz::lineCount(input)),
                      "a refusal names a line inside the file");
        fuzz::require(read.fault->text().size() < 400, "a refusal quotes at most the start of a line");
        return 0;
    }
    const qb::AutoTransferSettings& settings = read.settings;
    fuzz::require(settings.outputFile.isEmpty() || QDir::isAbsolutePath(settings.outputFile),
                  "an output file taken is a full path");
    fuzz::require(settings.outputFile.size() <= qb::kLongestAutoTransferLine, "an output file taken is a path's length");
    fuzz::require(settings.area >= 1 && settings.area <= qb::kAutoTransferAreas, "an area taken is 1 to 5");
    return 0;
}
