// The Casio 8500 module: its line, its log-on, and the save, read and send conversations.
#include "protocols/casio/tdmcommcasio8500.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/logfiles.h"
#include "platform/line/line.h"
#include "platform/table/table.h"
#include "protocols/casio/casio8500blocks.h"
#include "protocols/casio/casiotrace.h"

#include <QDateTime>

using namespace casio8500;

namespace {

// A packet of one control character: the start byte alone makes it whole, so no size is set.
platform::PacketSpec signalSpec(char code)
{
    platform::PacketSpec spec;
    spec.start = QByteArray(1, code);
    return spec;
}

// A packet of fixed length that begins at `start`. The size counts the start byte too, as
// receivePacket() gets the whole block and storeBlock() finds the number at index 1.
platform::PacketSpec blockSpec(char start, int size, int timeoutTicks)
{
    platform::PacketSpec spec;
    spec.start = QByteArray(1, start);
    spec.size = size;
    spec.maxLength = size;
    spec.timeoutTicks = timeoutTicks;
    return spec;
}

}  // namespace

TdmCommCasio8500::~TdmCommCasio8500() = default;

// Two kinds of packets are set up: the four signals become a poll message directly, while blocks
// go through receivePacket() to be checked first.
void TdmCommCasio8500::Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port,
                              tCommMachine& machine, TCommResultEvent onResult, platform::TickClock& clock)
{
    TdmCommBase::Create(logMemo, spare, registerIndex, port, machine, std::move(onResult), clock);
    adpEOT = AddEventPacket(signalSpec(EOT), PollMsg::GotEot);
    adpAck = AddEventPacket(signalSpec(ACK), PollMsg::GotAck);
    adpNak = AddEventPacket(signalSpec(NAK), PollMsg::GotNak);
    adpReady = AddEventPacket(signalSpec(READY), PollMsg::GotReadySignal);
    // A block's bytes may take longer than the packet's own 18 ticks at the line's speed; a
    // packet that timed out is armed again while the block phase waits.
    const int blockTicks = kBlockPacketTicks + LineTicks(kBlockSize);
    // A packet's time-out is only traced and the packet armed again; it counts as no miss. Misses
    // come from the block timer's TimeOut message or from a bad block.
    auto onBlockTimeout = [this](int id) {
        trace(QStringLiteral("AdpBlock Timeout "));
        if (m_conv && !m_conv->over && State == PollState::PollNextBlk)
            EnablePacket(id);
    };
    // The packet's id is not known until AddPacket() returns, so the lambda reads adpBlock when
    // the time-out happens and not when it is made. The same holds for adpSmBlock below.
    adpBlock = AddPacket(blockSpec(STX, kBlockSize, blockTicks), [this](const QByteArray& b) { receivePacket(b); },
                         [this, onBlockTimeout] { onBlockTimeout(adpBlock); });
    adpSmBlock = AddPacket(blockSpec(SOH, kSmallBlockSize, blockTicks), [this](const QByteArray& b) { receivePacket(b); },
                           [this, onBlockTimeout] { onBlockTimeout(adpSmBlock); });
    platform::LineFormat format = port.format();
    format.dataBits = 8;
    format.parity = platform::Parity::None;
    port.setFormat(format);
}

// StopWait() belongs here too: a pause left pending would arm packets again and send after the
// stop.
void TdmCommCasio8500::StopPackets()
{
    TdmCommBase::StopPackets();
    DisablePacket(adpReady);
    DisablePacket(adpBlock);
    DisablePacket(adpSmBlock);
    StopWait();
}

// The time of a full block on the line is added because the answer waited for, or the block just
// sent, may be that long. Before the first job there is no conversation and the shorter branch of
// the choice is not at issue: kReplyTicks is taken.
int TdmCommCasio8500::replyTicks() const
{
    return (m_conv && m_conv->send ? kSendTicks : kReplyTicks) + LineTicks(kBlockSize);
}

// --- traces and the line --------------------------------------------------------------------------

void TdmCommCasio8500::trace(const QString& text)
{
    AddPortLogEntry(text);
    if (const QString error = AppendCasioTrace(text); !error.isEmpty())
        AddPortLogEntry(error);
}

void TdmCommCasio8500::traceBlock(const QString& text)
{
    bool fresh = false;   // the block trace only grows
    try {
        AppendLogLine(QStringLiteral("\\CasioBlock.txt"), text, fresh);
    } catch (const std::exception& e) {
        AddPortLogEntry(QString::fromUtf8(e.what()));
    }
}

// On a line failure State becomes PollFailed and false is returned; a caller that set State
// afterwards without looking would bring the failed job back to life.
bool TdmCommCasio8500::send(const QByteArray& bytes)
{
    try {
        SendBytes(bytes);
        return true;
    } catch (const ECommLineError& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
        return false;
    }
}

