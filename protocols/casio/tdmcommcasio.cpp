// The Casio 6500 module: its frames off the line, its log-on and the save of the register's
// file; the send and the report job end at once as failed.
#include "protocols/casio/tdmcommcasio.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "platform/line/line.h"
#include "protocols/casio/casiotrace.h"

#include <QDateTime>

using namespace casio6500;

TdmCommCasio::~TdmCommCasio() = default;

void TdmCommCasio::Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port,
                          tCommMachine& machine, TCommResultEvent onResult, platform::TickClock& clock)
{
    TdmCommBase::Create(logMemo, spare, registerIndex, port, machine, std::move(onResult), clock);
    // Every byte goes to the frame assembler: a frame starts on any byte and ends by its length.
    platform::PacketSpec stream;
    stream.chunks = true;
    stream.autoEnable = true;
    stream.maxLength = 65536;
    m_stream = AddPacket(stream, [this](const QByteArray& bytes) { onBytes(bytes); });
    // The format is read from the port and two fields are changed, so whatever else it holds is
    // written back as it was read.
    platform::LineFormat format = port.format();
    format.dataBits = 8;
    format.parity = platform::Parity::None;
    port.setFormat(format);
}

// The block timer is stopped as well: left running, it could still bring a time-out to a
// conversation whose packets are off.
void TdmCommCasio::StopPackets()
{
    TdmCommBase::StopPackets();
    StopBlockTimer();
}

// --- traces, the line and the frames --------------------------------------------------------------

void TdmCommCasio::trace(const QString& text)
{
    AddPortLogEntry(text);
    if (const QString error = AppendCasioTrace(text); !error.isEmpty())
        AddPortLogEntry(error);
}

// False means the line failed and State is already PollFailed. A caller must then return without
// setting State, or the failure would be overwritten and the job would go on.
bool TdmCommCasio::send(const Frame& frame)
{
    try {
        SendBytes(frame.bytes());
        return true;
    } catch (const ECommLineError& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
        return false;
    }
}

// The way in for every received byte. One read may hold part of a frame or several frames, so the
// whole ones are queued first and handled afterwards.
void TdmCommCasio::onBytes(const QByteArray& bytes)
{
    // dropped() is a running total; the difference before and after feed() is what this read lost.
    // With 3 before and 5 after, the trace reports 2.
    const int droppedBefore = m_assembler.dropped();
    const QList<FrameAssembler::Cut> cuts = m_assembler.feed(bytes);
    if (m_assembler.dropped() > droppedBefore)
        trace(QStringLiteral("Dropped %1 bytes outside a frame").arg(m_assembler.dropped() - droppedBefore));
    for (const FrameAssembler::Cut& cut : cuts)
        m_frames.append(Received::classify(cut.header, cut.body));
    handleFrames();
}

// Whole frames go to the step one at a time, never during a pause; between jobs they are
// dropped.
void TdmCommCasio::handleFrames()
{
    if (!AwaitingResult() || !m_conv || m_conv->over) {
        m_frames.clear();
        return;
    }
    // The conditions are tested again for each frame, because CallStep() may start a pause or end
    // the conversation. Of two blocks that come in one read, the first is stored and its request
    // starts a pause; the second stays in m_frames until the pause's callback calls handleFrames()
    // again.
    while (!m_frames.isEmpty() && !Waiting() && m_conv && !m_conv->over) {
        // The frame leaves the queue before the step runs, since the step may end the job and
        // clear m_frames.
        LastFrame = m_frames.takeFirst();
        trace(QStringLiteral("ProcessBuffer 0"));
        if (!LastFrame.checkGood || LastFrame.kind == Received::Kind::Malformed) {
            trace(LastFrame.kind == Received::Kind::Malformed ? QStringLiteral("Malformed frame of %1 bytes").arg(LastFrame.body.size())
                                                              : QStringLiteral("Bad check byte"));
            Msg = PollMsg::BadCrc;
        } else {
            Msg = LastFrame.kind == Received::Kind::Ack ? PollMsg::GotAck : PollMsg::GotBlock;
        }
        CallStep();
    }
}

// Returns true if the assembler held the start of a frame, which is then thrown away so that its
// bytes do not join the next answer.
bool TdmCommCasio::dropPartialFrame()
{
    if (!m_assembler.partial())
        return false;
    trace(QStringLiteral("Frame cut short"));
    m_assembler.clear();
    return true;
}

// --- conversations --------------------------------------------------------------------------------

void TdmCommCasio::begin(const Conversation& c)
{
    // Partial and queued frames of an earlier job are cleared before the first step, so they
    // cannot pass for an answer to this one. State and Msg must be set before run(), which chooses
    // its row by them.
    m_conv = c;
    m_assembler.clear();
    m_frames.clear();
    Step = [this, c] { run(c); };
    State = PollState::PollInit;
    Msg = PollMsg::InitMsg;
    run(c);
}

