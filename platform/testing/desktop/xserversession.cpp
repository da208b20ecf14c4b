#include "platform/testing/desktop/xserversession.h"

#include "platform/testing/desktop/desktopmotion.h"
#include "platform/testing/processtree.h"

#include <QByteArray>

#include <X11/Xlib.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform::testing {

namespace {

// The screen holds the tests' 1280 x 800 window whole with the frame a window manager puts
// round it: on a screen of the window's own size the title bar pushed its bottom edge (the
// status bar's Close) off the screen, out of a click's reach. The main window opens centred
// at its first size (800 x 538) and the tests make it 1280 x 800 from there; with openbox's
// frame (1282 x 825) it takes a screen of 1764 x 1112 at least: 1920 x 1200, the common
// screen above that. A run that names its screen in NORVA_TEST_SCREEN ("1280x800") gets
// that one instead: the tests of what a maximized window shows on a laptop's screen.
QByteArray screenSpec()
{
    const QByteArray asked = qgetenv("NORVA_TEST_SCREEN");
    return (asked.isEmpty() ? QByteArray("1920x1200") : asked) + "x24";
}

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
    // A process group of their own. As the test program ends, the kernel sends a group it
    // leaves with no member whose parent lies outside it SIGHUP and SIGCONT when a member is
    // stopped; after a crash's core dump the program's threads end together, and a child
    // handed for a moment to a thread of the program's that ends after it is judged so: a
    // stopped server or window manager in the program's group was continued (and hung up)
    // before its watch could end it as stopped. Their own group's parent is always outside it.
    // A terminal's Ctrl+Z or Ctrl+C reaches the program alone; its watch ends them.
    setpgid(0, 0);
    // The server and the window manager talk to nobody on the test's output, nor read its input.
    const int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, STDIN_FILENO);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepOpen)
            close(fd);
    execvp(args[0], args.data());
    _exit(127);
}

pid_t& theRunningServer()
{
    static pid_t server = 0;
    return server;
}

pid_t& theRunningWindowManager()
{
    static pid_t windowManager = 0;
    return windowManager;
}

// Ends `pid` with what it started, as soon as it can: a window manager held at a box is
// continued, and one that has not ended a few seconds after it was asked (openbox waits on its
// font thread while that sleeps on a lock) is killed, saying so.
void endChild(pid_t& pid)
{
    if (pid <= 0)
        return;
    std::vector<Process> tree{processNow(pid)};
    for (const Process& process : descendantsOf(pid))
        tree.push_back(process);
    if (const std::string killed = endProcesses(tree); !killed.empty())
        std::fprintf(stderr, "the test desktop did not end when asked:%s\n", killed.c_str());
    waitpid(pid, nullptr, 0);
    pid = 0;
}

bool exited(pid_t pid)
{
    return waitpid(pid, nullptr, WNOHANG) == pid;
}

// The display number the server writes to `fd` once it listens ("-displayfd"), as long as
// the server (with the keyboard compiler it runs) moves; empty, with `why`, when it does not.
QByteArray readDisplayNumber(int fd, pid_t server, QString& why)
{
    QByteArray number;
    bool whole = false;
    bool ended = false;
    const DesktopWait read = waitWhileMoving(
        [&] {
            pollfd ready{fd, POLLIN, 0};
            while (poll(&ready, 1, 0) == 1) {
                char c = 0;
                const ssize_t n = ::read(fd, &c, 1);
                if (n == 1 && c == '\n')
                    return whole = true;
                if (n == 1)
                    number += c;
                else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                    return ended = true;
            }
            return ended = exited(server);
        },
        false);
    if (whole)
        return number;
    why = ended ? QStringLiteral("it ended") : QString::fromStdString(read.stopped);
    return {};
}

// True once a window manager owns the screen's manager selection (ICCCM's WM_S0).
bool windowManagerRunning(Display* d)
{
    return XGetSelectionOwner(d, XInternAtom(d, "WM_S0", False)) != 0;
}

