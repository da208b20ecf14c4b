// The program jobs of the Sharp TCP/IP module: the save, the send, the program RJE that has
// an in-line master pass a sent file on, and the status check that follows it.
#include "protocols/sharp/tdmcommsharptcpip.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/ecrprg.h"
#include "platform/line/line.h"

#include <QDateTime>
#include <cmath>

using namespace sharp::tcp;

// --- save -----------------------------------------------------------------------------------------

void TdmCommSharpTcpIp::GetProgram(tCommItem& item)
{
    if (!startJob(item))
        return;
    beginSave();
}

// Builds the rows of the save and starts them. PollInit resets the counters and opens the line,
// the command leads to PollSntCmnd, its acknowledgement or the first data frame to PollNextBlk,
// and there storeFrame gathers frames until replayAndSave writes them out.
void TdmCommSharpTcpIp::beginSave()
{
    const Conversation c = conversation("GetPrg-");
    tEcrPrg& prg = *PrgItem->Prg;
    const bool fileAlloc = sharpPrg() && sharpPrg()->IsFileAlloc();
    // Used for the first command and for its resends. A send can end the job, and State must then
    // keep that end instead of going to PollSntCmnd.
    const auto request = [this, &prg, fileAlloc] {
        AppendLog(QStringLiteral("a"));
        sendCommand(sharp::saveRequest(prg, fileAlloc));
        if (!ended())
            State = PollState::PollSntCmnd;
    };
    c->Add(PollState::PollInit, {PollMsg::InitMsg}, [this, &prg, request] {
        if (allocationCheck())
            return;
        prg.TransferMode = 2;
        prg.BlockOverhead = 11;
        prg.BlockDataSize = 1493;
        WorkBlockCount = 0;
        m_stored.clear();
        // Left true from an earlier transfer, this would make storeFrame take the new header for a
        // second one and fail. Bytes left in m_frames would likewise be read as the start of the
        // new stream.
        m_firstSeen = false;
        m_frames.clear();
        AddLogEx(QStringLiteral("Saving Program ") + prg.GetPrgName(), true);
        trace(QStringLiteral("Saving_Program_") + prg.GetPrgName());
        State = PollState::PollSendCmnd;
        withOpenLine([this, request] {
            request();
            if (ended())
                CallStep();
        });
    });
    c->Add(PollState::PollSendCmnd, {PollMsg::TimeOut}, [this] { noConnection(); });
    addTransferRows(*c, kCommandResends, request, [this] { storeFrame(); },
                    QStringLiteral("The register stopped sending the file"));
    c->ended = [this] { endJob(false); };
    begin(c);
}

// Rows shared by the save and the report read, from the command sent to the last frame. The
// command is repeated while nothing has answered it; once the register has acknowledged, a silence
// is waited out and nothing is asked again. `onFrame` must restart the block timer or end the
// transfer itself.
void TdmCommSharpTcpIp::addTransferRows(SharpTcpConversation& c, int resends, std::function<void()> resend,
                                        std::function<void()> onFrame, const QString& stopped)
{
    c.Add(PollState::PollSntCmnd, {PollMsg::GotAck}, [this] {
        conv().retries = 0;
        AppendLog(QStringLiteral("a"));
        State = PollState::PollNextBlk;
        StartBlockTimer(kBlockTicks);
    });
    // the data may overtake the acknowledgement
    c.Add(PollState::PollSntCmnd, {PollMsg::GotBlock}, [this, onFrame] {
        // State moves on before onFrame runs, since onFrame may set PollFailed or finish the
        // transfer and that must not be overwritten.
        State = PollState::PollNextBlk;
        onFrame();
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::TimeOut}, [this, resends, resend] {
        AppendLog(QStringLiteral("T"));
        // The count covers repeats and not the first command: with `resends` 2, the first and
        // second time-outs send again and the third fails.
        if (++conv().retries > resends) {
            AddLog(QStringLiteral("The register did not answer"));
            State = PollState::PollFailed;
            return;
        }
        resend();
    });
    c.Add(PollState::PollNextBlk, {PollMsg::GotBlock}, onFrame);
    c.Add(PollState::PollSntCmnd, {PollMsg::GotNakEnd}, [this] {
        AppendLog(nakText());
        State = PollState::PollFailed;
    });
    c.Add(PollState::PollNextBlk, {PollMsg::GotNakEnd}, [this] {
        AppendLog(nakText());
        State = PollState::PollFailed;
    });
    c.Add(PollState::PollNextBlk, {PollMsg::TimeOut}, [this, stopped] {
        AppendLog(QStringLiteral("T"));
        // The frame handlers clear this count when they accept a frame, so the limit is on waits
        // in a row, however long the whole transfer takes.
        if (++conv().timeouts >= kBlockWaits) {
            AddLog(stopped);
            State = PollState::PollFailed;
            return;
        }
        StartBlockTimer(kBlockTicks);
    });
}