// One step of a conversation: the row for State and Msg is run. On a time-out dropPartialFrame()
// is tested before State, so a partial frame is dropped in whatever state it is found, but the
// message turns into BadCrc only in the block wait. There badBlock() then asks again, where
// blockTimeout() would merely wait on.
void TdmCommCasio::run(const Conversation& c)
{
    if (c->over)
        return;
    // a frame cut short is a bad frame: a block is asked for again
    if (Msg == PollMsg::TimeOut && dropPartialFrame() && State == PollState::PollNextBlk)
        Msg = PollMsg::BadCrc;
    AddPortLogEntry(QLatin1String(c->label) + nameOf(State) + QStringLiteral("-Msg_") + nameOf(Msg));
    if (!RunConversation(*c))
        return;
    // a waiting state keeps its timer running, also after an event it ignores
    if (AwaitingResult() && !Waiting() && !BlockTimerActive())
        StartBlockTimer(waitTicks());
}

// Sends `frame`; after the pause the timer runs and frames held meanwhile are handled.
void TdmCommCasio::request(const Frame& frame, PollState next, int pauseTicks)
{
    // The old timer must not run out during the pause, when no answer is being taken yet.
    StopBlockTimer();
    if (!send(frame))
        return;
    // State changes only after the frame went out; before that, a failed send would have its
    // PollFailed overwritten.
    State = next;
    // The timer is started before the held frames are handled: one of them may lead to a new
    // request, which stops the timer for its own pause. The other way round, the timer would run
    // during that pause.
    WaitTicks(pauseTicks, [this] {
        StartBlockTimer(waitTicks());
        handleFrames();
    });
}

// --- log-on ---------------------------------------------------------------------------------------

void TdmCommCasio::sendEnquiry()
{
    AppendLog(QStringLiteral("I"));
    if (!send(Enquiry()))
        return;
    // The wait is the growing log-on time plus a whole frame's time on the line, not the fixed
    // waitTicks() of the save.
    State = PollState::PollSntIdEnq;
    StartBlockTimer(m_logOnWait + frameTicks());
}

void TdmCommCasio::logOnTimeout()
{
    AppendLog(QStringLiteral("T"));
    // If CTS goes off during the log-on the count jumps ahead, so fewer tries are left. A count
    // already past kCtsOffRetries is not set back.
    if (CtsOff() && RetryCount < kCtsOffRetries)
        RetryCount = kCtsOffRetries;
    ++RetryCount;
    // Starting from 64 ticks the waits are 82, 100, 118, 136, 154 and 172; the next would be 190
    // and is held at 182.
    m_logOnWait = std::min(m_logOnWait + kLogOnGrowthTicks, kLogOnLongestTicks);
    // The test is "more than", so the time-out that brings the count to 500 still sends an enquiry
    // and the next one fails. Counted from 157, that is the 344th time-out.
    if (RetryCount > kLogOnRetries) {
        EndNoAnswer();
        AddLogEx(QStringLiteral("Too Many Retries"), true);
        State = PollState::PollFailed;
        return;
    }
    ShowNoAnswer(RetryCount, kLogOnRetries);
    sendEnquiry();
}

// Nothing but an acknowledgement ends the log-on well. The rows only set State; the result is
// reported once, in `ended`.
void TdmCommCasio::LogOn()
{
    AddPortLogEntry(QStringLiteral("START_LOG_ON"));
    auto c = std::make_shared<Casio6500Conversation>();
    c->label = "GetStatus-";
    c->Add(PollState::PollInit, {PollMsg::InitMsg}, [this] {
        trace(QStringLiteral("StatusState - PollInit"));
        RetryCount = CtsOff() ? kCtsOffRetries : 0;
        m_logOnWait = kWaitTicks;
        AddLogEx(QStringLiteral("Status Check "), true);
        AddPortLogEntry(QStringLiteral("Status_Check"));
        sendEnquiry();
    });
    c->Add(PollState::PollSntIdEnq, {PollMsg::GotAck}, [this] {
        trace(QStringLiteral("StatusState - PollSntIdEnq - GotAck"));
        StopBlockTimer();
        EndNoAnswer();
        AppendLog(QStringLiteral("a"));
        State = PollState::PollDone;
    });
    c->Add(PollState::PollSntIdEnq, {PollMsg::TimeOut}, [this] { logOnTimeout(); });
    // Empty rows take these events without a change of State. The running timer is left alone, so
    // stray frames cannot prolong the wait.
    c->Add(PollState::PollSntIdEnq, {PollMsg::GotBlock, PollMsg::BadCrc, PollMsg::CommErr}, [] {});
    c->ended = [this] {
        StopBlockTimer();
        const bool good = State == PollState::PollDone;
        trace(good ? QStringLiteral("StatusState - PollDone") : QStringLiteral("StatusState - PollFailed"));
        ReportResult(good ? CommResult::mpmSuccessful : CommResult::mpmFailed);
    };
    begin(c);
}