// True when a window mapped on `d` is taken into a frame before the desktop falls still
// for `stillMs` (the window manager did nothing with it).
bool framedBeforeStill(Display* d, int stillMs)
{
    const Window root = DefaultRootWindow(d);
    const Window probe = XCreateSimpleWindow(d, root, 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(d, probe);
    XFlush(d);
    const bool framed = waitWhileMoving(
                            [&] {
                                Window rootBack = 0, parent = 0, *children = nullptr;
                                unsigned count = 0;
                                if (!XQueryTree(d, probe, &rootBack, &parent, &children, &count))
                                    return false;
                                if (children)
                                    XFree(children);
                                return parent != root;
                            },
                            false, stillMs)
                            .done;
    XDestroyWindow(d, probe);
    XSync(d, False);
    return framed;
}

// A window manager owns the screen before it has finished starting, and a window mapped
// then may never be managed (nor shown): it counts as started once a window mapped afresh
// is framed. A probe it left alone is followed by another, as long as it moves and runs.
bool windowManagerStarted(const QByteArray& display, pid_t windowManager, QString& why)
{
    Display* d = XOpenDisplay(display.constData());
    if (!d) {
        why = QStringLiteral("the X server took no connection");
        return false;
    }
    constexpr int kProbeLeftAloneMs = 500;
    bool ended = false;
    const DesktopWait started = waitWhileMoving(
        [&] {
            if (exited(windowManager))
                return ended = true;
            return windowManagerRunning(d) && framedBeforeStill(d, kProbeLeftAloneMs);
        },
        false);
    XCloseDisplay(d);
    if (ended || !started)
        why = ended ? QStringLiteral("it ended") : QString::fromStdString(started.stopped);
    return started && !ended;
}

} // namespace

XServerSession::~XServerSession()
{
    theRunningWindowManager() = 0;
    theRunningServer() = 0;
    endChild(m_windowManager);
    endChild(m_server);
}

pid_t XServerSession::runningServer()
{
    return theRunningServer();
}

pid_t XServerSession::runningWindowManager()
{
    return theRunningWindowManager();
}

bool XServerSession::start(const QString& windowManager, QString& error)
{
    if (!startServer(error))
        return false;
    qputenv("DISPLAY", m_display.toUtf8());
    // The server of this run only: an authority file of the user's names another.
    qunsetenv("XAUTHORITY");
    // No session bus either. With none named, libdbus forks to start one for this display as
    // the first widget gets its text (Qt's accessibility bridge asks for the bus): a child of
    // the test program that can stick before its exec under the sanitizers, and a bus that
    // outlives the test. An address under /dev/null, where nothing can listen, asks for none.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus");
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
    m_server = spawn({"Xvfb", "-displayfd", QByteArray::number(pipeFds[1]), "-screen", "0", screenSpec(), "-nolisten",
                      "tcp", "-noreset"},
                     pipeFds[1]);
    close(pipeFds[1]);
    QString why;
    const QByteArray number = readDisplayNumber(pipeFds[0], m_server, why);
    close(pipeFds[0]);
    if (number.isEmpty()) {
        error = QStringLiteral("Xvfb did not start: %1 (is the xvfb package installed? scripts/install-deps installs it)")
                    .arg(why);
        endChild(m_server);
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
    theRunningServer() = m_server;
    return true;
}

bool XServerSession::startWindowManager(const QString& program, QString& error)
{
    m_windowManager = spawn({program.toUtf8(), "--sm-disable"});
    QString why;
    if (!windowManagerStarted(m_display.toUtf8(), m_windowManager, why)) {
        error = QStringLiteral("the window manager %1 did not start on %2: %3").arg(program, m_display, why);
        return false;
    }
    theRunningWindowManager() = m_windowManager;
    return true;
}

} // namespace platform::testing
