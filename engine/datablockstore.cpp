/*
 * Keeps the unread bytes as one unbroken run in the array and slides it to the front when a write
 * would pass the end.
 */
#include "engine/datablockstore.h"

#include <cstring>
#include <stdexcept>

void tDataBlockStore::Write(const QByteArray& bytes)
{
    const int n = int(bytes.size());
    if (n > FreeRoom())
        throw std::length_error("A block of " + std::to_string(n) + " bytes does not fit the send store (" +
                                std::to_string(FreeRoom()) + " bytes free)");
    if (n == 0)
        return;
    // With 1500 of 2000 bytes read, a write of 1000 would end at 3000, so the 500 left move to
    // positions 1 to 500 and the write ends at 1500.
    if (m_lastPos + n > kCapacity)
        Compact();
    // Left at 0, the read position would make Read start one byte before m_data.
    if (m_lastPos == 0)
        m_currPos = 1;
    std::memcpy(m_data + m_lastPos, bytes.constData(), size_t(n));
    m_lastPos += n;
    m_count += n;
}

QByteArray tDataBlockStore::Read(int n)
{
    n = std::min(n, m_count);
    if (n <= 0)
        throw std::out_of_range("Read from an empty send store");
    QByteArray bytes(m_data + m_currPos - 1, n);
    m_currPos += n;
    m_count -= n;
    if (m_count == 0) {
        m_currPos = 0;
        m_lastPos = 0;
    }
    return bytes;
}

void tDataBlockStore::Compact()
{
    if (m_count == 0) {
        m_currPos = 0;
        m_lastPos = 0;
        return;
    }
    std::memmove(m_data, m_data + m_currPos - 1, size_t(m_count));
    m_currPos = 1;
    m_lastPos = m_count;
}
