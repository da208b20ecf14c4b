/*
 * Finds the device behind a port name and runs it as a Line on top of QSerialPort. open() applies
 * the stored format, raises RTS and takes a first reading of the modem signals, which decides
 * whether they are polled at all. Bytes and errors then arrive through QSerialPort's signals.
 * QSerialPort keeps its last error until it is cleared, so the methods here clear it after use;
 * otherwise the next poll would take it for its own.
 */
#include "platform/line/serialline.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

namespace {

constexpr int kSignalPollMs = 100;

SignalState stateOf(QSerialPort::PinoutSignals pins, QSerialPort::PinoutSignal pin)
{
    return pins.testFlag(pin) ? SignalState::On : SignalState::Off;
}

QSerialPort::Parity qtParity(Parity parity)
{
    switch (parity) {
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::None: break;
    }
    return QSerialPort::NoParity;
}

} // namespace

QString serialDevicePath(const QString& portName, const IniFile* settings)
{
    const QString name = portName.trimmed();
    if (name.isEmpty())
        return {};
    if (name.startsWith(QLatin1Char('/'))) {
        // A name typed into a machine row reaches devices, nothing else.
        const QString clean = QDir::cleanPath(name);
        // Tested after cleaning, so "/dev/../tmp/x" counts as "/tmp/x" and gives an empty path.
        return clean.startsWith(QStringLiteral("/dev/")) ? clean : QString();
    }
    if (settings) {
        const QString mapped = settings->readString(QString::fromLatin1(kSerialPortsSection), name).trimmed();
        // A listed name is settled here: a relative path gives nothing and does not fall through
        // to the COM rule below.
        if (!mapped.isEmpty())
            return QDir::isAbsolutePath(mapped) ? QDir::cleanPath(mapped) : QString();
    }
    static const QRegularExpression comName(QStringLiteral("^COM([1-9][0-9]{0,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comName.match(name);
    if (!match.hasMatch())
        return {};
    // COM ports count from 1 and ttyS devices from 0, so "COM3" becomes "/dev/ttyS2". The pattern
    // admits 1 to 999, so "COM0" has no device.
    return QStringLiteral("/dev/ttyS%1").arg(match.captured(1).toInt() - 1);
}

SerialLine::SerialLine(QString devicePath, QObject* parent) : Line(parent), m_path(std::move(devicePath))
{
    connect(&m_port, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = m_port.readAll();
        if (!bytes.isEmpty())
            emit received(bytes);
    });
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLine::onError);
    m_signalPoll.setInterval(kSignalPollMs);
    connect(&m_signalPoll, &QTimer::timeout, this, &SerialLine::pollSignals);
}

SerialLine::~SerialLine()
{
    // m_port is destroyed only after this body has run. With its signals cut off, nothing it emits
    // while closing can reach a half-destroyed SerialLine.
    m_port.disconnect(this);
}

bool SerialLine::isPseudoTerminal() const
{
    // socat and the simulator hand out links to /dev/pts/N.
    return QFileInfo(m_path).canonicalFilePath().startsWith(QStringLiteral("/dev/pts/"));
}

void SerialLine::open()
{
    if (m_port.isOpen())
        return;
    if (m_path.isEmpty()) {
        emit openFailed(OpenFailure::Unavailable, QStringLiteral("No device for this port"));
        return;
    }
    m_port.setPortName(m_path);
    if (!m_port.open(QIODevice::ReadWrite)) {
        // The text has to be taken before clearError(), which resets it.
        const QString reason = QStringLiteral("Cannot open %1: %2").arg(m_path, m_port.errorString());
        m_port.clearError();
        emit openFailed(OpenFailure::Unavailable, reason);
        return;
    }
    QString reason;
    if (!applyFormat(m_format, &reason)) {
        m_port.close();
        emit openFailed(OpenFailure::Unavailable, reason);
        return;
    }
    setRts(true);
    // Back to the initial state, so the first reading after a reopen is compared with that and not
    // with the last session. If it differs, modemSignalsChanged() goes out before opened().
    m_signals = {};
    pollSignals();
    addLogEntry(QStringLiteral("Opened %1 at %2").arg(m_path, formatText(m_format)));
    emit opened();
}

void SerialLine::close()
{
    m_signalPoll.stop();
    if (m_port.isOpen()) {
        m_port.close();
        addLogEntry(QStringLiteral("Closed %1").arg(m_path));
    }
}