// A block off the line: checked, then handed to the step as GotBlock or BadCrc.
void TdmCommCasio8500::receivePacket(const QByteArray& block)
{
    // Kept before any check, because storeBlock() takes the block from LastPacket and not from an
    // argument.
    LastPacket = block;
    trace(QStringLiteral("Got Block Packet %1").arg(block.size()));
    if (block.size() == kSmallBlockSize)
        trace(QStringLiteral("Got Small Block"));
    // A block outside a conversation is traced and then ignored, as there is no step to give it
    // to.
    if (!m_conv || m_conv->over)
        return;
    // A wrong length and a wrong check are told apart only in the trace. Both reach the step as
    // BadCrc, so both are counted and answered by miss().
    const ReceivedBlock r = CheckBlock(block);
    if (r.status != ReceivedBlock::Status::Good) {
        trace(r.status == ReceivedBlock::Status::BadCrc ? QStringLiteral("Bad CRC") : QStringLiteral("Bad block length"));
        Msg = PollMsg::BadCrc;
    } else {
        Msg = PollMsg::GotBlock;
    }
    CallStep();
}

// A pause before the PC's turn; the block timer runs again after it.
void TdmCommCasio8500::afterPause(std::function<void()> then)
{
    // `then` runs from the timer and not from a row, so what run() does after a row has to be done
    // here: start the block timer if the job goes on, or close the conversation if `then` ended
    // it.
    WaitTicks(kTurnTicks, [this, then = std::move(then)] {
        // The conversation may have ended during the pause; nothing may be sent for it then.
        if (!m_conv || m_conv->over)
            return;
        then();
        if (!ended() && !BlockTimerActive())
            StartBlockTimer(replyTicks());
        // If send() failed inside `then`, no further event would come to end the job. Calling
        // run() lets the conversation see the failed state and finish.
        if (ended())
            run(m_conv);
    });
}

// --- conversations --------------------------------------------------------------------------------

TdmCommCasio8500::Conversation TdmCommCasio8500::conversation(const char* label)
{
    auto c = std::make_shared<Casio8500Conversation>();
    c->label = label;
    return c;
}

// State and Msg are set before the first run(), which looks for the PollInit row of InitMsg. The
// step holds its own share of the conversation, so it stays alive while the step can be called.
void TdmCommCasio8500::begin(const Conversation& c)
{
    m_conv = c;
    Step = [this, c] { run(c); };
    State = PollState::PollInit;
    Msg = PollMsg::InitMsg;
    run(c);
}

void TdmCommCasio8500::run(const Conversation& c)
{
    if (c->over)
        return;
    // The signal packets set Msg without passing through receivePacket(), so their arrival is
    // traced here.
    switch (Msg) {
    case PollMsg::GotEot: trace(QStringLiteral("Got EOT Packet, Size: 1")); break;
    case PollMsg::GotAck: trace(QStringLiteral("Got Ack Packet, Size: 1")); break;
    case PollMsg::GotNak: trace(QStringLiteral("Got Nak Packet ")); break;
    case PollMsg::GotReadySignal: trace(QStringLiteral("Got Ready Packet ")); break;
    default: break;
    }
    trace(QLatin1String(c->label) + nameOf(State) + QStringLiteral("-Msg_") + nameOf(Msg));
    if (!RunConversation(*c))
        return;
    // a waiting state keeps its timer running, also after an event it ignores
    if (AwaitingResult() && !Waiting() && !BlockTimerActive())
        StartBlockTimer(replyTicks());
}

// `start` is called here only if LineDropCheck() returns false; otherwise the job is left to that
// check, which was given the same function.
void TdmCommCasio8500::startJob(std::function<void()> start)
{
    if (!LineDropCheck(start))
        start();
}

// --- log-on ---------------------------------------------------------------------------------------

void TdmCommCasio8500::LogOn()
{
    // No byte is exchanged: the CTS line alone decides. A register that is connected but silent is
    // therefore found out only by the time-outs of the job that follows.
    AddPortLogEntry(QStringLiteral("START_LOG_ON"));
    if (CtsOff()) {
        trace(QStringLiteral("Logon - Connection Failed"));
        ReportResult(CommResult::mpmFailed);
        return;
    }
    trace(QStringLiteral("Logon - Connected"));
    ReportResult(CommResult::mpmSuccessful);
}

// --- the save and the read ------------------------------------------------------------------------

tEcrPrgCasio* TdmCommCasio8500::casioPrg() const
{
    // Null without an item or when the item's program is of another kind. The first row of
    // GetProgram() fails the job on null, which is why the command row can use the result
    // unchecked.
    return PrgItem ? dynamic_cast<tEcrPrgCasio*>(PrgItem->Prg.get()) : nullptr;
}

