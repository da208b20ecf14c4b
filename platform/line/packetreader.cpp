/*
 * Cuts the bytes a line receives into packets and passes them to the packets' handlers. Bytes
 * gather in m_buffer, and scan() repeats step() until it can get no further: with no packet under
 * way, step() looks for the earliest start string of an enabled packet, otherwise it tries to
 * complete the packet named by m_collecting. A packet's bytes stay in the buffer until it is
 * complete, too long or timed out. Handlers may change packets, serve events or destroy the
 * reader, so state is settled before they are called and m_alive is asked after.
 */
#include "platform/line/packetreader.h"

#include "platform/line/ticktimer.h"

#include <QMetaObject>
#include <stdexcept>

namespace platform {

namespace {

constexpr qsizetype kMaxHeld = 64 * 1024;
constexpr char kWildcard = '?';
constexpr char kDle = 0x10;
constexpr qsizetype kLoggedBytes = 64;

enum class Fit { None, Partial, Full };

// How `pattern` fits the bytes from `pos` on; Partial when the bytes end before it does.
Fit fitAt(const QByteArray& bytes, qsizetype pos, const QByteArray& pattern)
{
    // With the pattern "AB?", "AB" is Partial, "ABx" is Full and "AC" is None. An empty pattern is
    // Full anywhere, so a packet without a start string begins at the next byte.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pos + i >= bytes.size())
            return Fit::Partial;
        if (pattern[i] != kWildcard && pattern[i] != bytes[pos + i])
            return Fit::None;
    }
    return Fit::Full;
}

QString hexText(const QByteArray& bytes)
{
    QString text = QString::fromLatin1(bytes.left(kLoggedBytes).toHex(' ').toUpper());
    if (bytes.size() > kLoggedBytes)
        text += QStringLiteral(" ...");
    return text;
}

} // namespace

struct PacketReader::Packet {
    int id = 0;
    PacketSpec spec;
    PacketHandler onPacket;
    TimeoutHandler onTimeout;
    bool enabled = false;
    std::unique_ptr<TickTimer> timer;
};

struct PacketReader::Match {
    Fit fit = Fit::None;
    qsizetype pos = 0;
    int id = -1;
};

PacketReader::PacketReader(Line& line, TickClock& clock, QObject* parent)
    : QObject(parent), m_line(line), m_clock(clock)
{
    connect(&line, &Line::received, this, &PacketReader::onReceived);
}

PacketReader::~PacketReader()
{
    *m_alive = false;
}

// A packet with no start, end or size could never end: the reader would loop on it.
void PacketReader::check(const PacketSpec& spec)
{
    if (spec.start.isEmpty() && spec.end.isEmpty() && spec.size <= 0 && !spec.chunks)
        throw std::invalid_argument("a packet needs a start string, an end string or a size");
    if (spec.size < 0 || spec.timeoutTicks < 0 || spec.maxLength <= 0)
        throw std::invalid_argument("packet size, time-out and maximum length cannot be negative");
}

int PacketReader::add(const PacketSpec& spec, PacketHandler onPacket, TimeoutHandler onTimeout)
{
    check(spec);
    auto p = std::make_unique<Packet>();
    // The id is the index in m_packets, so packet() depends on entries staying where they were
    // added.
    p->id = static_cast<int>(m_packets.size());
    p->spec = spec;
    p->onPacket = std::move(onPacket);
    p->onTimeout = std::move(onTimeout);
    p->timer = std::make_unique<TickTimer>(m_clock);
    connect(p->timer.get(), &TickTimer::timeout, this, [this, id = p->id] { this->onTimeout(id); });
    m_packets.push_back(std::move(p));
    // The scan this leads to is queued, so no handler runs before the caller has the id.
    if (spec.autoEnable)
        enable(m_packets.back()->id);
    return m_packets.back()->id;
}

PacketReader::Packet& PacketReader::packet(int id)
{
    if (id < 0 || id >= static_cast<int>(m_packets.size()))
        throw std::out_of_range("no such packet");
    return *m_packets[static_cast<size_t>(id)];
}

const PacketReader::Packet& PacketReader::packet(int id) const
{
    return const_cast<PacketReader*>(this)->packet(id);
}

