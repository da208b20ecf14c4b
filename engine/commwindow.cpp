/*
 * Runs one communications session with a register: it opens a serial, modem or TCP/IP line, makes
 * the protocol module the register model supplies and starts its log-on. Serial and modem openings
 * meet in connectRegister(), which sends the port-switch selection and sets the maker's line
 * format before the module is made. TCP/IP makes the module first, because the module supplies the
 * default port. From then on the line's signals feed the log, the lights and the module, while
 * results raised here are queued to the session's callback. CloseComm() stops a pending pause
 * first, then the module, then the line.
 */
#include "engine/commwindow.h"

#include "engine/ecrfamily.h"

#include "engine/commmachine.h"
#include "engine/commsettings.h"
#include "engine/ecr.h"
#include "engine/einouterror.h"
#include "engine/folders.h"
#include "engine/logfiles.h"
#include "engine/progress.h"
#include "platform/ini/inifile.h"
#include "platform/line/modemline.h"
#include "platform/line/portlog.h"
#include "platform/line/serialline.h"
#include "platform/line/tcpline.h"
#include "platform/line/ticktimer.h"

#include <QDebug>
#include <QSet>

namespace {

CommWindowViewFactory& viewFactory()
{
    static CommWindowViewFactory factory;
    return factory;
}

// The modems a communications window holds: two sessions must not dial on one modem.
QSet<QString>& modemsInUse()
{
    static QSet<QString> devices;
    return devices;
}

QString onOff(platform::SignalState state)
{
    // Both texts are three characters wide, so the signals that follow on the same log line keep
    // their columns.
    return platform::countsAsOn(state) ? QStringLiteral("ON ") : QStringLiteral("OFF");
}

} // namespace

std::unique_ptr<platform::Line> MakeCommLine(const CommLineRequest& request, platform::TickClock& clock)
{
    if (request.kind == CommLineRequest::Kind::TcpIp)
        return std::make_unique<platform::TcpLine>(request.host, request.port, platform::TcpLine::kDefaultConnectTicks,
                                                   clock);
    // A ModemPort request ends here too: a modem call needs a plain serial line, which openModem()
    // puts under a ModemLine.
    return std::make_unique<platform::SerialLine>(request.device);
}

void setCommWindowViewFactory(CommWindowViewFactory factory)
{
    viewFactory() = std::move(factory);
}

QList<QByteArray> PortSwitchSelection(const QString& switchType, int switchNumber)
{
    if (switchType == QLatin1String("Distributed") && switchNumber > 0) {
        // Only the low byte counts, padded to two digits: 10 gives "0A", and 300 (12C in hex)
        // gives "2C".
        const QByteArray digits = QByteArray::number(switchNumber & 0xff, 16).toUpper().rightJustified(2, '0');
        return {QByteArray("\x13\x12\x12\x04"), "\x13" + digits + "\x01"};
    }
    // Adding 64 turns 1..4 into the letters "A".."D", so switch 3 ends in 43 hex. Other numbers
    // fall through to the empty list, which sendSwitchSelection() takes as nothing to send.
    if (switchType == QLatin1String("4 Port") && switchNumber > 0 && switchNumber < 5)
        return {QByteArray("\x1b\x14\x04"), QByteArray("\x1b\x14") + char(64 + switchNumber)};
    return {};
}

tCommWindow::tCommWindow(int spare, TdmCommBase::TCommResultEvent onResult, bool isTcpIp, tCommMachine& machine,
                         quint8 registerIndex, CommLineFactory lines, platform::TickClock& clock, QObject* parent)
    : QObject(parent), m_spare(spare), m_onResult(std::move(onResult)), m_isTcpIp(isTcpIp), m_machine(machine),
      m_registerIndex(registerIndex), m_lines(lines ? std::move(lines) : CommLineFactory(MakeCommLine)),
      m_clock(clock), m_pause(std::make_unique<platform::TickTimer>(clock))
{
    // The step is moved out of m_afterPause before it runs. That keeps it alive while it works and
    // leaves the slot free, so the step may itself call after().
    connect(m_pause.get(), &platform::TickTimer::timeout, this, [this] {
        if (auto next = std::exchange(m_afterPause, {}))
            next();
    });
    // Last in the constructor, so the view's factory receives a window whose members are all set.
    if (viewFactory())
        m_view = viewFactory()(*this);
}