// --- the save -------------------------------------------------------------------------------------

void TdmCommCasio::openingTimeout(const Frame& again, const char* what)
{
    AppendLog(QStringLiteral("T"));
    // The count goes up before the test: three time-outs send the frame again and the fourth
    // fails. Each step forward sets it back to 0, so the three opening waits have four time-outs
    // each.
    if (++conv().retries >= kOpeningTimeouts) {
        AddLogEx(QStringLiteral("The register did not answer ") + QLatin1String(what), true);
        State = PollState::PollFailed;
        return;
    }
    // State is passed as the next state, so the conversation stays at the same step while `again`
    // is repeated.
    request(again, State, 5);
}

// The rows that lead from the file request to the first block request. Each answer that moves the
// save on clears the time-out count and sends the next frame through request().
void TdmCommCasio::addOpeningRows(Casio6500Conversation& c)
{
    c.Add(PollState::PollSntCmnd, {PollMsg::GotBlock, PollMsg::GotAck}, [this] {
        trace(Msg == PollMsg::GotBlock ? QStringLiteral("PrgState - PollSntCmnd - GotBlock")
                                       : QStringLiteral("PrgState - PollSntCmnd - GotAck1"));
        conv().retries = 0;
        // Msg still holds the answer that chose this row: the pause is 10 ticks after a block and
        // 5 after an acknowledgement.
        request(Enquiry(), PollState::PollSntIdEnq, Msg == PollMsg::GotBlock ? 10 : 5);
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::TimeOut}, [this] { openingTimeout(FileRequest(), "the file request"); });
    c.Add(PollState::PollSntIdEnq, {PollMsg::GotAck}, [this] {
        trace(QStringLiteral("PrgState - PollSntIdEnq - GotAck"));
        AppendLog(QStringLiteral("a"));
        conv().retries = 0;
        request(DataRequest(), PollState::PollSntReadyCmnd, 20);
    });
    c.Add(PollState::PollSntIdEnq, {PollMsg::TimeOut}, [this] { openingTimeout(Enquiry(), "the enquiry"); });
    c.Add(PollState::PollSntReadyCmnd, {PollMsg::GotAck}, [this] {
        trace(QStringLiteral("PrgState - PollSntReadyCmnd - GotAck"));
        conv().retries = 0;
        request(BlockRequest(0), PollState::PollNextBlk, 9);
    });
    c.Add(PollState::PollSntReadyCmnd, {PollMsg::TimeOut},
          [this] { openingTimeout(DataRequest(), "the data request"); });
    for (PollState s : {PollState::PollSntCmnd, PollState::PollSntIdEnq, PollState::PollSntReadyCmnd})
        c.Add(s, {PollMsg::GotBlock, PollMsg::BadCrc, PollMsg::CommErr}, [] {});
}

void TdmCommCasio::addBlockRows(Casio6500Conversation& c)
{
    c.Add(PollState::PollNextBlk, {PollMsg::GotBlock}, [this] { storeBlock(); });
    c.Add(PollState::PollNextBlk, {PollMsg::BadCrc}, [this] { badBlock(); });
    c.Add(PollState::PollNextBlk, {PollMsg::TimeOut}, [this] { blockTimeout(); });
    c.Add(PollState::PollNextBlk, {PollMsg::GotAck, PollMsg::CommErr}, [] {});
}

// BlockIndex is the number of the block being stored, counted from 0. It moves on only here, after
// a good block, so badBlock() can ask for the same one again by sending BlockRequest(BlockIndex).
void TdmCommCasio::storeBlock()
{
    StopBlockTimer();
    trace(QStringLiteral("GetPrg - PollNextBlk - GotBlock"));
    AppendLog(QStringLiteral("P"));
    conv().blockWaits = 0;
    conv().badFrames = 0;
    // The work file calls below take no argument, so the block must be set before them.
    SetWorkBlock(LastFrame.data);
    if (BlockIndex == 0)
        CreateWorkFile();
    else
        AppendWorkBlock();
    // After the last block, index kBlocks - 1, the count equals kBlocks and the file is stored;
    // otherwise BlockIndex already names the block to ask for next.
    if (++BlockIndex == kBlocks) {
        AppendLog(QStringLiteral("E"));
        storeProgram();
        return;
    }
    request(BlockRequest(BlockIndex), PollState::PollNextBlk, 9);
}