// A data frame of the file is kept until the last has come; then the file goes into the work
// file in one run. The transfer begins with its header frame (0x03 or 'C') and ends with 'D'
// or 'E' - the file allocation with its one 'C'.
void TdmCommSharpTcpIp::storeFrame()
{
    if (!dataFrameAllowed(QStringLiteral("file")))
        return;
    const Frame& f = m_frame;
    if (m_firstSeen && isFirstType(f.type)) {
        AddLog(QStringLiteral("The register began its file again"));
        State = PollState::PollFailed;
        return;
    }
    m_firstSeen = true;
    conv().timeouts = 0;
    m_stored << f;
    PostCommBusy();
    AppendLog(QStringLiteral("S"));
    const bool fileAlloc = sharpPrg() && sharpPrg()->IsFileAlloc();
    // A lone 'D' never gets here, as dataFrameAllowed wants a header first; so a file other than
    // the allocation takes at least two frames, such as 0x03 and then 'D'.
    if (isLastType(f.type) || (fileAlloc && f.type == FirstOfMany))
        return replayAndSave();
    StartBlockTimer(kBlockTicks);
}

// Gate for a data frame, shared with the report read. It changes neither m_firstSeen nor m_stored,
// which the caller updates after a true answer. On a missing header or too many frames it has
// already logged the reason and set PollFailed.
bool TdmCommSharpTcpIp::dataFrameAllowed(const QString& what)
{
    const Frame& f = m_frame;
    if (!isDataType(f.type)) {
        UnexpectedMessage();
        return false;
    }
    if (!m_firstSeen && !isFirstType(f.type)) {
        AddLog(QStringLiteral("The register's %1 did not begin with its header").arg(what));
        State = PollState::PollFailed;
        return false;
    }
    if (m_stored.size() >= kMaxTransferFrames) {
        AddLog(QStringLiteral("The register's %1 runs past %2 frames").arg(what).arg(kMaxTransferFrames));
        State = PollState::PollFailed;
        return false;
    }
    return true;
}

// Writes the kept frames to the work file in the order they came. The transfer is complete by now,
// so the block timer is stopped first and cannot fail it during the writing. m_stored is emptied
// after success; after an exception endJob empties it.
bool TdmCommSharpTcpIp::writeKeptFrames(const QString& mark)
{
    StopBlockTimer();
    PostCommIdle();
    try {
        for (const Frame& f : std::as_const(m_stored)) {
            AppendLog(mark);
            // The header block keeps its whole body behind six zero bytes, while a data frame
            // gives up its four bytes of head: bodies of 20 bytes become blocks of 26 and 16.
            SetWorkBlock(isFirstType(f.type) ? QByteArray(kHeadBytes, '\0') + f.body : f.data());
            if (WorkBlockCount == 0)
                CreateWorkFile();
            else
                AppendWorkBlock();
        }
    } catch (const std::exception& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
        return false;
    }
    m_stored.clear();
    return true;
}