void PacketReader::enable(int id)
{
    Packet& p = packet(id);
    p.enabled = true;
    // A packet enabled for one use is timed from here. An autoEnable packet may wait for any
    // length of time, so it is timed only once its start has been seen. Zero ticks mean no
    // time-out.
    if (!p.spec.autoEnable && p.spec.timeoutTicks > 0)
        p.timer->start(p.spec.timeoutTicks);
    scheduleScan();
}

void PacketReader::disable(int id)
{
    Packet& p = packet(id);
    p.enabled = false;
    p.timer->stop();
    if (m_collecting == id) {
        m_collecting = -1; // its bytes go back to the others
        scheduleScan();
    }
}

void PacketReader::disableAll()
{
    for (auto& p : m_packets)
        disable(p->id);
}

bool PacketReader::isEnabled(int id) const
{
    return packet(id).enabled;
}

void PacketReader::setEnd(int id, const QByteArray& end)
{
    // Changed and checked on a copy, so a throw leaves the packet as it was. Bytes already held
    // may satisfy the new end, hence the scan.
    PacketSpec changed = packet(id).spec;
    changed.end = end;
    check(changed);
    packet(id).spec = changed;
    scheduleScan();
}

void PacketReader::setSize(int id, int size)
{
    PacketSpec changed = packet(id).spec;
    changed.size = size;
    check(changed);
    packet(id).spec = changed;
    scheduleScan();
}

PacketSpec PacketReader::spec(int id) const
{
    return packet(id).spec;
}

void PacketReader::flush()
{
    m_buffer.clear();
    m_collecting = -1;
}

void PacketReader::onReceived(const QByteArray& bytes)
{
    m_buffer += bytes;
    scan();
}

void PacketReader::scheduleScan()
{
    if (m_scanScheduled)
        return;
    m_scanScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so a change made by a handler during this scan queues another.
            m_scanScheduled = false;
            scan();
        },
        Qt::QueuedConnection);
}

void PacketReader::scan()
{
    // A handler that waits serving events may receive more bytes; they are appended and
    // taken by this loop once the handler returns, never by a second loop inside it.
    if (m_scanning)
        return;
    m_scanning = true;
    // This copy outlives the reader. Once a handler has destroyed the reader, no member may be
    // touched, not even m_scanning.
    const std::shared_ptr<bool> alive = m_alive;
    while (step())
        if (!*alive)
            return;
    m_scanning = false;
}

bool PacketReader::step()
{
    if (m_collecting >= 0)
        return collect(packet(m_collecting));
    if (m_buffer.isEmpty())
        return false;

    const bool anyEnabled = std::any_of(m_packets.begin(), m_packets.end(), [](const auto& p) { return p->enabled; });
    if (!anyEnabled) {
        // Bytes are held for a packet enabled later, and the oldest go first: 65636 held bytes
        // lose 100 to fit into 65536.
        if (m_buffer.size() > kMaxHeld)
            drop(m_buffer.size() - kMaxHeld, QStringLiteral("no packet enabled to take them"));
        return false;
    }

    const Match match = earliestStart();
    if (match.fit == Fit::None) {
        drop(m_buffer.size(), QStringLiteral("no enabled packet starts with them"));
        return false;
    }
    if (match.pos > 0)
        drop(match.pos, QStringLiteral("no enabled packet starts with them"));
    if (match.fit == Fit::Partial)
        return false;

    Packet& p = packet(match.id);
    m_collecting = p.id;
    armTimer(p);
    return true;
}

PacketReader::Match PacketReader::earliestStart() const
{
    for (qsizetype pos = 0; pos < m_buffer.size(); ++pos) {
        Match full;
        // Starting at -1 lets an empty start string, of length 0, count as found. At equal lengths
        // the packet added first wins.
        qsizetype fullLength = -1;
        qsizetype partialLength = -1;
        for (const auto& p : m_packets) {
            if (!p->enabled)
                continue;
            const qsizetype length = p->spec.start.size();
            switch (fitAt(m_buffer, pos, p->spec.start)) {
            case Fit::Full:
                if (length > fullLength) {
                    full = {Fit::Full, pos, p->id};
                    fullLength = length;
                }
                break;
            // With starts "A" and "AB" and only "A" held, 2 beats 1 and the reader waits; if the
            // bytes become "AC", the packet starting with "A" gets them.
            case Fit::Partial: partialLength = std::max(partialLength, length); break;
            case Fit::None: break;
            }
        }
        // A longer start still arriving may yet win over a shorter one that fits now.
        if (partialLength > fullLength)
            return {Fit::Partial, pos, -1};
        if (full.fit == Fit::Full)
            return full;
    }
    return {};
}

