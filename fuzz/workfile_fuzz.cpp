// A work file as a protocol module or a crash left it: read block by block, never past
// what it holds and never a block over 4,096 bytes.
#include "fuzz/fuzztarget.h"
#include "engine/workfile.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::scratchFile(QStringLiteral("fuzz.ECR"), data, size);
    try {
        tWorkFile work(path);
        work.openForReading();
        QByteArray block;
        qsizetype total = 4;
        while (work.readBlock(block)) {
            fuzz::require(block.size() <= tWorkFile::kMaxBlockLength, "a block within 4,096 bytes");
            total += 4 + block.size();
            fuzz::require(total <= qsizetype(size), "blocks within the file");
        }
    } catch (const EWorkFileError&) {
    }
    return 0;
}
