#pragma once
// How a register applies records sent in part (an append, a changes-only send) to a file it
// holds: a record whose key (its first `keyBytes` bytes) the file holds replaces that record
// in its place; the others go after, in the order they came. The records not sent stay.
#include <QByteArray>
#include <QList>

#include <algorithm>

namespace sim {

inline void applyByKey(QList<QByteArray>& held, const QList<QByteArray>& sent, qsizetype keyBytes)
{
    for (const QByteArray& record : sent) {
        const QByteArray key = record.left(keyBytes);
        const auto same = std::find_if(held.begin(), held.end(), [&](const QByteArray& r) { return r.left(keyBytes) == key; });
        if (keyBytes > 0 && same != held.end())
            *same = record;
        else
            held << record;
    }
}

}  // namespace sim
