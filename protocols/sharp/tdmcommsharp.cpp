#include "protocols/sharp/tdmcommsharp.h"

#include "engine/commitem.h"
#include "engine/commlog.h"
#include "engine/commmachine.h"
#include "engine/commsession.h"
#include "engine/commsettings.h"
#include "engine/commwindow.h"
#include "engine/ecrregistry.h"
#include "engine/folders.h"
#include "engine/logfiles.h"
#include "engine/tableschema.h"
#include "platform/clock/delay.h"
#include "platform/clock/tickspeed.h"
#include "platform/line/line.h"
#include "platform/line/ticktimer.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"
#include "protocols/sharp/sharpframe.h"

#include <QDateTime>
#include <cmath>

namespace {

platform::PacketSpec eventSpec(char byte)
{
    platform::PacketSpec spec;
    spec.start = QByteArray(1, byte);
    spec.timeoutTicks = TdmCommSharp::kEventTicks;
    return spec;
}

QByteArray hex2(int value)
{
    return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0');
}

int twoDigits(const QByteArray& block, int pos1)   // 1-based position of the first digit
{
    if (block.size() < pos1 + 1)
        return 0;
    return (block.at(pos1 - 1) - 48) * 10 + (block.at(pos1) - 48);
}

void setChar(QString& s, int pos1, QChar c)
{
    if (s.size() >= pos1)
        s[pos1 - 1] = c;
}

} // namespace

TdmCommSharp::~TdmCommSharp() = default;

std::array<QString, 32>& TdmCommSharp::RegisterLabels()
{
    static std::array<QString, 32> labels;
    return labels;
}

QString TdmCommSharp::InlineErrorText(int code)
{
    switch (code) {
    case 1: return QStringLiteral("Power Off");
    case 2: return QStringLiteral("Line Busy");
    case 3: return QStringLiteral("Line Error");
    case 17: return QStringLiteral("Busy");
    case 18: return QStringLiteral("Seq Error");
    case 19: return QStringLiteral("Time Out");
    case 33: return QStringLiteral("Mem Full");
    case 34:
    case 35: return QStringLiteral("Non Reset");
    case 36: return QStringLiteral("Type Error");
    case 39: return QStringLiteral("Sign On Exists");
    case 44: return QStringLiteral("Open Store Error");
    default: return QStringLiteral("Unknown");
    }
}

void TdmCommSharp::Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port,
                          tCommMachine& machine, TCommResultEvent onResult, platform::TickClock& clock)
{
    TdmCommBase::Create(logMemo, spare, registerIndex, port, machine, std::move(onResult), clock);
    m_clock = &clock;
    m_wait = std::make_unique<platform::TickTimer>(clock);
    m_wait->setRepeating(false);
    adpEOT = AddEventPacket(eventSpec(sharp::EOT), PollMsg::GotEot);
    adpAck = AddEventPacket(eventSpec(sharp::ACK), PollMsg::GotAck);
    adpNak = AddEventPacket(eventSpec(sharp::NAK), PollMsg::GotNak);
    adpEnq = AddEventPacket(eventSpec(sharp::ENQ), PollMsg::GotEnq);
    platform::PacketSpec block;
    block.start = QByteArray(1, sharp::STX);
    block.end = QByteArray(1, sharp::CR);
    block.timeoutTicks = kBlockPacketTicks;
    block.maxLength = sharp::kMaxBlockSize;
    adpBlock = AddPacket(block, [this](const QByteArray& bytes) { receiveBlock(bytes); }, [this] {
        AddLog(QStringLiteral("Timed out waiting for block to finish."));
        trace(QStringLiteral("Block_Time_Out"));
    });
    platform::LineFormat format;
    format.baud = machine.BaudRate > 0 ? machine.BaudRate : 9600;
    m_blockLineTicks = LineTicksFor(sharp::kMaxBlockSize, format.baud);
    format.dataBits = 7;
    format.parity = platform::Parity::Odd;
    port.setFormat(format);
}

int TdmCommSharp::LineTicksFor(int bytes, int baud)
{
    const double seconds = double(bytes) * 10.0 / std::max(baud, 1);
    return int(std::ceil(seconds * platform::kTicksPerSecond));
}

void TdmCommSharp::StopPackets()
{
    TdmCommBase::StopPackets();
    DisablePacket(adpBlock);
    DisablePacket(adpEnq);
    StopBlockTimer();
    if (m_wait)
        m_wait->stop();
    m_waiting = false;
    m_nakPending = false;
}

// --- primitives -----------------------------------------------------------------------------------

void TdmCommSharp::SendFrame(const QByteArray& text)
{
    try {
        SendBytes(text);
    } catch (const ECommLineError&) {
        State = PollState::PollFailed;
    }
}

void TdmCommSharp::SendCommand(const QByteArray& cmd, const QByteArray& sub, const QByteArray& f1,
                               const QByteArray& f2, const QByteArray& f3, const QByteArray& f4,
                               const QByteArray& f5)
{
    SendFrame(sharp::commandFrame(SeqDigit, cmd, sub, {f1, f2, f3, f4, f5}));
    AppendLog(QStringLiteral(">"));
    SeqDigit = (SeqDigit + 1) % 10;
    StartBlockTimer(kBlockTicks);
    EnablePacket(adpNak);
    EnablePacket(adpAck);
    EnablePacket(adpEOT);
}

void TdmCommSharp::sendFixedBody(const QByteArray& body)
{
    SendFrame(sharp::dataBlock(body));
    AppendLog(QStringLiteral(">"));
    StartBlockTimer(kBlockTicks);
    EnablePacket(adpNak);
    EnablePacket(adpAck);
    EnablePacket(adpEOT);
}

void TdmCommSharp::SendLogOnFrame(int machineNumber)
{
    const std::optional<QByteArray> frame = sharp::logOnFrame(machineNumber);
    State = PollState::PollSntIdEnq;
    if (!frame) {
        // six digits cannot name this register: no frame goes out, the job fails
        AddLog(QStringLiteral("Register number %1 does not fit the log-on frame").arg(machineNumber));
        State = PollState::PollFailed;
        return;
    }
    SendFrame(*frame);
    if (State == PollState::PollFailed)
        return;
    AppendLog(QStringLiteral("I"));
    StartBlockTimer(kBlockTicks);
    EnablePacket(adpNak);
    EnablePacket(adpAck);
    EnablePacket(adpEOT);   // a register with nothing to say answers the log-on with EOT
}

void TdmCommSharp::NakRetry()
{
    ++NakCount;
    trace(QStringLiteral("NAK_%1").arg(NakCount));
    if (NakCount > kMaxNaks) {
        State = PollState::PollFailed;
        return;
    }
    m_nakPending = true;
    wait(kNakPauseTicks, [this] {
        m_nakPending = false;
        StartBlockTimer(BlockWaitTicks());
        enableReceive();
        Msg = PollMsg::SentNak;
        SendFrame(QByteArray(1, sharp::NAK));
        if (State == PollState::PollFailed)
            CallStep();
    });
}

QString TdmCommSharp::PadRequestParam(const QString& text) const
{
    const tEcrRptSharp* report = sharpRpt();
    const int length = report ? report->RequestParamLength() : 4;
    return text.size() >= length ? text : text + QString(length - text.size(), QLatin1Char('0'));
}

