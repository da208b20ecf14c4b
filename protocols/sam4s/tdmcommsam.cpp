// The Sam4s module's line, its log-on, the program save and send and the status check.
#include "protocols/sam4s/tdmcommsam.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/ecr.h"
#include "engine/ecrregistry.h"
#include "engine/logfiles.h"
#include "platform/clock/tickspeed.h"
#include "platform/line/line.h"
#include "platform/table/table.h"

#include <QDateTime>
#include <algorithm>
#include <iterator>
#include <QtEndian>
#include <cmath>

namespace {

// The start string alone describes the packet, because these answers are two bytes with no body
// and no check.
platform::PacketSpec controlSpec(char code)
{
    platform::PacketSpec spec;
    spec.start = sam4s::control(code);
    return spec;
}

QString codeText(quint8 code)
{
    // The code is shown as a number: the status character '8' appears as [56].
    return QStringLiteral("[%1]").arg(code);
}

}  // namespace

TdmCommSam::~TdmCommSam() = default;

void TdmCommSam::Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port,
                        tCommMachine& machine, TCommResultEvent onResult, platform::TickClock& clock)
{
    TdmCommBase::Create(logMemo, spare, registerIndex, port, machine, std::move(onResult), clock);
    adpAck = AddEventPacket(controlSpec(sam4s::ACK), PollMsg::GotAck);
    adpNak = AddEventPacket(controlSpec(sam4s::NAK), PollMsg::GotNak);
    adpEOT = AddEventPacket(controlSpec(sam4s::EOT), PollMsg::GotEot);
    platform::PacketSpec block;
    block.start = sam4s::control(sam4s::STX);
    // The two bytes after DLE ETX are the check; parseFrame needs them at the end of the raw
    // bytes.
    block.end = sam4s::control(sam4s::ETX) + "??";
    // Without this a body holding 10 03, which travels as 10 10 03, would end the packet too
    // early.
    block.dleStuffed = true;
    block.maxLength = sam4s::kMaxFrame;
    // The packet's own time-out only writes a trace line and changes no state; silence in a
    // conversation is dealt with through the block timer.
    adpBlock = AddPacket(block, [this](const QByteArray& bytes) { receiveFrame(bytes); },
                         [this] { trace(QStringLiteral("Block_Time_Out")); });
    platform::LineFormat format;
    // A machine with no baud rate set (0 or less) is run at 9600.
    format.baud = machine.BaudRate > 0 ? machine.BaudRate : 9600;
    format.dataBits = 8;
    format.parity = platform::Parity::None;
    port.setFormat(format);
}

void TdmCommSam::StopPackets()
{
    TdmCommBase::StopPackets();
    DisablePacket(adpBlock);
    StopBlockTimer();
}

// --- the link -------------------------------------------------------------------------------------

bool TdmCommSam::send(const QByteArray& bytes)
{
    // A line error turns into PollFailed and false. Callers test the result before they start a
    // timer or move the state on; otherwise they would overwrite the failure.
    try {
        SendBytes(bytes);
        return true;
    } catch (const ECommLineError&) {
        State = PollState::PollFailed;
        return false;
    }
}

// Sends conv().request as it stands, so calling it again repeats the same request. The store
// number is encoded first: one that does not fit six digits fails before a packet is enabled or a
// byte is sent. The timer is left to the caller, because the waits differ from request to request,
// and it is started only when this returns true.
bool TdmCommSam::sendRequest()
{
    QByteArray store;
    try {
        store = sam4s::storeAddress(CurMachine->StoreNumber);
    } catch (const std::range_error& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
        return false;
    }
    // The answer packets are enabled before the bytes go out, so a quick answer finds them ready.
    EnablePacket(adpBlock);
    EnablePacket(adpNak);
    if (!send(sam4s::frame(sam4s::requestBody(conv().request, store))))
        return false;
    State = PollState::PollSntCmnd;
    return true;
}

// Goes back to PollInit with Msg SentNak. The conversations that use this build their request in
// PollInit only on InitMsg, so the request and the counters survive the repeat. `allowed` counts
// the re-sends and not the sends: with 3, the request goes out four times and the fourth trouble
// ends in PollFailed.
bool TdmCommSam::repeatRequest(int allowed, int waitTicks)
{
    StopBlockTimer();
    if (conv().repeats >= allowed) {
        AddLog(QStringLiteral("The register did not take the request, sent %1 times").arg(conv().repeats + 1));
        State = PollState::PollFailed;
        return false;
    }
    ++conv().repeats;
    // CallStep is needed because setting the state sends nothing: it runs the PollInit step, which
    // puts the request on the line.
    auto again = [this] {
        State = PollState::PollInit;
        Msg = PollMsg::SentNak;
        CallStep();
    };
    if (waitTicks > 0)
        pause(waitTicks, again);
    else
        again();
    return true;
}

// Runs `then` after the wait, provided the conversation and its state are still those of this
// moment. A caller that changes the state must do so before it calls this, or the follow-up is
// dropped.
void TdmCommSam::pause(int ticks, std::function<void()> then)
{
    // The shared pointer is copied so that the conversation lives through the wait and can be told
    // from another one put into m_conv meanwhile.
    const Conversation c = m_conv;
    const PollState at = State;
    WaitTicks(ticks, [this, c, at, then = std::move(then)] {
        // an answer that came meanwhile moved the conversation on: what was to follow is moot
        if (c->over || m_conv != c || State != at)
            return;
        then();
        // `then` is called from the wait and not from run, so a final state it sets would go
        // unnoticed without this further run.
        if (!c->over && m_conv == c && ended())
            run(c);   // what `then` sent failed: the conversation ends
    });
}

// Opens the packets for what can follow an ACK (another block, the end, a NAK) before sending it,
// and starts the wait only if the ACK went out. The ACK lets the register move on, so a block must
// be in the work file before this is called.
void TdmCommSam::acknowledgeBlock(int timerTicks)
{
    EnablePacket(adpEOT);
    EnablePacket(adpBlock);
    EnablePacket(adpNak);
    if (send(sam4s::control(sam4s::ACK)))
        StartBlockTimer(timerTicks);
}