tEcrRptCasio8500* TdmCommCasio8500::casioReport() const
{
    // Null as in casioPrg(); here the first row of ReadReport() makes the check for the later
    // rows.
    return RptItem ? dynamic_cast<tEcrRptCasio8500*>(RptItem->Rpt.get()) : nullptr;
}

// A NAK while the register is to send "C": counted, the job fails past `limit`.
bool TdmCommCasio8500::countNak(int limit)
{
    // True means the wait may go on. The timer is stopped here and started afresh by run() if
    // State is still a waiting one.
    StopBlockTimer();
    AppendLog(QStringLiteral("N"));
    // The limit is the number of NAKs allowed: with a limit of 3, the third passes and the fourth
    // fails.
    if (++conv().naks > limit) {
        AddLogEx(QStringLiteral("The register refused the command %1 times").arg(conv().naks), true);
        State = PollState::PollFailed;
        return false;
    }
    return true;
}

bool TdmCommCasio8500::countTimeout()
{
    StopBlockTimer();
    AppendLog(QStringLiteral("T"));
    // Here the test is "at least", so time-out number kTimeouts already fails, unlike countNak(),
    // which allows its whole limit.
    if (++conv().timeouts >= kTimeouts) {
        AddLogEx(QStringLiteral("The register did not answer"), true);
        State = PollState::PollFailed;
        return false;
    }
    return true;
}

// The register is to send "C" (or refuse with NAK).
void TdmCommCasio8500::awaitReady()
{
    // No timer is started here. The rows that call this are followed by run(), which starts one
    // when none is running.
    EnablePacket(adpNak);
    EnablePacket(adpReady);
}

// The wait for the register's "C": a NAK or a time-out is counted and the wait goes on.
void TdmCommCasio8500::addReadyWaitRows(Casio8500Conversation& c)
{
    // State stays PollInit, so the next "C" still finds the row that sends the command. The same
    // rows serve the save, the read and the send.
    c.Add(PollState::PollInit, {PollMsg::GotNak}, [this] {
        if (countNak(kReadyNaks))
            awaitReady();
    });
    c.Add(PollState::PollInit, {PollMsg::TimeOut}, [this] {
        if (countTimeout())
            awaitReady();
    });
}

// The command rows of a save or read: wait for "C", send the command, take its ACK and end
// the command with EOT; a NAK or time-out goes back to the wait.
void TdmCommCasio8500::addCommandRows(Casio8500Conversation& c, Job job)
{
    c.Add(PollState::PollInit, {PollMsg::GotReadySignal}, [this, job] {
        StopBlockTimer();
        AppendLog(QStringLiteral("A"));
        // The casts cannot give null here: the InitMsg row of each job has already refused an item
        // of the wrong kind.
        const QByteArray command = job == Job::Save ? ProgramCommand(casioPrg()->GetFileCodeText())
                                                    : ReportCommand(casioReport()->GetReportCode());
        // The packets for the answer are armed before the command goes out, so a quick ACK or NAK
        // is not missed.
        EnablePacket(adpAck);
        EnablePacket(adpNak);
        if (send(command))
            State = PollState::PollSntCmnd;
    });
    addReadyWaitRows(c);
    c.Add(PollState::PollSntCmnd, {PollMsg::GotAck}, [this] {
        StopBlockTimer();
        DisablePacket(adpNak);
        AppendLog(QStringLiteral("A"));
        // The command was taken, so the refusals and time-outs before it no longer count.
        conv().naks = 0;
        conv().timeouts = 0;
        State = PollState::PollSendCmnd;   // the pause before the EOT takes no event
        afterPause([this] {
            // Everything the register may send next is armed before the EOT: its ACK, a NAK, a
            // block of either size, or an EOT at once when it has no data.
            EnablePacket(adpAck);
            EnablePacket(adpNak);
            EnablePacket(adpBlock);
            EnablePacket(adpSmBlock);
            EnablePacket(adpEOT);
            if (send(QByteArray(1, EOT)))
                State = PollState::PollNextBlk;
        });
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::GotNak}, [this] {
        // State goes back first, because countNak() may set PollFailed and that must stand. The
        // NAKs here and those of the wait for "C" share one count.
        State = PollState::PollInit;
        if (countNak(kReadyNaks))
            awaitReady();
    });
    // One unanswered command uses up two of the kTimeouts. If the first count already reaches the
    // limit, the second is not made and the message is logged once.
    c.Add(PollState::PollSntCmnd, {PollMsg::TimeOut}, [this] {
        // counted here and again as a time-out of the wait it goes back to
        if (!countTimeout())
            return;
        State = PollState::PollInit;
        if (countTimeout())
            awaitReady();
    });
    c.Add(PollState::PollInit, {PollMsg::CommErr}, [] {});
    c.Add(PollState::PollSntCmnd, {PollMsg::CommErr}, [] {});
}

