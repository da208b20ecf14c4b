/*
 * Runs a simulated register on one line at a time, over a pseudo-terminal, TCP or a line handed
 * in. serve() ends the previous connection, listens to the new line and starts the dialect, or
 * leaves that to the modem front once a call is connected. Outgoing answers pass through reply(),
 * which numbers them and applies the fault plan, and then writeReply(). A null m_line means no
 * connection and a null m_link means no running dialect; the teardown methods test these, so they
 * can be called repeatedly.
 */
#include "tools/simulator/simulatorcore.h"

#include "platform/line/tcpline.h"
#include "tools/simulator/link.h"
#include "tools/simulator/ptyline.h"

#include <QMetaObject>
#include <stdexcept>

namespace sim {

namespace {

QString hexText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

SimulatorCore::SimulatorCore(std::unique_ptr<Dialect> dialect, Fixture fixture, FaultPlan faults,
                             platform::TickClock& clock, QObject* parent)
    : QObject(parent), m_dialect(std::move(dialect)), m_fixture(std::move(fixture)), m_faults(faults),
      m_clock(clock), m_naksLeft(faults.naks)
{
    connect(&m_server, &QTcpServer::newConnection, this, &SimulatorCore::onNewConnection);
}

SimulatorCore::~SimulatorCore()
{
    stop();
}

void SimulatorCore::serve(platform::Line& line, LineKind kind)
{
    endConnection();
    m_line = &line;
    m_kind = kind;
    // A line dropped by the fault plan leaves this set, and reply() would stay silent on the new
    // one.
    m_dropping = false;
    connect(&line, &platform::Line::hungUp, this, &SimulatorCore::endConnection);
    // Connected before the dialect starts, so a request is logged ahead of the answer to it.
    connect(&line, &platform::Line::received, this,
            [this](const QByteArray& bytes) { emit logLine(QStringLiteral("<- ") + hexText(bytes)); });
    if (!line.isOpen())
        line.open();
    emit logLine(QStringLiteral("Connected on %1 (%2)").arg(line.name(), m_dialect->name()));
    if (m_modem) {
        m_modem->reset();
        connect(&line, &platform::Line::received, this, &SimulatorCore::onModemBytes);
    } else {
        startDialect();
    }
    emit connectionStarted();
}

void SimulatorCore::startDialect()
{
    m_link = std::make_unique<Link>(*this, *m_line, m_clock, m_kind);
    m_dialect->begin(*m_link);
}

void SimulatorCore::stopDialect()
{
    if (!m_link)
        return;
    // The dialect was given a reference to the link in begin(), so it has to end before the link
    // is destroyed.
    m_dialect->end();
    m_link.reset();
}

void SimulatorCore::setModem(QList<QByteArray> callAnswers)
{
    // serve() decides whether modem bytes are listened to, so this has to be set before the line
    // is served.
    m_modem = std::make_unique<ModemFront>(std::move(callAnswers));
}

void SimulatorCore::onModemBytes(const QByteArray& bytes)
{
    // A link exists only while a call is up; without one the bytes are modem commands.
    if (m_link) {
        if (!m_modem->escapes(bytes))
            return;   // the register's data
        emit logLine(QStringLiteral("Modem: escape, call over"));
        // Not from inside the register's own reader, which hears these bytes too.
        QMetaObject::invokeMethod(this, [this] {
            // By the time this runs the connection may be over: stopDialect() then does nothing,
            // and the line is tested before the write.
            stopDialect();
            if (m_line)
                m_line->write("\r\nOK\r\n");
        }, Qt::QueuedConnection);
        return;
    }
    bool connected = false;
    const QByteArray answer = m_modem->command(bytes, connected);
    // Written straight to the line, so modem answers take no reply number and meet no faults. The
    // answer goes out before the dialect starts and can send anything of its own.
    if (!answer.isEmpty()) {
        m_line->write(answer);
        emit logLine(QStringLiteral("Modem: ") + QString::fromLatin1(answer.trimmed()).replace(QLatin1String("\r\n"), QLatin1String(" / ")));
    }
    if (connected)
        startDialect();
}

void SimulatorCore::endConnection()
{
    if (!m_line)
        return;
    stopDialect();
    // Removes all handlers serve() connected; a line served again would otherwise be logged and
    // handled twice.
    m_line->disconnect(this);
    m_line = nullptr;
    if (m_tcpLine)
        m_tcpLine.release()->deleteLater(); // we may be inside its own signal
    emit logLine(QStringLiteral("Connection ended"));
    emit connectionEnded();
}

QString SimulatorCore::openPty()
{
    auto pty = std::make_unique<PtyLine>();
    QString failure;
    connect(pty.get(), &platform::Line::openFailed, this,
            [&failure](platform::OpenFailure, const QString& why) { failure = why; });
    pty->open();
    if (!pty->isOpen())
        throw std::runtime_error(failure.toStdString());
    // Only now, with the new terminal open, is the old connection given up, so a failed open
    // leaves it running. It must end before m_pty is replaced, since m_line may point to the old
    // terminal.
    endConnection();
    m_pty = std::move(pty);
    serve(*m_pty);
    return m_pty->name();
}

quint16 SimulatorCore::listenTcp(quint16 port)
{
    // Accepts connections from this machine only. Port 0 lets the system choose, and the number
    // returned is the one in use.
    if (!m_server.listen(QHostAddress::LocalHost, port))
        throw std::runtime_error(
            QStringLiteral("Cannot listen on port %1: %2").arg(port).arg(m_server.errorString()).toStdString());
    return m_server.serverPort();
}

void SimulatorCore::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Has to come before the assignment, which would otherwise delete the old line at once
        // while m_line still points to it. If several sockets are pending, each replaces the one
        // before and the last stays.
        endConnection();
        m_tcpLine = std::make_unique<platform::TcpLine>(socket);
        serve(*m_tcpLine, LineKind::TcpIp);
    }
}