// Handles trouble between two blocks. A bad block is answered with NAK, to have it sent again.
// After a NAK or a time-out our ACK is repeated, since it may have been lost; this can bring a
// block twice, which is why the receiving methods compare block numbers.
void TdmCommSam::blockTrouble(int timerTicks)
{
    StopBlockTimer();
    // Both flags are taken from Msg now, because it is overwritten with SentNak further down.
    const bool badBlock = Msg == PollMsg::BadCrc;
    const bool timeOut = Msg == PollMsg::TimeOut;
    if (timeOut)
        AppendLog(QStringLiteral("T"));
    // All three kinds of trouble share this count, which a good block sets back to 0; only the
    // limit depends on the kind at hand. As it is raised before the test, a limit of 3 fails at
    // the third trouble in a row.
    const int count = ++conv().naks;
    if (badBlock)
        trace(QStringLiteral("NAK_%1").arg(count));
    if (count >= (timeOut ? kBlockTimeouts : kBlockNaks)) {
        AddLog(QStringLiteral("%1 bad blocks, NAKs or time-outs in a row").arg(count));
        State = PollState::PollFailed;
        return;
    }
    Msg = PollMsg::SentNak;
    if (!badBlock)
        return acknowledgeBlock(timerTicks);
    EnablePacket(adpEOT);
    EnablePacket(adpBlock);
    EnablePacket(adpNak);
    if (send(sam4s::control(sam4s::NAK)))
        StartBlockTimer(timerTicks);
    else
        trace(QStringLiteral("NAK_COMM_FAILED"));
}

// Turns a raw frame into a message for the current step: BadCrc for a bad or malformed frame,
// GotErr for a status block, GotBlock for data. StatusChar, or the work block and BlockNumber, are
// set before CallStep because the steps read them. A frame that comes when no conversation is
// running is kept in LastPacket and otherwise ignored.
void TdmCommSam::receiveFrame(const QByteArray& raw)
{
    LastPacket = raw;
    if (!m_conv || m_conv->over)
        return;
    const sam4s::ReceivedFrame f = sam4s::parseFrame(raw);
    switch (f.status) {
    case sam4s::ReceivedFrame::Status::Malformed:
        trace(QStringLiteral("Bad_Block ") + f.problem);
        AppendLog(QStringLiteral("C"));
        Msg = PollMsg::BadCrc;
        break;
    case sam4s::ReceivedFrame::Status::BadCheck:
        AppendLog(QStringLiteral("C[%1-%2]").arg(f.received).arg(f.computed));
        Msg = PollMsg::BadCrc;
        break;
    case sam4s::ReceivedFrame::Status::Good:
        if (f.isStatus) {
            StatusChar = f.statusCode;
            if (StatusChar == 'C') {
                // the register asks for the request again: the same one (a read's starts over
                // with its consolidation), counted apart from the step's re-sends, which a read
                // starts anew
                send(sam4s::control(sam4s::ACK));
                StopBlockTimer();
                // The request is granted kRequestRepeats times; the next asking fails.
                if (++conv().sendAgains > kRequestRepeats) {
                    AddLog(QStringLiteral("The register asked for the request %1 times").arg(conv().sendAgains + 1));
                    State = PollState::PollFailed;
                } else {
                    State = PollState::PollInit;
                    Msg = PollMsg::SentNak;
                }
                // The step is called in both cases: with PollInit it sends the request again, with
                // PollFailed it lets the conversation end.
                CallStep();
                return;
            }
            // The code goes into the log here for each refusal, so the GotErr steps need not write
            // it again.
            AddLogEx(StatusChar == 'E' ? QStringLiteral("Allocation Error ") : codeText(StatusChar), false);
            Msg = PollMsg::GotErr;
        } else {
            SetWorkBlock(f.block);
            BlockNumber = f.blockNumber;
            Msg = PollMsg::GotBlock;
        }
        break;
    }
    CallStep();
}

// --- the conversations' run -----------------------------------------------------------------------

void TdmCommSam::begin(const Conversation& c)
{
    // m_conv and Step are set before the first run, because the PollInit step already uses conv()
    // and may call CallStep. The conversation that was current is not kept here; whoever wants it
    // back starts the new one through resumeAfter.
    m_conv = c;
    Step = [this, c] { run(c); };
    State = PollState::PollInit;
    Msg = PollMsg::InitMsg;
    run(c);
}

// Makes one pass of the state machine: it traces the state and message, lets RunConversation carry
// out the matching step, and then sees to the timer. The test of `over` comes first because a late
// event can still arrive through a Step or a wait that holds the pointer.
void TdmCommSam::run(const Conversation& c)
{
    if (c->over)
        return;
    const QString line = QLatin1String(c->label) + nameOf(State) + QStringLiteral("-Msg_") + nameOf(Msg);
    trace(line);
    if (c->traceFile) {
        static bool fresh = true;   // the first line of a program run starts the file anew
        try {
            AppendLogLine(QStringLiteral("\\SamTrace.txt"), line, fresh);
        } catch (const std::exception& e) {
            trace(QString::fromUtf8(e.what()));   // a trace that cannot be written fails no poll
        }
    }
    if (!RunConversation(*c))
        return;
    // a waiting state keeps its timer running, also after an event it ignores
    if (AwaitingResult() && !Waiting() && !BlockTimerActive())
        StartBlockTimer(kBlockTicks + LineTicks(2 * kMaxBlockBytes));
}

// Closes the timer and the four packets so that a late answer cannot reach whatever comes next.
// The ended handlers call it before they report a result or wake the owning conversation, which
// may open packets of its own.
void TdmCommSam::endConversation()
{
    StopBlockTimer();
    DisablePacket(adpBlock);
    DisablePacket(adpEOT);
    DisablePacket(adpNak);
    DisablePacket(adpAck);
}

// Accepts a class name that holds Sam4s7000 anywhere in it; a missing machine or model counts as
// the wrong type. It sets PollFailed itself, so the calling step has only to return.
bool TdmCommSam::machineTypeOk()
{
    if (CurMachine && CurMachine->Ecr && CurMachine->Ecr->ClassName().contains(QLatin1String("Sam4s7000")))
        return true;
    AddLogEx(QStringLiteral("Bad Machine Type"), true);
    State = PollState::PollFailed;
    return false;
}