bool TdmCommSharp::NextSendBlock()
{
    QByteArray block;
    if (!WorkFile->readBlock(block) || block.isEmpty())
        return false;
    WorkBlock = block;
    WorkBlockLen = int(block.size());
    SendFrameText = sharp::dataBlock(QByteArray::number(SeqDigit) + block);
    SeqDigit = (SeqDigit + 1) % 10;
    return true;
}

QString TdmCommSharp::SatelliteList(platform::Table* satellites) const
{
    const tEcrRpt* report = RptItem ? RptItem->Rpt.get() : nullptr;
    if (!InLineSystem || !report || !satellites || report->GetConsolidateFlag(2) != 0)
        return {};
    QStringList list;
    // the master (position 1) names no satellite row: it is left out
    for (int i = 3; i <= 16; ++i) {
        if (report->GetConsolidateFlag(i) == 0 || !satellites->setRecNo(i - 2))
            continue;
        list << satellites->value(QStringLiteral("RegisterNumber")).toString().rightJustified(6, QLatin1Char('0'));
    }
    return list.join(QLatin1Char(','));
}

// --- events ---------------------------------------------------------------------------------------

void TdmCommSharp::receiveBlock(const QByteArray& packet)
{
    LastPacket = packet;
    const sharp::ReceivedBlock block = sharp::parseBlock(packet);
    if (block.status == sharp::ReceivedBlock::Status::Malformed) {
        // refused before any of its bytes is used; it counts as a bad block
        trace(QStringLiteral("Bad_Block ") + block.problem);
        AppendLog(QStringLiteral("C"));
        Msg = PollMsg::BadCrc;
        CallStep();
        return;
    }
    WorkBlock = packet;
    WorkBlockLen = int(packet.size());
    if (block.status == sharp::ReceivedBlock::Status::BadCheck) {
        Msg = PollMsg::BadCrc;
        AppendLog(QStringLiteral("C"));
    } else {
        Msg = PollMsg::GotBlock;
    }
    CallStep();
}

void TdmCommSharp::wait(int ticks, std::function<void()> then)
{
    StopBlockTimer();
    m_waiting = true;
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
        Dispatch([this, then] {
            then();
            rearmIfWaiting();
        });
    });
    m_wait->start(ticks);
}

bool TdmCommSharp::ctsOff() const
{
    return Port && Port->modemSignals().cts == platform::SignalState::Off;
}

bool TdmCommSharp::model600or700() const
{
    return CurMachine && CurMachine->Model >= 2;
}

int TdmCommSharp::selection() const
{
    const tEcrRpt* report = RptItem ? RptItem->Rpt.get() : nullptr;
    if (!report)
        return 0;
    if (!model600or700())
        return report->GetOption(ReportOption::ConsolidateType);
    int bits = 0;
    for (int i = 1; i <= 16; ++i)
        if (report->GetConsolidateFlag(i) != 0)
            bits |= 1 << i;
    return bits;
}

tEcrPrgSharp* TdmCommSharp::sharpPrg() const
{
    return PrgItem ? dynamic_cast<tEcrPrgSharp*>(PrgItem->Prg.get()) : nullptr;
}

tEcrRptSharp* TdmCommSharp::sharpRpt() const
{
    return RptItem ? dynamic_cast<tEcrRptSharp*>(RptItem->Rpt.get()) : nullptr;
}

void TdmCommSharp::enter(const char* label, bool pump)
{
    // The block timer runs on: an event the state does not want must not buy more time.
    if (pump)
        platform::pumpEvents();
    trace(QLatin1String(label) + nameOf(State) + QStringLiteral("-Msg_") + nameOf(Msg));
}

// A waiting state keeps its timer running, also after an event it ignores.
void TdmCommSharp::rearmIfWaiting()
{
    if (AwaitingResult() && !m_waiting && !BlockTimerActive() && !ended())
        StartBlockTimer(State == PollState::PollNextBlk ? BlockWaitTicks() : kBlockTicks);
}

// A block of a send: its answer cannot come before the block has left at the line's speed.
void TdmCommSharp::sendDataBlock()
{
    EnablePacket(adpNak);
    EnablePacket(adpAck);
    StartBlockTimer(kBlockTicks + LineTicksFor(int(SendFrameText.size()), Port ? Port->format().baud : 9600));
    SendFrame(SendFrameText);
}

void TdmCommSharp::enableReceive()
{
    EnablePacket(adpEOT);
    EnablePacket(adpBlock);
    EnablePacket(adpEnq);
}

void TdmCommSharp::acknowledgeBlock()
{
    if (m_nakPending) {
        // the block was late, not lost: the NAK its time-out set off must not follow the ACK,
        // or the register would send its block again
        m_wait->stop();
        m_waiting = false;
        m_nakPending = false;
        trace(QStringLiteral("NAK_Cancelled"));
    }
    NakCount = 0;
    EnqCount = 0;
    enableReceive();
    StartBlockTimer(BlockWaitTicks());
    SendFrame(QByteArray(1, sharp::ACK));
}

// The register polls with ENQ while it prepares its next block: answered with ACK, a few
// times in a row at the most.
void TdmCommSharp::answerEnq()
{
    AppendLog(QStringLiteral("Q"));
    if (++EnqCount > kMaxEnqs) {
        State = PollState::PollFailed;
        return;
    }
    enableReceive();
    StartBlockTimer(BlockWaitTicks());
    SendFrame(QByteArray(1, sharp::ACK));
}

// The block timer's interval is 3500 ms throughout, so a restart needs no new interval.
void TdmCommSharp::startConversation()
{
    SendLogOnFrame(CurMachine->MachineNumber);
}

void TdmCommSharp::restart()
{
    State = PollState::PollInit;
    Step();
}

bool TdmCommSharp::lineDropCheck(std::function<void()> then)
{
    if (!ctsOff())
        return false;
    AddLogEx(QStringLiteral("Register Has Dropped Comm"), false);
    Port->close();
    AddLogEx(QStringLiteral("Waiting 5 Seconds"), false);
    wait(kDropWaitTicks, [this, then = std::move(then)] {
        AddLogEx(QStringLiteral("Re-Establishing Comm"), true);
        Port->open();
        const platform::ModemSignals lines = Port->modemSignals();
        auto on = [](platform::SignalState s) { return s != platform::SignalState::Off; };
        const QString text = QString(on(lines.cts) ? "CTS: ON " : "CTS: OFF") + (on(lines.dsr) ? "  DSR: ON " : "  DSR: OFF")
                             + (on(lines.dcd) ? "  DCD: ON " : "  DCD: OFF");
        if (CurSession && CurSession->Window()) {
            CurSession->Window()->ShowStatusMsg(text);
            CurSession->Window()->MonitorLights();
        }
        then();
    });
    return true;
}

void TdmCommSharp::endJob(const char* doneMark, bool send)
{
    endConversation();
    if (send)
        DisablePacket(adpAck);
    const bool done = State == PollState::PollDone;
    if (send)
        trace(QStringLiteral("SndPrgCmplt-"));
    else
        trace(QLatin1String(doneMark) + nameOf(State));
    platform::pumpEvents();
    ReportResult(done ? CommResult::mpmPollSuccessful : CommResult::mpmFailed);
}

