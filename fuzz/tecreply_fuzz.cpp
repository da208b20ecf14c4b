// Bytes from a TEC 1595's socket, cut in chunks the first byte chooses, through the reply
// framer the module uses: every reply is whole (its length word says how long) and no longer
// than a message may be, a head announcing more is refused, and fields read or refuse.
#include "fuzz/fuzztarget.h"
#include "platform/clock/fakeclock.h"
#include "platform/line/memoryline.h"
#include "protocols/tec/tecmessages.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::needApplication();
    const QByteArray input = fuzz::bytes(data, size);
    platform::FakeClock clock;
    platform::MemoryLinePair pair;
    pair.host().open();
    pair.device().open();
    platform::PacketReader reader(pair.host(), clock);
    tec::ReplyFramer framer;
    framer.attach(reader, reader.add(tec::ReplyFramer::Packet(), [&framer](const QByteArray& packet) {
        try {
            const auto reply = framer.take(packet);
            if (!reply)
                return;
            fuzz::require(reply->bytes.size() == tec::kHeadBytes + reply->length(), "a reply is as long as it says");
            fuzz::require(reply->bytes.size() <= tec::kMaxMessage, "no reply past 4,096 bytes");
            reply->programRecords();
            reply->programTotal();
            if (reply->isError())
                tec::ErrorText(reply->errorFirst(), reply->errorSecond());
        } catch (const tec::TecRangeError&) {
        }
    }));
    const int chunk = input.isEmpty() ? 1 : 1 + quint8(input[0]) % 64;
    for (qsizetype at = 0; at < input.size(); at += chunk) {
        pair.device().write(input.mid(at, chunk));
        pair.flush();
        QCoreApplication::sendPostedEvents();
    }
    return 0;
}
