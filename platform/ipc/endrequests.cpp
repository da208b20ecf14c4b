#include "platform/ipc/endrequests.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kCaught[] = {SIGTERM, SIGHUP, SIGINT};

// The write end of the live catcher's pipe, for the handler (which may do only what is safe
// in a signal handler: write and alarm).
volatile sig_atomic_t requestFd = -1;

void onRequest(int signalNumber)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    if (requestFd >= 0)
        (void)!::write(requestFd, &number, 1);
    ::alarm(EndRequests::kGraceSeconds);
    errno = saved;
}

} // namespace

EndRequests::EndRequests(QObject* parent) : QObject(parent)
{
    if (requestFd >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0)
        return;
    requestFd = m_fds[1];
    struct sigaction action = {};
    action.sa_handler = onRequest;
    sigemptyset(&action.sa_mask);
    // Once caught, the next request of the same kind ends the program at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signalNumber : kCaught)
        ::sigaction(signalNumber, &action, nullptr);
    m_notifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndRequests::readRequests);
}

EndRequests::~EndRequests()
{
    if (!m_notifier)
        return;
    for (const int signalNumber : kCaught)
        ::signal(signalNumber, SIG_DFL);
    ::alarm(0);   // ended in time
    requestFd = -1;
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void EndRequests::readRequests()
{
    unsigned char number = 0;
    while (::read(m_fds[0], &number, 1) == 1)
        emit endRequested(number);
}

} // namespace platform
