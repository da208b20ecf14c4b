/*
 * Joins two line ends through the Qt event queue. A write emits transmitted() at once, then posts
 * a copy of the bytes to the peer, which emits received() if it is open when they arrive. Hang-ups
 * are queued the same way and so follow bytes already posted to that end. Both kinds of call count
 * up in the shared counter when posted and down when run; flush() relies on that balance to know
 * when to stop.
 */
#include "platform/line/memoryline.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace platform {

struct MemoryLine::Shared {
    int inFlight = 0; // queued deliveries not yet made
};

namespace {

// Chains of replies settle in a few rounds; a test that ping-pongs for ever must not hang.
constexpr int kMaxFlushRounds = 100000;

} // namespace

MemoryLine::MemoryLine(QString name, std::shared_ptr<Shared> shared)
    : m_name(std::move(name)), m_shared(std::move(shared))
{
}

void MemoryLine::open()
{
    if (m_failOpen) {
        // Cleared before the signal, so a handler that opens again at once succeeds.
        m_failOpen = false;
        emit openFailed(m_openFailure, m_openFailureReason);
        return;
    }
    m_open = true;
    emit opened();
}

void MemoryLine::close()
{
    m_open = false;
}

bool MemoryLine::write(QByteArrayView bytes)
{
    if (!m_open || m_writeRefused)
        return false;
    // The view may not outlive this call, so the queued delivery keeps its own bytes.
    const QByteArray copy = bytes.toByteArray();
    emit transmitted(copy);
    ++m_shared->inFlight;
    QMetaObject::invokeMethod(
        m_peer,
        [peer = m_peer, shared = m_shared, copy] {
            // Counted down before delivering, so a handler that calls flush() does not wait on the
            // delivery it is running in.
            --shared->inFlight;
            peer->deliver(copy);
        },
        Qt::QueuedConnection);
    return true;
}

void MemoryLine::deliver(const QByteArray& bytes)
{
    if (m_open) // nobody listens on a closed end: the bytes are lost, as on a cable
        emit received(bytes);
}

bool MemoryLine::setDtr(bool on)
{
    if (!m_controlLines)
        return false;
    m_dtr = on;
    return true;
}

bool MemoryLine::setRts(bool on)
{
    if (!m_controlLines)
        return false;
    m_rts = on;
    return true;
}

void MemoryLine::setModemSignals(const ModemSignals& state)
{
    if (state == m_signals)
        return;
    m_signals = state;
    emit modemSignalsChanged(state);
}

void MemoryLine::failNextOpen(OpenFailure failure, const QString& reason)
{
    m_failOpen = true;
    m_openFailure = failure;
    m_openFailureReason = reason;
}

void MemoryLine::raiseLineError(LineError error, const QString& detail)
{
    emit lineError(error, detail);
}

void MemoryLine::dropLine()
{
    if (!m_open)
        return;
    m_open = false;
    emit hungUp();
}

MemoryLinePair::MemoryLinePair()
    : m_shared(std::make_shared<MemoryLine::Shared>()),
      m_host(new MemoryLine(QStringLiteral("memory:host"), m_shared)),
      m_device(new MemoryLine(QStringLiteral("memory:device"), m_shared))
{
    // Plain pointers, as neither end owns the other; the pair keeps both alive.
    m_host->m_peer = m_device.get();
    m_device->m_peer = m_host.get();
}

MemoryLinePair::~MemoryLinePair()
{
    // Deliveries still queued would reach deleted ends.
    QCoreApplication::removePostedEvents(m_host.get());
    QCoreApplication::removePostedEvents(m_device.get());
}

void MemoryLinePair::flush()
{
    // This also runs events posted to other objects on this thread. At the round limit it returns
    // with deliveries still queued.
    for (int round = 0; m_shared->inFlight > 0 && round < kMaxFlushRounds; ++round)
        QCoreApplication::sendPostedEvents();
}

void MemoryLinePair::hangUp()
{
    for (MemoryLine* end : {m_host.get(), m_device.get()}) {
        ++m_shared->inFlight;
        QMetaObject::invokeMethod(
            end,
            [end, shared = m_shared] {
                --shared->inFlight;
                end->dropLine();
            },
            Qt::QueuedConnection);
    }
}

} // namespace platform
