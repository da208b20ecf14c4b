#pragma once
#include "platform/clock/tickclock.h"
#include "platform/line/line.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class TickTimer;

// One kind of packet a protocol waits for. In `start` and `end` a "?" matches any one byte
// (so a literal "?" cannot be matched); matching is case-sensitive.
struct PacketSpec {
    QByteArray start;             // empty: the packet starts on any byte
    QByteArray end;               // the packet ends after this string ...
    int size = 0;                 // ... else after this many bytes, start string included ...
                                  // ... else with the start string itself
    int timeoutTicks = 0;         // 0: no time-out (see PacketReader)
    bool includeStrings = true;   // deliver the start and end strings with the data
    bool autoEnable = false;      // stays enabled after a match; else disabled until enable()
    bool dleStuffed = false;      // a doubled DLE (0x10 0x10) in the data never begins the end
    int maxLength = 4096;         // a longer packet is dropped (whole packets go into 4 KiB blocks)
    bool chunks = false;          // takes whatever bytes are held, up to maxLength at a time: a
                                  // stream its protocol frames itself (by a length field)
};

// Cuts the bytes arriving on one line (which must outlive the reader) into the packets a
// protocol has enabled:
// - While no packet is enabled, bytes are held (up to 64 KiB, oldest dropped) for later.
// - With packets enabled, the earliest start match in the held bytes wins; of several
//   packets matching there, the one with the longer start string, then the one added first.
//   A start string cut off at the end of the bytes so far waits for the next bytes.
// - The winning packet owns the bytes up to its end; no other packet sees them. Bytes in
//   front of the match can start no enabled packet and are dropped (with a log entry).
// - A packet's time-out runs from enable() and again from the moment its start matched; for
//   an auto-enabled packet only from its start. On time-out the bytes it collected are
//   dropped, it calls its time-out handler and is disabled (an auto-enabled one re-arms).
// - Handlers run from the line's received() or a timer, never inside enable(): enabling a
//   packet only schedules a look at the held bytes. An exception out of a handler is caught
//   here (Qt must never see it) and reported by handlerFailed().
class PacketReader : public QObject {
    Q_OBJECT

public:
    using PacketHandler = std::function<void(const QByteArray& packet)>;
    using TimeoutHandler = std::function<void()>;

    explicit PacketReader(Line& line, TickClock& clock = SystemTickClock::instance(), QObject* parent = nullptr);
    ~PacketReader() override;

    // Adds a packet, disabled unless autoEnable is set; returns its id. Throws
    // std::invalid_argument for a packet that could never end (no start, end or size) or a
    // negative size or time-out.
    int add(const PacketSpec& spec, PacketHandler onPacket, TimeoutHandler onTimeout = {});

    void enable(int id);
    void disable(int id);
    void disableAll();
    bool isEnabled(int id) const;

    // Changes a packet's end string or size (protocols size a body from its header). Throws
    // std::invalid_argument, leaving the packet as it was, for a change add() would refuse.
    void setEnd(int id, const QByteArray& end);
    void setSize(int id, int size);
    PacketSpec spec(int id) const;

    // Drops the held bytes and whatever a packet has collected.
    void flush();
    QByteArray held() const { return m_buffer; }

signals:
    void handlerFailed(const QString& what);

private:
    struct Packet;
    struct Match;

    static void check(const PacketSpec& spec);
    Packet& packet(int id);
    const Packet& packet(int id) const;
    void onReceived(const QByteArray& bytes);
    void scheduleScan();
    void scan();
    bool step(); // one packet delivered or bytes dropped; false: wait for more bytes
    bool collect(Packet& p);
    Match earliestStart() const;
    void armTimer(Packet& p);
    void onTimeout(int id);
    void finish(Packet& p);
    void drop(qsizetype count, const QString& why);
    void call(const std::function<void()>& handler);

    Line& m_line;
    TickClock& m_clock;
    std::vector<std::unique_ptr<Packet>> m_packets;
    QByteArray m_buffer;
    int m_collecting = -1; // id of the packet that owns the front of m_buffer
    bool m_scanScheduled = false;
    bool m_scanning = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform
