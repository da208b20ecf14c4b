// A second program for the window-message and single-copy tests: it listens as a window and
// prints what it receives, posts messages to a window, or holds the single-copy lock.
//
//   norva_ipc_peer listen <class> <caption>    prints "ready", then "<id> <wParam> <lParam>" per
//                                              message; ends after message <stop id> (default 0x464).
//                                              While another program holds the name it prints
//                                              "not listening" and "ready" once it takes it.
//                                              A request to come forward is answered as a main
//                                              window answers it.
//   norva_ipc_peer post <class> <caption> <id> <wParam> <lParam> [<id> <wParam> <lParam> ...]
//   norva_ipc_peer lock <title> [<class> <caption>]
//                                              prints "first" or "second", then holds the lock;
//                                              with a window, a first copy whose window listens
//                                              as with listen (it prints "ready" then)
//
// Each mode ends by itself after a minute at the latest, so a failed test leaves nothing running.
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/singlecopyguard.h"
#include "platform/ipc/windowmessageevent.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {

constexpr quint32 kStopMessage = 0x464;
constexpr int kLifetimeMs = 60000;

class Printer final : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != platform::WindowMessageEvent::eventType())
            return QObject::event(e);
        const auto& m = static_cast<platform::WindowMessageEvent*>(e)->message();
        std::printf("%u %lld %lld\n", m.message, static_cast<long long>(m.wParam), static_cast<long long>(m.lParam));
        std::fflush(stdout);
        if (m.message == platform::SingleCopyGuard::kActivateMessage)
            platform::SingleCopyGuard::answerCameForward(m);
        if (m.message == kStopMessage)
            QCoreApplication::quit();
        return true;
    }
};

int usage()
{
    std::fprintf(stderr, "usage: norva_ipc_peer listen|post|lock ...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    QTimer::singleShot(kLifetimeMs, &app, &QCoreApplication::quit);

    const QString mode = args.at(0);
    Printer printer;
    const auto say = [](const char* state) {
        std::printf("%s\n", state);
        std::fflush(stdout);
    };
    // Takes the window's messages, saying when it does.
    const auto listen = [&](const platform::WindowId& window) {
        auto* endpoint = new platform::MessageEndpoint(window, &printer);
        say(endpoint->listening() ? "ready" : "not listening");
        QObject::connect(endpoint, &platform::MessageEndpoint::problemChanged, &app, [&](const QString& problem) {
            if (problem.isEmpty())
                say("ready");
        });
    };
    if (mode == QLatin1String("listen") && args.size() == 3) {
        listen(platform::WindowId{args.at(1), args.at(2)});
        return app.exec();
    }
    if (mode == QLatin1String("post") && args.size() >= 6 && (args.size() - 3) % 3 == 0) {
        const platform::WindowId to{args.at(1), args.at(2)};
        bool all = true;
        for (int i = 3; i < args.size(); i += 3)
            all = platform::MessageEndpoint::post(to, args.at(i).toUInt(nullptr, 0), args.at(i + 1).toLongLong(),
                                                  args.at(i + 2).toLongLong())
                && all;
        return all ? 0 : 1;
    }
    if (mode == QLatin1String("lock") && (args.size() == 2 || args.size() == 4)) {
        platform::SingleCopyGuard guard(args.at(1));
        const QByteArray said = !guard.refusal().isEmpty() ? "refused: " + guard.refusal().toUtf8()
            : guard.isFirstCopy()                              ? QByteArray("first")
                                                               : QByteArray("second");
        say(said.constData());
        if (args.size() == 4 && guard.isFirstCopy())
            listen(platform::WindowId{args.at(2), args.at(3)});
        return app.exec();
    }
    return usage();
}
