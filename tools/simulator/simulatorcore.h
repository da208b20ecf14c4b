#pragma once
#include "platform/clock/tickclock.h"
#include "platform/line/line.h"
#include "platform/line/ticktimer.h"
#include "tools/simulator/dialect.h"
#include "tools/simulator/faultplan.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/link.h"
#include "tools/simulator/modemfront.h"

#include <QObject>
#include <QTcpServer>
#include <memory>

namespace sim {

class Link;
class PtyLine;

// A simulated register: answers on one line at a time in its dialect, from its fixture,
// committing the faults of its plan. The line is the register's end of an in-memory pair
// (unit tests), of a pseudo-terminal whose other end a program opens as a serial port, or
// a TCP connection accepted on localhost.
class SimulatorCore : public QObject {
    Q_OBJECT

public:
    SimulatorCore(std::unique_ptr<Dialect> dialect, Fixture fixture = {}, FaultPlan faults = {},
                  platform::TickClock& clock = platform::SystemTickClock::instance(), QObject* parent = nullptr);
    ~SimulatorCore() override;

    // Answers on `line` (opened when closed) until it hangs up or another line is served.
    // The line must outlive its service; `kind` says what it stands for (a TCP connection
    // in tests may be an in-memory line).
    void serve(platform::Line& line, LineKind kind = LineKind::Serial);

    // A new pseudo-terminal; returns the path a program opens as its serial port. The
    // simulator keeps that end open too, so the program may close and reopen it. Throws
    // std::runtime_error.
    QString openPty();

    // Listens on 127.0.0.1 (port 0: any free port) and serves each connection that comes,
    // the newest replacing the one before. Returns the port. Throws std::runtime_error.
    quint16 listenTcp(quint16 port = 0);

    // Ends the connection and closes the pseudo-terminal and the listener.
    void stop();

    // Puts a modem in front of the register (modemfront.h): lines served from now on first
    // take AT commands, and the register speaks only during a call.
    void setModem(QList<QByteArray> callAnswers);
    // The modem's calls so far (connected or not); 0 without a modem.
    int modemCalls() const { return m_modem ? m_modem->calls() : 0; }

    Fixture& fixture() { return m_fixture; }
    const FaultPlan& faults() const { return m_faults; }
    // The faults to commit from now on; replies keep their numbers (repliesSent() + 1 is the
    // next one), and the refusals count again from the plan's.
    void setFaults(FaultPlan faults);
    int repliesSent() const { return m_replies; } // withheld ones included
    bool connected() const { return m_link != nullptr; }

signals:
    void logLine(const QString& text);
    void connectionStarted();
    void connectionEnded();

private:
    friend class Link;

    void reply(const QByteArray& bytes);
    void writeReply(int number, const QByteArray& bytes);
    void sendLateReplies();   // those due; the timer waits for the next
    bool takeNak();
    void dropLine();
    void endConnection();
    void onNewConnection();
    void startDialect();
    void stopDialect();
    void onModemBytes(const QByteArray& bytes);

    std::unique_ptr<Dialect> m_dialect;
    Fixture m_fixture;
    FaultPlan m_faults;
    platform::TickClock& m_clock;
    platform::Line* m_line = nullptr;
    LineKind m_kind = LineKind::Serial;
    std::unique_ptr<Link> m_link;   // the register's side of a call (of the line, without a modem)
    std::unique_ptr<ModemFront> m_modem;
    std::unique_ptr<PtyLine> m_pty;
    std::unique_ptr<platform::Line> m_tcpLine;
    QTcpServer m_server;
    int m_replies = 0;
    struct LateReply {
        int number;
        QByteArray bytes;
        qint64 due;   // on the clock
    };
    QList<LateReply> m_late;   // replies held back, in order (FaultPlan::delays)
    std::unique_ptr<platform::TickTimer> m_lateTimer;
    int m_naksLeft = 0;
    bool m_dropping = false;
};

} // namespace sim