tCommWindow::~tCommWindow()
{
    // The view was made with a reference to this window, so it goes first, while the members it
    // can ask for still exist.
    m_view.reset();
    try {
        if (m_module)
            m_module->ResetStep();
        if (m_line)
            m_line->close();
    } catch (...) {
        // Closing a line that is gone already: nothing left to do.
    }
    releaseModem();
    m_callProgress.reset();
    // Users go before what they use: the module and the port log were given the line, and a modem
    // line was given m_modemPort.
    m_module.reset();
    m_portLog.reset();
    m_line.reset();
    m_modemPort.reset();
}

void tCommWindow::MonitorLights()
{
    emit modemSignalsChanged(Signals());
}

platform::ModemSignals tCommWindow::Signals() const
{
    return m_line ? m_line->modemSignals() : platform::ModemSignals{};
}

int tCommWindow::WatchdogTicks() const
{
    // The module's time-outs count only once the line is open. Until then the limits below cover
    // the opening itself.
    if (m_module && m_line && m_line->isOpen())
        return m_module->LongestTimeoutTicks();
    // Allows for twice the one pause sendSwitchSelection() makes: 2 * 15 = 30 ticks.
    const int switching = 2 * kPortSwitchPauseTicks;
    if (m_machine.CommType == kCommModem) {
        const platform::ModemSettings modem;
        return modem.answerTicks + modem.connectTicks + kModemSettleTicks + switching;
    }
    // The same limit MakeCommLine() gives a TcpLine. No switching time is added, because a TCP/IP
    // line sends no selection.
    if (m_isTcpIp)
        return platform::TcpLine::kDefaultConnectTicks;
    return TdmCommBase::kDefaultLongestTimeoutTicks + switching;
}

// --- log and buttons ----------------------------------------------------------------------------

void tCommWindow::AddStatusLine(const QString& text, bool blank)
{
    m_log.addTimedLine(text, blank);
}

void tCommWindow::ShowStatusMsg(const QString& text)
{
    m_log.appendToLast(text);
}

void tCommWindow::ShowConnected()
{
    // Over TCP/IP this runs at each opening of the line, also when a module connects again, so
    // only a real change is signalled.
    if (!m_connected) {
        m_connected = true;
        emit connectedChanged(true);
    }
}

void tCommWindow::ShowDisconnected()
{
    if (m_connected) {
        m_connected = false;
        emit connectedChanged(false);
    }
}

void tCommWindow::SetCancelEnabled(bool enabled)
{
    if (m_cancelEnabled == enabled)
        return;
    m_cancelEnabled = enabled;
    emit cancelEnabledChanged(enabled);
}

void tCommWindow::Cancel()
{
    cancel(CommResult::mpmUserCancel);
}

void tCommWindow::CancelAll()
{
    cancel(CommResult::mpmUserCancelAll);
}

// The running protocol stops reacting at once; the session hears `code`.
void tCommWindow::cancel(CommResult code)
{
    if (!m_cancelEnabled)
        return;
    // Disabled before anything else, so a second press finds the buttons off and does not report
    // another result.
    SetCancelEnabled(false);
    if (m_module)
        m_module->ResetStep();
    report(code);
}

void tCommWindow::report(CommResult code)
{
    // Queued with this window as the context object: if the window is destroyed before the event
    // is delivered, Qt drops the call and the callback does not run.
    QMetaObject::invokeMethod(
        this,
        [this, code] {
            if (m_onResult)
                m_onResult(int(code));
        },
        Qt::QueuedConnection);
}