// The closing acknowledgement goes out after the frames are in the work file, so a write that
// fails leaves the register without it. If sending it ends the job, the program is not stored.
void TdmCommSharpTcpIp::replayAndSave()
{
    if (!writeKeptFrames(QStringLiteral("P")))
        return;
    AppendLog(QStringLiteral("E"));
    State = PollState::PollGood;
    sendEmptyAck();
    if (!ended())
        storeSavedProgram();
}

// --- send -----------------------------------------------------------------------------------------

void TdmCommSharpTcpIp::SendProgram(tCommItem& item)
{
    if (!startJob(item))
        return;
    beginSend();
}

// Builds the rows of the send: the file is prepared, the command sent, and its acknowledgement
// releases the whole burst. The next acknowledgement, in PollSentData, confirms the file and leads
// to dataSent.
void TdmCommSharpTcpIp::beginSend()
{
    const Conversation c = conversation("SndPrg-");
    tEcrPrg& prg = *PrgItem->Prg;
    const auto request = [this, &prg] {
        AppendLog(QStringLiteral("a"));
        sendCommand(sharp::sendRequest(prg));
        if (!ended())
            State = PollState::PollSndNxtBlk;
    };
    c->Add(PollState::PollInit, {PollMsg::InitMsg}, [this, request] {
        prepareSend();
        if (ended())
            return;
        State = PollState::PollSendCmnd;
        withOpenLine([this, request] {
            request();
            if (ended())
                CallStep();
        });
    });
    c->Add(PollState::PollSendCmnd, {PollMsg::TimeOut}, [this] { noConnection(); });
    c->Add(PollState::PollSndNxtBlk, {PollMsg::GotAck}, [this] {
        if (m_framesSent > 0 || m_waitOutBuffer)
            return UnexpectedMessage();   // the burst is on its way already
        sendBurst();
    });
    c->Add(PollState::PollSndNxtBlk, {PollMsg::GotNakEnd}, [this] {
        AppendLog(QStringLiteral("N") + nakText());
        State = PollState::PollFailed;
    });
    c->Add(PollState::PollSndNxtBlk, {PollMsg::TimeOut}, [this, request] {
        AppendLog(QStringLiteral("T"));
        // Three cases share this time-out. A burst waiting for room fails at once, and so does one
        // with frames already out, since asking again would come in the middle of a file. Before
        // any data the command is sent again, up to kCommandResends times.
        if (m_waitOutBuffer) {
            AddLog(QStringLiteral("The register took no more data"));
            State = PollState::PollFailed;
            return;
        }
        if (m_framesSent > 0 || ++conv().retries > kCommandResends) {
            AddLog(QStringLiteral("The register did not answer"));
            State = PollState::PollFailed;
            return;
        }
        request();
    });
    c->Add(PollState::PollSentData, {PollMsg::GotAck}, [this] { dataSent(); });
    c->Add(PollState::PollSentData, {PollMsg::GotNakEnd}, [this] {
        AppendLog(QStringLiteral("N") + nakText());
        State = PollState::PollFailed;
    });
    c->Add(PollState::PollSentData, {PollMsg::TimeOut}, [this] {
        AppendLog(QStringLiteral("T"));
        // sendBurst started the first wait, so time-outs 1 to 3 wait again and the fourth fails:
        // four block waits with nothing resent.
        if (++conv().timeouts > 3) {
            AddLog(QStringLiteral("The register did not confirm the file"));
            State = PollState::PollFailed;
            return;
        }
        StartBlockTimer(kBlockTicks);
    });
    // back from the RJE and the status check: the file is sent, whatever they found
    c->Add(PollState::PollGetStatus, {}, [this] { State = PollState::PollDone; });
    c->ended = [this] { endJob(true); };
    begin(c);
}