// A block the PC did not get, or got damaged: asked for again, "C" while none has come, NAK
// after one; the fifth in a row fails the job.
void TdmCommCasio8500::miss()
{
    StopBlockTimer();
    AppendLog(Msg == PollMsg::TimeOut ? QStringLiteral("T") : QStringLiteral("C"));
    // Bad blocks and time-outs share this count. A good block or the first ACK of the phase sets
    // it back to 0.
    if (++conv().misses >= kMisses) {
        AddLogEx(QStringLiteral("No good block from the register after %1 tries").arg(conv().misses), true);
        State = PollState::PollFailed;
        return;
    }
    EnablePacket(adpBlock);
    EnablePacket(adpSmBlock);
    EnablePacket(adpEOT);
    // READY asks for the first block, since there is nothing yet to refuse. Once a block is in the
    // work file, NAK asks for a repeat. State is unchanged in both cases.
    if (send(QByteArray(1, WorkBlockCount == 0 ? READY : NAK)))
        StartBlockTimer(replyTicks());
}

void TdmCommCasio8500::addBlockRows(Casio8500Conversation& c, Job job)
{
    c.Add(PollState::PollNextBlk, {PollMsg::GotAck}, [this] {
        // The flag is also set by storeBlock(), so an ACK that comes after the first block is
        // ignored and no second READY goes out in the middle of the file.
        if (conv().ackTaken)
            return;   // one ACK a block phase: more buy no time
        conv().ackTaken = true;
        StopBlockTimer();
        AppendLog(QStringLiteral("A"));
        conv().misses = 0;
        afterPause([this] {
            EnablePacket(adpBlock);
            EnablePacket(adpSmBlock);
            EnablePacket(adpEOT);
            // The result need not be looked at: after a failed send State is PollFailed, and
            // afterPause() ends the job on that.
            send(QByteArray(1, READY));
        });
    });
    c.Add(PollState::PollNextBlk, {PollMsg::GotBlock}, [this, job] { storeBlock(job); });
    c.Add(PollState::PollNextBlk, {PollMsg::BadCrc, PollMsg::TimeOut}, [this] { miss(); });
    c.Add(PollState::PollNextBlk, {PollMsg::GotEot}, [this, job] { endOfFile(job); });
    c.Add(PollState::PollNextBlk, {PollMsg::CommErr}, [] {});
}

// A good block: the register's repeat of the last one is acknowledged again; any other is
// cut of its header (the file's or report's header in the first block, the block header in
// later ones) and goes into the work file.
void TdmCommCasio8500::storeBlock(Job job)
{
    StopBlockTimer();
    Casio8500Conversation& c = conv();
    c.ackTaken = true;
    c.misses = 0;
    const QByteArray& block = LastPacket;
    const quint8 number = quint8(block[1]);
    // Number and content must both agree. A block with the last number but other bytes is stored
    // as new, and the count test keeps the first block from being compared with empty fields.
    const bool repeat = WorkBlockCount > 0 && number == c.lastNumber && block == c.lastBlock;
    if (repeat) {
        AppendLog(QStringLiteral("D"));
    } else {
        // HeaderSkip was set from the program or report when the job began; it applies to the
        // first block alone.
        const int skip = WorkBlockCount > 0 ? kBlockHeader : HeaderSkip;
        const int dataEnd = DataLength(block);
        // An equal length is allowed and gives an empty block. Past that, the length given to
        // mid() below would be negative: with a skip of 10 and a data end of 9 it is -1, which for
        // QByteArray means everything to the end, so bytes after the data would be stored.
        if (skip > dataEnd) {
            AddLogEx(QStringLiteral("Block %1 holds %2 bytes, fewer than its header of %3").arg(number).arg(dataEnd).arg(skip),
                     true);
            trace(QStringLiteral("Header longer than the block"));
            State = PollState::PollFailed;
            return;
        }
        HeaderCopy = block.left(skip);
        if (job == Job::Read && WorkBlockCount == 0) {
            // The count is read from the last two bytes of the header: with a header of 20 bytes,
            // those at 18 and 19. ReadReport() refuses a header shorter than 2, so the offset is
            // not negative.
            casioReport()->RecordCount = qint32(tEcrRptCasio8500::ReadBinary(HeaderCopy, skip - 2, 2));
            trace(QStringLiteral("RecordCount %1").arg(casioReport()->RecordCount));
        }
        // What is kept runs from the end of the header to the end of the data. With a skip of 5
        // and a data end of 133, that is 128 bytes from offset 5.
        SetWorkBlock(block.mid(skip, dataEnd - skip));
        if (WorkBlockCount == 0)
            CreateWorkFile();
        else
            AppendWorkBlock();
        // Kept for the comparison with the next block. They change only when a block is stored, so
        // several repeats of the same block are all recognised.
        c.lastNumber = number;
        c.lastBlock = block;
        BlockSeq = number;
        AppendLog(QStringLiteral("P"));
    }
    trace(QStringLiteral("Send Ack"));
    // A repeat is acknowledged like a new block, since the register sends one when it did not take
    // the last ACK. The packets are armed before the ACK, which lets the next block come.
    EnablePacket(adpBlock);
    EnablePacket(adpSmBlock);
    EnablePacket(adpEOT);
    if (send(QByteArray(1, ACK)))
        StartBlockTimer(replyTicks());
}

