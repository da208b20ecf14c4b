/*
 * Makes a phone call through a modem on another line and then passes bytes to and from that port.
 * m_phase decides how each port signal, response line and time-out is taken: open() leads from
 * Idle through Opening, Initializing and Dialing to Connected, and endCall() leads back. One timer
 * serves whichever phase is waiting. The set of port names is shared by the modem lines of the
 * program, so a name claimed in open() has to be given up through release() on each way back to
 * Idle.
 */
#include "platform/line/modemline.h"

#include "platform/clock/tickspeed.h"
#include "platform/line/ticktimer.h"

#include <QRegularExpression>
#include <QSet>

namespace platform {

namespace {

// The modem devices this program has in use: two sessions must not dial on one modem.
QSet<QString>& portsInUse()
{
    // Keyed by port name, so two Line objects with the same name count as one modem.
    static QSet<QString> ports;
    return ports;
}

bool isCallFailure(const QString& response)
{
    static const QStringList failures{QStringLiteral("BUSY"),        QStringLiteral("NO CARRIER"),
                                      QStringLiteral("NO DIALTONE"), QStringLiteral("NO DIAL TONE"),
                                      QStringLiteral("NO ANSWER"),   QStringLiteral("ERROR"),
                                      QStringLiteral("DELAYED"),     QStringLiteral("BLACKLISTED")};
    for (const QString& failure : failures)
        if (response.startsWith(failure))
            return true;
    return false;
}

qsizetype firstLineEnd(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n')
            return i;
    return -1;
}

} // namespace

ModemLine::ModemLine(Line& port, QString phone, ModemSettings settings, TickClock& clock, QObject* parent)
    : Line(parent), m_port(&port), m_phone(std::move(phone)), m_settings(std::move(settings)),
      m_timer(std::make_unique<TickTimer>(clock))
{
    connect(m_timer.get(), &TickTimer::timeout, this, &ModemLine::onTimeout);
    connect(m_port, &Line::opened, this, &ModemLine::onPortOpened);
    connect(m_port, &Line::openFailed, this, &ModemLine::onPortOpenFailed);
    connect(m_port, &Line::received, this, &ModemLine::onPortReceived);
    connect(m_port, &Line::hungUp, this, &ModemLine::onPortHungUp);
    connect(m_port, &Line::modemSignalsChanged, this, &ModemLine::onPortSignals);
    connect(m_port, &Line::transmitted, this, &Line::transmitted);
    connect(m_port, &Line::logEntry, this, &Line::logEntry);
    // Errors before Connected are not passed on: until then the bytes are talk with the modem, not
    // data.
    connect(m_port, &Line::lineError, this, [this](LineError error, const QString& detail) {
        if (m_phase == Phase::Connected)
            emit lineError(error, detail);
    });
}

ModemLine::~ModemLine()
{
    // Disconnected first, so a signal raised by closing the port cannot reach an object that is
    // being destroyed.
    m_port->disconnect(this);
    m_port->close();
    release();
}

std::optional<QByteArray> ModemLine::dialString(const QString& phone)
{
    static const QRegularExpression punctuation(QStringLiteral("[\\s\\-./()]"));
    static const QRegularExpression dialable(QStringLiteral("^[0-9*#,WwPpTt!@]+$"));
    QString number = phone;
    // Blanks go first, carriage returns among them: "555\rATZ" becomes "555ATZ", and the A and Z
    // then make it fail. What passes is plain ASCII, so toLatin1() loses nothing.
    number.remove(punctuation);
    if (!dialable.match(number).hasMatch())
        return std::nullopt;
    return number.toLatin1();
}

void ModemLine::open()
{
    if (m_phase == Phase::HangingUp)
        endCall();
    if (m_phase != Phase::Idle)
        return;
    // Checked before anything is claimed or opened; handleResponse() relies on it when it
    // dereferences dialString() without a test.
    if (!dialString(m_phone)) {
        const QString reason = QStringLiteral("Not a phone number the modem can dial: \"%1\"").arg(m_phone);
        addLogEntry(reason);
        emit openFailed(OpenFailure::Unavailable, reason);
        return;
    }
    if (portsInUse().contains(name())) {
        const QString reason = QStringLiteral("The modem on %1 is in use").arg(name());
        addLogEntry(reason);
        emit openFailed(OpenFailure::Unavailable, reason);
        return;
    }
    portsInUse().insert(name());
    // Marks the name as ours. A line refused above does not set it, so its release() cannot free a
    // modem that another line is using.
    m_holdsPort = true;
    // Set before the port is opened, as its opened() or openFailed() may come within the call and
    // would be ignored in another phase.
    m_phase = Phase::Opening;
    m_response.clear();
    m_skipLineFeed = false;
    m_port->open();
}

void ModemLine::onPortOpened()
{
    if (m_phase != Phase::Opening)
        return;
    m_port->setDtr(true); // a modem set to hang up on DTR drop needs it raised to dial
    m_phase = Phase::Initializing;
    emit status(QStringLiteral("Initializing modem"));
    command(m_settings.init);
    m_timer->start(m_settings.answerTicks);
}

void ModemLine::onPortOpenFailed(OpenFailure, const QString& reason)
{
    if (m_phase != Phase::Opening)
        return;
    release();
    m_phase = Phase::Idle;
    emit openFailed(OpenFailure::Unavailable, reason);
}

void ModemLine::command(const QByteArray& text)
{
    addLogEntry(QStringLiteral("Modem command: ") + QString::fromLatin1(text));
    m_port->write(text + '\r');
}

void ModemLine::onPortReceived(const QByteArray& bytes)
{
    if (m_phase == Phase::Connected) {
        QByteArray data = bytes;
        // The "\n" of the CONNECT line may come in a later block than its "\r"; it is taken off
        // only at the front of the first block after CONNECT.
        if (m_skipLineFeed && data.startsWith('\n'))
            data.remove(0, 1);
        m_skipLineFeed = false;
        if (!data.isEmpty())
            emit received(data);
        return;
    }
    if (m_phase == Phase::Idle || m_phase == Phase::Opening)
        return;
    m_response += bytes;
    // A reply "\r\nOK\r\n" comes apart into blank, blank, OK and blank; a line without its end
    // stays in m_response for the next block.
    for (;;) {
        const qsizetype end = firstLineEnd(m_response);
        if (end < 0)
            return;
        const QString response = QString::fromLatin1(m_response.left(end)).trimmed();
        const bool endedByReturn = m_response[end] == '\r';
        m_response.remove(0, end + 1);
        if (response.isEmpty() || response.startsWith(QStringLiteral("AT"), Qt::CaseInsensitive))
            continue; // blank lines and the echo of our own command
        handleResponse(response);
        // What follows CONNECT in the same block is already data: from "CONNECT 9600\r\nHEL" the
        // rest is "\nHEL", and "HEL" is passed on. An empty rest leaves the line feed to be
        // skipped in the next block.
        if (m_phase == Phase::Connected) {
            QByteArray data = std::exchange(m_response, {});
            if (endedByReturn && data.startsWith('\n'))
                data.remove(0, 1);
            m_skipLineFeed = endedByReturn && data.isEmpty();
            if (!data.isEmpty())
                emit received(data);
            return;
        }
        if (m_phase == Phase::Idle)
            return;
    }
}

void ModemLine::handleResponse(const QString& response)
{
    addLogEntry(QStringLiteral("Modem: ") + response);
    switch (m_phase) {
    case Phase::Initializing:
        if (response == QStringLiteral("OK")) {
            m_phase = Phase::Dialing;
            emit status(QStringLiteral("Dialing ") + m_phone);
            command((m_settings.pulseDialing ? "ATDP" : "ATDT") + *dialString(m_phone));
            m_timer->start(m_settings.connectTicks);
        } else if (response.startsWith(QStringLiteral("ERROR"))) {
            emit status(response);
            fail(OpenFailure::Unavailable,
                 QStringLiteral("The modem refused \"%1\"").arg(QString::fromLatin1(m_settings.init)));
        }
        return;
    case Phase::Dialing:
        emit status(response);
        if (response.startsWith(QStringLiteral("CONNECT"))) {
            m_timer->stop();
            m_phase = Phase::Connected;
            emit opened();
        } else if (isCallFailure(response)) {
            fail(OpenFailure::CallFailed, response);
        }
        return;
    case Phase::HangingUp:
        // The step is 2 only once ATH0 has been sent, so an OK that answers "+++" does not close
        // the port early.
        if (response == QStringLiteral("OK") && m_hangUpStep == 2)
            hangUpStep();
        return;
    default:
        return;
    }
}

void ModemLine::onTimeout()
{
    switch (m_phase) {
    case Phase::Initializing: fail(OpenFailure::Unavailable, QStringLiteral("No answer from the modem")); return;
    case Phase::Dialing:
        fail(OpenFailure::CallFailed, QStringLiteral("No connection within %1 seconds")
                                          .arg(QString::number(m_settings.connectTicks / kTicksPerSecond, 'g', 3)));
        return;
    case Phase::HangingUp: hangUpStep(); return;
    default: return;
    }
}

void ModemLine::fail(OpenFailure failure, const QString& reason)
{
    // Port and name are given up first, so a handler of openFailed() finds the line idle and may
    // dial again.
    endCall();
    addLogEntry(reason);
    emit openFailed(failure, reason);
}

// Back to idle from any phase: a modem still dialling is stopped by any character.
void ModemLine::endCall()
{
    // Reports no outcome itself: callers emit hungUp() or openFailed() afterwards, or neither when
    // close() asked for the end.
    m_timer->stop();
    if (m_phase == Phase::Dialing)
        m_port->write("\r");
    m_port->close();
    release();
    m_phase = Phase::Idle;
}

void ModemLine::onPortHungUp()
{
    switch (m_phase) {
    case Phase::Connected:
        endCall();
        emit hungUp();
        return;
    case Phase::Initializing:
    case Phase::Dialing: fail(OpenFailure::Unavailable, QStringLiteral("The modem port went away")); return;
    case Phase::HangingUp: endCall(); return;
    default: return;
    }
}

void ModemLine::onPortSignals(ModemSignals state)
{
    emit modemSignalsChanged(state);
    // Signal changes are passed on in every phase, but only a definite Off of DCD while connected
    // ends the call; Unknown does not.
    if (m_phase != Phase::Connected || state.dcd != SignalState::Off)
        return;
    addLogEntry(QStringLiteral("Carrier lost"));
    emit status(QStringLiteral("NO CARRIER"));
    endCall();
    emit hungUp();
}

void ModemLine::close()
{
    switch (m_phase) {
    case Phase::Idle:
    case Phase::HangingUp: return;
    case Phase::Connected:
        addLogEntry(QStringLiteral("Hanging up"));
        // With DTR dropped the port can be closed now. Otherwise the slower escape follows, during
        // which isOpen() is already false and write() refuses, which keeps the line silent for the
        // guard time.
        if (m_port->setDtr(false)) {
            endCall();
            return;
        }
        m_phase = Phase::HangingUp;
        m_hangUpStep = 0;
        m_response.clear();
        m_timer->start(m_settings.guardTicks);
        return;
    default: // still opening: give up the call
        endCall();
        return;
    }
}

// The escape needs a guard time of silence before and after "+++"; then ATH0 and its OK
// (or the answer time) end the call.
void ModemLine::hangUpStep()
{
    // The step counts up on each entry: 0 sends "+++", 1 sends ATH0, 2 ends the call. With the
    // default settings that is 20 + 20 ticks and then at most 55 for the OK.
    switch (m_hangUpStep++) {
    case 0:
        m_port->write("+++");
        m_timer->start(m_settings.guardTicks);
        return;
    case 1:
        command("ATH0");
        m_timer->start(m_settings.answerTicks);
        return;
    default: endCall(); return;
    }
}

bool ModemLine::write(QByteArrayView bytes)
{
    return m_phase == Phase::Connected && m_port->write(bytes);
}

void ModemLine::release()
{
    // Does nothing when the name is not held, so the destructor can call it in any phase.
    if (m_holdsPort) {
        portsInUse().remove(name());
        m_holdsPort = false;
    }
}

} // namespace platform