// The file into the work file, in binary, before anything goes out: a file the register has
// not allocated, or nothing to send, ends the job done without a byte on the line.
void TdmCommSharpTcpIp::prepareSend()
{
    tEcrPrg& prg = *PrgItem->Prg;
    const QString name = prg.GetPrgName();
    if (allocationCheck())
        return;
    prg.TransferMode = 2;
    WorkBlockCount = 0;
    m_framesSent = 0;
    if (!PrepareSendFile(prg, name))
        return;
    m_blockTotal = WorkFile->openForReading();
    // A single block is the header with no data behind it. With two or more, nextDataFrame has a
    // first frame and a separate last one.
    if (m_blockTotal <= 1)
        return nothingToSend(name);
    AddLogEx(QStringLiteral("Sending Program ") + name, true);
    trace(QStringLiteral("Sending_Program ") + name);
    InLineSystem = AutomaticDownload = false;
    SatelliteCount = 0;
    if (model600or700()) {
        if (readSrv(true))
            SatelliteCount = std::max(0, satelliteRows() - 1);
        else
            trace(QStringLiteral("Unable to open SRV Program"));
    }
    m_frameSeq = 0;
}

// Every block of the work file a frame, as fast as the socket takes them: past its output
// buffer the burst waits for room (outputTaken), on the block timer.
void TdmCommSharpTcpIp::sendBurst()
{
    StopBlockTimer();
    // m_waitOutBuffer tells a burst resumed after waiting for room from a new one; resetting the
    // counters on a resume would number the rest of the file from 0 again.
    if (!m_waitOutBuffer) {
        m_frameSeq = 0;
        m_framesSent = 0;
    }
    m_waitOutBuffer = false;
    for (;;) {
        // A frame held back goes first: its block is already read and its sequence number used, so
        // fetching another would lose it.
        QByteArray frame = std::exchange(m_waitingFrame, {});
        if (frame.isEmpty() && !nextDataFrame(frame))
            break;
        if (Port->pendingOutput() + frame.size() > kOutputBuffer) {
            m_waitingFrame = frame;
            m_waitOutBuffer = true;
            m_burstJob = JobSerial();
            StartBlockTimer(kBlockTicks);
            return;
        }
        sendFrame(frame);
        if (ended())
            return CallStep();
        AppendLog(QStringLiteral("a"));
        ++m_framesSent;
    }
    WorkFile->close();
    State = PollState::PollSentData;
    StartBlockTimer(kBlockTicks);
}

// The work file's next block as a data frame: 0x03 first, then 0x04, and 'D' for the last;
// the sequence runs from 0 and wraps from 255 to 0.
bool TdmCommSharpTcpIp::nextDataFrame(QByteArray& frame)
{
    QByteArray block;
    if (!WorkFile->readBlock(block) || block.isEmpty())
        return false;
    quint8 type = FirstData;
    if (m_framesSent > 0) {
        m_frameSeq = quint8(m_frameSeq + 1);
        // With m_blockTotal 3, the frames go out as 0x03, 0x04 and 'D' with sequence numbers 0, 1
        // and 2: for the third, 2 + 1 reaches the total.
        type = m_framesSent + 1 >= m_blockTotal ? LastData : MoreData;
        const int recordSize = PrgItem->Prg->GetRecordSize();
        // The four bytes of head are not records: a block of 1,004 bytes with records of 100 adds
        // 10. The sum later sets how long the RJE waits.
        if (recordSize > 0)
            SentRecords += int(std::max<qsizetype>(0, block.size() - 4) / recordSize);
    }
    frame = sharp::tcp::frame(m_address, m_frameSeq, type, block);
    return true;
}

void TdmCommSharpTcpIp::dataSent()
{
    StopBlockTimer();
    sendEmptyAck();
    if (ended())
        return;
    const tEcrPrgSharp* sp = sharpPrg();
    if (!(InLineSystem && AutomaticDownload && sp && !sp->GetFileCodeText().isEmpty())) {
        State = PollState::PollDone;
        return;
    }
    State = PollState::PollGetStatus;
    // The RJE and the status check run as conversations of their own, so the send is kept here to
    // be resumed. State is set again before that, since the status check may leave PollFailed,
    // which would otherwise fail a file already sent.
    const Conversation send = m_conv;
    pause(kRjePauseTicks, [this, send] {
        beginProgramRje([this, send] {
            State = PollState::PollGetStatus;
            begin(send);
        });
    });
}

