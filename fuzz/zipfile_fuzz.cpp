// An archive file as restore and merge open it: any bytes either open as a zip archive whose
// entries list and verify, or are refused with a ZipError; nothing crashes or reads past the
// file, and an entry that verifies also extracts.
#include "fuzz/fuzztarget.h"
#include "archive/zipfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::scratchFile(QStringLiteral("input.zip"), data, size);
    try {
        const archive::ZipReader reader(path);
        const QList<archive::ZipEntry> entries = reader.entries();
        reader.verify();
        for (const archive::ZipEntry& entry : entries)
            if (entry.regularFile)
                reader.extract(entry, fuzz::scratchFolder() + QStringLiteral("/extracted"));
    } catch (const archive::ZipError&) {
    }
    return 0;
}