void tCommWindow::after(int ticks, std::function<void()> next)
{
    // There is one slot for a waiting step: a second call before the pause ends replaces the first
    // step, so steps must be chained and not started side by side.
    m_afterPause = std::move(next);
    m_pause->start(ticks);
}

// Nothing thrown in the window's own handlers reaches Qt: the session hears a failure.
void tCommWindow::guarded(const QString& what, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        AddStatusLine(what + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
        report(CommResult::mpmFailed);
    }
}

// --- opening ------------------------------------------------------------------------------------

void tCommWindow::readMonitoring()
{
    // Set before the file is opened, so an unreadable file leaves the port log on and the TAPI log
    // off, whatever an earlier opening had set.
    m_portLogOn = true;
    m_tapiLogOn = false;
    try {
        const std::unique_ptr<CommSettings> settings = OpenCommSettings(QStringLiteral("COMM_MONITOR"));
        // "PORT" reads the wrong way round, as it always has: true switches the port log off.
        m_portLogOn = !settings->readBool(QStringLiteral("PORT"));
        m_tapiLogOn = settings->readBool(QStringLiteral("TAPI"));
    } catch (const std::exception& e) {
        AddStatusLine(QStringLiteral("Communications settings unreadable: ") + QString::fromLocal8Bit(e.what()));
    }
}

void tCommWindow::OpenSerial(const QString& port, const QString& phone)
{
    AddStatusLine(QStringLiteral("Initiating Communications for: ") + m_machine.LogName);
    // Must come before the line is made: wireLine() hands m_portLogOn to the port log, and
    // tapiLog() checks m_tapiLogOn from the first dialler status on.
    readMonitoring();
    if (m_machine.CommType == kCommModem)
        openModem(port, phone);
    else
        openDirect(port);
}

std::unique_ptr<platform::Line> tCommWindow::makeLine(const CommLineRequest& request)
{
    // A factory may return nothing. Throwing here lets the callers treat that in the same catch as
    // a factory that throws.
    std::unique_ptr<platform::Line> line = m_lines(request, m_clock);
    if (!line)
        throw std::runtime_error("No line could be made");
    return line;
}

namespace {

// The device of a port name, with the program INI's "SerialPorts" map.
QString serialDevice(const QString& port)
{
    // Stays null when the program settings cannot be read. The port name is then resolved without
    // the map, and the session can still go on.
    std::unique_ptr<platform::IniFile> ini;
    try {
        ini = std::make_unique<platform::IniFile>(programIniPath());
    } catch (const std::exception& e) {
        qWarning() << "Program settings unreadable, serial ports unmapped:" << e.what();
    }
    return platform::serialDevicePath(port, ini.get());
}

} // namespace

void tCommWindow::openDirect(const QString& port)
{
    // The empty line added after this text is the one onDirectOpened() fills with the CTS, DSR and
    // DCD states.
    AddStatusLine(QStringLiteral("Using ") + port, true);
    const QString device = serialDevice(port);
    if (device.isEmpty()) {
        failOpen(QStringLiteral("No serial device for the port \"%1\"").arg(port));
        return;
    }
    try {
        m_line = makeLine({CommLineRequest::Kind::Serial, device, QString(), 0});
    } catch (const std::exception& e) {
        failOpen(QString::fromLocal8Bit(e.what()));
        return;
    }
    // Wired before open(), so whatever the line signals while it opens already reaches the log and
    // the lights.
    wireLine(*m_line);
    // The window opens the line and connects to the register once per session. When the
    // module closes the line and opens it again (a register that dropped CTS) the outcome is
    // the module's: the job it runs goes on on the same module.
    platform::onNextOpening(*m_line, this, [this](bool opened, const QString& reason) {
        if (opened)
            onDirectOpened();
        else
            failOpen(reason);
    });
    m_line->open();
}

