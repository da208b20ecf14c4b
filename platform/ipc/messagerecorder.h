#pragma once
// A window for tests: keeps every window message it is given, in order.

#include "platform/ipc/windowmessageevent.h"

#include <QList>
#include <QObject>

namespace platform {

class MessageRecorder final : public QObject {
public:
    QList<WindowMessage> received;

    bool event(QEvent* e) override
    {
        if (e->type() != WindowMessageEvent::eventType())
            return QObject::event(e);
        received.append(static_cast<WindowMessageEvent*>(e)->message());
        return true;
    }
};

} // namespace platform
