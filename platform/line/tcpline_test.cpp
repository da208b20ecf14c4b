#include "platform/line/tcpline.h"

#include "platform/clock/delay.h"
#include "platform/line/ticktimer.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace platform;

namespace {

// A localhost port whose listener takes no more connections: its backlog is full, so a
// further connect is neither accepted nor refused, like a register that is switched off
// behind a router.
class DeafListener {
public:
    DeafListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(m_listener, 0);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        for (int& filler : m_fillers) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), length);
        }
        ::usleep(50000); // let the fillers take the queue
    }
    ~DeafListener()
    {
        for (int filler : m_fillers)
            ::close(filler);
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_fillers[3] = {-1, -1, -1};
    quint16 m_port = 0;
};

struct Outcome {
    QStringList events;
    void watch(TcpLine& line)
    {
        QObject::connect(&line, &Line::opened, [this] { events << "opened"; });
        QObject::connect(&line, &Line::openFailed, [this](OpenFailure, const QString& why) { events << why; });
    }
};

} // namespace

TEST(TcpLine, AConnectNobodyAnswersTimesOutOnce)
{
    DeafListener deaf;
    FakeClock clock;
    TcpLine line("127.0.0.1", deaf.port(), 20, clock);
    Outcome outcome;
    outcome.watch(line);
    line.open();
    TickTimer::advance(clock, 19);
    EXPECT_TRUE(outcome.events.isEmpty());
    TickTimer::advance(clock, 100);
    EXPECT_EQ(outcome.events, QStringList{QString("No connection to 127.0.0.1:%1 within 1.1 seconds").arg(deaf.port())});
    EXPECT_FALSE(line.isOpen());
}

TEST(TcpLine, ARefusedConnectFailsOnce)
{
    // A port held bound and never listening: a connect there is refused, and no other test
    // running meanwhile can start listening there.
    QTcpSocket refusing;
    ASSERT_TRUE(refusing.bind(QHostAddress::LocalHost));

    FakeClock clock;
    TcpLine line("127.0.0.1", refusing.localPort(), 20, clock);
    Outcome outcome;
    outcome.watch(line);
    line.open();
    // The refusal needs no ticks: the clock stands while it comes, however slowly a busy
    // machine serves the socket, so the time-out cannot overtake it.
    QElapsedTimer waited;
    waited.start();
    while (outcome.events.isEmpty() && waited.elapsed() < 10000)
        pumpEvents();
    ASSERT_EQ(outcome.events.size(), 1);
    EXPECT_TRUE(outcome.events[0].startsWith("Cannot connect to 127.0.0.1")) << outcome.events[0].toStdString();
    TickTimer::advance(clock, 100); // the time-out no longer counts
    EXPECT_EQ(outcome.events.size(), 1);
}