void TdmCommCasio8500::endOfFile(Job job)
{
    StopBlockTimer();
    AppendLog(QStringLiteral("E"));
    DisablePacket(adpBlock);
    DisablePacket(adpSmBlock);
    // The EOT is acknowledged before anything is stored, so a failure to store shows on the PC but
    // not at the register.
    if (!send(QByteArray(1, ACK)))
        return;
    // A file without blocks is no error: the job ends as done, and nothing already stored is
    // touched.
    if (WorkBlockCount == 0) {
        const QString name = job == Job::Save ? PrgItem->Prg->GetPrgName() : RptItem->Rpt->GetReportName();
        AddLogEx(QStringLiteral("No Data for: ") + name, true);
        State = PollState::PollDone;
        return;
    }
    // The transfer is complete but the job is not: the store method that follows sets PollDone or
    // PollFailed.
    State = PollState::PollGood;
    if (job == Job::Save)
        storeProgram();
    else
        storeReport();
}

void TdmCommCasio8500::storeProgram()
{
    AddLog(QStringLiteral("Saving Program to Database "));
    // Null for a Casio program that is not of the 8500 kind; it is stored like the others but no
    // allocation is noted.
    auto* prg = dynamic_cast<tEcrPrgCasio8500*>(PrgItem->Prg.get());
    try {
        StoreReceivedProgram();
    } catch (const std::exception& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
        return;
    }
    // the file is stored: an allocation table that cannot note its count fails nothing
    try {
        // Counting the records needs an open table. It is closed again below, whether or not the
        // count could be noted.
        if (!tblToUse->isOpen())
            tblToUse->open();
        if (prg)
            RecordCasio8500Allocation(*prg, tblToUse->recordCount());
    } catch (const std::exception& e) {
        AddLogEx(QStringLiteral("The allocation table was not updated: ") + QString::fromUtf8(e.what()), true);
    }
    tblToUse->close();
    AppendLog(QStringLiteral("Save Completed"));
    for (const QString& note : PrgItem->Prg->ReceiveNotes)
        AddLog(note);
    // Reached only when the file is stored, so a failed save leaves the machine's last-saved time
    // as it was.
    CurMachine->SetLastSaved(PrgItem->Prg->GetPrgName(), QDateTime::currentDateTime());
    State = PollState::PollDone;
}

// Like storeProgram(), but with no allocation to note and no last-saved time to set. An exception
// from the store becomes a failed job with its text in the log.
void TdmCommCasio8500::storeReport()
{
    AddLog(QStringLiteral("Saving Report to Database "));
    try {
        StoreReceivedReport(0);
    } catch (const std::exception& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
        return;
    }
    AppendLog(QStringLiteral("Save Completed"));
    for (const QString& note : RptItem->Rpt->PollNotes)
        AddLog(note);
    State = PollState::PollDone;
}

void TdmCommCasio8500::GetProgram(tCommItem& item)
{
    // The rows reach the item through this pointer long after the call returns, so the item must
    // outlive the job.
    PrgItem = &item;
    startJob([this] {
        auto c = conversation("GetPrg-");
        c->Add(PollState::PollInit, {PollMsg::InitMsg}, [this] {
            tEcrPrgCasio* prg = casioPrg();
            // Checked inside the conversation and not before it, so that a refusal also ends
            // through endJob() and is reported like any other failure. An empty file code means
            // there is no command to ask with.
            if (!prg || prg->GetFileCodeText().isEmpty()) {
                AddLogEx(QStringLiteral("The register cannot give ") + PrgItem->Prg->GetPrgName(), true);
                State = PollState::PollFailed;
                return;
            }
            BlockSeq = 0;
            WorkBlockCount = 0;
            HeaderSkip = prg->GetHeaderSize();
            AddLogEx(QStringLiteral("Saving Program ") + prg->GetPrgName(), true);
            AddPortLogEntry(QStringLiteral("Saving_Program_") + prg->GetPrgName());
            // The save begins by listening: nothing is sent until the register's "C" arrives, and
            // the timer bounds that wait.
            EnablePacket(adpReady);
            EnablePacket(adpNak);
            StartBlockTimer(replyTicks());
        });
        addCommandRows(*c, Job::Save);
        addBlockRows(*c, Job::Save);
        c->ended = [this] { endJob(Job::Save); };
        begin(c);
    });
}