// The register's status is asked after an RJE either way; one the register did not take
// fails the job (what was saved stays), so nobody takes the report as reset when it is not.
void TdmCommSharp::rjeEnded()
{
    endConversation();
    m_rjeFailed = State == PollState::PollFailed;
    if (m_rjeFailed)
        AddLogEx(QStringLiteral("RJE Failed"), true);
}

void TdmCommSharp::startJob(TCommStep step)
{
    m_rjeFailed = false;
    m_logOnCheck = false;   // a log-on that was cancelled must not claim this job's status check
    auto start = [this, step] {
        State = PollState::PollInit;
        Msg = PollMsg::InitMsg;
        StatusEntryState = -1;
        Step = step;
        Step();
    };
    if (!lineDropCheck(start))
        start();
}

// A sub-conversation (status check, RJE, consolidation) takes over the step from the job
// and gives it back through `returnStep` (when there is one) as it ends.
void TdmCommSharp::takeOver(TCommStep* returnStep, TCommStep self)
{
    if (returnStep)
        *returnStep = Step;
    Step = std::move(self);
    State = PollState::PollInit;
    Msg = PollMsg::InitMsg;
}

void TdmCommSharp::resetConversation()
{
    SeqDigit = 0;
    NakCount = 0;
    EnqCount = 0;
    RetryCount = 0;
    CommandRepeats = 0;
}

void TdmCommSharp::resetCounters()
{
    resetConversation();
    WorkBlockCount = 0;
    LastBlockSeen = false;
    m_lastBlockSeq = -1;
}

bool TdmCommSharp::commandRepeatAllowed()
{
    if (++CommandRepeats <= kCommandRepeats)
        return true;
    AddLog(QStringLiteral("The register did not take the command"));
    State = PollState::PollFailed;
    return false;
}

bool TdmCommSharp::retryWithin(int limit)
{
    if (++RetryCount <= limit)
        return true;
    State = PollState::PollFailed;
    return false;
}

// The log-on's retries start again after an ACK; the command's repeats do not.
void TdmCommSharp::acknowledged()
{
    RetryCount = 0;
    AppendLog(QStringLiteral("a"));
}

// The register's answer to the log-on frame: ACK lets the job's command go out and the step
// waits for its answer; a NAK or silence starts the conversation again, three times at the
// most. True when the step was started again (its caller must return at once).
bool TdmCommSharp::logOnAnswered(LineErrorIs lineError, const std::function<void()>& sendCommand)
{
    const bool lineErrorRetried = Msg == PollMsg::CommErr && lineError == LineErrorIs::Retried;
    if (Msg == PollMsg::GotAck) {
        acknowledged();
        sendCommand();
        if (State != PollState::PollFailed)   // a command the line refused fails the job now
            State = PollState::PollSntCmnd;
    } else if (Msg == PollMsg::GotNak || Msg == PollMsg::TimeOut || lineErrorRetried) {
        if (retryWithin(3)) {
            restart();
            return true;
        }
    } else if (!(Msg == PollMsg::CommErr && lineError == LineErrorIs::Ignored)) {
        UnexpectedMessage();
    }
    return false;
}

// A block, ENQ or EOT while a file comes in: blocks are stored (the last-block mark at byte
// `markAt`) and acknowledged, bad or missing ones answered by NAK. True when EOT follows the
// last block: the file is complete.
bool TdmCommSharp::receiveFile(int markAt, bool traceMarks)
{
    switch (Msg) {
    case PollMsg::GotBlock:
        AppendLog(QStringLiteral("P"));
        if (!storeBlock(markAt))
            break;
        acknowledgeBlock();
        if (traceMarks)
            trace(QStringLiteral("ENABLED_TIMER"));
        break;
    case PollMsg::GotEnq: answerEnq(); break;
    case PollMsg::GotEot:
        if (LastBlockSeen) {
            AppendLog(QStringLiteral("E"));
            return true;
        }
        // not the end: the wait for the last block goes on, on the timer that runs
        AppendLog(QStringLiteral("#"));
        if (traceMarks)
            trace(QStringLiteral("#Got_EOT_NO_LASTBLK"));
        break;
    case PollMsg::BadCrc: NakRetry(); break;
    case PollMsg::CommErr: break;
    case PollMsg::TimeOut:
        AppendLog(QStringLiteral("T"));
        NakRetry();
        break;
    default: UnexpectedMessage(); break;
    }
    return false;
}

void TdmCommSharp::commandAcknowledged()
{
    acknowledged();
    SendFrame(QByteArray(1, sharp::EOT));
    StartBlockTimer(BlockWaitTicks());
    enableReceive();
    State = PollState::PollNextBlk;
}

// The register's answer to an RJE or consolidation command: ACK ends the conversation, EOT
// refuses the command, a NAK or silence is answered by one repeat. True: repeat it.
bool TdmCommSharp::closingCommandAnswer(const char* missMark)
{
    if (Msg == PollMsg::GotEot) {
        AppendLog(QStringLiteral(" BAD COMMAND "));
        State = PollState::PollFailed;
    } else if (Msg == PollMsg::GotAck) {
        acknowledged();
        SendFrame(QByteArray(1, sharp::EOT));
        State = PollState::PollDone;
    } else if (Msg == PollMsg::GotNak || Msg == PollMsg::TimeOut) {
        if (missMark)
            AppendLog(QLatin1String(missMark));
        return commandRepeatAllowed();
    } else {
        UnexpectedMessage();
    }
    return false;
}

void TdmCommSharp::endConversation()
{
    StopBlockTimer();
    DisablePacket(adpBlock);
    DisablePacket(adpEOT);
    DisablePacket(adpNak);
}

// The register numbers its blocks with a digit after STX. A block with the digit of the last
// one stored is that block again (our ACK was lost or came late): it is acknowledged, not
// stored. Any other digit than the next means a block went missing: the transfer fails.
// False when the block is not to be acknowledged.
bool TdmCommSharp::storeBlock(int markAt)
{
    const int seq = WorkBlockLen > 1 ? WorkBlock.at(1) : -1;
    if (m_lastBlockSeq >= 0 && seq == m_lastBlockSeq) {
        AppendLog(QStringLiteral("D"));
        trace(QStringLiteral("Duplicate_Block"));
        return true;
    }
    if (m_lastBlockSeq >= 0 && seq != (m_lastBlockSeq - '0' + 1) % 10 + '0') {
        AddLog(QStringLiteral("Block out of sequence: the transfer is incomplete"));
        State = PollState::PollFailed;
        return false;
    }
    m_lastBlockSeq = seq;
    storeNewBlock(markAt);
    return true;
}

void TdmCommSharp::storeNewBlock(int markAt)
{
    SetWorkBlock(WorkBlock.left(WorkBlockLen));
    if (WorkBlockCount == 0) {
        CreateWorkFile();
    } else {
        AppendWorkBlock();
        // the mark lies in the text, never in the check characters
        LastBlockSeen = FileAllocMode || (WorkBlockLen - 3 >= markAt && WorkBlock.at(markAt - 1) == '1');
    }
}

// --- log-on and status check ----------------------------------------------------------------------

