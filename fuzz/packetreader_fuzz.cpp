// Bytes from a register cut into packets: the first bytes choose three packets (start,
// end, size, what they keep) and how the rest arrives; the reader must never hang or read
// outside its bytes, and must refuse a change that would leave a packet with no end.
#include "fuzz/fuzztarget.h"
#include "platform/clock/fakeclock.h"
#include "platform/line/memoryline.h"
#include "platform/line/packetreader.h"
#include "platform/line/ticktimer.h"

#include <stdexcept>

namespace {

struct Input {
    QByteArray rest;
    uchar take()
    {
        if (rest.isEmpty())
            return 0;
        const uchar c = uchar(rest[0]);
        rest.remove(0, 1);
        return c;
    }
    QByteArray take(int n)
    {
        const QByteArray part = rest.left(n);
        rest.remove(0, part.size());
        return part;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::needApplication();
    Input in{fuzz::bytes(data, size)};
    platform::FakeClock clock;
    platform::MemoryLinePair pair;
    pair.host().open();
    pair.device().open();
    platform::PacketReader reader(pair.host(), clock);
    int delivered = 0;
    QList<int> ids;
    for (int i = 0; i < 3; ++i) {
        const uchar shape = in.take();
        platform::PacketSpec spec;
        spec.start = in.take(shape & 3);
        spec.end = in.take((shape >> 2) & 3);
        spec.size = (shape & 0x10) ? in.take() : 0;
        spec.includeStrings = shape & 0x20;
        spec.autoEnable = shape & 0x40;
        spec.dleStuffed = shape & 0x80;
        spec.timeoutTicks = in.take() & 7;
        spec.maxLength = 1 + in.take() * 16;
        try {
            // Start and end strings (at most three bytes each) may come on top of the length.
            ids << reader.add(spec, [&delivered, longest = spec.maxLength + 6](const QByteArray& packet) {
                fuzz::require(packet.size() <= longest, "a packet within its length");
                ++delivered;
            });
        } catch (const std::invalid_argument&) {
        }
    }
    while (!in.rest.isEmpty()) {
        const uchar step = in.take();
        if (!ids.isEmpty()) {
            const int id = ids[step % ids.size()];
            try {
                switch ((step >> 4) & 7) {
                case 0: reader.enable(id); break;
                case 1: reader.disable(id); break;
                case 2: reader.setEnd(id, in.take(step & 3)); break;
                case 3: reader.setSize(id, int(step & 0xF) - 2); break;
                case 4: platform::TickTimer::advance(clock, step & 0xF); break;
                default: break;
                }
            } catch (const std::invalid_argument&) {
                const platform::PacketSpec spec = reader.spec(id);
                fuzz::require(!spec.start.isEmpty() || !spec.end.isEmpty() || spec.size > 0, "a refused change left the packet whole");
            }
        }
        pair.device().write(in.take(1 + (step & 0x1F)));
        pair.flush();
        QCoreApplication::sendPostedEvents();
    }
    return 0;
}