void TdmCommCasio8500::ReadReport(tCommItem& item)
{
    RptItem = &item;
    startJob([this] {
        auto c = conversation("ReadRpt-");
        c->Add(PollState::PollInit, {PollMsg::InitMsg}, [this] {
            tEcrRptCasio8500* report = casioReport();
            // storeBlock() reads the record count from the last two bytes of the header, hence the
            // least size of 2.
            if (!report || report->GetReportCode().isEmpty() || report->GetHeaderSize() < 2) {
                AddLogEx(QStringLiteral("The register cannot give ") + RptItem->Rpt->GetReportName(), true);
                State = PollState::PollFailed;
                return;
            }
            BlockSeq = 0;
            WorkBlockCount = 0;
            HeaderSkip = report->GetHeaderSize();
            // Set back so that a report without blocks does not keep the count of an earlier poll.
            report->RecordCount = 0;
            AddLogEx(QStringLiteral("Polling Report ") + report->GetReportName(), true);
            AddPortLogEntry(QStringLiteral("Polling_Report") + report->GetReportName());
            EnablePacket(adpReady);
            EnablePacket(adpNak);
            StartBlockTimer(replyTicks());
        });
        addCommandRows(*c, Job::Read);
        addBlockRows(*c, Job::Read);
        c->ended = [this] { endJob(Job::Read); };
        begin(c);
    });
}

// --- the send -------------------------------------------------------------------------------------

// The work file of the whole table, unfiltered: nothing goes out unless every block fits
// the send store.
bool TdmCommCasio8500::prepareSend()
{
    // Must run inside the conversation, as it writes to conv(). An exception here is caught by the
    // first row of SendProgram(), which fails the job before it listens for the register.
    tEcrPrg& prg = *PrgItem->Prg;
    SetTableToUse(JobTableName());
    tblToUse->clearFilter();
    tblToUse->close();
    prg.TblToPrgFl(*WorkFile, *tblToUse, true);
    const int blocks = WorkFile->openForReading();
    qint64 bytes = 0;
    QByteArray block;
    // The first of two passes: it only measures. Each work block must fit, and their total gives
    // the number of send blocks, which has to be known before the first one is framed.
    for (int n = 1; WorkFile->readBlock(block); ++n) {
        if (block.size() > kMaxWorkBlock)
            throw std::length_error(QStringLiteral("Block %1 of the send holds %2 bytes, more than %3")
                                        .arg(n).arg(block.size()).arg(kMaxWorkBlock).toStdString());
        bytes += block.size();
    }
    conv().payloads = CountPayloadBlocks(bytes);
    // Opened again to go back to the start, because the pass above has read the file to its end.
    WorkFile->openForReading();
    // A new store, so that bytes left over from an earlier send cannot get into this one.
    m_store = tDataBlockStore();
    return blocks > 0 && bytes > 0;
}

// Frames the next send block into conv().payload, reading work blocks as needed; bytes not yet
// used stay in m_store between calls. False means no data are left, and BlockSeq then keeps the
// number of the last block.
bool TdmCommCasio8500::nextPayload()
{
    Casio8500Conversation& c = conv();
    auto read = [this](QByteArray& block) { return WorkFile->readBlock(block); };
    auto onWorkBlock = [this, &c](const QByteArray& block) {
        traceBlock(QStringLiteral("ReadBuffer, block size: %1").arg(block.size()));
        // `sent` counts the acknowledged blocks and so is the index of the one being built. With
        // three payloads, the dump is made while `sent` is 2.
        if (c.sent < c.payloads - 1)
            return;
        // the bytes of the last send block, for a look when a register refuses its end
        try {
            DumpDataBlock(block, int(block.size()), QStringLiteral("C:\\CasioBfr.Txt"), true);
        } catch (const std::exception& e) {
            // The dump is only an aid: if it cannot be written, the reason is logged and the send
            // goes on.
            AddPortLogEntry(QString::fromUtf8(e.what()));
        }
    };
    // The number starts at 1 and is cut to one byte, so 255 is followed by 0.
    c.payload = FrameNextPayload(m_store, read, quint8(BlockSeq + 1), c.sent, c.payloads, onWorkBlock);
    if (c.payload.isEmpty())
        return false;
    traceBlock(QStringLiteral("LoadStoreBfr, Count: %1 CurrPos: %2 LastPos: %3")
                   .arg(m_store.Count()).arg(m_store.CurrPos()).arg(m_store.LastPos()));
    BlockSeq = quint8(BlockSeq + 1);
    return true;
}

// Sends the block framed last. It stays in conv().payload until the next is framed, so resend()
// can repeat the same bytes under the same number.
void TdmCommCasio8500::sendPayload()
{
    traceBlock(QStringLiteral("Sending block %1").arg(BlockSeq));
    EnablePacket(adpAck);
    EnablePacket(adpNak);
    EnablePacket(adpEOT);
    if (send(conv().payload))
        StartBlockTimer(replyTicks());
}

