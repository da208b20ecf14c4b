// A received Sam4s frame: parsed, and a good one framed again from its body reads the same.
#include "fuzz/fuzztarget.h"
#include "protocols/sam4s/samframe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray raw = fuzz::bytes(data, size);
    const sam4s::ReceivedFrame f = sam4s::parseFrame(raw);
    if (f.status == sam4s::ReceivedFrame::Status::Good) {
        fuzz::require(f.block.size() >= 7 && f.block.size() <= raw.size(), "the un-doubled block is no longer");
        const QByteArray body = f.block.mid(2, f.block.size() - 6);
        const sam4s::ReceivedFrame again = sam4s::parseFrame(sam4s::frame(body));
        fuzz::require(again.status == sam4s::ReceivedFrame::Status::Good && again.block == f.block,
                      "a good frame written again reads the same");
    }
    return 0;
}