void TdmCommSharp::LogOn()
{
    trace(QStringLiteral("START_LOG_ON"));
    State = PollState::PollGetStatus;
    Msg = PollMsg::InitMsg;
    m_logOnCheck = true;
    Step = [this] { GetStatus(); };
    GetStatus();
}

void TdmCommSharp::GetStatus()
{
    enter("GetStatus-");
    if (StatusEntryState == -1)
        StatusEntryState = int(State);
    if (State == PollState::PollGetStatus || State == PollState::PollCnsldt) {
        // the log-on's check has no step to return to
        takeOver(m_logOnCheck ? nullptr : &StatusReturnStep, [this] { GetStatus(); });
    }
    int& r = RetryCount;
    switch (State) {
    case PollState::PollInit:
        if (Msg == PollMsg::InitMsg) {
            resetConversation();
            if (tblToUse)
                tblToUse->close();
            AddLogEx(QStringLiteral("Status Check "), true);
            trace(QStringLiteral("Status_Check"));
        }
        startConversation();
        break;
    case PollState::PollSntIdEnq:
        if (Msg == PollMsg::GotEot) {
            AppendLog(QStringLiteral("E"));
            State = PollState::PollDone;
        } else if (Msg == PollMsg::GotAck) {
            acknowledged();
            SendCommand("99", model600or700() && ReportJob ? "01" : "00");
            State = PollState::PollSntCmnd;
        } else if (Msg == PollMsg::GotNak) {
            if (++r < 4)
                return restart();
            State = PollState::PollFailed;
        } else if (Msg == PollMsg::TimeOut) {
            if (ctsOff() && r < kCtsOffRetries)
                r = kCtsOffRetries;
            if (retryWithin(kLogOnRetries))
                return restart();
            if (!ctsOff())
                AddLogEx(QStringLiteral("Too Many Retries"), true);
        } else {
            UnexpectedMessage();
        }
        break;
    case PollState::PollSntCmnd:
        if (Msg == PollMsg::GotEot) {
            AppendLog(QStringLiteral(" BAD COMMAND "));
            State = PollState::PollFailed;
        } else if (Msg == PollMsg::GotAck) {
            commandAcknowledged();
        } else if (Msg == PollMsg::GotNak || Msg == PollMsg::TimeOut) {
            if (commandRepeatAllowed())
                return restart();
        } else {
            UnexpectedMessage();
        }
        break;
    case PollState::PollNextBlk:
        switch (Msg) {
        case PollMsg::GotBlock: {
            AppendLog(QStringLiteral("P"));
            StatusCode1 = twoDigits(WorkBlock, 3);
            StatusCode2 = twoDigits(WorkBlock, 5);
            const bool failPoll = [] {
                const auto settings = OpenCommSettings(QStringLiteral("Sharp"));
                return settings && settings->readBool(QStringLiteral("SharpFailPoll"), false);
            }();
            if (StatusEntryState == int(PollState::PollCnsldt) && StatusCode1 == 5 && failPoll) {
                const int count = model600or700() ? 31 : 16;
                AddLog(QString());
                AddLog(QStringLiteral(" INLINE ERROR "));
                for (int i = 1; i <= count; ++i) {
                    const int pos = 11 + 2 * (i - 1);
                    if (WorkBlock.size() < pos + 1 + 3)   // never past the text into the check
                        break;
                    const int code = twoDigits(WorkBlock, pos);
                    if (code > 0)
                        AddLog(QStringLiteral("    REGISTER: ") + RegisterLabels()[i - 1] + QStringLiteral("    ERROR: ")
                               + InlineErrorText(code) + QStringLiteral("   "));
                }
                AddLog(QString());
                State = PollState::PollFailed;
            }
            acknowledgeBlock();
            break;
        }
        case PollMsg::GotEnq: answerEnq(); break;
        case PollMsg::GotEot:
            AppendLog(QStringLiteral("E"));
            State = PollState::PollDone;
            break;
        case PollMsg::BadCrc:
        case PollMsg::CommErr: NakRetry(); break;
        case PollMsg::GotNak:
            if (++NakCount <= kMaxNaks) {
                Msg = PollMsg::SentNak;
                SendFrame(QByteArray(1, sharp::NAK));
            } else {
                State = PollState::PollFailed;
            }
            break;
        case PollMsg::TimeOut:
            AppendLog(QStringLiteral("T"));
            NakRetry();
            break;
        default: UnexpectedMessage(); break;
        }
        break;
    default: UnexpectedMessage(); break;
    }
    if (ended())
        return exitStatus();
    rearmIfWaiting();
}

void TdmCommSharp::exitStatus()
{
    endConversation();
    const int entry = StatusEntryState;
    StatusEntryState = -1;
    if (m_logOnCheck) {
        m_logOnCheck = false;
        ReportResult(State == PollState::PollDone ? CommResult::mpmSuccessful : CommResult::mpmFailed);
        return;
    }
    Step = StatusReturnStep;
    if (entry == int(PollState::PollCnsldt) && State == PollState::PollDone)
        State = PollState::PollCnsldt;
    else if (entry != int(PollState::PollCnsldt))
        State = PollState::PollGetStatus;
    Msg = PollMsg::InitMsg;
    Step();
}

// --- program save ---------------------------------------------------------------------------------

void TdmCommSharp::GetProgram(tCommItem& item)
{
    PrgItem = &item;
    ReportJob = false;
    startJob([this] { GetPrg(); });
}

bool TdmCommSharp::allocationCheck()
{
    const tEcrPrgSharp* prg = sharpPrg();
    if (!prg || prg->AllocFileNumber() == 0 || State != PollState::PollInit || Msg != PollMsg::InitMsg)
        return false;
    std::unique_ptr<platform::Table> alloc = m_tables ? m_tables->OpenFileAlloc(CurMachine->Model) : nullptr;
    if (!alloc || !alloc->isOpen()) {
        // without the table nobody knows whether the register has the file: not a success
        AddLogEx(QStringLiteral("Unable to open the File Allocation table"), true);
        trace(QStringLiteral("Unable to open File Allocation"));
        State = PollState::PollFailed;
        return true;
    }
    if (alloc->locate({QStringLiteral("FileNumber")}, {prg->AllocFileNumber()}))
        return false;
    const QString text = prg->GetPrgName() + QStringLiteral(" Not Allocated");
    AddLogEx(text, true);
    trace(text);
    State = PollState::PollDone;
    return true;
}