void SimulatorCore::stop()
{
    if (m_line)
        m_line->close();
    // Does nothing if closing the line already ended the connection through hungUp. It must
    // precede the reset of m_pty, which m_line may point to.
    endConnection();
    m_pty.reset();
    m_server.close();
}

void SimulatorCore::reply(const QByteArray& bytes)
{
    if (!m_line || m_dropping)
        return;
    // Numbered before the faults apply, so a withheld reply uses up its number.
    const int number = ++m_replies;
    if (m_faults.silences(number)) {
        emit logLine(QStringLiteral("Reply %1 withheld: %2").arg(number).arg(hexText(bytes)));
        return;
    }
    if (m_faults.delays(number) || !m_late.isEmpty()) {
        // A late reply goes out lateTicks after it was made; what follows it waits its turn
        // and then comes a tick after the one before, each in a write of its own.
        const qint64 due = m_faults.delays(number) ? m_clock.ticks() + m_faults.lateTicks : m_late.last().due + 1;
        // Due times never run backwards. With lateTicks 100, a reply made at tick 1000 is due at
        // 1100 and two followers at 1101 and 1102; another delayed reply made at 1001 would be due
        // at 1101 and is raised to 1102.
        m_late.append({number, bytes, std::max(due, m_late.isEmpty() ? due : m_late.last().due)});
        emit logLine(QStringLiteral("Reply %1 held back").arg(number));
        // Only the first entry starts the timer; sendLateReplies() sets it again for those behind.
        if (m_late.size() == 1)
            sendLateReplies();
        return;
    }
    writeReply(number, bytes);
}

void SimulatorCore::sendLateReplies()
{
    while (!m_late.isEmpty() && m_late.first().due <= m_clock.ticks()) {
        const LateReply late = m_late.takeFirst();
        // Tested for each reply, because writing one may drop the line; the due ones after it are
        // then discarded.
        if (m_line && !m_dropping)
            writeReply(late.number, late.bytes);
    }
    if (m_late.isEmpty())
        return;
    if (!m_lateTimer) {
        m_lateTimer = std::make_unique<platform::TickTimer>(m_clock);
        connect(m_lateTimer.get(), &platform::TickTimer::timeout, this, [this] { sendLateReplies(); });
    }
    m_lateTimer->start(int(m_late.first().due - m_clock.ticks()));
}

void SimulatorCore::writeReply(int number, const QByteArray& bytes)
{
    QByteArray out = bytes;
    if (number == m_faults.corruptReply && !out.isEmpty()) {
        // A negative offset counts from the end: in 7 bytes, -1 is index 6. An offset past either
        // end is clamped to the nearest byte.
        const qsizetype at = m_faults.corruptOffset < 0 ? out.size() + m_faults.corruptOffset : m_faults.corruptOffset;
        const qsizetype index = std::clamp<qsizetype>(at, 0, out.size() - 1);
        out[index] = static_cast<char>(out[index] ^ 0x01);
        emit logLine(QStringLiteral("Reply %1 corrupted at byte %2").arg(number).arg(index));
    }
    const qsizetype piece = m_faults.splitBytes > 0 ? m_faults.splitBytes : out.size();
    // Seven bytes split by 3 go out as 3, 3 and 1. Empty output gives a piece of 0, but the loop
    // does not run then.
    for (qsizetype at = 0; at < out.size(); at += piece)
        m_line->write(out.mid(at, piece));
    emit logLine(QStringLiteral("-> ") + hexText(out));
    if (number == m_faults.dropAfterReply)
        dropLine();
}

void SimulatorCore::setFaults(FaultPlan faults)
{
    // m_replies is left as it is, so the new plan's reply numbers go on from the replies already
    // made: after five, the next is number 6.
    m_faults = faults;
    m_naksLeft = faults.naks;
}

bool SimulatorCore::takeNak()
{
    if (m_naksLeft <= 0)
        return false;
    --m_naksLeft;
    emit logLine(QStringLiteral("Refusing a request (%1 refusals left)").arg(m_naksLeft));
    return true;
}

void SimulatorCore::dropLine()
{
    emit logLine(QStringLiteral("Dropping the line"));
    m_dropping = true; // nothing more goes out on a line that is going
    // After the reply has left: the dialect is still inside its handler.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_line)
                return;
            // endConnection() clears m_line, so the pointer is kept for the close. Ending first
            // also disconnects hungUp, and a TCP line is still alive here because its deletion is
            // deferred.
            platform::Line* line = m_line;
            endConnection();
            line->close();
        },
        Qt::QueuedConnection);
}

} // namespace sim
