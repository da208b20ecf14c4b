/*
 * Drives the conversation with one register as a chain of events. Packets, time-outs and job
 * starts pass through one queue in Dispatch, which finishes each event before it takes the next;
 * messages go to the current `Step`. A job begins in RunJob or StartLogOn and ends in
 * ReportResult, which passes on one result after the running event is over. A serial number,
 * raised when a job starts or is reset, lets pauses and results of an earlier job be recognised
 * and dropped. Create must come first, since it supplies the line, the timers and the work file.
 */
#include "engine/commbase.h"

#include "engine/commitem.h"
#include "engine/ecrprg.h"
#include "engine/commlog.h"
#include "engine/commmachine.h"
#include "engine/commsession.h"
#include "engine/commwindow.h"
#include "engine/folders.h"
#include "engine/progress.h"
#include "platform/clock/tickspeed.h"
#include "platform/line/line.h"
#include "platform/line/ticktimer.h"
#include "platform/table/table.h"

#include <QDebug>
#include <cmath>

TdmCommBase::TdmCommBase(QObject* owner) : QObject(owner), Step([this] { IdleStep(); }) {}

// A module freed without its window's close (a line that never opened) leaves no records
// behind either.
TdmCommBase::~TdmCommBase()
{
    ClearWorkFile();
}

// Does nothing before Create, when there is no work file. The destructor runs this too, so a
// failed wipe is logged and not thrown.
void TdmCommBase::ClearWorkFile()
{
    if (WorkFile && !WorkFile->wipe())
        qWarning() << "The work file" << WorkFile->path() << "could not be emptied";
}

// Keeps only pointers to the log, line, machine and clock, so they must stay alive for as long as
// the module uses them.
void TdmCommBase::Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port,
                         tCommMachine& machine, TCommResultEvent onResult, platform::TickClock& clock)
{
    LogMemo = &logMemo;
    Spare = spare;
    RegisterIndex = registerIndex;
    Port = &port;
    CurMachine = &machine;
    OnResult = std::move(onResult);
    m_clock = &clock;
    WorkBlock = QByteArray(tWorkFile::kMaxBlockLength, '\0');
    WorkFile = std::make_unique<tWorkFile>(WorkFilePath(registerIndex));

    m_packets = std::make_unique<platform::PacketReader>(port, clock);
    connect(m_packets.get(), &platform::PacketReader::handlerFailed, this,
            [this](const QString& what) { AddPortLogEntry(QStringLiteral("Packet_Handler_Failed ") + what); });
    // The legacy block timer fires every interval until it is stopped; the families count
    // on that for their repeated time-outs.
    m_blockTimer = std::make_unique<platform::TickTimer>(clock);
    m_blockTimer->setRepeating(true);
    // One shot, unlike the block timer: a pause must continue its job only once.
    m_wait = std::make_unique<platform::TickTimer>(clock);
    m_wait->setRepeating(false);
    connect(m_blockTimer.get(), &platform::TickTimer::timeout, this, [this] { DispatchMsg(PollMsg::TimeOut); });

    platform::LineFormat format = port.format();
    // A rate of 0 or less leaves the line at the rate it already has.
    if (machine.BaudRate > 0)
        format.baud = machine.BaudRate;
    format.dataBits = 8;
    // A refused format does not stop Create. It is noted in the port's log, and only if the line
    // is already open.
    if (!port.setFormat(format))
        AddPortLogEntry(QStringLiteral("Line format refused: ") + platform::formatText(format));
    Step = [this] { IdleStep(); };
}

// --- session and window entry points ----------------------------------------------------------

void TdmCommBase::RunJob(tCommItem& item)
{
    // The result is awaited before the transfer is queued, so that a refusal or an exception
    // inside it still counts as the result of this job.
    beginResult();
    // Set for every job, to false as well, so that one job's redaction does not carry over to the
    // next.
    if (Port)
        Port->setTraceRedacted(item.Prg && item.Prg->HoldsSecrets());
    // `item` is captured by reference and the event may have to wait in the queue, so the job must
    // outlive this call.
    Dispatch([this, &item] {
        switch (item.ActionType) {
        case int(ActionType::SendProgram):
            // a file the PC only saves or keeps (an allocation, a journal) would replace what
            // the register holds: no job, however it was made, sends it
            if (item.Prg && !(item.Prg->GetCapabilities() & kCapSend))
                return FailJob(QStringLiteral("\"%1\" is never sent to the register").arg(item.Prg->GetPrgName()));
            SendProgram(item);
            return;
        case int(ActionType::SaveProgram):
            // a file only the PC keeps (a sale, a template) has no number the register knows:
            // asking for it would bring nothing back and pass for a good save
            if (item.Prg && !(item.Prg->GetCapabilities() & kCapSave))
                return FailJob(QStringLiteral("\"%1\" is never saved from the register").arg(item.Prg->GetPrgName()));
            GetProgram(item);
            return;
        case int(ActionType::PollRegister): ReadReport(item); return;
        default: FailJob(QStringLiteral("No transfer for a job of kind %1").arg(item.ActionType)); return;
        }
    });
}

