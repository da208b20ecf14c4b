#include "platform/text/textlines.h"

#include <QIODevice>
#include <algorithm>

namespace platform {

namespace {

constexpr qint64 kBlock = 64 * 1024;

qsizetype nextLineEnd(const QByteArray& bytes, qsizetype from)
{
    for (qsizetype i = from; i < bytes.size(); ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n')
            return i;
    return -1;
}

}  // namespace

TextLines::TextLines(QIODevice& device, qsizetype longest) : m_device(device), m_longest(longest) {}

void TextLines::fill()
{
    // The bytes already taken go before the buffer grows.
    if (m_at > 0) {
        m_buffer.remove(0, m_at);
        m_at = 0;
    }
    const qsizetype had = m_buffer.size();
    m_buffer.resize(had + kBlock);
    const qint64 read = m_device.read(m_buffer.data() + had, kBlock);
    m_buffer.resize(had + std::max<qint64>(read, 0));
    if (read < 0)
        m_error = m_device.errorString();
    if (read <= 0)
        m_ended = true;
}

TextLines::Status TextLines::next()
{
    m_line.clear();
    qsizetype searched = m_at;
    for (;;) {
        const qsizetype end = nextLineEnd(m_buffer, searched);
        // A CR at the end of what is read may be the first half of CR LF.
        if (end >= 0 && !(m_buffer[end] == '\r' && end + 1 == m_buffer.size() && !m_ended)) {
            ++m_number;
            if (end - m_at > m_longest)
                return TooLong;
            m_line = m_buffer.mid(m_at, end - m_at);
            m_at = end + 1;
            m_end = m_buffer[end] == '\n' ? Lf : LoneCr;
            if (m_buffer[end] == '\r' && m_at < m_buffer.size() && m_buffer[m_at] == '\n') {
                ++m_at;
                m_end = CrLf;
            }
            return Line;
        }
        if (m_buffer.size() - m_at > m_longest) {
            ++m_number;
            return TooLong;
        }
        if (m_ended) {
            if (m_at >= m_buffer.size())
                return End;
            ++m_number;
            m_line = m_buffer.mid(m_at);
            m_at = m_buffer.size();
            m_end = EndOfDevice;
            return Line;
        }
        // The search goes on where it stopped (at a trailing CR: that CR again).
        searched = (end >= 0 ? end : m_buffer.size()) - m_at;
        fill();
        if (!m_error.isEmpty())
            return ReadError;
        searched += m_at;
    }
}

}  // namespace platform