// Reports the job's result. PollDone is not enough for a log-on, because an empty file or an 'E'
// answer ends in PollDone too: the allocation must really have been stored. For other jobs
// PollDone is success, even when there was nothing to store.
void TdmCommSam::endJob(bool logOn, const char* mark)
{
    trace(QLatin1String(mark) + nameOf(State));
    const bool done = State == PollState::PollDone;
    if (logOn) {
        const bool stored = m_conv && m_conv->stored;
        if (done && !stored)
            AddLogEx(QStringLiteral("The register sent no memory allocation"), true);
        ReportResult(stored ? CommResult::mpmSuccessful : CommResult::mpmFailed);
        return;
    }
    ReportResult(done ? CommResult::mpmPollSuccessful : CommResult::mpmFailed);
}

// --- log-on and save ------------------------------------------------------------------------------

void TdmCommSam::LogOn()
{
    // A log-on is a save of the memory allocation file, so an item is made for it here and goes
    // the same way as a queued one. It is kept in a member because the conversation refers to its
    // Prg and goes on through later events, after this method has returned.
    m_logOnItem = std::make_unique<tCommItem>();
    m_logOnItem->PendingNumber = CurMachine->PendingNumber;
    m_logOnItem->Prg = EcrPrgClasses().create(QStringLiteral("tEcrPrgSam4s7000MemAllocation"));
    if (!m_logOnItem->Prg)
        return FailJob(QStringLiteral("The Sam4s memory allocation file is not known to this program"));
    m_logOnItem->Prg->SetMachine(CurMachine->Context());
    m_logOnItem->ActionType = int(ActionType::SaveProgram);
    m_logOnItem->StartTime = QDateTime::currentDateTime();
    m_logOnItem->CurrentStatus = 1;
    CurMachine->StartTime = QDateTime::currentDateTime();
    PrgItem = m_logOnItem.get();
    beginSave(true);
}

void TdmCommSam::GetProgram(tCommItem& item)
{
    if (!item.Prg)
        return FailJob(QStringLiteral("The save names no programming file"));
    // The conversation keeps a reference to the item's Prg, so the item must live until the job
    // has reported its result.
    PrgItem = &item;
    beginSave(false);
}

// Adds the answers that leave a request unfulfilled. A NAK and a time-out both raise the same
// counter but are held to their own limits: with limits 2 and 5, a NAK after two time-outs fails
// while a third time-out would still be repeated.
void TdmCommSam::addRequestRepeats(SamConversation& c, int naks, int timeouts)
{
    c.Add(PollState::PollSntCmnd, {PollMsg::GotNak}, [this, naks] {
        AppendLog(QStringLiteral("N"));
        repeatRequest(naks);
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::TimeOut}, [this, timeouts] {
        AppendLog(QStringLiteral("T"));
        repeatRequest(timeouts);
    });
    // The empty step leaves the state as it is; run then sees that a timer is going.
    c.Add(PollState::PollSntCmnd, {PollMsg::CommErr}, [] {});
}

// Asks for a file and takes its blocks. PollSntCmnd holds the possible answers to the request; the
// first good block leads to PollNextBlk, where each ACK brings another block until EOT has the
// work file stored. The empty message list of PollInit lets one step serve both the first request
// and its repeats.
void TdmCommSam::beginSave(bool logOn)
{
    auto c = std::make_shared<SamConversation>();
    c->label = "GetPrg-";
    tEcrPrg& prg = *PrgItem->Prg;
    c->Add(PollState::PollInit, {}, [this, &prg] {
        if (Msg == PollMsg::InitMsg) {
            if (!machineTypeOk())
                return;
            conv().request = {0xE0, QByteArray(1, char(prg.GetFileNumber())), 1, 1};
            WorkBlockCount = 0;
            AddLogEx(QStringLiteral("Saving Program ") + prg.GetPrgName(), true);
            trace(QStringLiteral("Saving_Program_") + prg.GetPrgName());
        }
        EnablePacket(adpEOT);
        if (sendRequest())
            StartBlockTimer(kRequestTicks + LineTicks(2 * kMaxBlockBytes));
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotBlock}, [this] { receiveBlock(true); });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotErr}, [this] {
        // "E": the register holds no such file; any other code is a refusal
        State = StatusChar == 'E' ? PollState::PollDone : PollState::PollFailed;
        if (State == PollState::PollFailed)
            AddLog(QStringLiteral("The register refused the save: status %1").arg(codeText(StatusChar)));
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotEot}, [this] {
        // An EOT in place of the first block ends the save as done, but `stored` stays false, so
        // no save time is set.
        AddLogEx(QStringLiteral("Empty File"), true);
        State = PollState::PollDone;
    });
    // An ACK is not yet the answer: the state stays PollSntCmnd and the first block is still
    // awaited.
    c->Add(PollState::PollSntCmnd, {PollMsg::GotAck}, [this] {
        EnablePacket(adpBlock);
        EnablePacket(adpEOT);
    });
    // A bad first block is met with the whole request again and not with a NAK. Nothing is lost by
    // this, as the work file is made only when a good first block arrives.
    c->Add(PollState::PollSntCmnd, {PollMsg::BadCrc}, [this] { repeatRequest(kReceiveNaks, kResendTicks); });
    addRequestRepeats(*c, kReceiveNaks, kReceiveTimeouts);
    c->Add(PollState::PollNextBlk, {PollMsg::GotBlock}, [this] { receiveBlock(false); });
    c->Add(PollState::PollNextBlk, {PollMsg::GotEot}, [this] { storeProgram(); });
    c->Add(PollState::PollNextBlk, {PollMsg::BadCrc, PollMsg::GotNak, PollMsg::TimeOut},
           [this] { blockTrouble(kBlockTicks + LineTicks(2 * kMaxBlockBytes)); });
    c->Add(PollState::PollNextBlk, {PollMsg::CommErr}, [] {});
    c->ended = [this, logOn, &prg] {
        if (State == PollState::PollFailed)
            AppendLog(QStringLiteral("Failed"));
        endConversation();
        const bool done = State == PollState::PollDone, stored = conv().stored;
        // the register has a moment after its last block before the next request reaches it
        WaitTicks(kSaveEndTicks, [this, logOn, done, stored, &prg] {
            // The save time is set only when data was stored, and before the result is reported.
            if (done && stored)
                CurMachine->SetLastSaved(prg.GetPrgName(), QDateTime::currentDateTime());
            endJob(logOn, "GetPrgCmplt-");
        });
    };
    begin(c);
}