// A log-on counts as a job: it gets its own serial and reports a result in the same way.
void TdmCommBase::StartLogOn()
{
    beginResult();
    Dispatch([this] { LogOn(); });
}

// Queued like a time-out: fired from inside a step, the message is handled only after that step
// has returned.
void TdmCommBase::FireEvent(PollMsg code)
{
    DispatchMsg(code);
}

// Cancels the job without a result: a later ReportResult is dropped, and the new serial voids a
// result already queued. A running pause is not stopped, because its handler may still have to
// reopen the line.
void TdmCommBase::ResetStep()
{
    Step = [this] { IdleStep(); };
    m_awaiting = false;
    ++m_serial;
    StopBlockTimer();
    EndNoAnswer();
}

// The default is the lower limit; longer times seen by noteTimeout raise the value.
int TdmCommBase::LongestTimeoutTicks() const
{
    return std::max(kDefaultLongestTimeoutTicks, m_longestTimeout);
}

// These empty bodies neither transfer anything nor report a result. A family that offers a
// transfer supplies its own and ends it with ReportResult.
void TdmCommBase::GetProgram(tCommItem&) {}
void TdmCommBase::SendProgram(tCommItem&) {}
void TdmCommBase::ReadReport(tCommItem&) {}

// Carries out the table row for the current State and Msg. True means that the conversation goes
// on; false that it has ended, or that the action ran another conversation in the meantime. If the
// state is already an end state on entry, no row is looked up and only the closing part runs.
bool TdmCommBase::RunConversation(tCommConversation& c)
{
    auto stateEnded = [this] { return State == PollState::PollDone || State == PollState::PollFailed; };
    const quint64 mine = ++m_conversationRuns;
    if (!stateEnded()) {
        if (const tCommTransition* t = c.Find(State, Msg)) {
            const auto act = t->act;   // the row may replace the table it stands in
            act();
        } else {
            UnexpectedMessage();
        }
        // The action may have called this method again for a new conversation. The counter then
        // differs, and this outer call leaves without touching `c` or the new state.
        if (m_conversationRuns != mine)
            return false;
    }
    if (stateEnded()) {
        // Set before the callback, so that code run by `ended` already finds the conversation
        // closed.
        c.over = true;
        if (c.ended)
            c.ended();
        return false;
    }
    return true;
}

// Counts ten bits per byte: start bit, eight data bits and stop bit. At 9600 baud 960 bytes take
// one second, that is kTicksPerSecond ticks. Fractions round up so the time is never too short,
// and a rate of 0 counts as 1 to avoid a division by zero.
int TdmCommBase::LineTicksFor(int bytes, int baud)
{
    const double seconds = double(bytes) * 10.0 / std::max(baud, 1);
    return int(std::ceil(seconds * platform::kTicksPerSecond));
}

int TdmCommBase::LineTicks(int bytes) const
{
    return LineTicksFor(bytes, Port ? Port->format().baud : 9600);
}

// Pauses the job, then runs `then` through the queue. There is one wait timer, so a second call
// replaces the first and the earlier `then` never runs.
void TdmCommBase::WaitTicks(int ticks, std::function<void()> then)
{
    StopBlockTimer();
    m_waiting = true;
    // Without this, the handlers of earlier pauses would fire again together with the new one.
    QObject::disconnect(m_wait.get(), nullptr, this, nullptr);
    const quint64 job = JobSerial();
    connect(m_wait.get(), &platform::TickTimer::timeout, this, [this, job, then = std::move(then)] {
        m_waiting = false;
        if (job != JobSerial()) {
            // The job was cancelled: nothing more goes to the register, but the line the
            // dropped-line pause closed is opened again for whatever comes next.
            if (Port && !Port->isOpen())
                Port->open();
            return;
        }
        Dispatch(then);
    });
    m_wait->start(platform::pauseTicks(ticks));
    noteTimeout(ticks);
}

