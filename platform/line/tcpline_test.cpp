#include "platform/line/tcpline.h"

#include "platform/clock/delay.h"
#include "platform/line/ticktimer.h"

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace platform;

namespace {

// A socket bound to a free localhost port, held for the test's life: a connect there is
// refused while nothing listens, and no other program (another test running at the same
// time) can take the port meanwhile.
class BoundPort {
public:
    BoundPort()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        m_address.sin_family = AF_INET;
        m_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof m_address;
        m_bound = ::bind(m_socket, address(), length) == 0 && ::getsockname(m_socket, address(), &length) == 0;
    }
    ~BoundPort() { ::close(m_socket); }
    BoundPort(const BoundPort&) = delete;
    BoundPort& operator=(const BoundPort&) = delete;
    bool bound() const { return m_bound; }
    quint16 port() const { return ntohs(m_address.sin_port); }
    int socket() const { return m_socket; }
    sockaddr* address() { return reinterpret_cast<sockaddr*>(&m_address); }

private:
    int m_socket = -1;
    sockaddr_in m_address{};
    bool m_bound = false;
};

// A localhost port whose listener takes no more connections: its backlog is full, so a
// further connect is neither accepted nor refused, like a register that is switched off
// behind a router.
class DeafListener {
public:
    DeafListener()
    {
        ::listen(m_listener.socket(), 0);
        for (int& filler : m_fillers) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, m_listener.address(), sizeof(sockaddr_in));
        }
        ::usleep(50000); // let the fillers take the queue
    }
    ~DeafListener()
    {
        for (int filler : m_fillers)
            ::close(filler);
    }
    quint16 port() const { return m_listener.port(); }

private:
    BoundPort m_listener;
    int m_fillers[3] = {-1, -1, -1};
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
    BoundPort refusing;   // nobody listens there
    ASSERT_TRUE(refusing.bound());

    FakeClock clock;
    TcpLine line("127.0.0.1", refusing.port(), 20, clock);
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