// The first block opens the work file; then each block must be the one numbered one less
// than the last (the register counts down). The same block again is acknowledged, not
// stored; any other number means a block went missing.
void TdmCommSam::receiveBlock(bool first)
{
    StopBlockTimer();
    conv().naks = 0;
    if (first) {
        CreateWorkFile();
        // The first number is taken as it comes and sets where the countdown starts.
        conv().lastBlock = BlockNumber;
        State = PollState::PollNextBlk;
    } else {
        AppendLog(QStringLiteral("[%1] ").arg(BlockNumber));
        // After block 12, another 12 is a repeat, 11 is the next one, and 10 means that 11 was
        // lost.
        if (BlockNumber == conv().lastBlock) {
            AppendLog(QStringLiteral("D"));
            if (++conv().sameBlock > kSameBlocks) {
                AddLog(QStringLiteral("The register keeps sending the same block"));
                State = PollState::PollFailed;
                return;
            }
        } else if (BlockNumber == conv().lastBlock - 1) {
            AppendWorkBlock();
            conv().lastBlock = BlockNumber;
            conv().sameBlock = 0;
        } else {
            AppendLog(QStringLiteral("M"));
            AddLog(QStringLiteral("Block %1 came after block %2: a block is missing").arg(BlockNumber).arg(conv().lastBlock));
            State = PollState::PollFailed;
            return;
        }
    }
    AppendLog(QStringLiteral("P"));
    // The wait is a fixed time plus the time a full block takes on the line; the length is doubled
    // because each of its bytes could be a DLE.
    const int ticks = kBlockTicks + LineTicks(2 * kMaxBlockBytes);
    // A repeated block is acknowledged only after a pause; if something else moves the
    // conversation on in that time, pause drops the ACK.
    if (!first && conv().sameBlock > 0)
        pause(kRepeatAckTicks, [this, ticks] { acknowledgeBlock(ticks); });
    else
        acknowledgeBlock(ticks);
}

void TdmCommSam::storeProgram()
{
    StopBlockTimer();
    AppendLog(QStringLiteral("E"));
    AddLog(QStringLiteral("Saving Program to Database, "));
    // A failed store must not escape into the event that brought the EOT, so it becomes a log line
    // and PollFailed. `stored` is set after StoreReceivedProgram returns, so a throw leaves it
    // false.
    try {
        StoreReceivedProgram();
        AppendLog(QStringLiteral("Completed."));
        conv().stored = true;
        State = PollState::PollDone;
    } catch (const std::exception& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
    }
}

// --- send -----------------------------------------------------------------------------------------

void TdmCommSam::SendProgram(tCommItem& item)
{
    if (!item.Prg)
        return FailJob(QStringLiteral("The send names no programming file"));
    PrgItem = &item;
    beginSend();
}

// The next block of the work file framed as the register takes it: its first two bytes
// count the blocks still to come after it.
bool TdmCommSam::nextSendBlock()
{
    QByteArray block;
    if (!WorkFile->readBlock(block) || block.isEmpty())
        return false;
    // The number read and written below needs two bytes, so a block this short is refused first.
    if (block.size() < 7)
        throw std::runtime_error("A block of the send is shorter than its header");
    const int number = qFromLittleEndian<quint16>(block.constData());
    // With SendBlockCount 5, the block numbered 1 goes out with 4 and the one numbered 5 with 0.
    qToLittleEndian<quint16>(quint16(SendBlockCount - number), block.data());
    // The block is framed after the renumbering, because the check covers the number too. The
    // frame stays in OutFrame for a repeat.
    OutFrame = sam4s::frame(block);
    return true;
}

// Sends OutFrame as it stands, so a block is repeated by calling this again without touching the
// work file. The wait grows with the frame, since its bytes need their time on the line before an
// ACK can come.
void TdmCommSam::sendBlock()
{
    EnablePacket(adpNak);
    EnablePacket(adpAck);
    EnablePacket(adpBlock);
    if (send(OutFrame))
        StartBlockTimer(kBlockTicks + LineTicks(int(OutFrame.size())));
}