// A sent block or EOT refused or unanswered goes again; the fifth time in a row fails.
void TdmCommCasio8500::resend(const QByteArray& bytes)
{
    StopBlockTimer();
    AppendLog(Msg == PollMsg::GotNak ? QStringLiteral("N") : QStringLiteral("T"));
    // Four repeats go out and the fifth refusal or silence fails. An ACK of a block clears the
    // count, so the closing EOT starts with a fresh one.
    if (++conv().resends >= kResends) {
        AddLogEx(QStringLiteral("The register did not take block %1").arg(BlockSeq), true);
        State = PollState::PollFailed;
        return;
    }
    EnablePacket(adpAck);
    EnablePacket(adpNak);
    EnablePacket(adpEOT);
    if (send(bytes))
        StartBlockTimer(replyTicks());
}

// The opener of a send: wait for "C", send "n:S0000:", take its ACK and end it with EOT; a
// NAK or time-out goes back to the wait.
void TdmCommCasio8500::addOpenerRows(Casio8500Conversation& c)
{
    c.Add(PollState::PollInit, {PollMsg::GotReadySignal}, [this] {
        StopBlockTimer();
        AppendLog(QStringLiteral("A"));
        EnablePacket(adpAck);
        EnablePacket(adpNak);
        if (send(SendOpener()))
            State = PollState::PollSntCmnd;
    });
    addReadyWaitRows(c);
    c.Add(PollState::PollSntCmnd, {PollMsg::GotAck}, [this] {
        StopBlockTimer();
        AppendLog(QStringLiteral("A"));
        conv().naks = 0;
        conv().timeouts = 0;
        // Tells the rows of the block phase that the next ACK belongs to the opener's EOT and not
        // to a data block.
        conv().waitingForReady = true;
        State = PollState::PollSendCmnd;   // the pause before the EOT takes no event
        afterPause([this] {
            // READY is armed along with ACK, because the register sends its "C" after the ACK and
            // may do so at once.
            EnablePacket(adpAck);
            EnablePacket(adpReady);
            EnablePacket(adpNak);
            EnablePacket(adpEOT);
            if (send(QByteArray(1, EOT)))
                State = PollState::PollSndNxtBlk;
        });
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::GotNak}, [this] {
        State = PollState::PollInit;
        // countNak() fails past its limit, so one less is given to fail on NAK number kOpenerNaks.
        // NAKs from the wait for "C" are in the same count.
        if (countNak(kOpenerNaks - 1))
            awaitReady();
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::TimeOut}, [this] {
        // State is set before the count, which may replace it with PollFailed. Unlike the command
        // of a save or read, an unanswered opener counts once.
        State = PollState::PollInit;
        if (countTimeout())
            awaitReady();
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::GotEot}, [this] {
        AddLogEx(QStringLiteral("The register ended the send before it began"), true);
        State = PollState::PollFailed;
    });
}

// The blocks of a send: the register's "C" after the ACK of the opener's EOT asks for the
// first; each ACK for the next; EOT after the last, done on its ACK.
void TdmCommCasio8500::addSendBlockRows(Casio8500Conversation& c)
{
    c.Add(PollState::PollSndNxtBlk, {PollMsg::GotAck}, [this] {
        Casio8500Conversation& cv = conv();
        if (cv.waitingForReady) {
            // the ACK of the opener's EOT: the register asks for the data next
            if (!cv.ackTaken) {
                // Only the first such ACK renews the timer; further ones change nothing, so they
                // cannot hold off the time-out.
                cv.ackTaken = true;
                StopBlockTimer();
                AppendLog(QStringLiteral("A"));
            }
            return;
        }
        StopBlockTimer();
        AppendLog(QStringLiteral("A"));
        // Raised before nextPayload(), which takes it as the index of the block to build. With two
        // payloads, the first ACK makes it 1 and the last block goes out; the second makes it 2,
        // no data are left, and the EOT follows.
        ++cv.sent;
        cv.resends = 0;
        if (nextPayload())
            return sendPayload();
        EnablePacket(adpAck);
        EnablePacket(adpNak);
        if (send(QByteArray(1, EOT))) {
            // From here an ACK means the EOT was taken. State is set only if the EOT went out, so
            // a line failure stands.
            State = PollState::PollGood;
            StartBlockTimer(replyTicks());
        }
    });
    c.Add(PollState::PollSndNxtBlk, {PollMsg::GotReadySignal}, [this] {
        Casio8500Conversation& cv = conv();
        if (!cv.waitingForReady)
            return;   // a late "C": the data are on their way
        StopBlockTimer();
        DisablePacket(adpReady);
        AppendLog(QStringLiteral("A"));
        // From now on an ACK acknowledges a data block. The "C" is enough for this: it is taken
        // even if the ACK of the EOT did not arrive.
        cv.waitingForReady = false;
        cv.ackTaken = true;
        cv.timeouts = 0;
        // prepareSend() found data, so an empty first block is treated as an error and not as the
        // end of the file.
        if (!nextPayload()) {
            AddLogEx(QStringLiteral("The send has no block to give"), true);
            State = PollState::PollFailed;
            return;
        }
        sendPayload();
    });
    c.Add(PollState::PollSndNxtBlk, {PollMsg::GotNak, PollMsg::TimeOut}, [this] {
        // Once the data have begun, the last block goes again. Before that there is nothing to
        // repeat, so the refusal or silence is counted and the wait for "C" goes on.
        if (!conv().waitingForReady)
            return resend(conv().payload);
        if (Msg == PollMsg::GotNak ? countNak(kReadyNaks) : countTimeout()) {
            awaitReady();
            EnablePacket(adpAck);
        }
    });
    c.Add(PollState::PollSndNxtBlk, {PollMsg::GotEot}, [this] {
        AppendLog(QStringLiteral(" UNEXPECTED EOT "));
        State = PollState::PollFailed;
    });
    c.Add(PollState::PollGood, {PollMsg::GotAck}, [this] {
        StopBlockTimer();
        AppendLog(QStringLiteral("A"));
        State = PollState::PollDone;
    });
    // State stays PollGood, so the repeated EOT is again answered by the rows for it.
    c.Add(PollState::PollGood, {PollMsg::GotNak, PollMsg::TimeOut}, [this] { resend(QByteArray(1, EOT)); });
}