// A block with a bad check, or no block at all: asked for again.
void TdmCommCasio::badBlock()
{
    StopBlockTimer();
    AppendLog(QStringLiteral("C"));
    // Four bad frames are answered with a new request, the fifth fails. Only a good block clears
    // this count; time-outs are counted apart in blockWaits.
    if (++conv().badFrames >= kBadFrames) {
        AddLogEx(QStringLiteral("No good block %1 from the register after %2 tries").arg(BlockIndex + 1).arg(kBadFrames),
                 true);
        State = PollState::PollFailed;
        return;
    }
    request(BlockRequest(BlockIndex), PollState::PollNextBlk, 9);
}

void TdmCommCasio::blockTimeout()
{
    trace(QStringLiteral("GetPrg - PollNextBlk - Timeout"));
    AppendLog(QStringLiteral("T"));
    // Only a log entry: nothing is sent to the register. The count is raised after it, so the
    // entries run from NAK_1 to NAK_5.
    AddPortLogEntry(QStringLiteral("NAK_%1").arg(conv().blockWaits + 1));
    if (++conv().blockWaits >= kBlockTimeouts) {
        AddLogEx(QStringLiteral("No block %1 from the register after %2 waits").arg(BlockIndex + 1).arg(kBlockTimeouts),
                 true);
        State = PollState::PollFailed;
        return;
    }
    // Started here because of the extra ticks: run() would otherwise find no timer running and
    // start one with plain waitTicks().
    StartBlockTimer(kBlockGraceTicks + waitTicks());
}

void TdmCommCasio::storeProgram()
{
    // An in-between state, set before send() so that a line failure can still turn it into
    // PollFailed. PollDone follows only after the file is stored.
    State = PollState::PollGood;
    AddLog(QStringLiteral("Saving Program to Database "));
    if (!send(ClosingFrame()))
        return;
    try {
        StoreReceivedProgram();
    } catch (const std::exception& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
        return;
    }
    AppendLog(QStringLiteral("Save Completed"));
    for (const QString& note : PrgItem->Prg->ReceiveNotes)
        AddLog(note);
    CurMachine->SetLastSaved(PrgItem->Prg->GetPrgName(), QDateTime::currentDateTime());
    State = PollState::PollDone;
}

void TdmCommCasio::GetProgram(tCommItem& item)
{
    // Only a pointer is kept, so the item must live until the job's result is reported.
    PrgItem = &item;
    auto start = [this] {
        auto c = std::make_shared<Casio6500Conversation>();
        c->label = "GetPrg-";
        c->Add(PollState::PollInit, {PollMsg::InitMsg}, [this] {
            trace(QStringLiteral("GetPrg - PollInit"));
            const QString name = PrgItem->Prg->GetPrgName();
            // the register gives its one file whatever is asked: a file it does not give
            // would be filled with another's records
            if (!(PrgItem->Prg->GetCapabilities() & kCapSave)) {
                AddLogEx(QStringLiteral("\"%1\" is never saved from the register").arg(name), true);
                State = PollState::PollFailed;
                return;
            }
            BlockIndex = 0;
            WorkBlockCount = 0;
            AddLogEx(QStringLiteral("Saving Program ") + name, true);
            AddPortLogEntry(QStringLiteral("Saving_Program_") + name);
            request(FileRequest(), PollState::PollSntCmnd, 5);
        });
        addOpeningRows(*c);
        addBlockRows(*c);
        c->ended = [this] { endJob("GetPrgCmplt-"); };
        begin(c);
    };
    // When LineDropCheck() returns true the job is not started here; `start` was given to it for
    // that case.
    if (!LineDropCheck(start))
        start();
}

// Runs once the conversation has ended, well or badly. Any State but PollDone counts as a failure.
void TdmCommCasio::endJob(const char* mark)
{
    StopBlockTimer();
    // A pause still pending is cancelled, as its callback would start the block timer for a job
    // that is over.
    StopWait();
    m_frames.clear();
    const bool done = State == PollState::PollDone;
    if (!done)
        AppendLog(QStringLiteral("F"));
    AddPortLogEntry(QLatin1String(mark) + nameOf(State));
    ReportResult(done ? CommResult::mpmPollSuccessful : CommResult::mpmFailed);
}

// --- the jobs the register does not take ----------------------------------------------------------

void TdmCommCasio::SendProgram(tCommItem& item)
{
    PrgItem = &item;
    // No conversation is begun, so no row, timer or frame is involved in this failure.
    FailJob(QStringLiteral("The TK 6500 takes no programs from the PC: ") + item.Prg->GetPrgName() + QStringLiteral(" was not sent"));
}

void TdmCommCasio::ReadReport(tCommItem& item)
{
    RptItem = &item;
    FailJob(QStringLiteral("The TK 6500 is not polled for reports"));
}

TdmCommBase* CreateCasio6500CommModule(QObject* owner)
{
    return new TdmCommCasio(owner);
}