// Sends a file in three stages: the request, then block after block, each waiting for its ACK,
// then EOT and a status check that tells whether the register has finished with the file. The
// outcome of that check comes back to the PollGetStatus step.
void TdmCommSam::beginSend()
{
    auto c = std::make_shared<SamConversation>();
    c->label = "SndPrg-";
    tEcrPrg& prg = *PrgItem->Prg;
    c->Add(PollState::PollInit, {}, [this, &prg] {
        const QString name = prg.GetPrgName();
        if (Msg == PollMsg::InitMsg) {
            if (!machineTypeOk())
                return;
            WorkBlockCount = 0;
            if (!PrepareSendFile(prg, name))
                return;
            SendBlockCount = WorkFile->openForReading();
            // With no blocks nothing is sent, but the job ends as done.
            if (SendBlockCount == 0) {
                AddLogEx(QStringLiteral("No Data for: ") + name, true);
                State = PollState::PollDone;
                return;
            }
            // The command is chosen by the file's name, so a renamed file would silently get
            // another command.
            const bool plu = name == QLatin1String("PLU") || name == QLatin1String("PLU Changes Only");
            const bool dateTime = name == QLatin1String("Date Time");
            // Date Time goes with 0xF3 and range 1 to 1, the two PLU files with 0xF2 and 1 to
            // 0x24, the rest with 0xF0 and 1 to 0x24.
            conv().request = {quint8(dateTime ? 0xF3 : plu ? 0xF2 : 0xF0), QByteArray(1, char(prg.GetFileNumber())), 1,
                              dateTime ? 1 : 0x24};
            AddLogEx(QStringLiteral("Sending Program ") + name, true);
            trace(QStringLiteral("Sending_Program_") + name);
        }
        EnablePacket(adpAck);
        if (sendRequest())
            StartBlockTimer(kBlockTicks);
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotAck}, [this] {
        AppendLog(QStringLiteral("A"));
        StopBlockTimer();
        // The state moves on before the block is sent, so a line error in sendBlock keeps its
        // PollFailed.
        State = PollState::PollSndNxtBlk;
        if (nextSendBlock())
            sendBlock();
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotErr}, [this] {
        // Status '7' ends the send as done without a block having gone out; any other code fails
        // it.
        State = StatusChar == '7' ? PollState::PollDone : PollState::PollFailed;
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotEot, PollMsg::GotBlock}, [this] {
        AppendLog(QStringLiteral("F"));
        State = PollState::PollFailed;
    });
    // a garbled answer to the send request: the time-out asks again
    c->Add(PollState::PollSntCmnd, {PollMsg::BadCrc}, [] {});
    addRequestRepeats(*c, kRequestRepeats, kRequestRepeats);
    c->Add(PollState::PollSndNxtBlk, {PollMsg::GotAck}, [this] {
        StopBlockTimer();
        conv().naks = 0;
        AppendLog(QStringLiteral("A"));
        if (nextSendBlock())
            return sendBlock();
        if (!send(sam4s::control(sam4s::EOT)))
            return;
        // This has to come before the pause, which remembers the state and drops the status check
        // if it changes later.
        State = PollState::PollGetStatus;
        // These stay closed during the pause so that a stray answer cannot disturb it; the status
        // check opens the ones it needs.
        DisablePacket(adpBlock);
        DisablePacket(adpNak);
        DisablePacket(adpAck);
        // the register takes a moment over the end of the file before it is asked how it is
        pause(kAfterEotTicks, [this] {
            resumeAfter(m_conv, PollState::PollGetStatus, [this](Done done) { beginStatus(true, std::move(done)); });
        });
    });
    c->Add(PollState::PollSndNxtBlk, {PollMsg::GotNak, PollMsg::TimeOut}, [this] {
        AppendLog(Msg == PollMsg::GotNak ? QStringLiteral("N") : QStringLiteral("T"));
        StopBlockTimer();
        // NAKs and time-outs share the count, which each ACK clears, so a block may be repeated
        // kSendNaks times.
        if (++conv().naks > kSendNaks) {
            State = PollState::PollFailed;
            return;
        }
        sendBlock();
    });
    c->Add(PollState::PollSndNxtBlk, {PollMsg::GotBlock, PollMsg::GotErr, PollMsg::GotEot, PollMsg::BadCrc}, [this] {
        AppendLog(QStringLiteral("F"));
        State = PollState::PollFailed;
    });
    c->Add(PollState::PollSndNxtBlk, {PollMsg::CommErr}, [] {});
    c->Add(PollState::PollGetStatus, {}, [this] {
        State = Msg == PollMsg::GotStat ? PollState::PollDone : PollState::PollFailed;
    });
    c->ended = [this, &prg] {
        // The work file is closed first, whatever the outcome; a failed send leaves the sent stamp
        // as it was.
        WorkFile->close();
        AppendLog(State == PollState::PollFailed ? QStringLiteral("F") : QStringLiteral("E"));
        endConversation();
        if (State == PollState::PollDone)
            StampSent(prg, prg.GetPrgName());
        trace(QStringLiteral("SndPrgCmplt-"));
        endJob(false, "SndPrgComplt-");
    };
    begin(c);
}

// --- status check ---------------------------------------------------------------------------------

void TdmCommSam::resumeAfter(const Conversation& owner, PollState state, const std::function<void(Done)>& sub)
{
    // Starts `sub` and gives it a callback that puts the owner back, since m_conv, Step and the
    // state belong to the sub-conversation by then. The outcome reaches the owner's step for
    // `state` as GotStat or GotErr. The callback holds the owner's shared pointer, which keeps it
    // alive while m_conv points elsewhere.
    sub([this, owner, state](bool good) {
        m_conv = owner;
        Step = [this, owner] { run(owner); };
        State = state;
        Msg = good ? PollMsg::GotStat : PollMsg::GotErr;
        run(owner);
    });
}

// Asks the register how it is and repeats the question until it is ready or a limit is reached.
// `afterSend` chooses the bits tested, the counter and the log texts; `done` gets the outcome.
void TdmCommSam::beginStatus(bool afterSend, Done done)
{
    // The range is copied now, because conv() means the new conversation once begin has run.
    const sam4s::Request last = conv().request;
    auto c = std::make_shared<SamConversation>();
    c->label = "GetStatus-";
    c->afterSend = afterSend;
    c->Add(PollState::PollInit, {}, [this, last] {
        if (Msg == PollMsg::InitMsg) {
            conv().request = {0xA0, QByteArray(1, '\0'), last.rangeFrom, last.rangeTo};
            AddLogEx(QStringLiteral("Status Check"), true);
            trace(QStringLiteral("Status_Check"));
        }
        EnablePacket(adpEOT);
        if (sendRequest())
            StartBlockTimer(kBlockTicks);
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotBlock}, [this] {
        StopBlockTimer();
        // Offset 2 is the byte after the two-byte block number. The cut to WorkBlockLen matters,
        // because bodyByte finds the trailer by counting back from the end.
        const quint8 status = sam4s::bodyByte(WorkBlock.left(WorkBlockLen), 2);
        // 0x30 is ready after a send, as bit 0x80 is clear, but not otherwise, as 0x30 & 0x30 is
        // not 0x20. For 0xA0 it is the other way round.
        const bool ready = conv().afterSend ? !(status & 0x80) : (status & 0x30) == 0x20;
        if (ready) {
            AppendLog(QStringLiteral("O"));
            State = PollState::PollDone;
            return;
        }
        // busy or not ready: asked again after a pause, a bounded number of times ("not
        // ready" counts with the check's re-sends)
        AppendLog(conv().afterSend ? QStringLiteral("B") : QStringLiteral("W"));
        // The two limits count differently: kStatusChecks busy answers are borne and the next one
        // fails, while the not-ready answer that reaches kNotReady fails at once.
        const bool over = conv().afterSend ? ++conv().statusChecks > kStatusChecks : ++conv().repeats >= kNotReady;
        if (over) {
            AddLog(conv().afterSend ? QStringLiteral("The register stayed busy")
                                    : QStringLiteral("The register stayed not ready"));
            State = PollState::PollFailed;
            return;
        }
        // Nothing is sent here. When the timer runs out the PollInit step is called again, and
        // since the message is not InitMsg the same request goes out.
        State = PollState::PollInit;
        StartBlockTimer(kBusyTicks);
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotErr, PollMsg::GotEot}, [this] { State = PollState::PollFailed; });
    c->Add(PollState::PollSntCmnd, {PollMsg::BadCrc}, [this] { repeatRequest(kStatusNaks, kResendTicks); });
    addRequestRepeats(*c, kStatusNaks, kStatusTimeouts);
    c->ended = [this, done] {
        endConversation();
        done(State == PollState::PollDone);
    };
    begin(c);
}