void tCommWindow::onDirectOpened()
{
    // Read once, so the three states on the log and the ones sent to the lights belong to the same
    // moment.
    const platform::ModemSignals s = m_line->modemSignals();
    ShowStatusMsg(QStringLiteral("CTS: ") + onOff(s.cts));
    ShowStatusMsg(QStringLiteral("  DSR: ") + onOff(s.dsr));
    ShowStatusMsg(QStringLiteral("  DCD: ") + onOff(s.dcd));
    emit modemSignalsChanged(s);
    connectRegister();
}

void tCommWindow::failOpen(const QString& reason)
{
    AddStatusLine(reason);
    // The log line is written now, but the signal waits for the event loop: some failures are
    // found while OpenSerial() or OpenTcpIp() is still running, and their caller should get
    // control back first.
    QMetaObject::invokeMethod(this, [this, reason] { emit openFailed(reason); }, Qt::QueuedConnection);
}

void tCommWindow::openModem(const QString& port, const QString& phone)
{
    // A modem another window is dialling on: the call fails at once rather than never.
    if (modemsInUse().contains(port)) {
        AddStatusLine(QStringLiteral("The modem \"%1\" is in use by another session").arg(port));
        report(CommResult::mpmFailed);
        return;
    }
    // The entry is the port name as given, not the device path. m_modemDevice keeps it so that
    // releaseModem() removes only what this window entered; the refusal above leaves m_modemDevice
    // alone and so cannot free the other session's modem.
    modemsInUse().insert(port);
    m_modemDevice = port;
    m_callProgress = progressService().progress(QStringLiteral("Call Progress"), QStringLiteral("Opening ") + port, 0);
    // These three describe one call and start afresh with it: whether the dialler said anything,
    // whether a failure was already reported, and the last text logged.
    m_callStatusSeen = false;
    m_failureReported = false;
    m_lastStatus.clear();
    const QString device = serialDevice(port);
    if (device.isEmpty()) {
        AddStatusLine(QStringLiteral("No serial device for the modem \"%1\"").arg(port));
        onModemFailed(QStringLiteral("No device"));
        return;
    }
    try {
        m_modemPort = makeLine({CommLineRequest::Kind::ModemPort, device, QString(), 0});
    } catch (const std::exception& e) {
        onModemFailed(QString::fromLocal8Bit(e.what()));
        return;
    }
    // The ModemLine works on a port that m_modemPort still owns, so m_modemPort must not be
    // replaced or reset while this line exists.
    m_line = std::make_unique<platform::ModemLine>(*m_modemPort, phone, platform::ModemSettings{}, m_clock);
    wireLine(*m_line);
    connect(m_line.get(), &platform::Line::status, this, &tCommWindow::onModemStatus);
    // The first call only: a call the module makes again is the module's (see openDirect).
    platform::onNextOpening(*m_line, this, [this](bool opened, const QString& reason) {
        if (!opened)
            return onModemFailed(reason);
        m_callProgress.reset();
        // The register's modem needs a moment after CONNECT before it takes data.
        after(kModemSettleTicks, [this] { connectRegister(); });
    });
    m_line->open();
}

void tCommWindow::onModemStatus(const QString& text)
{
    // A single status is enough to show that the modem was reached. onModemFailed() picks its
    // message and result code by this flag.
    m_callStatusSeen = true;
    if (m_callProgress)
        m_callProgress->setText(text);
    tapiLog(text);
    // The TAPI log above takes each status. The session log skips a text that repeats the one
    // before, and takes none after the failure was reported.
    if (!m_failureReported && text != m_lastStatus)
        AddStatusLine(text);
    m_lastStatus = text;
    emit activity();
}

// Once per call: a call that got as far as talking to the modem failed ("Modem Connection
// Failed", 1); one that never reached it could not be made ("TAPIFAIL", 10).
void tCommWindow::onModemFailed(const QString& reason)
{
    // The m_closed test keeps a failure that arrives after CloseComm() from reaching a session
    // that has already ended.
    if (m_failureReported || m_closed)
        return;
    m_failureReported = true;
    m_callProgress.reset();
    // Freed now and not at closing, so another session can dial on this modem while this window is
    // still open.
    releaseModem();
    AddStatusLine(m_callStatusSeen ? QStringLiteral("Modem Connection Failed") : QStringLiteral("TAPIFAIL"));
    AddStatusLine(reason);
    tapiLog(reason);
    report(m_callStatusSeen ? CommResult::mpmFailed : CommResult::mpmTapiBusy);
}