// The program RJE: the master passes the file on to its satellites. Its answer is awaited on
// the block timer (one resend); a refusal is logged, and the send ends done after the status
// check: the register has the file.
void TdmCommSharpTcpIp::beginProgramRje(std::function<void()> then)
{
    const Conversation c = conversation("PrgRje-");
    const QString code = sharpPrg()->GetFileCodeText();
    const auto request = [this, code] {
        m_frameSeq = 0;   // the RJE goes with 0 each time
        sendCommand(sharp::tcpProgramRjeRequest(code));
        m_frameSeq = 0;
        if (!ended())
            State = PollState::PollSntCmnd;
    };
    // Half a tick for each record and satellite: 300 records for 3 satellites give 450 ticks. With
    // no satellites the wait is 0 and the RJE ends on its acknowledgement.
    const auto wait = [this] { return int(std::lround(SentRecords * 0.5 * SatelliteCount)); };
    addRjeRows(*c, request, wait, QStringLiteral(" BAD COMMAND "), QStringLiteral("T"), kRjeResends, [this, then] {
        pause(kRjeRestTicks, [this, then] {
            pause(kStatusAfterRjeTicks, [this, then] { beginStatus(then); });
        });
    });
    State = PollState::PollInit;
    begin(c);
}

// Rows shared by the program RJE and the report RJE. `after` runs on success and on failure alike,
// so the caller's job goes on whatever the answer.
void TdmCommSharpTcpIp::addRjeRows(SharpTcpConversation& c, std::function<void()> request, std::function<int()> waitTicks,
                                   const QString& refused, const QString& timeoutMark, int resends,
                                   std::function<void()> after)
{
    c.Add(PollState::PollInit, {PollMsg::InitMsg}, [this, request] {
        AddLogEx(QStringLiteral("RJE "), true);
        trace(QStringLiteral("RJE"));
        request();
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::GotAckEnd}, [this, waitTicks] {
        conv().retries = 0;
        AppendLog(QStringLiteral("a"));
        StopBlockTimer();
        // Worked out when the register accepts. During the wait State is PollGood, whose row does
        // nothing; the callback then sets PollDone and calls CallStep itself, as the end of the
        // wait is no message from the register.
        const int wait = waitTicks();
        if (wait <= 0) {
            State = PollState::PollDone;
            return;
        }
        State = PollState::PollGood;
        registerWait(wait, [this] {
            State = PollState::PollDone;
            CallStep();
        });
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::GotNakEnd}, [this, refused] {
        AppendLog(refused + nakText());
        State = PollState::PollFailed;
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::TimeOut}, [this, timeoutMark, resends, request] {
        AppendLog(timeoutMark);
        if (++conv().retries > resends) {
            State = PollState::PollFailed;
            return;
        }
        request();
    });
    // the wait's end comes back as its own event
    c.Add(PollState::PollGood, {}, [] {});
    c.ended = [this, after] {
        if (State == PollState::PollFailed)
            AddLogEx(Msg == PollMsg::GotNakEnd ? QStringLiteral("RJE Refused") : QStringLiteral("RJE Failed"), true);
        after();
    };
}

void TdmCommSharpTcpIp::registerWait(int ticks, std::function<void()> then)
{
    if (ticks < kShortRjeWaitTicks)
        return pause(ticks, std::move(then));
    AddLog(QStringLiteral("Waiting for register "));
    countDown(kCountdownTicks, ticks, std::move(then));
}

// `done` ticks of `ticks` counted so far; each step shows the whole seconds still to wait.
void TdmCommSharpTcpIp::countDown(int done, int ticks, std::function<void()> then)
{
    // Started at one step done of five, it pauses four times and logs 3, 2, 1 and 0. When `ticks`
    // is no multiple of the step, the last pause overshoots by less than a step and the division
    // gives 0, not a negative number.
    if (done >= ticks)
        return then();
    pause(kCountdownTicks, [this, done, ticks, then] {
        const int next = done + kCountdownTicks;
        AppendLog(QStringLiteral(" %1").arg((ticks - next) / kCountdownTicks));
        countDown(next, ticks, then);
    });
}