// --- reports --------------------------------------------------------------------------------------

void TdmCommSam::ReadReport(tCommItem& item)
{
    if (!item.Rpt)
        return FailJob(QStringLiteral("The poll names no report"));
    RptItem = &item;
    beginRead();
}

// Null when there is no report or it is of another family. The first step of the read tests this,
// so the later steps can use the result without asking again.
tEcrRptSam4s* TdmCommSam::samReport() const
{
    return RptItem ? dynamic_cast<tEcrRptSam4s*>(RptItem->Rpt.get()) : nullptr;
}

namespace {

// The files read without their data when the register has none, and what the log says then.
QString noDataText(int file)
{
    // The text has a second use: beginRead takes a non-empty one as the mark of the files that
    // have a reset read of their own.
    switch (file) {
    case 72: return QStringLiteral("No Data For Check Track 1");
    case 73: return QStringLiteral("No Data For Check Track 2");
    case 74: return QStringLiteral("No Data For Check Track 3");
    case 75: return QStringLiteral("No Data For Check Track 4");
    case 84: return QStringLiteral("No Data for Electronic Journal");
    default: return {};
    }
}

// The consolidation request's 30 bytes: the code at the report's place, the rest 0.
QByteArray consolidationData(int file, int printType, int area)
{
    // A file's position in this list is its byte's offset in the request, so the order must stay:
    // 212 is not in it, which puts 213 at offset 23, and files 0 and 1 stand at 27 and 28.
    static const int files[] = {189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203,
                                204, 205, 206, 207, 208, 209, 210, 211, 213, 214, 215, 240, 0,   1,   216};
    QByteArray data(30, '\0');
    const auto it = std::find(std::begin(files), std::end(files), file);
    // A file that is not listed sends 30 zero bytes.
    if (it == std::end(files))
        return data;
    // print type 3 takes print type 2's code, as the register's own screens do
    const int code = printType == 3 && area >= 0 && area <= 4 ? 17 + 2 * area : printType * 8 + area * 2 + 1;
    // Print type 1 with area 2 gives 8 + 4 + 1 = 13. Print type 3 with area 2 gives 17 + 4 = 21,
    // the same as print type 2 with 16 + 4 + 1.
    data[int(it - std::begin(files))] = char(code);
    return data;
}

}  // namespace

// Reads a report in stages: consolidation, the read request, the blocks, the store and the
// clearing of the register's flag. Consolidation and clearing are conversations of their own,
// entered through resumeAfter. PollInit builds the request whatever the message is, because a bad
// first block or a register asking again restarts the read from there.
void TdmCommSam::beginRead()
{
    auto c = std::make_shared<SamConversation>();
    c->label = "ReadRpt-";
    c->traceFile = true;
    tEcrRpt& report = *RptItem->Rpt;
    const int file = report.GetFileNumber();
    const bool reset = report.GetOption(ReportOption::Mode) == 1;
    c->Add(PollState::PollInit, {}, [this, &report, file, reset] {
        if (!machineTypeOk())
            return;
        if (!samReport()) {
            AddLogEx(QStringLiteral("%1 is no Sam4s report").arg(report.ClassName()), true);
            State = PollState::PollFailed;
            return;
        }
        try {
            // 0xD1 is used only with Mode 1, for file 49 and the files with a no-data text. For
            // other files the read is 0xD0 even then, and the mode shows in the consolidation's
            // command alone.
            conv().request = {quint8(reset && (file == 49 || noDataText(file).size() > 0) ? 0xD1 : 0xD0),
                              QByteArray(1, char(file)),
                              quint8(sam4s::registerByte(report.GetOption(ReportOption::FromRegister))),
                              quint8(sam4s::registerByte(report.GetOption(ReportOption::ToRegister)))};
        } catch (const std::range_error& e) {
            AddLogEx(QStringLiteral("Register range: ") + QString::fromUtf8(e.what()), true);
            State = PollState::PollFailed;
            return;
        }
        // File 49 is read without consolidation. CallStep starts the read request at once, as no
        // event is due that would do it.
        if (file == 49) {
            State = PollState::PollSendCmnd;
            Msg = PollMsg::InitMsg;
            CallStep();
            return;
        }
        State = PollState::PollCnsldt;
        resumeAfter(m_conv, PollState::PollCnsldt, [this](Done done) { beginConsolidation(std::move(done)); });
    });
    c->Add(PollState::PollCnsldt, {}, [this] {
        if (Msg != PollMsg::GotStat) {
            State = PollState::PollFailed;
            return;
        }
        State = PollState::PollSendCmnd;
        Msg = PollMsg::InitMsg;
        CallStep();
    });
    c->Add(PollState::PollSendCmnd, {}, [this, &report] {
        // InitMsg marks a read request that follows a fresh start, so the count of re-sends begins
        // at 0; a re-send comes with SentNak and keeps it.
        if (Msg == PollMsg::InitMsg) {
            WorkBlockCount = 0;
            conv().repeats = 0;
            AddLogEx(QStringLiteral("Reading Report ") + report.GetReportName(), true);
            trace(QStringLiteral("Reading_Report_") + report.GetReportName());
        }
        EnablePacket(adpEOT);
        EnablePacket(adpAck);
        if (sendRequest())
            StartBlockTimer(kReadTicks + LineTicks(2 * kMaxBlockBytes));
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotBlock}, [this] { readBlock(true); });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotErr}, [this] {
        // 'E' ends the read as done with nothing stored, and without the flag being cleared as it
        // is after an EOT.
        State = StatusChar == 'E' ? PollState::PollDone : PollState::PollFailed;
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotEot}, [this, file, &report] {
        // the register has nothing to give: nothing is stored, its flag is cleared all the same
        const QString text = noDataText(file);
        AddLogEx(text.isEmpty() ? QStringLiteral("No Data for ") + report.GetReportName() : text, true);
        State = PollState::PollClearing;
        resumeAfter(m_conv, PollState::PollClearing, [this](Done done) { beginClearFlag(std::move(done)); });
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotAck}, [this] {
        EnablePacket(adpBlock);
        EnablePacket(adpEOT);
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotNak, PollMsg::TimeOut}, [this] {
        AppendLog(Msg == PollMsg::GotNak ? QStringLiteral("N") : QStringLiteral("T"));
        StopBlockTimer();
        if (conv().repeats >= kReadRequests) {
            AddLog(QStringLiteral("The register did not answer the report request, sent %1 times").arg(conv().repeats + 1));
            State = PollState::PollFailed;
            return;
        }
        ++conv().repeats;
        // Going back to PollSendCmnd and not to PollInit repeats the read request alone, without
        // another consolidation.
        State = PollState::PollSendCmnd;
        Msg = PollMsg::SentNak;
        CallStep();
    });
    // a first block that failed its check: the read starts again, consolidation and all
    c->Add(PollState::PollSntCmnd, {PollMsg::BadCrc}, [this] {
        StopBlockTimer();
        // This count is kept apart from `repeats`, which each restart sets to 0; with that counter
        // a register sending only bad first blocks would be asked without end.
        if (++conv().badFirstBlocks >= kBadFirstBlocks) {
            AddLog(QStringLiteral("The first block of the report failed its check %1 times").arg(conv().badFirstBlocks));
            State = PollState::PollFailed;
            return;
        }
        State = PollState::PollInit;
        Msg = PollMsg::SentNak;
        EnablePacket(adpBlock);
        CallStep();
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::CommErr}, [] {});
    c->Add(PollState::PollNextBlk, {PollMsg::GotBlock}, [this] { readBlock(false); });
    c->Add(PollState::PollNextBlk, {PollMsg::GotEot}, [this] { storeReport(); });
    c->Add(PollState::PollNextBlk, {PollMsg::BadCrc, PollMsg::GotNak, PollMsg::TimeOut},
           [this] { blockTrouble(kReadTicks + LineTicks(2 * kMaxBlockBytes)); });
    c->Add(PollState::PollNextBlk, {PollMsg::CommErr}, [] {});
    c->Add(PollState::PollClearing, {}, [this] {
        // a flag left set is logged; the report is stored all the same
        if (Msg != PollMsg::GotStat)
            AddLogEx(QStringLiteral("The register's report flag was not cleared"), true);
        State = PollState::PollDone;
    });
    c->ended = [this] {
        if (State == PollState::PollFailed)
            AppendLog(QStringLiteral("F"));
        endConversation();
        endJob(false, "GetPrgCmplt-");
    };
    begin(c);
}

