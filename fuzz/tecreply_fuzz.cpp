// Bytes from a TEC 1595's socket: cut into replies in any chunks, every reply is whole (its
// length word says how long) and no longer than a message may be; fields read or refuse.
#include "fuzz/fuzztarget.h"
#include "protocols/tec/tecmessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    tec::ReplyAssembler assembler;
    const int chunk = input.isEmpty() ? 1 : 1 + quint8(input[0]) % 64;
    try {
        for (qsizetype at = 0; at < input.size(); at += chunk) {
            assembler.feed(input.mid(at, chunk));
            while (const auto reply = assembler.next()) {
                fuzz::require(reply->bytes.size() == tec::kHeadBytes + reply->length(), "a reply is as long as it says");
                fuzz::require(reply->bytes.size() <= tec::kMaxMessage, "no reply past 4,096 bytes");
                try {
                    reply->programRecords();
                    reply->programTotal();
                    if (reply->isError())
                        tec::ErrorText(reply->errorFirst(), reply->errorSecond());
                } catch (const tec::TecRangeError&) {
                }
            }
        }
    } catch (const tec::TecRangeError&) {
    }
    return 0;
}