void tCommWindow::tapiLog(const QString& text)
{
    if (!m_tapiLogOn)
        return;
    try {
        // False adds to the file, so it collects the statuses of many calls; SaveLog() passes true
        // to start its file again.
        bool fresh = false;
        AppendLogLine(QStringLiteral("\\APROTAPI.HIS"), tCommLog::timeText(QTime::currentTime()) + QLatin1Char(' ') + text,
                      fresh);
    } catch (const EInOutError& e) {
        qWarning() << e.what();
    }
}

// The port is the machine's "Register TCP/IP Port" (GatewayAddress); a machine without one
// uses the port its family's module names. One that is no port fails before any byte.
void tCommWindow::OpenTcpIp(const QString& regAddress, const QString& gatewayAddress)
{
    AddStatusLine(QStringLiteral("Initiating Communications for: ") + m_machine.LogName);
    readMonitoring();
    try {
        // Made before the line, unlike on the serial path, because the port may have to come from
        // the module. A blank gateway keeps the module's port, "9100" replaces it by 9100, and a
        // text TcpPortNumber() refuses ends in the catch below.
        makeModule();
        quint16 port = m_module->TcpPort();
        if (!gatewayAddress.trimmed().isEmpty()) {
            const std::optional<quint16> given = TcpPortNumber(gatewayAddress);
            if (!given)
                throw std::runtime_error(QStringLiteral("the register's TCP/IP port \"%1\" is no port number")
                                             .arg(gatewayAddress)
                                             .toStdString());
            port = *given;
        }
        // Reached with 0 when the machine gives no port and the module names none, which marks a
        // family without TCP/IP.
        if (port == 0)
            throw std::runtime_error("This register is not reached over TCP/IP");
        m_line = makeLine({CommLineRequest::Kind::TcpIp, QString(), regAddress, port});
    } catch (const std::exception& e) {
        // The module has not been through Create() yet, so it is dropped here and not left for
        // Cancel() or CloseComm() to call.
        m_module.reset();
        failOpen(QStringLiteral("Error opening Winsock connection: ") + QString::fromLocal8Bit(e.what()));
        return;
    }
    wireLine(*m_line);
    // Create() comes before open(), so the module already has its line, log and callback when the
    // first connection starts the log-on.
    m_module->Create(m_log, m_spare, m_registerIndex, *m_line, m_machine, m_onResult, m_clock);
    // Connected ahead of the log-on below: Qt calls slots in the order they were connected, so the
    // window shows the connection before the log-on starts. This one stays for later connections
    // too.
    connect(m_line.get(), &platform::Line::opened, this, &tCommWindow::ShowConnected);
    // The session logs on at its first connection only: a job that connects again after
    // the register hung up goes on with its own work, which a log-on would end.
    connect(
        m_line.get(), &platform::Line::opened, this, [this] { guarded(QStringLiteral("Log-on"), [this] { startLogOn(); }); },
        Qt::SingleShotConnection);
    connect(m_line.get(), &platform::Line::openFailed, this, [this](platform::OpenFailure, const QString& reason) {
        failOpen(QStringLiteral("Error opening Winsock connection: ") + reason);
    });
    m_line->open();
}