// A stopped pause never fires, so its continuation is lost and it does not reopen a closed line
// either.
void TdmCommBase::StopWait()
{
    if (m_wait)
        m_wait->stop();
    m_waiting = false;
}

// Only a signal reported as Off counts; any other state, or no port at all, is not taken for a
// dropped line.
bool TdmCommBase::CtsOff() const
{
    return Port && Port->modemSignals().cts == platform::SignalState::Off;
}

// True means that the line had dropped and `then` will run after the pause and the reopening, so
// the caller must return at once. On false nothing was started and the caller goes on itself.
bool TdmCommBase::LineDropCheck(std::function<void()> then)
{
    if (!CtsOff())
        return false;
    AddLogEx(QStringLiteral("Register Has Dropped Comm"), false);
    Port->close();
    AddLogEx(QStringLiteral("Waiting 5 Seconds"), false);
    WaitTicks(kDropWaitTicks, [this, then = std::move(then)] {
        AddLogEx(QStringLiteral("Re-Establishing Comm"), true);
        ReopenLine([this, then] {
            const platform::ModemSignals lines = Port->modemSignals();
            auto on = [](platform::SignalState s) { return platform::countsAsOn(s); };
            const QString text = QString(on(lines.cts) ? "CTS: ON " : "CTS: OFF")
                                 + (on(lines.dsr) ? "  DSR: ON " : "  DSR: OFF") + (on(lines.dcd) ? "  DCD: ON " : "  DCD: OFF");
            if (CurSession && CurSession->Window()) {
                CurSession->Window()->ShowStatusMsg(text);
                CurSession->Window()->MonitorLights();
            }
            then();
        });
    });
    return true;
}

// A serial port opens before open() returns; a modem's call connects (or fails) later and
// then gets the moment to settle the first call had. Either way the job goes on with what
// the line now shows: one that did not open fails at its first byte.
void TdmCommBase::ReopenLine(std::function<void()> then)
{
    // Shared flags, because the callback may run inside open() or long after this method has
    // returned. `inOpen` tells it which of the two applies; `settled` tells the code after open()
    // that it has already run.
    auto inOpen = std::make_shared<bool>(true);
    auto settled = std::make_shared<bool>(false);
    const quint64 job = JobSerial();
    platform::onNextOpening(*Port, this, [this, inOpen, settled, job, then](bool opened, const QString& reason) {
        *settled = true;
        if (job != JobSerial())
            return;   // cancelled meanwhile: the line is open for whatever comes next
        if (!opened)
            AddLogEx(reason, false);
        if (*inOpen || !opened)
            Dispatch(then);
        else
            WaitTicks(tCommWindow::kModemSettleTicks, then);
    });
    // The callback has to be registered before this call, since a serial line reports its opening
    // inside it.
    Port->open();
    *inOpen = false;
    if (!*settled)
        emit activity();   // a call is being made: the session's watchdog gives it its time
}

void TdmCommBase::StopPackets()
{
    for (int id : {adpAck, adpNak, adpEOT}) {
        if (id < 0)
            continue;
        // The mute lasts until EnablePacket: the handlers made by AddPacket check it before they
        // queue anything.
        m_muted.insert(id);
        m_packets->disable(id);
    }
    StopBlockTimer();
}

void TdmCommBase::ZeroPad(int value, int width, QString& s)
{
    s = ZeroPadded(value, width);
}