void TdmCommSharp::GetPrg()
{
    enter("GetPrg-");
    tEcrPrg& prg = *PrgItem->Prg;
    const bool skipped = allocationCheck();
    if (!skipped) {
        switch (State) {
        case PollState::PollInit:
            if (Msg == PollMsg::InitMsg) {
                resetCounters();
                AddLogEx(QStringLiteral("Saving Program ") + prg.GetPrgName(), true);
                trace(QStringLiteral("Saving_Program_") + prg.GetPrgName());
            }
            startConversation();
            break;
        case PollState::PollSntIdEnq: {
            const bool restarted = logOnAnswered(LineErrorIs::Ignored, [this, &prg] {
                FileAllocMode = sharpPrg() && sharpPrg()->IsFileAlloc();
                if (FileAllocMode)
                    SendCommand("90", "00");
                else
                    SendCommand("20", "00", hex2(prg.GetFileNumber()), {}, {}, prg.GetFieldMask().toLatin1());
            });
            if (restarted)
                return;
            break;
        }
        case PollState::PollSntCmnd:
            if (Msg == PollMsg::GotEot) {
                AppendLog(QStringLiteral(" Exception "));
                State = PollState::PollGetStatus;
                Msg = PollMsg::InitMsg;
                return GetStatus();
            } else if (Msg == PollMsg::GotAck) {
                commandAcknowledged();
            } else if (Msg == PollMsg::GotNak || Msg == PollMsg::TimeOut) {
                // a silent register is retried once, as a refusing one is
                if (commandRepeatAllowed())
                    return restart();
            } else if (Msg != PollMsg::CommErr) {
                UnexpectedMessage();
            }
            break;
        case PollState::PollNextBlk: {
            const int markAt = prg.GetFileNumber() < 192 ? 10 : (sharpPrg() ? sharpPrg()->GetValue64() : 0) + 8;
            if (receiveFile(markAt, true)) {
                State = PollState::PollGood;
                return GetPrg();
            }
            break;
        }
        case PollState::PollGetStatus:
            AppendLog(QStringLiteral("  Got Status: %1 %2.").arg(StatusCode1).arg(StatusCode2));
            AddLog(QString());
            if ((StatusCode1 == 4 && (StatusCode2 == 2 || StatusCode2 == 1)) || (StatusCode1 == 1 && StatusCode2 == 10)) {
                AppendLog(QStringLiteral(" File Skipped "));
                State = PollState::PollDone;
            } else {
                AppendLog(QStringLiteral(" Failed "));
                State = PollState::PollFailed;
            }
            break;
        case PollState::PollGood:
            if (Msg == PollMsg::GotEot || Msg == PollMsg::GotAck)
                saveProgram();
            else
                UnexpectedMessage();
            break;
        default: UnexpectedMessage(); break;
        }
    }
    if (ended()) {
        if (State == PollState::PollFailed)
            AppendLog(QStringLiteral("F"));
        else
            CurMachine->SetLastSaved(prg.GetPrgName(), QDateTime::currentDateTime());
        return endJob("GetPrgCmplt-", false);
    }
    rearmIfWaiting();
}

void TdmCommSharp::saveProgram()
{
    try {
        if (Msg == PollMsg::GotAck)
            AppendLog(QStringLiteral("a"));
        AddLog(QStringLiteral("Saving Program to Database "));
        FinishWorkFile();
        if (tblToUse)
            tblToUse->close();
        SetTableToUse(jobTableName());
        PrgItem->Prg->PrgFlToTbl(*WorkFile, *tblToUse);
        WorkFile->close();
        AppendLog(QStringLiteral("Save Completed"));
        State = PollState::PollDone;
    } catch (const std::exception& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
    }
}

// --- program send ---------------------------------------------------------------------------------

void TdmCommSharp::SendProgram(tCommItem& item)
{
    PrgItem = &item;
    ReportJob = false;
    startJob([this] { SndPrg(); });
}

bool TdmCommSharp::readSrv(bool forSend)
{
    std::unique_ptr<platform::Table> srv = m_tables ? m_tables->OpenSrvParameters(CurMachine->Model) : nullptr;
    if (!srv || !srv->isOpen())
        return false;
    srv->first();
    InLineSystem = srv->value(QStringLiteral("InLineSystem")).toBool();
    if (forSend)
        BroadcastComm = srv->value(QStringLiteral("BroadcastComm")).toInt();
    else
        RegisterIsZero = srv->value(QStringLiteral("RegisterIs")).toInt() == 0;
    return true;
}

// The job's own table: the one the job list named, else the file's under its program id.
QString TdmCommSharp::jobTableName() const
{
    if (!PrgItem->TableName.isEmpty())
        return PrgItem->TableName;
    const tEcrPrg& prg = *PrgItem->Prg;
    return PrgTableName(CurMachine->GetPrgId(prg.GetPrgName()), prg.ClassName());
}

// The file an "Append" or "Changes Only" variant extends (its parent class).
std::unique_ptr<tEcrPrg> TdmCommSharp::parentPrg(const tEcrPrg& prg) const
{
    std::unique_ptr<tEcrPrg> parent = EcrPrgClasses().create(prg.ParentClassName());
    if (!parent)
        throw std::runtime_error(QStringLiteral("%1 extends no known programming file").arg(prg.GetPrgName()).toStdString());
    return parent;
}

// Writes the work file of a send. An "Append" file adds the rows of the file it extends,
// so it reads that file's table; a "Changes Only" file sends the rows of its parent's table
// changed since the parent was last sent; the PLU files carry the scheduled sale prices.
void TdmCommSharp::writeSendFile(tEcrPrg& prg, const QString& name)
{
    const bool append = name.contains(QLatin1String("Append"));
    const bool changesOnly = name.contains(QLatin1String("Changes Only"));
    const platform::Filter changed = platform::Filter::eq(QStringLiteral("Changed"), true);
    if (append) {
        const std::unique_ptr<tEcrPrg> parent = parentPrg(prg);
        SetTableToUse(PrgTableName(CurMachine->GetPrgId(parent->GetPrgName()), parent->ClassName()));
    } else {
        SetTableToUse(jobTableName());
    }
    tblToUse->clearFilter();
    if (changesOnly) {
        MarkChangedRecords(parentPrg(prg)->GetPrgName());
        tblToUse->close();
        tblToUse->setFilter(changed);
    }
    if (name == QLatin1String("PLU") || name == QLatin1String("PLU Changes Only")) {
        tblToUse->close();
        tblToUse->clearFilter();
        ApplyPluSales(name);
        if (changesOnly)
            tblToUse->setFilter(changed);
    }
    tblToUse->close();
    prg.TblToPrgFl(*WorkFile, *tblToUse, true);
}

// A good send also counts as a send of the file a "Changes Only" or "PLU Append" variant
// extends: its next changes-only send starts from now.
void TdmCommSharp::stampSent(const tEcrPrg& prg, const QString& name)
{
    const QDateTime now = QDateTime::currentDateTime();
    CurMachine->SetLastSent(name, now);
    if (name.contains(QLatin1String("Changes Only")) || name.contains(QLatin1String("PLU Append"))) {
        try {
            CurMachine->SetLastSent(parentPrg(prg)->GetPrgName(), now);
        } catch (const std::exception& e) {
            AddLogEx(QString::fromUtf8(e.what()), true);
        }
    }
}