void tCommWindow::wireLine(platform::Line& line)
{
    // The port log is attached to the line the module uses. For a modem call that is the
    // ModemLine, not the serial port under it.
    m_portLog = std::make_unique<platform::PortLog>(line, logPath(QString::fromLatin1(platform::kPortLogName)),
                                                    logPath(QString::fromLatin1(platform::kPortTraceName)));
    m_portLog->setEnabled(m_portLogOn);
    connect(&line, &platform::Line::transmitted, this, [this] { emit transmitted(); });
    connect(&line, &platform::Line::received, this, [this] { emit received(); });
    connect(&line, &platform::Line::modemSignalsChanged, this, &tCommWindow::modemSignalsChanged);
    connect(&line, &platform::Line::lineError, this,
            [this](platform::LineError error, const QString&) { onLineError(error); });
    connect(&line, &platform::Line::hungUp, this, &tCommWindow::onHungUp);
}

// --- on the open line ---------------------------------------------------------------------------

void tCommWindow::connectRegister()
{
    guarded(QStringLiteral("Connecting to the register"), [this] {
        // Cancel stays off until the selection is complete, because between its two parts the line
        // is not in its own format. If sending fails, the buttons stay off and guarded() reports
        // the failure.
        SetCancelEnabled(false);
        sendSwitchSelection([this] {
            // Guarded a second time because, with a port switch, this part runs from the pause
            // timer, when the outer guard has long returned.
            guarded(QStringLiteral("Connecting to the register"), [this] {
                SetCancelEnabled(true);
                // The order matters: the line gets the maker's format before the module is created
                // on it, and the log-on needs a module that has been through Create().
                applyMakerFormat();
                makeModule();
                m_module->Create(m_log, m_spare, m_registerIndex, *m_line, m_machine, m_onResult, m_clock);
                startLogOn();
            });
        });
    });
}

void tCommWindow::sendSwitchSelection(const std::function<void()>& next)
{
    const QList<QByteArray> selection = m_isTcpIp ? QList<QByteArray>()
                                                  : PortSwitchSelection(m_machine.SwitchType, m_machine.SwitchNumber);
    if (selection.isEmpty()) {
        // Without a switch the next step runs at once, inside this call and without a pause.
        next();
        return;
    }
    const platform::LineFormat saved = m_line->format();
    platform::LineFormat plain = saved;
    // Eight data bits without parity let the control bytes pass unchanged. The line's own format
    // returns after the second part and before next(), because applyMakerFormat() builds on the
    // format it finds.
    plain.dataBits = 8;
    plain.parity = platform::Parity::None;
    m_line->setFormat(plain);
    if (!m_line->write(selection[0]))
        throw ECommLineError(QStringLiteral("The port switch selection could not be sent"));
    // The outer lambda copies what it needs, since this function has returned by the time the
    // pause ends. The inner one may use references, because guarded() runs it on the spot.
    after(kPortSwitchPauseTicks, [this, selection, saved, next] {
        guarded(QStringLiteral("Port switch"), [&] {
            if (!m_line->write(selection[1]))
                throw ECommLineError(QStringLiteral("The port switch selection could not be sent"));
            m_line->setFormat(saved);
            next();
        });
    });
}

void tCommWindow::applyMakerFormat()
{
    // A maker without a registered family keeps the line's format as it is.
    const tEcrFamily* family = EcrFamilies().find(m_machine.Mfg);
    if (!family)
        return;
    // The family adjusts a copy of the current format, so settings it does not touch keep their
    // values.
    platform::LineFormat format = m_line->format();
    family->AdjustLineFormat(format);
    m_line->setFormat(format);
}

void tCommWindow::makeModule()
{
    if (!m_machine.Ecr)
        throw std::runtime_error(QStringLiteral("No register model %1/%2 for %3")
                                     .arg(m_machine.Mfg)
                                     .arg(m_machine.Model)
                                     .arg(m_machine.LogName)
                                     .toStdString());
    // CreateCommModule() returns a plain pointer, and m_module takes ownership of it here.
    m_module.reset(m_machine.Ecr->CreateCommModule(this, m_isTcpIp));
    if (!m_module)
        throw std::runtime_error("No communications module for " + m_machine.Ecr->ClassName().toStdString());
    // The module decides when a cancel may come in: the buttons go off while it is busy and come
    // back when it is idle.
    connect(m_module.get(), &TdmCommBase::commBusy, this, [this] { SetCancelEnabled(false); });
    connect(m_module.get(), &TdmCommBase::commIdle, this, [this] { SetCancelEnabled(true); });
    connect(m_module.get(), &TdmCommBase::activity, this, &tCommWindow::activity);
}

