#pragma once
// The communications window's work, free of widgets: it opens the line a machine's row asks
// for (a serial port, a modem call, a TCP/IP connection), sends the port-switch selection,
// creates the family's protocol module and starts its log-on, keeps the running log, the
// line's lights and the Cancel buttons' state, turns line errors into protocol events and
// closes the line at the end. A view (the shell's window, or nothing in unattended tests)
// shows it through the signals below.
//
// Results the window reports itself (a modem call that failed, Cancel, Cancel All) reach
// the session's result callback after the current event, never inside it.
#include "engine/commbase.h"
#include "engine/commlog.h"
#include "platform/clock/tickclock.h"
#include "platform/line/line.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace platform {
class PortLog;
class TickTimer;
}
class IProgress;
class tCommMachine;
class tCommWindow;

// What the window asks a line to be made from.
struct CommLineRequest {
    enum class Kind { Serial, ModemPort, TcpIp };
    Kind kind = Kind::Serial;
    QString device;       // Serial and ModemPort: the device path
    QString host;         // TcpIp: the register's address
    quint16 port = 0;     // TcpIp: the port the family's module names
};

// Makes a line; the window opens it. Tests hand in-memory lines or lines to a simulator.
using CommLineFactory =
    std::function<std::unique_ptr<platform::Line>(const CommLineRequest& request, platform::TickClock& clock)>;
// The program's lines: a SerialLine on the device, a TcpLine to host and port.
std::unique_ptr<platform::Line> MakeCommLine(const CommLineRequest& request, platform::TickClock& clock);

// The port-switch selection in front of register `switchNumber`: the wake-up bytes and,
// after a pause, the selection; none for another switch type or a number it cannot select.
// "Distributed", 1..: 13 12 12 04, then 13, the low byte in two upper-case hex digits, 01.
// "4 Port", 1..4: 1B 14 04, then 1B 14 and "A".."D".
QList<QByteArray> PortSwitchSelection(const QString& switchType, int switchNumber);

// The view of a window, made when the window is; owned by the window. The shell installs
// one that shows the "Communications Window" form; without one the window has no view.
using CommWindowViewFactory = std::function<std::unique_ptr<QObject>(tCommWindow& window)>;
void setCommWindowViewFactory(CommWindowViewFactory factory);

class tCommWindow : public QObject {
    Q_OBJECT

public:
    static constexpr int kPortSwitchPauseTicks = 15;   // between the two parts of a selection
    static constexpr int kModemSettleTicks = 36;       // 2,000 ms after a modem connects

    tCommWindow(int spare, TdmCommBase::TCommResultEvent onResult, bool isTcpIp, tCommMachine& machine,
                quint8 registerIndex, CommLineFactory lines = {},
                platform::TickClock& clock = platform::SystemTickClock::instance(), QObject* parent = nullptr);
    ~tCommWindow() override;

    // Opens a direct serial line (CommType 0) on `port`, or dials `phone` on the modem at
    // `port` (CommType 1). A line that cannot be opened is reported by openFailed(). While a
    // modem call is made a "Call Progress" window (the progress service's) shows the
    // dialler's latest status; it closes when the call connects, fails or the window closes.
    void OpenSerial(const QString& port, const QString& phone);
    // Connects to `regAddress` on the port the family's module names (CommType 2); the
    // gateway is the system's business.
    void OpenTcpIp(const QString& regAddress, const QString& gatewayAddress);
    // Ends the line: "Terminating Communications", the whole log to "\CommError.txt", the
    // module stopped, the line closed (a modem hangs up). Runs once.
    void CloseComm();
    // Writes the whole log to "\CommError.txt" (replacing it): the file holds the last session.
    void SaveLog();

    // "<time> <text>" on the log, and an empty line after it when `blank`.
    void AddStatusLine(const QString& text, bool blank = false);
    // Appends to the last line of the log.
    void ShowStatusMsg(const QString& text);
    void ShowConnected();
    // The lights follow the line again, as it is now (after a module reopened the port).
    void MonitorLights();
    void ShowDisconnected();

    // The buttons: the module's step is reset and the session hears 7 (Cancel) or 8 (Cancel
    // All). Nothing while the buttons are disabled.
    void Cancel();
    void CancelAll();
    void SetCancelEnabled(bool enabled);

    // --- for the view and the session -----------------------------------------------------
    tCommLog& Log() { return m_log; }
    bool IsTcpIp() const { return m_isTcpIp; }
    bool CancelEnabled() const { return m_cancelEnabled; }
    bool Connected() const { return m_connected; }
    platform::ModemSignals Signals() const;
    TdmCommBase* Module() const { return m_module.get(); }
    tCommMachine& Machine() { return m_machine; }
    platform::Line* CurrentLine() const { return m_line.get(); }
    QObject* View() const { return m_view.get(); }
    // How long the session may see nothing before it gives up: the module's longest
    // time-out, or while the line opens the longest an opening can take.
    int WatchdogTicks() const;

signals:
    // The line could not be opened; `reason` is on the log.
    void openFailed(const QString& reason);
    // The module handled an event or armed a time-out.
    void activity();
    void cancelEnabledChanged(bool enabled);
    void connectedChanged(bool connected);
    // For the lights.
    void transmitted();
    void received();
    void lineErrorRaised();
    void modemSignalsChanged(platform::ModemSignals state);

private:
    void readMonitoring();
    void openDirect(const QString& port);
    void openModem(const QString& port, const QString& phone);
    std::unique_ptr<platform::Line> makeLine(const CommLineRequest& request);
    void wireLine(platform::Line& line);
    void onDirectOpened();
    void onModemStatus(const QString& text);
    void onModemFailed(const QString& reason);
    void onLineError(platform::LineError error);
    void onHungUp();
    void connectRegister();
    void sendSwitchSelection(const std::function<void()>& next);
    void applyMakerFormat();
    void makeModule();
    void startLogOn();
    void failOpen(const QString& reason);
    void cancel(CommResult code);
    void report(CommResult code);
    void after(int ticks, std::function<void()> next);
    void guarded(const QString& what, const std::function<void()>& work);
    void releaseModem();
    void tapiLog(const QString& text);

    int m_spare;
    TdmCommBase::TCommResultEvent m_onResult;
    bool m_isTcpIp;
    tCommMachine& m_machine;
    quint8 m_registerIndex;
    CommLineFactory m_lines;
    platform::TickClock& m_clock;
    tCommLog m_log;
    std::unique_ptr<platform::Line> m_modemPort;   // the serial port under a modem line
    std::unique_ptr<platform::Line> m_line;
    std::unique_ptr<platform::PortLog> m_portLog;
    std::unique_ptr<TdmCommBase> m_module;
    std::unique_ptr<platform::TickTimer> m_pause;
    std::function<void()> m_afterPause;
    std::unique_ptr<QObject> m_view;
    std::unique_ptr<IProgress> m_callProgress;   // "Call Progress" while a modem call is made
    QString m_modemDevice;          // the modem this window holds in the in-use list
    QString m_lastStatus;
    bool m_portLogOn = true;
    bool m_tapiLogOn = false;
    bool m_callStatusSeen = false;
    bool m_failureReported = false;
    bool m_cancelEnabled = true;
    bool m_connected = false;
    bool m_closed = false;
};
