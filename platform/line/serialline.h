#pragma once
#include "platform/ini/inifile.h"
#include "platform/line/line.h"

#include <QSerialPort>
#include <QTimer>

namespace platform {

// Section of the program INI file that maps port names to devices, e.g. "COM2=/dev/ttyUSB0"
// or "Office Modem=/dev/ttyACM0".
inline constexpr auto kSerialPortsSection = "SerialPorts";

// The device a machine's port name stands for: "/dev/..." as it is; a name listed in
// section "SerialPorts" of `settings` (may be null) as listed there (any absolute path, so
// an administrator can point at a socat link); any other "COMn" as "/dev/ttyS<n-1>".
// Empty when the name stands for nothing.
QString serialDevicePath(const QString& portName, const IniFile* settings);

// A serial port on QSerialPort, with RTS raised and no hardware handshake: the registers
// drive no CTS handshake, and the protocols watch CTS themselves.
//
// Qt reports neither parity, framing nor break; read and resource errors (the device went
// away) are reported as an Undefined line error followed by hungUp(). Modem signals are
// read every 100 ms; a device without them (a pseudo-terminal) reports them Unknown. A
// pseudo-terminal cannot carry 7 data bits or parity: asked for them it runs 8N1 and
// writes a log entry saying so.
class SerialLine final : public Line {
    Q_OBJECT

public:
    explicit SerialLine(QString devicePath, QObject* parent = nullptr);
    ~SerialLine() override;

    QString name() const override { return m_path; }
    void open() override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    bool write(QByteArrayView bytes) override;
    qint64 pendingOutput() const override { return m_port.bytesToWrite(); }
    bool setFormat(const LineFormat& format) override;
    ModemSignals modemSignals() const override { return m_signals; }
    bool setDtr(bool on) override;
    bool setRts(bool on) override;

    bool isPseudoTerminal() const;

private:
    bool applyFormat(LineFormat format, QString* reason);
    void pollSignals();
    void onError(QSerialPort::SerialPortError error);

    QString m_path;
    QSerialPort m_port;
    QTimer m_signalPoll;
    ModemSignals m_signals;
};

} // namespace platform