void tCommWindow::startLogOn()
{
    // With the line open and the module made, WatchdogTicks() now returns the module's longest
    // time-out, so activity is signalled before the log-on begins.
    emit activity();
    m_module->StartLogOn();
}

void tCommWindow::onLineError(platform::LineError error)
{
    // Over TCP/IP these errors are ignored here; a dropped connection reaches the module through
    // onHungUp().
    if (m_isTcpIp)
        return;
    const int code = int(error);
    // Tested before the number range, so a break gets its own text whatever its code is. A code
    // from 1 to 8 is logged with its number: 3 gives "Error_3".
    if (error == platform::LineError::Break) {
        ShowStatusMsg(QStringLiteral("<B>"));
        m_line->addLogEntry(QStringLiteral("Break"));
    } else if (code >= 1 && code <= 8) {
        AddStatusLine(QStringLiteral(" <Comm. Error %1 %2> ").arg(code).arg(platform::lineErrorText(error)));
        m_line->addLogEntry(QStringLiteral("Error_%1").arg(code));
    } else {
        AddStatusLine(QStringLiteral(" <UNDEFINED COMM ERROR> "));
        m_line->addLogEntry(QStringLiteral("Undefined_Comm_Error"));
    }
    emit lineErrorRaised();
    // The module hears of it last, once the log and the lights have been told. An error during the
    // opening or the switch selection finds no module yet.
    if (m_module)
        m_module->FireEvent(PollMsg::CommErr);
}

// The other side dropped the line. The module hears it as a line error, so a job in
// progress ends now instead of after its retries.
void tCommWindow::onHungUp()
{
    // Closing the line from CloseComm() may itself raise this signal, and that is no dropped line.
    if (m_closed)
        return;
    AddStatusLine(QStringLiteral("Line dropped"));
    ShowDisconnected();
    // A lost modem call also frees the modem and gives the session its own result. On other lines
    // only the module is told.
    if (m_machine.CommType == kCommModem && !m_isTcpIp) {
        releaseModem();
        report(CommResult::mpmTapiClosed);
    }
    if (m_module)
        m_module->FireEvent(PollMsg::CommErr);
}

// --- closing ------------------------------------------------------------------------------------

void tCommWindow::CloseComm()
{
    if (m_closed)
        return;
    // Set before the line is closed, so that onHungUp() and onModemFailed() ignore what the
    // closing sets off.
    m_closed = true;
    // Without this a waiting step, such as the second part of a switch selection or the connection
    // after a modem settles, would run on a closed line.
    m_pause->stop();
    m_afterPause = nullptr;
    AddStatusLine(QStringLiteral("Terminating Communications"));
    // Saved before the module and the line are stopped, so whatever they add to the log from here
    // on is not in the file.
    SaveLog();
    if (m_module) {
        m_module->ResetStep();
        m_module->StopPackets();
        m_module->ClearWorkFile();
    }
    if (m_line)
        m_line->close();
    m_callProgress.reset();
    releaseModem();
    ShowDisconnected();
}

void tCommWindow::SaveLog()
{
    try {
        // Passed as true so that the file is started again; a log that cannot be written only
        // gives a warning and does not stop the closing.
        bool fresh = true;
        AppendLogLine(QStringLiteral("\\CommError.txt"), m_log.text(), fresh);
    } catch (const EInOutError& e) {
        qWarning() << e.what();
    }
}

void tCommWindow::releaseModem()
{
    // The name is cleared as it is removed, so this may run after a failure, a hang-up, the
    // closing and the destructor. A repeated call cannot take away an entry another window has
    // made since.
    if (!m_modemDevice.isEmpty())
        modemsInUse().remove(std::exchange(m_modemDevice, QString()));
}
