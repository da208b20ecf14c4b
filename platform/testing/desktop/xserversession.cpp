#include "platform/testing/desktop/xserversession.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QThread>

#include <X11/Xlib.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform::testing {

namespace {

constexpr int kStartTimeoutMs = 20000;

// Runs `argv` as a child that dies with this program, so a crashed test leaves no server behind.
pid_t spawn(const std::vector<QByteArray>& argv, int keepOpen = -1)
{
    std::vector<char*> args;
    for (const QByteArray& a : argv)
        args.push_back(const_cast<char*>(a.constData()));
    args.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child != 0)
        return child;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        _exit(1);
    // The server and the window manager talk to nobody on the test's output.
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepOpen)
            close(fd);
    execvp(args[0], args.data());
    _exit(127);
}

void stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

bool exited(pid_t pid)
{
    return waitpid(pid, nullptr, WNOHANG) == pid;
}

// The display number the server writes to `fd` once it listens ("-displayfd").
QByteArray readDisplayNumber(int fd, pid_t server)
{
    QByteArray number;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    char c = 0;
    while (!deadline.hasExpired()) {
        const ssize_t n = read(fd, &c, 1);
        if (n == 1 && c == '\n')
            return number;
        if (n == 1)
            number += c;
        else if (n == 0 || (errno != EINTR && errno != EAGAIN) || exited(server))
            return {};
    }
    return {};
}

// True once a window manager owns the screen's manager selection (ICCCM's WM_S0).
bool windowManagerRunning(const QByteArray& display)
{
    Display* d = XOpenDisplay(display.constData());
    if (!d)
        return false;
    const bool owned = XGetSelectionOwner(d, XInternAtom(d, "WM_S0", False)) != 0;
    XCloseDisplay(d);
    return owned;
}

} // namespace

XServerSession::~XServerSession()
{
    stop(m_windowManager);
    stop(m_server);
}

bool XServerSession::start(const QString& windowManager, QString& error)
{
    if (!startServer(error))
        return false;
    qputenv("DISPLAY", m_display.toUtf8());
    // The server of this run only: an authority file of the user's names another.
    qunsetenv("XAUTHORITY");
    return windowManager == QLatin1String("none") || startWindowManager(windowManager, error);
}

bool XServerSession::startServer(QString& error)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = QStringLiteral("no pipe for the X server's display number");
        return false;
    }
    // Xvfb picks a display no other server holds, so test programs run side by side.
    m_server = spawn({"Xvfb", "-displayfd", QByteArray::number(pipeFds[1]), "-screen", "0", "1280x800x24", "-nolisten",
                      "tcp", "-noreset"},
                     pipeFds[1]);
    close(pipeFds[1]);
    const QByteArray number = readDisplayNumber(pipeFds[0], m_server);
    close(pipeFds[0]);
    if (number.isEmpty()) {
        error = QStringLiteral("Xvfb did not start (is the xvfb package installed? scripts/install-deps installs it)");
        stop(m_server);
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
    return true;
}

bool XServerSession::startWindowManager(const QString& program, QString& error)
{
    m_windowManager = spawn({program.toUtf8(), "--sm-disable"});
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!windowManagerRunning(m_display.toUtf8())) {
        if (deadline.hasExpired() || exited(m_windowManager)) {
            m_windowManager = 0;
            error = QStringLiteral("the window manager %1 did not start on %2").arg(program, m_display);
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

} // namespace platform::testing