bool PacketReader::collect(Packet& p)
{
    const PacketSpec& spec = p.spec;
    const qsizetype startLength = spec.start.size();
    qsizetype length = -1;
    if (spec.chunks) {
        length = std::min<qsizetype>(m_buffer.size(), spec.maxLength);
    } else if (!spec.end.isEmpty()) {
        // The search begins behind the start string, so equal start and end strings do not match
        // the same bytes.
        for (qsizetype k = startLength; k < m_buffer.size() && length < 0; ++k) {
            // Of DLE DLE ETX the pair is skipped, so its second DLE is not taken with ETX for an
            // end. The pair reaches the handler still doubled.
            if (spec.dleStuffed && m_buffer[k] == kDle && k + 1 < m_buffer.size() && m_buffer[k + 1] == kDle) {
                ++k; // a doubled DLE is data
                continue;
            }
            const Fit fit = fitAt(m_buffer, k, spec.end);
            if (fit == Fit::Full)
                length = k + spec.end.size();
            else if (fit == Fit::Partial)
                break;
        }
    } else if (spec.size > 0) {
        // The size counts the start string: 10 with a 2-byte start leaves 8 bytes when strings are
        // not included. A size below the start's length is raised to it.
        const qsizetype wanted = std::max<qsizetype>(spec.size, startLength);
        if (m_buffer.size() >= wanted)
            length = wanted;
    } else {
        // Only a start string is given here, and check() has made sure it is not empty, so the
        // packet takes at least one byte.
        length = startLength;
    }

    // Not complete yet: with a maxLength of 100 the reader waits at 100 bytes and gives up all of
    // them at 101.
    if (length < 0) {
        if (m_buffer.size() <= spec.maxLength)
            return false;
        length = m_buffer.size();
    }
    if (length > spec.maxLength) {
        m_collecting = -1;
        drop(length, QStringLiteral("packet %1 longer than %2 bytes").arg(p.id).arg(spec.maxLength));
        return true;
    }

    QByteArray data = m_buffer.left(length);
    m_buffer.remove(0, length);
    if (!spec.includeStrings)
        data = data.mid(startLength, data.size() - startLength - spec.end.size());
    // Done before the handler, which may enable the packet again; switching it off afterwards
    // would undo that.
    finish(p);
    const PacketHandler handler = p.onPacket; // the handler may change the packet
    if (handler)
        call([&handler, &data] { handler(data); });
    return true;
}

void PacketReader::finish(Packet& p)
{
    m_collecting = -1;
    p.timer->stop();
    if (!p.spec.autoEnable)
        p.enabled = false;
}

void PacketReader::armTimer(Packet& p)
{
    if (p.spec.timeoutTicks > 0)
        p.timer->start(p.spec.timeoutTicks);
}

void PacketReader::onTimeout(int id)
{
    Packet& p = packet(id);
    if (!p.enabled)
        return;
    // The held bytes begin with this packet, so they go with it. If it has not started, the bytes
    // are not its own and stay.
    if (m_collecting == id) {
        m_collecting = -1;
        drop(m_buffer.size(), QStringLiteral("packet %1 timed out before its end").arg(id));
    } else {
        m_line.addLogEntry(QStringLiteral("Packet %1 timed out").arg(id));
    }
    if (!p.spec.autoEnable)
        p.enabled = false;
    const TimeoutHandler handler = p.onTimeout;
    const std::shared_ptr<bool> alive = m_alive;
    if (handler)
        call(handler);
    if (*alive)
        scheduleScan();
}

void PacketReader::drop(qsizetype count, const QString& why)
{
    if (count <= 0)
        return;
    m_line.addLogEntry(QStringLiteral("Dropped %1 bytes, %2: %3").arg(count).arg(why, hexText(m_buffer.left(count))));
    m_buffer.remove(0, count);
}

void PacketReader::call(const std::function<void()>& handler)
{
    const std::shared_ptr<bool> alive = m_alive;
    QString failure;
    // An exception must not get out: it would leave scan() with m_scanning still true, and later
    // scans would return at once.
    try {
        handler();
        return;
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown exception");
    }
    // The handler may have destroyed the reader before it threw.
    if (*alive) {
        m_line.addLogEntry(QStringLiteral("Packet handler failed: ") + failure);
        emit handlerFailed(failure);
    }
}

} // namespace platform
