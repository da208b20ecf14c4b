// A Casio 8500 block off the line: checked (a good one's data lie inside it, in front of its
// CRC), and its bytes cut into work-file blocks packed into send blocks, where a block too
// long for the send store is refused and never overruns it.
#include "fuzz/fuzztarget.h"
#include "protocols/casio/casio8500blocks.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace casio8500;
    const QByteArray block = fuzz::bytes(data, size);
    const ReceivedBlock r = CheckBlock(block);
    if (r.status == ReceivedBlock::Status::Good)
        fuzz::require(r.dataEnd >= kBlockHeader && r.dataEnd <= block.size() - 2, "a good block's data lie inside it");
    const int end = DataLength(block);
    fuzz::require(end == -1 || (end >= kBlockHeader && end <= block.size() - 2), "a length inside its block or none");

    // the bytes as work-file blocks, each as long as its first byte times 8
    tDataBlockStore store;
    qsizetype at = 0;
    auto read = [&](QByteArray& out) {
        if (at >= block.size())
            return false;
        const int n = quint8(block[at]) * 8;
        out = block.mid(at, n);
        at += std::max<qsizetype>(n, 1);
        return true;
    };
    try {
        for (int i = 0; i < 64; ++i) {
            const QByteArray out = FrameNextPayload(store, read, quint8(i + 1), i, 64);
            if (out.isEmpty())
                break;
            fuzz::require(out.size() == kBlockSize && CheckBlock(out).status == ReceivedBlock::Status::Good,
                          "a framed block reads back good");
        }
    } catch (const std::length_error&) {
    }
    fuzz::require(store.Count() <= tDataBlockStore::kCapacity, "the store never holds more than its capacity");
    return 0;
}