void TdmCommSharp::SndPrg()
{
    enter("SndPrg-", false);
    tEcrPrg& prg = *PrgItem->Prg;
    const QString name = prg.GetPrgName();
    const bool skipped = allocationCheck();
    if (!skipped) {
        switch (State) {
        case PollState::PollInit:
            if (Msg == PollMsg::InitMsg) {
                resetConversation();
                WorkBlockCount = 0;
                try {
                    writeSendFile(prg, name);
                } catch (const std::exception& e) {
                    AddLogEx(QString::fromUtf8(e.what()), true);
                    State = PollState::PollFailed;
                    break;
                }
                SendBlockCount = WorkFile->openForReading();
                if (SendBlockCount <= 1 && name.contains(QLatin1String("Changes Only"))
                    && !name.contains(QLatin1String("Append"))) {
                    AddLogEx(QStringLiteral("No Data for: ") + name, true);
                    State = PollState::PollDone;
                    break;
                }
                AddLogEx(QStringLiteral("Sending Program ") + name, true);
                trace(QStringLiteral("Sending_Program_") + name);
                if (model600or700())
                    readSrv(true);
            }
            startConversation();
            break;
        case PollState::PollSntIdEnq: {
            const bool restarted = logOnAnswered(LineErrorIs::Unexpected, [this, &name] {
                const bool partial = name.contains(QLatin1String("Append")) || name.contains(QLatin1String("Changes Only"));
                SendCommand("10", partial ? "00" : "01");
            });
            if (restarted)
                return;
            break;
        }
        case PollState::PollSntCmnd:
            if (Msg == PollMsg::GotEot) {
                AppendLog(QStringLiteral(" BAD COMMAND "));
                State = PollState::PollFailed;
            } else if (Msg == PollMsg::GotAck) {
                acknowledged();
                if (NextSendBlock()) {
                    EnablePacket(adpBlock);
                    State = PollState::PollSndNxtBlk;
                    sendDataBlock();
                } else {
                    // nothing to send: the register has been told of a file that never came
                    AddLog(QStringLiteral("No Data for: ") + name);
                    State = PollState::PollFailed;
                }
            } else if (Msg == PollMsg::GotNak || Msg == PollMsg::TimeOut) {
                if (commandRepeatAllowed())
                    return restart();
            } else {
                UnexpectedMessage();
            }
            break;
        case PollState::PollSndNxtBlk:
            if (Msg == PollMsg::GotAck) {
                NakCount = 0;
                AppendLog(QStringLiteral("A"));
                if (NextSendBlock()) {
                    sendDataBlock();
                } else {
                    SendFrame(QByteArray(1, sharp::EOT));
                    State = PollState::PollGetStatus;
                    Msg = PollMsg::InitMsg;
                    const tEcrPrgSharp* sp = sharpPrg();
                    if (InLineSystem && sp && !sp->GetFileCodeText().isEmpty() && BroadcastComm == 0 && SendBlockCount > 1)
                        return PrgRje();
                    return GetStatus();
                }
            } else if (Msg == PollMsg::GotNak || Msg == PollMsg::TimeOut) {
                AppendLog(Msg == PollMsg::GotNak ? QStringLiteral("N") : QStringLiteral("T"));
                if (NakCount >= kMaxNaks) {
                    State = PollState::PollFailed;
                } else {
                    ++NakCount;
                    sendDataBlock();   // the same block again
                }
            } else if (Msg == PollMsg::GotBlock) {
                AppendLog(QStringLiteral("F"));
                State = PollState::PollFailed;
            } else if (Msg == PollMsg::GotEot) {
                AppendLog(QStringLiteral(" BAD COMMAND "));
                // the register broke off: fail now and leave no status check half begun
                State = PollState::PollFailed;
            } else {
                UnexpectedMessage();
            }
            break;
        case PollState::PollGetStatus: State = m_rjeFailed ? PollState::PollFailed : PollState::PollDone; break;
        default: UnexpectedMessage(); break;
        }
    }
    if (ended()) {
        WorkFile->close();
        StatusEntryState = -1;
        AppendLog(State == PollState::PollFailed ? QStringLiteral("F") : QStringLiteral("E"));
        if (State == PollState::PollDone)
            stampSent(prg, name);
        return endJob("SndPrgCmplt-", true);
    }
    rearmIfWaiting();
}

void TdmCommSharp::PrgRje()
{
    enter("ReadRpt-");
    if (State == PollState::PollGetStatus) {
        takeOver(&RjeReturnStep, [this] { PrgRje(); });
    }
    switch (State) {
    case PollState::PollInit:
        if (Msg == PollMsg::InitMsg) {
            resetConversation();
            AddLogEx(QStringLiteral("RJE "), true);
            trace(QStringLiteral("RJE"));
        }
        startConversation();
        break;
    case PollState::PollSntIdEnq: {
        const bool restarted = logOnAnswered(LineErrorIs::Unexpected, [this] {
            const QByteArray tail = CurMachine->Model == 2 ? "////07/" : "////08/";
            sendFixedBody("0/31-00/" + sharpPrg()->GetFileCodeText().toLatin1() + tail);
        });
        if (restarted)
            return;
        break;
    }
    case PollState::PollSntCmnd:
        if (closingCommandAnswer(nullptr))
            return restart();
        break;
    default: UnexpectedMessage(); break;
    }
    if (ended()) {
        rjeEnded();
        wait(kDropWaitTicks, [this] {
            if (ctsOff()) {
                AddLog(QStringLiteral("INLINE ERROR"));
                AddLog(QStringLiteral("Programming NOT Broadcast"));
            }
            Step = RjeReturnStep;
            State = PollState::PollGetStatus;
            Msg = PollMsg::InitMsg;
            GetStatus();
        });
        return;
    }
    rearmIfWaiting();
}

// --- report read ----------------------------------------------------------------------------------

void TdmCommSharp::ReadReport(tCommItem& item)
{
    RptItem = &item;
    ReportJob = true;
    FileAllocMode = false;
    startJob([this] { ReadRpt(); });
}

void TdmCommSharp::ReadRpt()
{
    enter("ReadRpt-");
    tEcrRpt& report = *RptItem->Rpt;
    const int sel = selection();
    const bool masterSelected = report.GetConsolidateFlag(1) != 0;
    int& r = RetryCount;
    if (State == PollState::PollInit && Msg == PollMsg::InitMsg) {
        if (model600or700() && !readSrv(false)) {
            InLineSystem = false;
            trace(QStringLiteral("Unable to open SRV Program"));
            State = PollState::PollFailed;
            Msg = PollMsg::DoneMsg;
        } else if (model600or700() && InLineSystem && sel != 0 && !masterSelected) {
            State = PollState::PollCnsldt;
            return Consldt();
        } else {
            State = PollState::PollSendCmnd;
        }
    }
    switch (State) {
    case PollState::PollSendCmnd:
    case PollState::PollCnsldt:
        if (Msg == PollMsg::InitMsg) {
            resetCounters();
            AddLogEx(QStringLiteral("Reading Report ") + report.GetReportName(), true);
            trace(QStringLiteral("Reading_Report_") + report.GetReportName());
        }
        startConversation();
        break;
    case PollState::PollSntIdEnq:
        if (Msg == PollMsg::CommErr || Msg == PollMsg::GotNak || Msg == PollMsg::TimeOut) {
            if (++r > kLogOnRetries) {
                State = PollState::PollFailed;
                AddLogEx(QStringLiteral("Too Many Retries"), true);
            } else {
                State = PollState::PollSendCmnd;
                return Step();
            }
        } else if (Msg == PollMsg::GotAck) {
            acknowledged();
            buildAndSendRequest();
            if (State != PollState::PollFailed)
                State = PollState::PollSntCmnd;
        } else {
            UnexpectedMessage();
        }
        break;
    case PollState::PollSntCmnd:
        if (Msg == PollMsg::GotEot) {
            AppendLog(QStringLiteral(" BAD COMMAND "));
            State = PollState::PollFailed;
        } else if (Msg == PollMsg::CommErr || Msg == PollMsg::GotNak || Msg == PollMsg::TimeOut) {
            if (commandRepeatAllowed()) {
                State = PollState::PollSendCmnd;
                return Step();
            }
        } else if (Msg == PollMsg::GotAck) {
            commandAcknowledged();
        } else {
            UnexpectedMessage();
        }
        break;
    case PollState::PollNextBlk:
        if (receiveFile(10, false)) {
            State = PollState::PollGood;
            return ReadRpt();
        }
        break;
    case PollState::PollGood:
        if (Msg == PollMsg::GotEot || Msg == PollMsg::GotAck)
            return saveReport();
        UnexpectedMessage();
        break;
    case PollState::PollGetStatus: State = m_rjeFailed ? PollState::PollFailed : PollState::PollDone; break;
    case PollState::PollFailed: break;
    default: UnexpectedMessage(); break;
    }
    if (ended()) {
        if (State == PollState::PollFailed)
            AppendLog(QStringLiteral("F"));
        return endJob("ReadRptCmplt-", false);
    }
    rearmIfWaiting();
}

