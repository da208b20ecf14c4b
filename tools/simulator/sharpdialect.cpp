#include "tools/simulator/sharpdialect.h"

#include "tools/simulator/fixture.h"
#include "tools/simulator/link.h"

#include <QTimer>
#include <algorithm>

namespace sim {

QByteArray SharpDialect::check(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    unsigned sum = 0;
    for (char c : text)
        sum += uchar(c);
    unsigned bits = 0;
    while ((1u << bits) <= sum)
        ++bits;
    const unsigned value = ((1u << bits) - sum) & 0xFF;
    return QByteArray::number(value, 16).toUpper().rightJustified(2, '0');
}

void SharpDialect::begin(Link& link)
{
    m_link = &link;
    m_phase = Phase::Idle;
    platform::PacketSpec frames;
    frames.start = QByteArray(1, STX);
    frames.end = QByteArray(1, CR);
    frames.autoEnable = true;
    link.reader().add(frames, [this](const QByteArray& frame) { onFrame(frame); });
    for (char control : {ACK, NAK, EOT}) {
        platform::PacketSpec single;
        single.start = QByteArray(1, control);
        single.autoEnable = true;
        link.reader().add(single, [this](const QByteArray& bytes) { onControl(bytes.at(0)); });
    }
}

void SharpDialect::reply(const QByteArray& bytes)
{
    if (!m_link)
        return;
    if (m_bytesPerSecond <= 0) {
        m_link->send(bytes);
        return;
    }
    if (!m_since.isValid())
        m_since.start();
    const qint64 now = m_since.elapsed();
    m_lineFreeAtMs = std::max(now, m_lineFreeAtMs) + bytes.size() * 1000 / m_bytesPerSecond;
    Link* link = m_link;
    QTimer::singleShot(int(m_lineFreeAtMs - now), &m_guard, [this, link, bytes] {
        if (m_link == link)
            link->send(bytes);
    });
}

void SharpDialect::onFrame(const QByteArray& frame)
{
    if (std::any_of(frame.begin(), frame.end(), [](char c) { return uchar(c) > 0x7F; })) {
        m_link->log(QStringLiteral("Refused a frame with a byte above 0x7F"));
        reply(QByteArray(1, NAK));
        return;
    }
    const qsizetype n = frame.size();
    if (n < 5) {
        reply(QByteArray(1, NAK));
        return;
    }
    const QByteArray text = frame.mid(1, n - 4);
    if (check(text) != frame.mid(n - 3, 2)) {
        m_link->log(QStringLiteral("Bad check"));
        reply(QByteArray(1, NAK));
        return;
    }
    if (text.size() == 10 && text.startsWith(QByteArray(3, EOT)) && text.endsWith(ENQ)) {
        if (m_link->takeNak()) {
            reply(QByteArray(1, NAK));
            return;
        }
        m_phase = Phase::LoggedOn;
        reply(QByteArray(1, ACK));
        return;
    }
    if (m_phase == Phase::Receiving) {
        if (m_link->takeNak()) {
            reply(QByteArray(1, NAK));
            return;
        }
        m_incoming << text.mid(1);   // the PC's sequence digit is not part of the record
        reply(QByteArray(1, ACK));
        return;
    }
    if (m_phase == Phase::LoggedOn) {
        onCommand(text);
        return;
    }
    m_link->log(QStringLiteral("Frame out of turn"));
    reply(QByteArray(1, NAK));
}

void SharpDialect::onCommand(const QByteArray& text)
{
    // "d/CC-SS/F1/.../"
    const QList<QByteArray> parts = text.split('/');
    if (parts.size() < 3 || parts[1].size() != 5 || parts[1].at(2) != '-') {
        reply(QByteArray(1, EOT));   // a command the register does not know
        m_phase = Phase::Idle;
        return;
    }
    if (m_link->takeNak()) {
        reply(QByteArray(1, NAK));
        return;
    }
    m_commands << QString::fromLatin1(text);
    m_command = parts[1].left(2);
    m_fields = parts.mid(2);
    if (m_command == "20" && !m_link->fixture().has(QStringLiteral("file-") + QString::fromLatin1(m_fields.value(0)))) {
        reply(QByteArray(1, EOT));   // no such file here: the status says why
        m_phase = Phase::Idle;
        return;
    }
    m_phase = m_command == "10" ? Phase::Receiving : Phase::Commanded;
    m_incoming.clear();
    reply(QByteArray(1, ACK));
}

void SharpDialect::onControl(char byte)
{
    switch (m_phase) {
    case Phase::Commanded:
        if (byte == EOT)
            startAnswer();
        return;
    case Phase::Sending:
        if (byte == ACK) {
            ++m_sent;
            sendNext();
        } else if (byte == NAK) {
            sendNext();   // the same block again
        }
        return;
    case Phase::Receiving:
        if (byte == EOT) {
            if (!m_incoming.isEmpty()) {
                const QString name = QStringLiteral("file-") + QString::fromLatin1(m_incoming.first().left(2));
                m_link->fixture().setBlocks(name, m_incoming);
                for (const QByteArray& b : m_incoming)
                    m_link->fixture().store(name, b);
            }
            m_phase = Phase::Idle;
        }
        return;
    default: return;
    }
}

void SharpDialect::startAnswer()
{
    Fixture& fixture = m_link->fixture();
    m_outgoing.clear();
    if (m_command == "99") {
        m_outgoing = fixture.has("status") ? fixture.blocks("status").mid(0, 1) : QList<QByteArray>{"00000000"};
    } else if (m_command == "20") {
        const QString file = QString::fromLatin1(m_fields.value(0));
        m_outgoing = fixture.blocks(QStringLiteral("file-") + file);
    } else if (m_command == "90") {
        m_outgoing = fixture.blocks(QStringLiteral("file-alloc"));
    } else {
        // an RJE or consolidation command: the register goes off to do it and says no more
        m_phase = Phase::Idle;
        return;
    }
    m_sent = 0;
    m_seq = 0;
    m_phase = Phase::Sending;
    sendNext();
}

void SharpDialect::sendNext()
{
    if (m_sent >= m_outgoing.size()) {
        reply(QByteArray(1, EOT));
        m_phase = Phase::Idle;
        return;
    }
    const QByteArray text = QByteArray::number((m_seq + m_sent) % 10) + m_outgoing[m_sent];
    reply(block(text));
}

} // namespace sim