// True means that QSerialPort has accepted all the bytes, not that they have left the port;
// pendingOutput() tells how many still wait. transmitted() is emitted at the same point.
bool SerialLine::write(QByteArrayView bytes)
{
    if (!m_port.isOpen())
        return false;
    const QByteArray copy = bytes.toByteArray();
    if (m_port.write(copy) != copy.size())
        return false;
    emit transmitted(copy);
    return true;
}

bool SerialLine::setFormat(const LineFormat& format)
{
    if (!m_port.isOpen()) {
        // A closed port cannot check the format, so it is only stored. If the device refuses it
        // later, open() reports openFailed().
        m_format = format;
        return true;
    }
    QString reason;
    if (applyFormat(format, &reason))
        return true;
    addLogEntry(reason);
    applyFormat(m_format, nullptr); // back to what worked
    return false;
}

// Takes the format by value because it may have to change it. m_format gets the result, and only
// on success: 7 data bits with even parity on a pseudo-terminal is stored as 8 without parity, and
// after a refusal m_format still holds the previous format for setFormat() to restore.
bool SerialLine::applyFormat(LineFormat format, QString* reason)
{
    if (isPseudoTerminal() && (format.dataBits != 8 || format.parity != Parity::None)) {
        addLogEntry(QStringLiteral("A pseudo-terminal cannot carry %1; using 8 data bits, no parity")
                        .arg(formatText(format)));
        format.dataBits = 8;
        format.parity = Parity::None;
    }
    // Stops at the first setting refused, so those before it may already be in force. Data bits
    // other than 7 count as 8, stop bits other than 2 as one.
    const bool ok = m_port.setBaudRate(format.baud)
                    && m_port.setDataBits(format.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8)
                    && m_port.setParity(qtParity(format.parity))
                    && m_port.setStopBits(format.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop)
                    && m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        if (reason)
            *reason = QStringLiteral("%1 refused %2: %3").arg(m_path, formatText(format), m_port.errorString());
        m_port.clearError();
        return false;
    }
    m_format = format;
    return true;
}

bool SerialLine::setDtr(bool on)
{
    const bool ok = m_port.isOpen() && m_port.setDataTerminalReady(on);
    // A device without this line leaves an error behind. Unless it is cleared, pollSignals() would
    // find it and stop polling. The same holds for setRts(), which open() calls just before the
    // first poll.
    m_port.clearError();
    return ok;
}

bool SerialLine::setRts(bool on)
{
    const bool ok = m_port.isOpen() && m_port.setRequestToSend(on);
    m_port.clearError();
    return ok;
}

void SerialLine::pollSignals()
{
    if (!m_port.isOpen())
        return;
    const QSerialPort::PinoutSignals pins = m_port.pinoutSignals();
    if (m_port.error() != QSerialPort::NoError) {
        // No modem lines on this device: stay Unknown and stop asking.
        m_port.clearError();
        m_signalPoll.stop();
        return;
    }
    const ModemSignals now{stateOf(pins, QSerialPort::ClearToSendSignal), stateOf(pins, QSerialPort::DataSetReadySignal),
                           stateOf(pins, QSerialPort::DataCarrierDetectSignal)};
    // Started only after a reading has succeeded, so a device without modem lines is asked once
    // per open() and never polled.
    if (!m_signalPoll.isActive())
        m_signalPoll.start();
    if (now == m_signals)
        return;
    m_signals = now;
    emit modemSignalsChanged(now);
}

void SerialLine::onError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError: {
        // Further errors after the loss find the port closed and end here, so a loss is reported
        // once.
        if (!m_port.isOpen())
            return;
        // The device went away (a pty whose other end closed repeats this for ever).
        const QString detail = m_port.errorString();
        m_signalPoll.stop();
        m_port.clearError();
        // Closed before the signals go out, so their receivers already see isOpen() as false.
        m_port.close();
        addLogEntry(QStringLiteral("Line lost: ") + detail);
        emit lineError(LineError::Undefined, detail);
        emit hungUp();
        return;
    }
    case QSerialPort::WriteError:
        // A failed write does not count as a lost device: the port stays open and no hungUp()
        // follows.
        emit lineError(LineError::Undefined, m_port.errorString());
        m_port.clearError();
        return;
    default:
        return; // open errors are reported by open(); unsupported operations by their caller
    }
}

} // namespace platform