// A wait block ("*" at 4) keeps the request outstanding; the first real block opens the work
// file. Later blocks are stored unless one is the last again (our ACK was lost).
void TdmCommSam::readBlock(bool first)
{
    StopBlockTimer();
    conv().naks = 0;
    const QByteArray block = WorkBlock.left(WorkBlockLen);
    if (first) {
        // The header is read from a wait block too; the real first block that follows overwrites
        // those values. They must be set before storeReport, which uses the Z counter.
        sam4s::ReadReportHeader(block, *samReport(), QDateTime::currentDateTime());
        // Index 4 is the third body byte, after DLE STX and the two bytes of the block number.
        if (block.size() > 4 && block[4] == '*') {
            AppendLog(QStringLiteral("*"));
            if (++conv().waitBlocks > kWaitBlocks) {
                AddLog(QStringLiteral("The register kept the report waiting"));
                State = PollState::PollFailed;
                return;
            }
            // No ACK is sent for a wait block, and the state stays PollSntCmnd, so the next block
            // is again treated as a first one.
            EnablePacket(adpEOT);
            EnablePacket(adpBlock);
            StartBlockTimer(kReadTicks + LineTicks(2 * kMaxBlockBytes));
            return;
        }
        AppendLog(QStringLiteral("I"));
        CreateWorkFile();
        conv().lastBlock = BlockNumber;
        State = PollState::PollNextBlk;
    } else if (BlockNumber == conv().lastBlock) {
        AppendLog(QStringLiteral("D"));
        // Repeats are counted in a row, as a new block sets the count back to 0. A repeat within
        // the limit is not appended but still gets its ACK below.
        if (++conv().sameBlock > kSameBlocks) {
            AddLog(QStringLiteral("The register keeps sending the same block"));
            State = PollState::PollFailed;
            return;
        }
    } else if (isNextReportBlock()) {
        AppendLog(QStringLiteral("P"));
        AppendWorkBlock();
        conv().lastBlock = BlockNumber;
        conv().sameBlock = 0;
    } else {
        // a report with records missing is no report: nothing of it is stored
        const int missing = conv().lastBlock + (conv().blockStep != 0 ? conv().blockStep
                                                : BlockNumber < conv().lastBlock ? -1 : 1);
        AppendLog(QStringLiteral("M"));
        // The log names the block that was expected: with a step of -1, block 5 after block 7
        // reports 6 as missing. Before a direction is known it is judged by whether the new number
        // is lower or higher.
        AddLog(QStringLiteral("Report block %1 is missing: block %2 came after block %3")
                   .arg(missing).arg(BlockNumber).arg(conv().lastBlock));
        State = PollState::PollFailed;
        return;
    }
    acknowledgeBlock(kReadTicks + LineTicks(2 * kMaxBlockBytes));
}

// Report blocks count down as a save's do; a register counting up says so with its second
// block, and is held to it.
bool TdmCommSam::isNextReportBlock()
{
    // The first step of 1 or -1 fixes the direction, so this test also changes the conversation:
    // after 5, a 4 means that 3 must follow, a 6 that 7 must. A first jump of 2 leaves the
    // direction at 0 and is refused. A repeated block must be sorted out before the call, because
    // a step of 0 would match an unset direction.
    const int step = BlockNumber - conv().lastBlock;
    if (conv().blockStep == 0 && (step == 1 || step == -1))
        conv().blockStep = step;
    return step == conv().blockStep;
}

