/*
 * Wraps a copy of a WindowMessage in a QEvent that has its own registered type.
 */
#include "platform/ipc/windowmessageevent.h"

namespace platform {

WindowMessageEvent::WindowMessageEvent(const WindowMessage& message) : QEvent(eventType()), m_message(message) {}

QEvent::Type WindowMessageEvent::eventType()
{
    // Registered once, on first use: a second registerEventType call would give a different
    // number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace platform
