#pragma once
#include "platform/clock/tickclock.h"
#include "platform/line/line.h"

#include <memory>
#include <optional>

namespace platform {

class TickTimer;

struct ModemSettings {
    QByteArray init = "ATE0V1";  // echo off, result codes as words
    bool pulseDialing = false;   // ATDP instead of ATDT
    int answerTicks = 55;        // a command must be answered within about 3 s
    int connectTicks = 1092;     // a call must connect within about 60 s
    int guardTicks = 20;         // silence around the "+++" escape, about 1.1 s
};

// A Hayes-compatible modem on a serial port that dials the register. open() opens the
// port, sends the init string and dials; it reports opened() on CONNECT, or
// openFailed(Unavailable) when the port cannot be opened, is in use by another modem line
// of this program, or the modem does not answer, and openFailed(CallFailed) on BUSY, NO
// CARRIER, NO DIALTONE, NO ANSWER, ERROR or no connection in time. Every modem response is
// also a status(). Once connected the line carries data; a carrier that drops (DCD off) or
// a port that goes away is a hang-up. close() hangs up by dropping DTR, or where the port
// has no DTR by the "+++" escape and ATH0, then closes the port.
class ModemLine final : public Line {
    Q_OBJECT

public:
    // `port` (a SerialLine on the modem's device) must outlive the modem line.
    ModemLine(Line& port, QString phone, ModemSettings settings = {}, TickClock& clock = SystemTickClock::instance(),
              QObject* parent = nullptr);
    ~ModemLine() override;

    // The number as the modem dials it: blanks and the punctuation of written numbers
    // ("-", ".", "/", "(", ")") left out; digits and the dial modifiers "*#,WwPpTt!@" kept.
    // Anything else (which could smuggle a second command to the modem) gives nothing.
    static std::optional<QByteArray> dialString(const QString& phone);

    QString name() const override { return m_port->name(); }
    void open() override;
    void close() override;
    bool isOpen() const override { return m_phase == Phase::Connected; }
    bool write(QByteArrayView bytes) override;
    qint64 pendingOutput() const override { return m_port->pendingOutput(); }
    LineFormat format() const override { return m_port->format(); }
    bool setFormat(const LineFormat& format) override { return m_port->setFormat(format); }
    ModemSignals modemSignals() const override { return m_port->modemSignals(); }
    bool setDtr(bool on) override { return m_port->setDtr(on); }
    bool setRts(bool on) override { return m_port->setRts(on); }

private:
    enum class Phase { Idle, Opening, Initializing, Dialing, Connected, HangingUp };

    void onPortOpened();
    void onPortOpenFailed(OpenFailure failure, const QString& reason);
    void onPortReceived(const QByteArray& bytes);
    void onPortHungUp();
    void onPortSignals(ModemSignals state);
    void onTimeout();
    void handleResponse(const QString& response);
    void command(const QByteArray& text);
    void fail(OpenFailure failure, const QString& reason);
    void endCall();
    void hangUpStep();
    void release();

    Line* m_port;
    QString m_phone;
    ModemSettings m_settings;
    std::unique_ptr<TickTimer> m_timer;
    Phase m_phase = Phase::Idle;
    int m_hangUpStep = 0;
    QByteArray m_response;
    bool m_skipLineFeed = false;
    bool m_holdsPort = false;
};

} // namespace platform
