/*
 * Turns window messages into fixed-size frames and back; both directions share the mark and the
 * offsets 4, 8 and 16, so they must change together.
 */
#include "platform/ipc/windowmessage.h"

#include <QtEndian>

namespace platform::wireframe {

namespace {
constexpr char kMark[4] = {'N', 'V', 'W', 'M'};
}

QByteArray encode(const WindowMessage& message)
{
    QByteArray frame(kFrameSize, '\0');
    char* p = frame.data();
    std::copy(std::begin(kMark), std::end(kMark), p);
    qToLittleEndian<quint32>(message.message, p + 4);
    qToLittleEndian<qint64>(message.wParam, p + 8);
    qToLittleEndian<qint64>(message.lParam, p + 16);
    return frame;
}

bool takeFrames(QByteArray& buffer, QList<WindowMessage>& out)
{
    qsizetype used = 0;
    bool good = true;
    // Of 60 bytes, two frames are taken, `used` ends at 48 and 12 bytes stay.
    while (buffer.size() - used >= kFrameSize) {
        const char* p = buffer.constData() + used;
        if (!std::equal(std::begin(kMark), std::end(kMark), p)) {
            good = false;
            break;
        }
        out.append(WindowMessage{qFromLittleEndian<quint32>(p + 4), qFromLittleEndian<qint64>(p + 8),
                                 qFromLittleEndian<qint64>(p + 16)});
        used += kFrameSize;
    }
    // Also reached after a bad mark: the frames before it are already in `out` and must not be
    // taken twice.
    buffer.remove(0, used);
    return good;
}

} // namespace platform::wireframe
