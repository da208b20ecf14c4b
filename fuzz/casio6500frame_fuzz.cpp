// The bytes of a Casio 6500 line: cut into frames however they are split, each frame within
// its length, a block's data within its frame, and a good block written again reads the same.
#include "fuzz/fuzztarget.h"
#include "protocols/casio/casio6500frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace casio6500;
    const QByteArray raw = fuzz::bytes(data, size);
    FrameAssembler whole, split;
    const QList<FrameAssembler::Cut> cuts = whole.feed(raw);
    QList<FrameAssembler::Cut> pieces;
    for (qsizetype at = 0; at < raw.size(); at += 3)
        pieces += split.feed(raw.mid(at, 3));
    fuzz::require(pieces.size() == cuts.size(), "the frames do not depend on how the bytes came");
    for (const FrameAssembler::Cut& cut : cuts) {
        fuzz::require(cut.header.size() == kHeaderSize && cut.body.size() >= 1 && cut.body.size() <= kMaxBody,
                      "a frame keeps to its length");
        const Received r = Received::classify(cut.header, cut.body);
        fuzz::require(r.data.size() < cut.body.size(), "a block's data lie within its frame");
        if (r.kind == Received::Kind::Block && r.checkGood) {
            Frame again{cut.body.left(cut.body.size() - 1)};
            fuzz::require(again.bytes() == cut.header + cut.body, "a good frame written again reads the same");
        }
    }
    return 0;
}