void TdmCommSharp::saveReport()
{
    tEcrRpt& report = *RptItem->Rpt;
    try {
        platform::pumpEvents();
        if (Msg == PollMsg::GotAck)
            AppendLog(QStringLiteral("a"));
        AddLog(QStringLiteral("Saving Program to Database "));
        FinishWorkFile();
        QString folder;
        GetReportPath(QStringLiteral("Polling"), folder);
        const QString table = report.GetTableName();
        // A table that cannot be brought up to date but exists is used as it stands: the
        // register has already given the report up.
        if (!CreateOrRestructureTable(folder, report.GetFieldDefs(), report.GetIndexDefs(), table)
            && !platform::tablefiles::exists(folder, table))
            throw std::runtime_error(("Error opening " + table).toStdString());
        const std::unique_ptr<tEcrPrg> own = RptItem->Prg ? nullptr : report.CreateProgramObject();
        const tEcrPrg* prg = RptItem->Prg ? RptItem->Prg.get() : own.get();
        report.MachineId = CurMachine->MachineId();
        report.CreatePollRecord(prg ? prg->ClassName() : QStringLiteral("N/A"), CurMachine->MachineId(),
                                CurMachine->StoreNumber, CurMachine->MachineNumber, 0);
        report.RptFlToTbl(*WorkFile, table);
        WorkFile->close();
        AppendLog(QStringLiteral("Save Completed"));
        for (const QString& note : report.PollNotes)
            AddLog(note);
        State = PollState::PollGetStatus;
        Msg = PollMsg::InitMsg;
        const tEcrRptSharp* sr = sharpRpt();
        if (sr && !sr->GetReportJobCode().isEmpty())
            return RptRje();
        return GetStatus();
    } catch (const std::exception& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
        AppendLog(QStringLiteral("F"));
        endJob("ReadRptCmplt-", false);
    }
}

void TdmCommSharp::buildAndSendRequest()
{
    tEcrRpt& p = *RptItem->Rpt;
    const tEcrRptSharp* sp = sharpRpt();
    const QString name = p.GetReportName();
    const int opt1 = p.GetOption(ReportOption::AreaToPoll);
    const int opt5 = p.GetOption(5);
    const bool model67 = model600or700();
    const bool masterSelected = p.GetConsolidateFlag(1) != 0;
    const bool plu67 = model67 && (name == "PLU/UPC" || name == "PLU/UPC By Dept" || name == "Server");
    QString f2 = sp ? sp->GetRequestTerminal() : QString();
    QString f3;
    QString f4 = sp ? sp->GetRequestParam() : QString();
    QString f5 = sp ? sp->GetRequestText() : QString();
    if (sp && sp->RequestParamLength() == 20 && f4.size() == 12)
        f4 += QStringLiteral("00000000");
    if (f2.isEmpty() && f4.isEmpty() && f5.isEmpty()) {
        const int terminal = p.GetOption(8);
        if (terminal != 0)
            f2 = QString::fromLatin1(hex2(terminal));
        const qint64 from = p.GetRangeValue(0), to = p.GetRangeValue(1);
        const QString cls = p.ClassName();
        if ((from != 0 || to != 0) && cls != "tEcrRptSharp600DeptMarkDown" && cls != "tEcrRptSharp700DeptMarkDown")
            f3 = ZeroPadded(int(from), p.GetRangeDigits()) + "-" + ZeroPadded(int(to), p.GetRangeDigits());
        if (InLineSystem && !masterSelected && selection() != 0)
            f4 = PadRequestParam(QStringLiteral("1010"));
        else
            f4 = PadRequestParam(opt1 != 0 ? QStringLiteral("108") : QStringLiteral("11"));
        if (plu67)
            f4 = PadRequestParam(opt1 != 0 ? QStringLiteral("108") : QStringLiteral("11"));
    }
    if (opt5 == 1)
        p.SkipZeroRows = true;
    static const QStringList kWhole = {"Server", "Department Group", "Department", "Transactions", "PLU",
                                       "PLU By Department", "PLU Price Category", "PLU Stock", "PLU Zero Sales"};
    if (opt5 == 1 && opt1 == 1 && !kWhole.contains(name)) {
        f5 = f4;
        setChar(f5, 2, '1');
        setChar(f4, 2, '1');
    } else if (!f5.isEmpty()) {
        setChar(f5, 2, '0');
    }
    if (plu67 && opt1 != 0)
        for (int pos : {2, 6, 10})
            setChar(f4, pos, '1');
    QByteArray sub = "00";
    if (model67 && opt5 == 1 && name != "Server" && name != "Cashier" && name != "PLU/UPC" && name != "PLU/UPC By Dept"
        && !(name == "Transactions" && opt1 == 1)) {
        sub = "02";
        f5 = opt1 != 0 ? QStringLiteral("00800000000000000000") : QStringLiteral("01000000000000000000");
    }
    if (name == "Dept. Markdown") {
        if (opt1 != 0) {
            setChar(f4, 2, '0');
        } else {
            setChar(f4, 1, '1');
            setChar(f4, 2, '1');
            setChar(f4, 3, '0');
        }
        f5 = f4;
        setChar(f5, 1, '0');
    }
    if (name == "Server" && opt1 == 1)
        f4 = QStringLiteral("10800000000000000000");
    if ((name == "PLU/UPC" || name == "PLU/UPC By Dept") && opt1 == 1) {
        f4 = QStringLiteral("00800080008000000000");
        if (opt5 == 1) {
            f5 = f4;
            sub = "02";
        } else {
            f5.clear();
        }
    }
    if (p.ClassName().contains(QLatin1String("Zero")))
        f4 += QStringLiteral("/0100");
    if (name == "T-LOG")
        return sendFixedBody("0/20-00/88/");
    if (name == "Key Capture")
        return sendFixedBody("0/20-00/A9/");
    SendCommand("20", sub, hex2(p.GetFileNumber()), f2.toLatin1(), f3.toLatin1(), f4.toLatin1(), f5.toLatin1());
}

