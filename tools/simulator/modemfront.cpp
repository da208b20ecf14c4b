/*
 * Answers a dialler's commands until a dial connects, then watches the bytes of the call for the
 * escape. Both command() and escapes() take bytes in whatever pieces they arrive and keep what is
 * unfinished between calls.
 */
#include "tools/simulator/modemfront.h"

namespace sim {

ModemFront::ModemFront(QList<QByteArray> callAnswers) : m_answers(std::move(callAnswers))
{
    if (m_answers.isEmpty())
        m_answers << "CONNECT 9600";
}

void ModemFront::reset()
{
    // The call count stays, so the next line goes on in the list of answers.
    m_pending.clear();
    m_tail.clear();
}

QByteArray ModemFront::command(const QByteArray& bytes, bool& connected)
{
    connected = false;
    QByteArray out;
    m_pending += bytes;
    for (qsizetype end; !connected && (end = m_pending.indexOf('\r')) >= 0;) {
        const QByteArray line = m_pending.left(end).trimmed().toUpper();
        m_pending.remove(0, end + 1);
        if (line.startsWith("ATD")) {
            // With two answers, the first dial takes index 0, and the second and later ones index
            // 1.
            const QByteArray answer = m_answers.value(std::min<qsizetype>(m_calls, m_answers.size() - 1));
            ++m_calls;
            if (!answer.isEmpty())
                out += "\r\n" + answer + "\r\n";
            connected = answer.startsWith("CONNECT");
        } else if (line.startsWith("AT")) {
            out += "\r\nOK\r\n";
        }
    }
    if (connected)
        m_pending.clear();
    m_tail.clear();
    return out;
}

bool ModemFront::escapes(const QByteArray& bytes)
{
    m_tail = (m_tail + bytes).right(8);
    if (!m_tail.contains("+++"))
        return false;
    m_tail.clear();
    return true;
}

} // namespace sim
