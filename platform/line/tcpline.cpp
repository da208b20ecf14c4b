/*
 * Drives a QTcpSocket through connect, transfer and close, and turns its signals into those of
 * Line. Two flags steer the handlers: m_connecting is set from open() until the connect succeeds,
 * fails or is closed, and m_closing marks an end that is already accounted for, so that it is not
 * reported as a hang-up. The socket's error, the time-out and the connected signal compete to end
 * a connect; the first one clears m_connecting and the others then do nothing.
 */
#include "platform/line/tcpline.h"

#include "platform/clock/tickspeed.h"
#include "platform/line/ticktimer.h"

namespace platform {

TcpLine::TcpLine(QString host, quint16 port, int connectTimeoutTicks, TickClock& clock, QObject* parent)
    : Line(parent), m_host(std::move(host)), m_port(port), m_connectTicks(connectTimeoutTicks),
      m_socket(new QTcpSocket(this)), m_connectTimer(std::make_unique<TickTimer>(clock))
{
    connect(m_connectTimer.get(), &TickTimer::timeout, this, &TcpLine::onConnectTimeout);
    wire();
}

// No connect timer is made here, and open() takes the null timer as the sign that the line cannot
// reconnect. It checks this before it sets m_connecting, so handlers guarded by that flag can use
// the timer unchecked.
TcpLine::TcpLine(QTcpSocket* connected, QObject* parent)
    : Line(parent), m_host(connected->peerAddress().toString()), m_port(connected->peerPort()), m_socket(connected)
{
    m_socket->setParent(this);
    wire();
}

TcpLine::~TcpLine()
{
    // The socket is a child and is deleted by the QObject base after this class's members are
    // gone. Closing then could still signal disconnected, which must not reach handlers of a
    // half-destroyed line.
    m_socket->disconnect(this);
}

void TcpLine::wire()
{
    connect(m_socket, &QTcpSocket::connected, this, &TcpLine::onConnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TcpLine::onError);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpLine::onDisconnected);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &Line::outputTaken);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = m_socket->readAll();
        if (!bytes.isEmpty())
            emit received(bytes);
    });
}

QString TcpLine::name() const
{
    return QStringLiteral("%1:%2").arg(m_host).arg(m_port);
}

bool TcpLine::isOpen() const
{
    // The socket is in its connected state before its signal has been handled; the flag keeps the
    // line closed until onConnected() has run.
    return m_socket->state() == QAbstractSocket::ConnectedState && !m_connecting;
}

void TcpLine::open()
{
    if (m_connecting || isOpen())
        return;
    if (!m_connectTimer) { // an accepted connection cannot be made again
        emit openFailed(OpenFailure::Unavailable, QStringLiteral("The connection from %1 is gone").arg(name()));
        return;
    }
    m_connecting = true;
    m_closing = false;
    addLogEntry(QStringLiteral("Connecting to %1").arg(name()));
    m_connectTimer->start(m_connectTicks);
    m_socket->connectToHost(m_host, m_port);
}

void TcpLine::close()
{
    // Set before the socket is told to disconnect, so that onDisconnected() does not report a
    // hang-up for a close asked for here.
    m_closing = true;
    if (m_connectTimer)
        m_connectTimer->stop();
    m_connecting = false;
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        return;
    m_socket->disconnectFromHost(); // sends what is queued first
    addLogEntry(QStringLiteral("Closed %1").arg(name()));
}

bool TcpLine::write(QByteArrayView bytes)
{
    if (!isOpen())
        return false;
    const QByteArray copy = bytes.toByteArray();
    if (m_socket->write(copy) != copy.size())
        return false;
    emit transmitted(copy);
    return true;
}

void TcpLine::onConnected()
{
    if (!m_connecting)
        return;
    // Cleared before opened() is emitted, so that a handler of that signal finds isOpen() true and
    // can write at once.
    m_connecting = false;
    m_connectTimer->stop();
    addLogEntry(QStringLiteral("Connected to %1").arg(name()));
    emit opened();
}

void TcpLine::onConnectTimeout()
{
    if (!m_connecting)
        return;
    // Three significant digits without trailing zeros: 20 ticks read as 1.1 seconds, 546 as 30.
    failOpen(QStringLiteral("No connection to %1 within %2 seconds")
                 .arg(name())
                 .arg(QString::number(m_connectTicks / kTicksPerSecond, 'g', 3)));
}

void TcpLine::onError(QAbstractSocket::SocketError error)
{
    if (m_connecting) {
        failOpen(QStringLiteral("Cannot connect to %1: %2").arg(name(), m_socket->errorString()));
        return;
    }
    // A close by the peer is left out because onDisconnected() logs it.
    if (error != QAbstractSocket::RemoteHostClosedError)
        addLogEntry(QStringLiteral("Socket error: ") + m_socket->errorString());
}

void TcpLine::onDisconnected()
{
    if (m_closing || m_connecting)
        return;
    m_closing = true;
    addLogEntry(QStringLiteral("%1 closed the connection").arg(name()));
    emit hungUp();
}

void TcpLine::failOpen(const QString& reason)
{
    m_connecting = false;
    m_closing = true; // the abort below is no hang-up
    m_connectTimer->stop();
    m_socket->abort();
    addLogEntry(reason);
    emit openFailed(OpenFailure::Unavailable, reason);
}

} // namespace platform