// The status check: what the register made of the job. It logs what it finds and never fails
// the job that called it; `then` continues that job.
void TdmCommSharpTcpIp::beginStatus(std::function<void()> then)
{
    const Conversation c = conversation("GetStatus-");
    c->Add(PollState::PollInit, {PollMsg::InitMsg}, [this] {
        AddLogEx(QStringLiteral("Status Check "), true);
        trace(QStringLiteral("Status_Check"));
        State = PollState::PollSendCmnd;
        pause(kStatusPauseTicks, [this] {
            m_frameSeq = 0;
            sendCommand(sharp::tcpStatusRequest());
            if (ended())
                return CallStep();
            State = PollState::PollNextBlk;
            StartBlockTimer(kStatusReplyTicks);
        });
    });
    c->Add(PollState::PollNextBlk, {PollMsg::GotBlock}, [this] { statusReply(); });
    c->Add(PollState::PollNextBlk, {PollMsg::GotNakEnd}, [this] { State = PollState::PollFailed; });
    c->Add(PollState::PollNextBlk, {PollMsg::TimeOut}, [this] {
        AppendLog(QStringLiteral("T"));
        if (++conv().timeouts >= kBlockWaits) {
            State = PollState::PollFailed;
            return;
        }
        StartBlockTimer(kStatusReplyTicks);
    });
    // State still holds the check's own result when `then` is called, so the continuation has to
    // set the State its job resumes in.
    c->ended = [this, then] {
        if (State == PollState::PollFailed)
            AddLog(QStringLiteral("No status from the register"));
        then();
    };
    State = PollState::PollInit;
    begin(c);
}

void TdmCommSharpTcpIp::statusReply()
{
    if (m_frame.type != StatusReply)
        return UnexpectedMessage();
    AppendLog(QStringLiteral("P"));
    const QByteArray data = m_frame.data();
    const auto digit = [&data](int i) { return data.at(i) >= '0' && data.at(i) <= '9' ? data.at(i) - '0' : -1; };
    // The size test comes first because at() must not be called past the end. Data "0005" gives 5,
    // the inline error; "0012" gives 12. A reply without a code leaves ErrorCode alone and still
    // ends the check done.
    if (data.size() < 4 || digit(2) < 0 || digit(3) < 0) {
        // never read past the reply: it carries no code
        AddLog(QStringLiteral("The status reply carries no status code"));
    } else {
        ErrorCode = digit(2) * 10 + digit(3);
        if (ErrorCode == 5)
            AddLog(QStringLiteral(" INLINE ERROR "));
    }
    AppendLog(QStringLiteral("Q"));
    State = PollState::PollDone;
}

// --- the end of a job -----------------------------------------------------------------------------

void TdmCommSharpTcpIp::endJob(bool send, const QString& completeMark)
{
    StopBlockTimer();
    // nothing the job waited for runs after its end
    m_pause->stop();
    m_waiting = false;
    stopOpening();
    m_waitOutBuffer = false;
    m_waitingFrame.clear();
    m_stored.clear();
    if (WorkFile)
        WorkFile->close();
    PostCommIdle();
    // PollDone alone counts as success: a job that ends in PollGood or another state is reported
    // as failed.
    const bool done = State == PollState::PollDone;
    AppendLog(done ? (send ? QStringLiteral("E") : QString()) : QStringLiteral("F"));
    trace(done ? QStringLiteral("Poll Successful") : QStringLiteral("Poll Failed"));
    if (send && done)
        stampSentUnlessSkipped(*PrgItem->Prg);
    if (!completeMark.isEmpty())
        trace(completeMark + nameOf(State));
    else
        trace(send ? QStringLiteral("SndPrgCmplt-") : QStringLiteral("GetPrgCmplt-") + nameOf(State));
    ReportResult(done ? CommResult::mpmPollSuccessful : CommResult::mpmFailed);
}