void TdmCommCasio8500::SendProgram(tCommItem& item)
{
    PrgItem = &item;
    startJob([this] {
        auto c = conversation("SndPrg-");
        // Set before begin(), as replyTicks() looks at it for the first timer and all later ones.
        c->send = true;
        c->Add(PollState::PollInit, {PollMsg::InitMsg}, [this] {
            const QString name = PrgItem->Prg->GetPrgName();
            BlockSeq = 0;
            WorkBlockCount = 0;
            AddLogEx(QStringLiteral("Sending Program ") + name, true);
            AddPortLogEntry(QStringLiteral("Sending_Program_") + name);
            try {
                if (!prepareSend()) {
                    AddLogEx(QStringLiteral("No Data for: ") + name, true);
                    // Set here because `ended` sets the time only when a block was acknowledged;
                    // an empty table counts as sent all the same.
                    CurMachine->SetLastSent(name, QDateTime::currentDateTime());
                    State = PollState::PollDone;
                    return;
                }
            } catch (const std::exception& e) {
                AddLogEx(QString::fromUtf8(e.what()), true);
                State = PollState::PollFailed;
                return;
            }
            EnablePacket(adpReady);
            EnablePacket(adpNak);
            StartBlockTimer(replyTicks());
        });
        addOpenerRows(*c);
        addSendBlockRows(*c);
        // In these states a communication error changes nothing: the wait goes on until an answer
        // or the timer.
        for (PollState s : {PollState::PollInit, PollState::PollSntCmnd, PollState::PollSndNxtBlk, PollState::PollGood})
            c->Add(s, {PollMsg::CommErr}, [] {});
        c->ended = [this] {
            // The work file is still open for reading from prepareSend(), so it is closed however
            // the send ended.
            WorkFile->close();
            if (State == PollState::PollDone && conv().sent > 0)
                CurMachine->SetLastSent(PrgItem->Prg->GetPrgName(), QDateTime::currentDateTime());
            endJob(Job::Send);
        };
        begin(c);
    });
}

// --- the end of a job -----------------------------------------------------------------------------

void TdmCommCasio8500::endJob(Job job)
{
    // The timer, the pause and all six packets are shut off before the result is reported, so
    // nothing of this job can raise an event afterwards.
    StopBlockTimer();
    StopWait();
    DisablePacket(adpReady);
    DisablePacket(adpBlock);
    DisablePacket(adpSmBlock);
    DisablePacket(adpEOT);
    DisablePacket(adpNak);
    DisablePacket(adpAck);
    // Only PollDone is a success. PollGood is still on the way and would be reported as a failure.
    const bool done = State == PollState::PollDone;
    AppendLog(done ? QStringLiteral("E") : QStringLiteral("F"));
    const char* mark = job == Job::Save ? "GetPrgCmplt-" : job == Job::Read ? "ReadRptCmplt-" : "SndPrgCmplt-";
    trace(QLatin1String(mark) + nameOf(State));
    ReportResult(done ? CommResult::mpmPollSuccessful : CommResult::mpmFailed);
}

TdmCommBase* CreateCasio8500CommModule(QObject* owner)
{
    return new TdmCommCasio8500(owner);
}
