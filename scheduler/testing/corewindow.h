#pragma once
// The scheduler's window as tests stand it up without widgets: it takes norvapoll's messages
// under the window's name and hands them to the core, as TfrmChronovaMain does.
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/ipc/windowmessageevent.h"
#include "scheduler/chronovacore.h"

#include <QObject>

class CoreWindow final : public QObject {
public:
    // `reach`: OtherPrograms when norvapoll is another program.
    explicit CoreWindow(ChronovaCore& core,
                        platform::MessageEndpoint::Reach reach = platform::MessageEndpoint::Reach::ThisProgram)
        : m_core(core), m_endpoint(platform::scheduler::schedulerWindow(), this, reach)
    {
    }
    bool event(QEvent* e) override
    {
        if (e->type() != platform::WindowMessageEvent::eventType())
            return QObject::event(e);
        m_core.WndProc(static_cast<platform::WindowMessageEvent*>(e)->message());
        return true;
    }

private:
    ChronovaCore& m_core;
    platform::MessageEndpoint m_endpoint;
};