void TdmCommSam::storeReport()
{
    StopBlockTimer();
    AppendLog(QStringLiteral("E"));
    AddLog(QStringLiteral("Saving Report to Database, "));
    trace(QStringLiteral("POSTING_TO_FILE"));
    tEcrRptSam4s& report = *samReport();
    try {
        // A throw here ends the read before the clearing starts, so the register's flag is left
        // alone when the report could not be stored.
        StoreReceivedReport(report.SamRptZCounter);
    } catch (const std::exception& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
        return;
    }
    // Duplicate keys do not fail the poll: the log names the error file, and the mark is taken
    // back so that it is not reported a second time.
    if (report.PostError) {
        AddLogEx(QStringLiteral("Duplicate Key found in Report Data, see file: ") +
                     logPath(QStringLiteral("\\") + report.ClassName() + QStringLiteral(".err")),
                 true);
        report.PostError = false;
    }
    AppendLog(QStringLiteral("Completed."));
    trace(QStringLiteral("POSTING_COMPLETED"));
    State = PollState::PollClearing;
    resumeAfter(m_conv, PollState::PollClearing, [this](Done done) { beginClearFlag(std::move(done)); });
}

// Has the register gather the report's data before it is read: the request, its ACK, then a status
// check until the register is ready. The read's own request stays untouched in its conversation
// and is sent after this one ends.
void TdmCommSam::beginConsolidation(Done done)
{
    tEcrRpt& report = *RptItem->Rpt;
    const sam4s::Request read = conv().request;
    auto c = std::make_shared<SamConversation>();
    c->label = "Consldt-";
    c->traceFile = true;
    c->Add(PollState::PollInit, {}, [this, &report, read] {
        if (Msg == PollMsg::InitMsg) {
            // Mode 1 sends 0xC0 and any other mode 0xC1; the register range is the one the read
            // will use.
            conv().request = {quint8(report.GetOption(ReportOption::Mode) == 1 ? 0xC0 : 0xC1),
                              consolidationData(report.GetFileNumber(), report.GetOption(ReportOption::PrintType),
                                                report.GetOption(ReportOption::AreaToPoll)),
                              read.rangeFrom, read.rangeTo};
            AddLogEx(QStringLiteral("Consolidating ") + report.GetReportName(), true);
            trace(QStringLiteral("Consolidating_") + report.GetReportName());
        }
        EnablePacket(adpEOT);
        EnablePacket(adpAck);
        if (sendRequest())
            StartBlockTimer(kBlockTicks);
    });
    // The ACK says only that the request was taken; the status check then waits for the register
    // to be ready.
    c->Add(PollState::PollSntCmnd, {PollMsg::GotAck}, [this] {
        StopBlockTimer();
        State = PollState::PollGetStatus;
        resumeAfter(m_conv, PollState::PollGetStatus, [this](Done d) { beginStatus(false, std::move(d)); });
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotErr}, [this] {
        // With '8' the read goes on after a warning in the log, and without a status check. Any
        // other code fails the consolidation and with it the read.
        if (StatusChar == '8') {
            AddLogEx(QStringLiteral("Previous Consolidating not reset, possible data loss"), true);
            trace(QStringLiteral("GOT_ERR_56_CNS_NOT_RESET"));
            State = PollState::PollDone;
        } else {
            State = PollState::PollFailed;
        }
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotEot, PollMsg::GotBlock}, [this] { State = PollState::PollFailed; });
    c->Add(PollState::PollSntCmnd, {PollMsg::BadCrc}, [this] { repeatRequest(kRequestRepeats, kResendTicks); });
    addRequestRepeats(*c, kRequestRepeats, kRequestRepeats);
    c->Add(PollState::PollGetStatus, {}, [this] {
        State = Msg == PollMsg::GotStat ? PollState::PollDone : PollState::PollFailed;
    });
    c->ended = [this, done] {
        endConversation();
        done(State == PollState::PollDone);
    };
    begin(c);
}

// Runs like the consolidation, with a request, an ACK and a status check. A failure here does not
// fail the job: the read logs it and still ends as done.
void TdmCommSam::beginClearFlag(Done done)
{
    // Taken before begin replaces the current conversation, so that the flag is cleared for the
    // same register range that was read.
    const sam4s::Request read = conv().request;
    auto c = std::make_shared<SamConversation>();
    c->label = "ClearRptFlg-";
    c->Add(PollState::PollInit, {}, [this, read] {
        if (Msg == PollMsg::InitMsg) {
            conv().request = {0xB0, QByteArray(1, '\0'), read.rangeFrom, read.rangeTo};
            AddLogEx(QStringLiteral("Clear Flag"), true);
            trace(QStringLiteral("Clear_Flag"));
        }
        EnablePacket(adpEOT);
        EnablePacket(adpAck);
        if (sendRequest())
            StartBlockTimer(kReadTicks);
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotAck}, [this] {
        StopBlockTimer();
        State = PollState::PollGetStatus;
        resumeAfter(m_conv, PollState::PollGetStatus, [this](Done d) { beginStatus(false, std::move(d)); });
    });
    // Nothing but an ACK will do here: a refusal, an EOT or a data block ends the clearing as
    // failed, while a NAK or silence is met with a re-send.
    c->Add(PollState::PollSntCmnd, {PollMsg::GotErr, PollMsg::GotEot, PollMsg::GotBlock},
           [this] { State = PollState::PollFailed; });
    c->Add(PollState::PollSntCmnd, {PollMsg::BadCrc}, [this] { repeatRequest(kRequestRepeats, kResendTicks); });
    addRequestRepeats(*c, kRequestRepeats, kRequestRepeats);
    c->Add(PollState::PollGetStatus, {}, [this] {
        State = Msg == PollMsg::GotStat ? PollState::PollDone : PollState::PollFailed;
    });
    c->ended = [this, done] {
        // The packets are closed before `done`, because that call runs the read's next step
        // straight away.
        endConversation();
        done(State == PollState::PollDone);
    };
    begin(c);
}

TdmCommBase* CreateSam4sCommModule(QObject* owner)
{
    return new TdmCommSam(owner);
}
