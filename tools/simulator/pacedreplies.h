#pragma once
// A register's replies held back as long as their bytes take on a line of a given rate (960
// bytes a second for 9600 baud), as a real register's UART would; without a rate they go at
// once. Pending replies die with the object, and one whose link has gone is dropped.
#include "tools/simulator/link.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace sim {

class PacedReplies {
public:
    void setBytesPerSecond(int rate) { m_rate = rate; }

    // `bytes` came in from the other side, at pseudo-terminal speed: the register answers no
    // sooner than they would have taken to arrive at the rate.
    void received(qsizetype bytes)
    {
        if (m_rate <= 0)
            return;
        if (!m_since.isValid())
            m_since.start();
        m_freeAtMs = std::max(m_since.elapsed(), m_freeAtMs) + bytes * 1000 / m_rate;
    }

    // `current` is the dialect's link as it stands when the reply is due.
    void send(Link* const& current, const QByteArray& bytes)
    {
        if (!current)
            return;
        if (m_rate <= 0) {
            current->send(bytes);
            return;
        }
        if (!m_since.isValid())
            m_since.start();
        const qint64 now = m_since.elapsed();
        m_freeAtMs = std::max(now, m_freeAtMs) + bytes.size() * 1000 / m_rate;
        Link* link = current;
        QTimer::singleShot(int(m_freeAtMs - now), &m_guard, [&current, link, bytes] {
            if (current == link)
                link->send(bytes);
        });
    }

private:
    int m_rate = 0;
    QElapsedTimer m_since;
    qint64 m_freeAtMs = 0;   // when the paced line has sent what it was given
    QObject m_guard;
};

} // namespace sim