void TdmCommSharp::Consldt()
{
    enter("Consldt-");
    tEcrRpt& report = *RptItem->Rpt;
    const bool masterSelected = report.GetConsolidateFlag(1) != 0;
    if (State == PollState::PollCnsldt) {
        takeOver(&ConsolidateReturnStep, [this] { Consldt(); });
    }
    switch (State) {
    case PollState::PollInit:
        if (Msg == PollMsg::InitMsg) {
            resetCounters();
            AddLogEx(QStringLiteral("Consolidating ") + report.GetReportName(), true);
            trace(QStringLiteral("Consolidating_") + report.GetReportName());
        }
        startConversation();
        break;
    case PollState::PollSntIdEnq: {
        const bool restarted = logOnAnswered(LineErrorIs::Retried, [this, &report, masterSelected] {
            const tEcrRptSharp* sp = sharpRpt();
            const QString f1 = QString(!InLineSystem || masterSelected ? "0" : "1")
                               + (report.GetOption(ReportOption::AreaToPoll) != 0 ? "2" : "1")
                               + (sp ? sp->GetReportJobCode() : QString());
            QString f3, f4, f5;
            if (model600or700() && InLineSystem && report.GetConsolidateFlag(2) == 0) {
                std::unique_ptr<platform::Table> sats = m_tables ? m_tables->OpenInlineSatellites(CurMachine->Model) : nullptr;
                f4 = SatelliteList(sats.get());
            }
            if (model600or700()) {
                f5 = QStringLiteral("07");
                if (report.GetReportName() == "PLU" || report.GetReportName() == "PLU/UPC")
                    f3 = QStringLiteral("000000000001-999999999999");
            }
            SendCommand("32", "30", f1.toLatin1(), {}, f3.toLatin1(), f4.toLatin1(), f5.toLatin1());
        });
        if (restarted)
            return;
        break;
    }
    case PollState::PollSntCmnd:
        if (closingCommandAnswer(nullptr))
            return restart();
        break;
    default: UnexpectedMessage(); break;
    }
    if (ended()) {
        endConversation();
        Step = ConsolidateReturnStep;
        State = PollState::PollCnsldt;
        Msg = PollMsg::InitMsg;
        return GetStatus();
    }
    rearmIfWaiting();
}

void TdmCommSharp::RptRje()
{
    enter("RptRje-");
    tEcrRpt& p = *RptItem->Rpt;
    const int k = p.GetOption(ReportOption::ConsolidateType);
    if (State == PollState::PollGetStatus) {
        takeOver(&RjeReturnStep, [this] { RptRje(); });
    }
    switch (State) {
    case PollState::PollInit: {
        bool fresh = false;
        AppendLogLine(QStringLiteral("SharpTcpIpTrace.txt"), QStringLiteral("RptRje - PollInit"), fresh);
        if (Msg == PollMsg::InitMsg) {
            resetConversation();
            AddLogEx(QStringLiteral("RJE "), true);
            trace(QStringLiteral("RJE"));
        }
        wait(kRjePauseTicks, [this] {
            startConversation();
            if (State == PollState::PollFailed)   // the line refused the log-on frame
                CallStep();
        });
        return;
    }
    case PollState::PollSntIdEnq:
        if (Msg == PollMsg::GotAck) {
            wait(kRjePauseTicks, [this, k] {
                tEcrRpt& p = *RptItem->Rpt;
                RetryCount = 0;
                AppendLog(QStringLiteral("a"));
                const QString cls = p.ClassName();
                static const QStringList kNoRange = {"tEcrRptSharp410Dept", "tEcrRptSharp410Dept2A", "tEcrRptSharp410Hourly",
                                                     "tEcrRptSharp410Hourly2A", "tEcrRptSharp420Dept", "tEcrRptSharp420Dept2A",
                                                     "tEcrRptSharp420Hourly", "tEcrRptSharp420Hourly2A"};
                const qint64 from = p.GetRangeValue(0), to = p.GetRangeValue(1);
                QString range;
                if ((from != 0 || to != 0) && !kNoRange.contains(cls))
                    range = ZeroPadded(int(from), p.GetRangeDigits()) + "-" + ZeroPadded(int(to), p.GetRangeDigits());
                QString sub;
                int sel = 0;
                if (!model600or700()) {
                    static const int kMap[] = {3, 0, 2, 1};
                    const int o2 = p.GetOption(ReportOption::PrintType);
                    if (o2 >= 0 && o2 <= 3)
                        p.SetOption(ReportOption::PrintType, kMap[o2]);
                    sub = QString::number(p.GetOption(ReportOption::PrintType)) + QString::number(p.GetOption(0));
                    sel = p.GetOption(ReportOption::ConsolidateType);
                } else {
                    sub = QString::number(p.GetOption(ReportOption::PrintType)) + QString::number(p.GetOption(0));
                    sel = selection();
                }
                QString satellites;
                if (model600or700() && InLineSystem && k % 2 == 0 && !RegisterIsZero) {
                    std::unique_ptr<platform::Table> sats = m_tables ? m_tables->OpenInlineSatellites(CurMachine->Model) : nullptr;
                    satellites = SatelliteList(sats.get());
                }
                QString f1;
                if (!model600or700())
                    f1 = (sel & 1) || sel == 0 ? "0" : "1";
                else
                    f1 = !InLineSystem || RegisterIsZero ? "0" : "1";
                f1 += p.GetOption(ReportOption::AreaToPoll) != 0 ? "2" : "1";
                f1 += sharpRpt() ? sharpRpt()->GetReportJobCode() : QString();
                const QString name = p.GetReportName();
                if (name == "T-LOG") {
                    QByteArray body = "0/31-00/5999/";
                    if (CurMachine->Model == 2)
                        body += "///07/";
                    else if (CurMachine->Model == 3)
                        body += "///08/";
                    sendFixedBody(body);
                } else if (model600or700()) {
                    QString f3, f5 = QStringLiteral("07");
                    if (name == "PLU/UPC")
                        f5 = QStringLiteral("08");
                    if (name == "GLU") {
                        f3 = QStringLiteral("0001-9999");
                        f5 = QStringLiteral("08");
                    }
                    if (name == "Server" && satellites == "000000")
                        satellites.clear();
                    SendCommand("32", sub.toLatin1(), f1.toLatin1(), {}, f3.toLatin1(), satellites.toLatin1(), f5.toLatin1());
                } else {
                    SendCommand("32", sub.toLatin1(), f1.toLatin1(), {}, range.toLatin1(), satellites.toLatin1());
                }
                if (State != PollState::PollFailed)
                    State = PollState::PollSntCmnd;
                else
                    CallStep();
            });
            return;
        }
        if (Msg == PollMsg::GotNak || Msg == PollMsg::TimeOut) {
            if (retryWithin(3))
                return restart();
        } else {
            UnexpectedMessage();
        }
        break;
    case PollState::PollSntCmnd:
        if (closingCommandAnswer("t"))
            return restart();
        break;
    case PollState::PollFailed: break;
    default: UnexpectedMessage(); break;
    }
    if (ended()) {
        rjeEnded();
        Step = RjeReturnStep;
        State = PollState::PollGetStatus;
        Msg = PollMsg::InitMsg;
        return GetStatus();
    }
    rearmIfWaiting();
}

// --- the module's maker ---------------------------------------------------------------------------

TdmCommBase* CreateSharpCommModule(QObject* owner, std::shared_ptr<SharpModelTables> tables)
{
    auto* module = new TdmCommSharp(owner);
    module->SetModelTables(std::move(tables));
    return module;
}