// ZeroPadded(7, 3) gives "007". A number wider than the field is not cut: ZeroPadded(1234, 3)
// gives "1234".
QString ZeroPadded(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// --- log lines --------------------------------------------------------------------------------

void TdmCommBase::AddLog(const QString& text)
{
    AddLogEx(text, false);
}

void TdmCommBase::AddLogEx(const QString& text, bool blank)
{
    if (LogMemo)
        LogMemo->addTimedLine(text, blank);
}

void TdmCommBase::AppendLog(const QString& text)
{
    if (LogMemo)
        LogMemo->appendToLast(text);
}

// Entries made while the line is closed are dropped.
void TdmCommBase::AddPortLogEntry(const QString& text)
{
    if (Port && Port->isOpen())
        Port->addLogEntry(text);
}

// --- packets and timer ------------------------------------------------------------------------

int TdmCommBase::AddPacket(const platform::PacketSpec& spec, std::function<void(const QByteArray&)> onPacket,
                           std::function<void()> onTimeout)
{
    // Shared with the handlers, which need the packet's id although it is known only once add()
    // has returned.
    auto id = std::make_shared<int>(-1);
    platform::PacketReader::TimeoutHandler timeoutHandler;
    if (onTimeout) {
        timeoutHandler = [this, id, onTimeout] {
            if (!m_muted.contains(*id))
                Dispatch(onTimeout);
        };
    }
    *id = Packets().add(
        spec,
        [this, id, onPacket](const QByteArray& bytes) {
            if (!m_muted.contains(*id))
                Dispatch([onPacket, bytes] { onPacket(bytes); });
        },
        timeoutHandler);
    // The time-out of a packet that starts disabled is noted later, by EnablePacket.
    if (spec.autoEnable)
        noteTimeout(spec.timeoutTicks);
    return *id;
}

int TdmCommBase::AddEventPacket(const platform::PacketSpec& spec, PollMsg code)
{
    // AddPacket already runs this inside the queue, so the step is called directly. Queuing the
    // message again would let another packet overwrite LastPacket first.
    return AddPacket(spec, [this, code](const QByteArray& bytes) {
        LastPacket = bytes;
        Msg = code;
        CallStep();
    });
}

void TdmCommBase::EnablePacket(int id)
{
    m_muted.remove(id);
    Packets().enable(id);
    noteTimeout(Packets().spec(id).timeoutTicks);
}

void TdmCommBase::DisablePacket(int id)
{
    Packets().disable(id);
}

platform::PacketReader& TdmCommBase::Packets()
{
    if (!m_packets)
        throw std::logic_error("The protocol module has no line before Create");
    return *m_packets;
}

void TdmCommBase::StartBlockTimer(int ticks)
{
    if (!m_blockTimer)
        throw std::logic_error("The protocol module has no timer before Create");
    m_blockTimer->start(ticks);
    noteTimeout(ticks);
}

void TdmCommBase::StopBlockTimer()
{
    if (m_blockTimer)
        m_blockTimer->stop();
}

bool TdmCommBase::BlockTimerActive() const
{
    return m_blockTimer && m_blockTimer->isActive();
}

// Besides keeping the maximum, this signals activity, so the session's watchdog allows for the
// wait that begins. Zero or less is no time-out and is ignored.
void TdmCommBase::noteTimeout(int ticks)
{
    if (ticks <= 0)
        return;
    m_longestTimeout = std::max(m_longestTimeout, ticks);
    emit activity();
}

// Throws when the bytes cannot go out. In a queued event Dispatch catches this and stepFailed
// fails the job, so steps need no check of their own.
void TdmCommBase::SendBytes(QByteArrayView bytes)
{
    if (!Port || !Port->isOpen())
        throw ECommLineError(QStringLiteral("The line is not open"));
    if (!Port->write(bytes))
        throw ECommLineError(QStringLiteral("The line refused the data"));
}

// --- dispatch and results ---------------------------------------------------------------------

void TdmCommBase::Dispatch(std::function<void()> event)
{
    // An event raised by a running one is only added here; the outer loop runs it after the
    // current one returns, so steps never nest.
    m_events.push_back(std::move(event));
    if (m_dispatching)
        return;
    m_dispatching = true;
    while (!m_events.empty()) {
        // Taken off the queue before it runs, so that an exception cannot leave it there to run
        // again.
        const std::function<void()> next = std::move(m_events.front());
        m_events.pop_front();
        try {
            next();
        } catch (const std::exception& e) {
            stepFailed(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            stepFailed(QStringLiteral("unknown error"));
        }
    }
    m_dispatching = false;
}

void TdmCommBase::DispatchMsg(PollMsg code)
{
    Dispatch([this, code] {
        Msg = code;
        CallStep();
    });
}

// Through a copy: a step that assigns the next one replaces Step while it runs.
void TdmCommBase::CallStep()
{
    const TCommStep step = Step;
    if (step)
        step();
}

// The new serial voids what an earlier job left behind, such as a queued result or a running
// pause.
void TdmCommBase::beginResult()
{
    ++m_serial;
    m_awaiting = true;
}

// Exceptions from queued events end here. While a result is awaited they fail the job; afterwards
// there is nothing left to report, so they are only logged.
void TdmCommBase::stepFailed(const QString& reason)
{
    AddPortLogEntry(QStringLiteral("Step_Exception ") + reason);
    StopBlockTimer();
    Step = [this] { IdleStep(); };
    if (m_awaiting)
        FailJob(QStringLiteral("Failed: ") + reason);
    else
        AddLog(QStringLiteral("Error after the job ended: ") + reason);
}

// Gives at most one result per job: the first clears m_awaiting, and a later one only leaves an
// entry in the port's log.
void TdmCommBase::ReportResult(CommResult code)
{
    if (!m_awaiting) {
        AddPortLogEntry(QStringLiteral("Result_Dropped ") + nameOf(code));
        return;
    }
    m_awaiting = false;
    StopBlockTimer();
    EndNoAnswer();
    Step = [this] { IdleStep(); };
    // After the current event: the session may start the next job, which must not run
    // inside the step that ended this one.
    const quint64 serial = m_serial;
    QMetaObject::invokeMethod(
        this,
        [this, serial, code] {
            // A job started or cancelled before this queued call runs has changed the serial, and
            // the old result is dropped.
            if (serial != m_serial || !OnResult)
                return;
            // An exception from the handler must not escape into the Qt event loop.
            try {
                OnResult(int(code));
            } catch (const std::exception& e) {
                qWarning() << "Communications result handler failed:" << e.what();
            }
        },
        Qt::QueuedConnection);
}

void TdmCommBase::FailJob(const QString& reason)
{
    AddLog(reason);
    ReportResult(CommResult::mpmFailed);
}

// The first failed try creates the display; later ones update its text and position until
// EndNoAnswer removes it.
void TdmCommBase::ShowNoAnswer(int attempt, int attempts)
{
    const QString text = QStringLiteral("No answer from the register, try %1 of %2").arg(attempt).arg(attempts);
    if (!m_noAnswer)
        m_noAnswer = progressService().progress(QStringLiteral("Communications"), text, attempts);
    else
        m_noAnswer->setText(text);
    m_noAnswer->setPosition(attempt);
}

void TdmCommBase::EndNoAnswer()
{
    m_noAnswer.reset();
}

// Only logs: State and Step stay as they are, so the conversation goes on waiting.
void TdmCommBase::UnexpectedMessage()
{
    const QString text = QStringLiteral("Unexpected Message ") + nameOf(Msg);
    AddLog(text);
    AddPortLogEntry(text);
}

// --- work file --------------------------------------------------------------------------------

void TdmCommBase::SetWorkBlock(const QByteArray& block)
{
    if (block.size() > tWorkFile::kMaxBlockLength)
        throw EWorkFileError(QStringLiteral("A block of %1 bytes does not fit the work block of %2")
                                 .arg(block.size())
                                 .arg(tWorkFile::kMaxBlockLength));
    // The buffer keeps its full length, filled up with zero bytes, and WorkBlockLen says how many
    // count: of a 10-byte block AppendWorkBlock writes just those 10.
    WorkBlock = block;
    WorkBlock.resize(tWorkFile::kMaxBlockLength, '\0');
    WorkBlockLen = int(block.size());
}

// Writes the current work block as the first one, so the block must be filled beforehand; the
// count is 1 afterwards.
void TdmCommBase::CreateWorkFile()
{
    WorkFile->create();
    WorkBlockCount = 0;
    AppendWorkBlock();
}

void TdmCommBase::AppendWorkBlock()
{
    if (WorkBlockLen < 0 || WorkBlockLen > tWorkFile::kMaxBlockLength)
        throw EWorkFileError(QStringLiteral("Work block length %1 out of range").arg(WorkBlockLen));
    WorkFile->appendBlock(WorkBlock.left(WorkBlockLen));
    // Counted after the write, so an append that throws does not raise the number FinishWorkFile
    // passes on.
    ++WorkBlockCount;
}

void TdmCommBase::FinishWorkFile()
{
    WorkFile->finish(WorkBlockCount);
}

// Frees the table used before. The new one is only constructed here, not opened.
void TdmCommBase::SetTableToUse(const QString& name)
{
    tblToUse = std::make_unique<platform::Table>(dataPath(QStringLiteral("Polling")), name);
}
