// The Sharp module's line: its packets and frames, the shape its conversations share (the
// log-on, the command's answer, a file coming in) and the steps that run them. The
// conversations themselves: sharpstatusjob.cpp, sharpprogramjobs.cpp, sharpreportjobs.cpp.
#include "protocols/sharp/tdmcommsharp.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/commsession.h"
#include "engine/commwindow.h"
#include "platform/clock/delay.h"
#include "platform/clock/tickspeed.h"
#include "platform/line/line.h"
#include "platform/line/ticktimer.h"
#include "platform/table/table.h"
#include "protocols/sharp/sharpframe.h"

#include <QStringList>
#include <cmath>

namespace {

platform::PacketSpec eventSpec(char byte)
{
    platform::PacketSpec spec;
    spec.start = QByteArray(1, byte);
    spec.timeoutTicks = TdmCommSharp::kEventTicks;
    return spec;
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

void TdmCommSharp::StopPackets()
{
    TdmCommBase::StopPackets();
    DisablePacket(adpBlock);
    DisablePacket(adpEnq);
    StopBlockTimer();
    StopWait();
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
    SendFrame(sharp::commandFrame(conv().seq, cmd, sub, {f1, f2, f3, f4, f5}));
    AppendLog(QStringLiteral(">"));
    conv().seq = (conv().seq + 1) % 10;
    StartBlockTimer(kBlockTicks);
    EnablePacket(adpNak);
    EnablePacket(adpAck);
    EnablePacket(adpEOT);
}

// A fixed body goes as it stands: its digit "0" is part of it and the sequence stays.
void TdmCommSharp::sendRequest(const sharp::Request& request)
{
    if (request.body.isEmpty()) {
        const QList<QByteArray>& f = request.fields;
        auto field = [&f](int i) { return i < f.size() ? f[i] : QByteArray(); };
        return SendCommand(request.cmd, request.sub, field(0), field(1), field(2), field(3), field(4));
    }
    SendFrame(sharp::dataBlock(request.body));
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
    ++conv().naks;
    trace(QStringLiteral("NAK_%1").arg(conv().naks));
    if (conv().naks > kMaxNaks) {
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
    return sharp::padRequestParam(text, report ? report->RequestParamLength() : 4);
}

bool TdmCommSharp::NextSendBlock()
{
    QByteArray block;
    if (!WorkFile->readBlock(block) || block.isEmpty())
        return false;
    WorkBlock = block;
    WorkBlockLen = int(block.size());
    SendFrameText = sharp::dataBlock(QByteArray::number(conv().seq) + block);
    conv().seq = (conv().seq + 1) % 10;
    return true;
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

// A pause of the Sharp conversations: a waiting state's timer runs again after it.
void TdmCommSharp::wait(int ticks, std::function<void()> then)
{
    WaitTicks(ticks, [this, then = std::move(then)] {
        then();
        rearmIfWaiting();
    });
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
    if (AwaitingResult() && !Waiting() && !BlockTimerActive() && !ended())
        StartBlockTimer(State == PollState::PollNextBlk ? BlockWaitTicks() : kBlockTicks);
}

// A block of a send: its answer cannot come before the block has left at the line's speed.
void TdmCommSharp::sendDataBlock()
{
    EnablePacket(adpNak);
    EnablePacket(adpAck);
    StartBlockTimer(kBlockTicks + LineTicks(int(SendFrameText.size())));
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
        StopWait();
        m_nakPending = false;
        trace(QStringLiteral("NAK_Cancelled"));
    }
    conv().naks = 0;
    conv().enqs = 0;
    enableReceive();
    StartBlockTimer(BlockWaitTicks());
    SendFrame(QByteArray(1, sharp::ACK));
}

// The register polls with ENQ while it prepares its next block: answered with ACK, a few
// times in a row at the most.
void TdmCommSharp::answerEnq()
{
    AppendLog(QStringLiteral("Q"));
    if (++conv().enqs > kMaxEnqs) {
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

// The register's status is asked after an RJE either way. An RJE the register did not take
// is logged and leaves the job as it was: the file went and was acknowledged block by
// block, or the report is stored.
void TdmCommSharp::rjeEnded()
{
    endConversation();
    if (State == PollState::PollFailed)
        AddLogEx(QStringLiteral("RJE Failed"), true);
}

void TdmCommSharp::startJob(std::function<void()> start)
{
    Skipped = false;
    if (!LineDropCheck(start))
        start();
}

void TdmCommSharp::endConversation()
{
    EndNoAnswer();
    StopBlockTimer();
    DisablePacket(adpBlock);
    DisablePacket(adpEOT);
    DisablePacket(adpNak);
}

// --- the conversations' shape ---------------------------------------------------------------------

TdmCommSharp::Conversation TdmCommSharp::conversation(const char* label, bool pump)
{
    auto c = std::make_shared<SharpConversation>();
    c->label = label;
    c->pump = pump;
    return c;
}

void TdmCommSharp::begin(const Conversation& c, PollState state)
{
    m_conv = c;
    Step = [this, c] { run(c); };
    State = state;
    Msg = PollMsg::InitMsg;
    run(c);
}

// Every event of the running conversation comes here: its table's row for the state and
// event acts; an event no row takes is unexpected. A conversation found ended (a line that
// took no bytes) skips the table; its end runs once.
void TdmCommSharp::run(const Conversation& c)
{
    if (c->over)
        return;   // a stray event while its end waits (the RJE's pause)
    const quint64 mine = ++m_runs;
    enter(c->label, c->pump);
    if (!ended()) {
        const tCommTransition* t = c->Find(State, Msg);
        if (t) {
            const auto act = t->act;
            act();
        } else {
            UnexpectedMessage();
        }
        if (m_runs != mine)
            return;   // the step ran again, or another conversation took over: that run ends the event
    }
    if (ended()) {
        c->over = true;
        if (c->ended)
            c->ended();
        return;
    }
    rearmIfWaiting();
}

// The conversation logs on again; its counters stay.
void TdmCommSharp::restart()
{
    State = PollState::PollInit;
    again();
}

bool TdmCommSharp::within(int& count, int limit, const QString& failure)
{
    if (++count <= limit)
        return true;
    if (!failure.isEmpty())
        AddLog(failure);
    State = PollState::PollFailed;
    return false;
}

bool TdmCommSharp::retryWithin(int limit)
{
    return within(conv().logOnRetries, limit);
}

// A log-on frame went unanswered and goes again: the try is shown, counted from `from`
// (where the count of a line without CTS starts).
void TdmCommSharp::showLogOnTry(int from)
{
    ShowNoAnswer(conv().logOnRetries - from, kLogOnRetries - from);
}

bool TdmCommSharp::commandRepeatAllowed()
{
    return within(conv().commandRepeats, kCommandRepeats, QStringLiteral("The register did not take the command"));
}

// The log-on's retries start again after an ACK; the command's repeats do not.
void TdmCommSharp::acknowledged()
{
    conv().logOnRetries = 0;
    EndNoAnswer();
    AppendLog(QStringLiteral("a"));
}

// The register's answer to the log-on frame: ACK lets the conversation's command go out and
// it waits for the command's answer; a NAK or silence logs on again, three times at the most.
void TdmCommSharp::addLogOnRows(SharpConversation& c, LineErrorIs lineError, std::function<void()> sendCommand)
{
    c.Add(PollState::PollSntIdEnq, {PollMsg::GotAck}, [this, sendCommand] {
        acknowledged();
        sendCommand();
        if (State != PollState::PollFailed)   // a command the line refused fails the job now
            State = PollState::PollSntCmnd;
    });
    std::vector<PollMsg> retried{PollMsg::GotNak, PollMsg::TimeOut};
    if (lineError == LineErrorIs::Retried)
        retried.push_back(PollMsg::CommErr);
    c.table.push_back({PollState::PollSntIdEnq, retried, [this] {
                           if (retryWithin(3))
                               restart();
                       }});
    if (lineError == LineErrorIs::Ignored)
        c.Add(PollState::PollSntIdEnq, {PollMsg::CommErr}, [] {});
}

// A command refused or not answered goes once more after a new log-on from `restartAt`.
void TdmCommSharp::addCommandRepeatRow(SharpConversation& c, std::vector<PollMsg> on, PollState restartAt)
{
    c.table.push_back({PollState::PollSntCmnd, std::move(on), [this, restartAt] {
                           if (!commandRepeatAllowed())
                               return;
                           State = restartAt;
                           again();
                       }});
}

// The register's answer to an RJE or consolidation command: ACK ends the conversation, EOT
// refuses the command, a NAK or silence is answered by one repeat.
void TdmCommSharp::addClosingRows(SharpConversation& c, const char* missMark)
{
    c.Add(PollState::PollSntCmnd, {PollMsg::GotEot}, [this] {
        AppendLog(QStringLiteral(" BAD COMMAND "));
        State = PollState::PollFailed;
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::GotAck}, [this] {
        acknowledged();
        SendFrame(QByteArray(1, sharp::EOT));
        State = PollState::PollDone;
    });
    if (missMark)
        c.Add(PollState::PollSntCmnd, {PollMsg::GotNak, PollMsg::TimeOut}, [this, missMark] {
            AppendLog(QLatin1String(missMark));
            if (commandRepeatAllowed())
                restart();
        });
    else
        addCommandRepeatRow(c, {PollMsg::GotNak, PollMsg::TimeOut}, PollState::PollInit);
}

void TdmCommSharp::commandAcknowledged()
{
    acknowledged();
    SendFrame(QByteArray(1, sharp::EOT));
    StartBlockTimer(BlockWaitTicks());
    enableReceive();
    State = PollState::PollNextBlk;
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
        if (conv().lastBlockSeen) {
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

// The register numbers its blocks with a digit after STX. A block with the digit of the last
// one stored is that block again (our ACK was lost or came late): it is acknowledged, not
// stored. Any other digit than the next means a block went missing: the transfer fails.
// False when the block is not to be acknowledged.
bool TdmCommSharp::storeBlock(int markAt)
{
    const int seq = WorkBlockLen > 1 ? WorkBlock.at(1) : -1;
    const int last = conv().lastBlockSeq;
    if (last >= 0 && seq == last) {
        AppendLog(QStringLiteral("D"));
        trace(QStringLiteral("Duplicate_Block"));
        return repeatAllowed();
    }
    if (last >= 0 && seq != (last - '0' + 1) % 10 + '0') {
        AddLog(QStringLiteral("Block out of sequence: the transfer is incomplete"));
        State = PollState::PollFailed;
        return false;
    }
    conv().lastBlockSeq = seq;
    conv().repeats = 0;
    storeNewBlock(markAt);
    return true;
}

// A block our ACK did not reach is sent again, a few times; a register that keeps sending it
// gets no further: the conversation fails.
bool TdmCommSharp::repeatAllowed()
{
    return within(conv().repeats, kMaxRepeats, QStringLiteral("The register keeps sending the same block"));
}

void TdmCommSharp::storeNewBlock(int markAt)
{
    SetWorkBlock(WorkBlock.left(WorkBlockLen));
    if (WorkBlockCount == 0) {
        CreateWorkFile();
    } else {
        AppendWorkBlock();
        // the mark lies in the text, never in the check characters
        conv().lastBlockSeen = conv().fileAlloc || (WorkBlockLen - 3 >= markAt && WorkBlock.at(markAt - 1) == '1');
    }
}

// --- the module's maker ---------------------------------------------------------------------------

TdmCommBase* CreateSharpCommModule(QObject* owner, std::shared_ptr<SharpModelTables> tables)
{
    auto* module = new TdmCommSharp(owner);
    module->SetModelTables(std::move(tables));
    return module;
}
