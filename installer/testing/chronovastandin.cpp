// A stand-in for Chronova in the uninstall's tests: it takes the scheduler's window messages
// on its program folder, as Chronova does, and ends when asked to ("end your program"), or,
// started with "--deaf", ignores the request as a hung scheduler would.
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/ipc/windowmessageevent.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

class StandIn final : public QObject {
public:
    explicit StandIn(bool deaf) : m_deaf(deaf) {}
    bool event(QEvent* e) override
    {
        if (e->type() != platform::WindowMessageEvent::eventType())
            return QObject::event(e);
        if (!m_deaf && static_cast<platform::WindowMessageEvent*>(e)->message().message == platform::scheduler::kCloseProgram)
            QCoreApplication::quit();
        return true;
    }

private:
    bool m_deaf;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    StandIn window(app.arguments().contains(QStringLiteral("--deaf")));
    platform::MessageEndpoint endpoint(platform::scheduler::schedulerWindow(), &window);
    if (!endpoint.listening())
        return 2;
    // Tells the test it listens.
    std::puts("listening");
    std::fflush(stdout);
    return app.exec();
}
