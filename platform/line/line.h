#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <functional>

namespace platform {

// A modem-status line as the port reports it. Devices without such lines (a pseudo-terminal,
// a TCP socket, a USB adapter that does not wire them) report Unknown, and callers count
// Unknown as on: a register protocol that waits for CTS must not stall on a line that
// cannot show it.
enum class SignalState : quint8 { Off, On, Unknown };

constexpr bool countsAsOn(SignalState state)
{
    return state != SignalState::Off;
}

struct ModemSignals {
    SignalState cts = SignalState::Unknown;
    SignalState dsr = SignalState::Unknown;
    SignalState dcd = SignalState::Unknown;

    friend bool operator==(const ModemSignals&, const ModemSignals&) = default;
};

enum class Parity : quint8 { None, Odd, Even };

struct LineFormat {
    int baud = 9600;
    int dataBits = 8; // 7 or 8
    Parity parity = Parity::None;
    int stopBits = 1; // 1 or 2

    friend bool operator==(const LineFormat&, const LineFormat&) = default;
};

// Text such as "9600 7O1".
QString formatText(const LineFormat& format);

// Line errors with the numbers the communications window shows. Qt's serial port reports
// neither parity, framing nor break, so real ports only raise Undefined; the in-memory line
// can raise any of them for tests.
enum class LineError : int {
    Break = -1,
    Undefined = 0,
    BufferOverrun = 1,
    UartOverrun = 2,
    Parity = 3,
    Framing = 4,
    Cts = 5,
    Dsr = 6,
    Rlsd = 7,
    XmitQueueFull = 8,
};

// "Buffer overrun", "UART overrun", "parity", "framing", "CTS", "DSR", "RLSD",
// "Xmit Queue full"; "Break" for a break; "Undefined" otherwise.
QString lineErrorText(LineError error);

// Why a line did not open. Unavailable: the device could not be used at all (missing, busy,
// in use by another session, a modem that never answered). CallFailed: a modem took the
// call and it did not connect (busy, no carrier, no dial tone ...).
enum class OpenFailure : quint8 { Unavailable, CallFailed };

// One communications line: a serial port, a dial-up modem, a TCP connection or an
// in-memory line for tests. Every event arrives on the thread that owns the line.
//
// open() reports its outcome by opened() or openFailed(), possibly before it returns (a
// serial port opens at once; a modem or a socket later). A line the other side drops emits
// hungUp() and is closed from then on; close() itself emits nothing.
class Line : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The device as shown in logs: "/dev/ttyS0", "10.0.0.5:6001", ...
    virtual QString name() const = 0;

    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Queues bytes for sending; false when the line is not open or refuses them (the caller
    // fails its job). The bytes are reported by transmitted() once handed to the device.
    virtual bool write(QByteArrayView bytes) = 0;

    // Bytes written but not yet sent.
    virtual qint64 pendingOutput() const { return 0; }

    // The format in force. A line without a format (TCP) keeps the last one asked for.
    virtual LineFormat format() const { return m_format; }

    // Asks for a format; applied at once when open, else at open. Returns false when the
    // device refused it (the previous format stays). A device that cannot carry it at all,
    // such as a pseudo-terminal asked for 7 data bits, falls back to 8N1 with a log entry.
    virtual bool setFormat(const LineFormat& format);

    virtual ModemSignals modemSignals() const { return {}; }

    // Raise or drop DTR / RTS. False where the device has no such line.
    virtual bool setDtr(bool on) { return false; }
    virtual bool setRts(bool on) { return false; }

    // An entry for the port's event log; nothing goes on the line.
    void addLogEntry(const QString& text) { emit logEntry(text); }

    // While on, the port trace shows how many bytes went each way, not the bytes: the
    // transfer carries secrets (sign-on or access codes).
    void setTraceRedacted(bool on) { m_traceRedacted = on; }
    bool traceRedacted() const { return m_traceRedacted; }

signals:
    void opened();
    void openFailed(platform::OpenFailure failure, const QString& reason);
    void hungUp();
    void received(const QByteArray& bytes);
    void transmitted(const QByteArray& bytes);
    // The device took queued bytes: pendingOutput() fell (a sender waiting for room goes on).
    void outputTaken();
    void lineError(platform::LineError error, const QString& detail);
    void modemSignalsChanged(platform::ModemSignals state);
    // Progress of an opening line, as a person would read it ("Dialing 5551234", "BUSY").
    void status(const QString& text);
    void logEntry(const QString& text);

protected:
    LineFormat m_format;

private:
    bool m_traceRedacted = false;
};

// How the next opening of `line` ended, told once to `outcome` (on `context`'s thread; not
// at all once `context` is gone): `opened`, or not and why. Later openings are not told.
using OpeningOutcome = std::function<void(bool opened, const QString& reason)>;
void onNextOpening(Line& line, QObject* context, OpeningOutcome outcome);

} // namespace platform
