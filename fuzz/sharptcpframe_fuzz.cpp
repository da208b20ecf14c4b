// Bytes from a Sharp register's socket, in two reads cut where the input's first byte says:
// the assembler gives out frames within their bounds, each written again reads the same, and
// the cut changes nothing.
#include "fuzz/fuzztarget.h"
#include "protocols/sharp/sharptcpframe.h"

namespace {

QList<QByteArray> drain(sharp::tcp::FrameAssembler& assembler, QByteArray& written)
{
    QList<QByteArray> out;
    while (const auto r = assembler.next()) {
        if (!r->frame) {
            out << "!";
            continue;
        }
        const sharp::tcp::Frame& f = *r->frame;
        fuzz::require(f.body.size() + 7 <= sharp::tcp::kMaxFrame, "a frame fits its block");
        fuzz::require(!sharp::tcp::isDataType(f.type) || f.body.size() >= 4, "a data frame has its head");
        written = sharp::tcp::frame(f.address, f.seq, f.type, f.body);
        sharp::tcp::FrameAssembler again;
        again.push(written);
        const auto reread = again.next();
        fuzz::require(reread && reread->frame && reread->frame->body == f.body && reread->frame->type == f.type,
                      "a frame written again reads the same");
        out << written;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray stream = fuzz::bytes(data + 1, size - 1);
    const qsizetype cut = stream.isEmpty() ? 0 : data[0] % (stream.size() + 1);
    QByteArray written;
    sharp::tcp::FrameAssembler whole;
    whole.push(stream);
    const QList<QByteArray> once = drain(whole, written);
    sharp::tcp::FrameAssembler parts;
    parts.push(QByteArrayView(stream).first(cut));
    QList<QByteArray> twice = drain(parts, written);
    parts.push(QByteArrayView(stream).sliced(cut));
    twice += drain(parts, written);
    // a fault drops what is held, so only streams without one cut alike
    if (!once.contains("!") && !twice.contains("!"))
        fuzz::require(once == twice, "the cut changes nothing");
    return 0;
}
