#pragma once
#include "platform/ipc/windowmessage.h"

#include <QEvent>

namespace platform {

// A window message delivered to its window's QObject. It is always posted, so the window
// handles it later from its event loop, as a posted Windows message was.
class WindowMessageEvent final : public QEvent {
public:
    explicit WindowMessageEvent(const WindowMessage& message);

    static QEvent::Type eventType();
    const WindowMessage& message() const { return m_message; }

private:
    WindowMessage m_message;
};

} // namespace platform
