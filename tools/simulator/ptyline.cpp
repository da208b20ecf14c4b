/*
 * Opens a pseudo-terminal, makes it raw and moves bytes through its master side without blocking.
 * Output joins a queue that is written at once as far as the terminal takes it; the rest follows
 * when the write notifier fires. Input is drained on each read notification and passed on in one
 * signal. A failed read closes the line and then reports the hang-up.
 */
#include "tools/simulator/ptyline.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

PtyLine::~PtyLine()
{
    close();
}

void PtyLine::open()
{
    if (isOpen())
        return;
    const QString failure = create();
    if (!failure.isEmpty()) {
        // create() may have failed with one or both descriptors already open. Closing them also
        // makes isOpen() false again, so a later open() can try afresh.
        close();
        emit openFailed(platform::OpenFailure::Unavailable, failure);
        return;
    }
    m_readable = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &PtyLine::onReadable);
    m_writable = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Write);
    // A write notifier fires for as long as the descriptor can take bytes, which would keep the
    // event loop busy. It is enabled only while output is waiting.
    m_writable->setEnabled(false);
    connect(m_writable.get(), &QSocketNotifier::activated, this, &PtyLine::flushOutput);
    addLogEntry(QStringLiteral("Pseudo-terminal ") + m_slavePath);
    emit opened();
}

QString PtyLine::create()
{
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of this process.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return systemError("posix_openpt");
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        return systemError("unlockpt");
    // onReadable() reads until EAGAIN and flushOutput() writes until it; on a blocking descriptor
    // both would hang the event loop.
    if (::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK) != 0)
        return systemError("fcntl");
    char path[128];
    if (::ptsname_r(m_master, path, sizeof path) != 0)
        return systemError("ptsname");
    m_slavePath = QString::fromLocal8Bit(path);
    m_slave = ::open(path, O_RDWR | O_NOCTTY);
    if (m_slave < 0)
        return systemError("open slave");
    termios settings{};
    if (::tcgetattr(m_slave, &settings) != 0)
        return systemError("tcgetattr");
    ::cfmakeraw(&settings);
    if (::tcsetattr(m_slave, TCSANOW, &settings) != 0)
        return systemError("tcsetattr");
    return {};
}

void PtyLine::close()
{
    for (std::unique_ptr<QSocketNotifier>* notifier : {&m_readable, &m_writable})
        if (*notifier) {
            (*notifier)->setEnabled(false);
            notifier->release()->deleteLater(); // we may be inside its own signal
        }
    m_output.clear();
    for (int* fd : {&m_master, &m_slave}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

bool PtyLine::write(QByteArrayView bytes)
{
    if (!isOpen())
        return false;
    const QByteArray copy = bytes.toByteArray();
    m_output += copy;
    emit transmitted(copy);
    flushOutput();
    return true;
}

void PtyLine::flushOutput()
{
    while (!m_output.isEmpty()) {
        const ssize_t n = ::write(m_master, m_output.constData(), static_cast<size_t>(m_output.size()));
        if (n > 0) {
            m_output.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) { // the program is not reading: wait until it does
            m_writable->setEnabled(true);
            return;
        }
        emit lineError(platform::LineError::Undefined, systemError("write"));
        m_output.clear();
    }
    // A slot of transmitted or lineError may have closed the line, and then the notifier is gone.
    if (m_writable)
        m_writable->setEnabled(false);
}

void PtyLine::onReadable()
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        // EIO: no slave open any more; cannot happen while we hold ours, but never spin on it.
        const QString reason = systemError("read");
        // The reason is taken first because close() can change errno. The line is closed before
        // the signals go out, so a slot may open it again at once, and bytes read before the
        // failure are still delivered.
        close();
        if (!bytes.isEmpty())
            emit received(bytes);
        addLogEntry(reason);
        emit hungUp();
        return;
    }
    if (!bytes.isEmpty())
        emit received(bytes);
}

} // namespace sim
