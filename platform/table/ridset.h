#pragma once
// A set of row ids, asked once for every row a walk reads. Row ids are small and dense in
// practice (SQLite hands out the next one above the largest), so they go into a bitmap;
// the rare id past its reach goes into a hash.

#include <QSet>
#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace platform {

class RidSet {
public:
    // False when `rid` was in the set already.
    bool insert(qint64 rid)
    {
        if (!inBitmap(rid))
            return sparseInsert(rid);
        const auto word = size_t(rid >> 6);
        if (word >= m_bits.size())
            m_bits.resize(std::max(word + 1, m_bits.size() * 2), 0);
        const quint64 bit = quint64(1) << (rid & 63);
        if (m_bits[word] & bit)
            return false;
        m_bits[word] |= bit;
        return true;
    }

    bool contains(qint64 rid) const
    {
        if (!inBitmap(rid))
            return m_sparse.contains(rid);
        const auto word = size_t(rid >> 6);
        return word < m_bits.size() && (m_bits[word] >> (rid & 63)) & 1;
    }

    void remove(qint64 rid)
    {
        if (!inBitmap(rid)) {
            m_sparse.remove(rid);
            return;
        }
        const auto word = size_t(rid >> 6);
        if (word < m_bits.size())
            m_bits[word] &= ~(quint64(1) << (rid & 63));
    }

    void clear()
    {
        m_bits.clear();
        m_sparse.clear();
    }

private:
    static constexpr qint64 kBitmapReach = qint64(1) << 26;   // 8 MB of bits at most

    static bool inBitmap(qint64 rid) { return rid >= 0 && rid < kBitmapReach; }
    bool sparseInsert(qint64 rid)
    {
        if (m_sparse.contains(rid))
            return false;
        m_sparse.insert(rid);
        return true;
    }

    std::vector<quint64> m_bits;
    QSet<qint64> m_sparse;
};

}  // namespace platform
