#pragma once
// The bytes a line carries both ways, counted as they pass: what a benchmark at a line's rate
// measures its bound by.
#include "platform/line/line.h"

namespace platform {

class WireCount {
public:
    explicit WireCount(Line& line)
    {
        QObject::connect(&line, &Line::received, &m_guard, [this](const QByteArray& b) { bytes += b.size(); });
        QObject::connect(&line, &Line::transmitted, &m_guard, [this](const QByteArray& b) { bytes += b.size(); });
    }

    qint64 bytes = 0;

private:
    QObject m_guard;
};

} // namespace platform
