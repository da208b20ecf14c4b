/*
 * Runs the PC's side of an acknowledged frame protocol as a state machine. Packets registered in
 * Create set Msg and call Step, which holds the step function of the job in hand: log-on, send or
 * receive. A job sets its state and step, then hands its text to request(), and the steps share
 * one repeat logic that counts sends and refusals. Create must run first, and log-on leaves behind
 * a list of late echoes that the receive step consults.
 */
#include "engine/testing/testcommmodule.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "platform/line/line.h"
#include "platform/table/table.h"

#include <numeric>

namespace {

// The sum starts at kEtx, so the check covers the payload and ETX but not STX; an empty payload
// gives 0x03.
char checkByte(const QByteArray& payload)
{
    return std::accumulate(payload.begin(), payload.end(), TdmCommTest::kEtx,
                           [](char check, char byte) { return char(check ^ byte); });
}

platform::PacketSpec single(char byte)
{
    platform::PacketSpec spec;
    spec.start = QByteArray(1, byte);
    spec.autoEnable = true;
    return spec;
}

// QByteArray::fromHex skips characters it cannot read, so bad text has to be caught before
// decoding. Empty text passes and stands for an empty block. The uchar cast matters because
// isxdigit is undefined for negative values.
bool isHexText(const QByteArray& text)
{
    return text.size() % 2 == 0 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(uchar(c)); });
}

} // namespace

// The payload "A" (0x41) becomes 02 41 03 42, the last byte being 0x41 XOR 0x03.
QByteArray TdmCommTest::Frame(const QByteArray& payload)
{
    return QByteArray(1, kStx) + payload + kEtx + checkByte(payload);
}

std::optional<QByteArray> TdmCommTest::PayloadOf(const QByteArray& frame)
{
    const qsizetype n = frame.size();
    // The shortest frame is STX, ETX and check byte with an empty payload. Testing the size first
    // keeps the at() calls in range.
    if (n < 3 || frame.at(0) != kStx || frame.at(n - 2) != kEtx)
        return std::nullopt;
    QByteArray payload = frame.mid(1, n - 3);
    // Only the payload is searched for control bytes, since the check byte may itself equal STX or
    // ETX.
    if (payload.contains(kStx) || payload.contains(kEtx) || checkByte(payload) != frame.at(n - 1))
        return std::nullopt;
    return payload;
}

void TdmCommTest::Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port,
                         tCommMachine& machine, TCommResultEvent onResult, platform::TickClock& clock)
{
    TdmCommBase::Create(logMemo, spare, registerIndex, port, machine, std::move(onResult), clock);
    adpAck = AddEventPacket(single(kAck), PollMsg::GotAck);
    adpNak = AddEventPacket(single(kNak), PollMsg::GotNak);
    adpEOT = AddEventPacket(single(kEot), PollMsg::GotEot);
    platform::PacketSpec frames;
    frames.start = QByteArray(1, kStx);
    frames.end = QByteArray(1, kEtx) + '?';
    frames.autoEnable = true;
    // Payload and message must both be set before CallStep, because the step reads them. A damaged
    // frame empties m_payload, so an earlier payload cannot be mistaken for the new one.
    AddPacket(frames, [this](const QByteArray& bytes) {
        LastPacket = bytes;
        const std::optional<QByteArray> payload = PayloadOf(bytes);
        m_payload = payload.value_or(QByteArray());
        Msg = payload ? PollMsg::GotBlock : PollMsg::BadCrc;
        CallStep();
    });
}

void TdmCommTest::trace(const char* step)
{
    AddPortLogEntry(QStringLiteral("%1 %2-Msg_%3").arg(QLatin1String(step), nameOf(State), nameOf(Msg)));
}

// --- requests and their repeats -------------------------------------------------------------------

void TdmCommTest::request(const QByteArray& payload)
{
    m_request = payload;
    m_tries = 0;
    m_naks = 0;
    m_timedOutSends = 0;
    repeat();
}

void TdmCommTest::repeat()
{
    // Counted before sending, so m_tries includes the first send. Repeats after a NAK count here
    // too: after two refusals m_tries is 3, and the next time-out fails the job at once.
    ++m_tries;
    SendBytes(Frame(m_request));
    StartBlockTimer(kReplyTicks);
}

void TdmCommTest::onRefused()
{
    AppendLog(QStringLiteral("N"));
    // With kMaxNaks at 3, three refusals lead to repeats and the fourth fails the job.
    if (++m_naks > kMaxNaks) {
        FailJob(QStringLiteral("The register refused the request %1 times").arg(m_naks));
        return;
    }
    repeat();
}

void TdmCommTest::onTimeout()
{
    AppendLog(QStringLiteral("T"));
    ++m_timedOutSends;
    // If nothing answers, the request goes out three times, and the third time-out ends the job.
    if (m_tries >= kMaxTries) {
        FailJob(QStringLiteral("No answer from the register after %1 tries").arg(m_tries));
        return;
    }
    repeat();
}

// An error on a line that is still open is handled as a missing answer and uses up a try; on a
// closed line a repeat would be pointless, so the job fails at once.
void TdmCommTest::onLineError()
{
    if (!Port->isOpen()) {
        AppendLog(QStringLiteral("F"));
        FailJob(QStringLiteral("The line dropped"));
        return;
    }
    onTimeout();
}

// --- log-on -----------------------------------------------------------------------------------

void TdmCommTest::LogOn()
{
    AddLog(QStringLiteral("Logging on"));
    AddPortLogEntry(QStringLiteral("START_LOG_ON"));
    State = PollState::PollSntIdEnq;
    Step = [this] { logOnStep(); };
    request("LOGON");
}

bool TdmCommTest::takeLateEcho()
{
    // removeOne both tests and consumes: each expected echo is passed over once, and a further
    // block with the same text is treated as an ordinary one.
    if (Msg != PollMsg::GotBlock || !m_lateEchoes.removeOne(m_payload))
        return false;
    AppendLog(QStringLiteral("d"));
    AddPortLogEntry(QStringLiteral("Late_Echo ") + QString::fromLatin1(m_payload));
    return true;
}

void TdmCommTest::logOnStep()
{
    trace("LogOnStep");
    if (State == PollState::PollDone) {   // logged on: what still comes is a late answer
        if (Msg != PollMsg::GotAck)
            takeLateEcho();
        return;
    }
    switch (Msg) {
    case PollMsg::GotAck:
        AppendLog(QStringLiteral("a"));
        State = PollState::PollSntCmnd;
        return;
    case PollMsg::GotBlock:
        // The echo completes the log-on whether or not its ACK was seen, as the state is not
        // tested here.
        if (m_payload != m_request)
            break;
        AppendLog(QStringLiteral("E"));
        State = PollState::PollDone;
        // Two timed-out sends leave two "LOGON" entries here. This must come before ReportResult,
        // because the next request() clears m_timedOutSends.
        m_lateEchoes = QList<QByteArray>(m_timedOutSends, m_request);
        ReportResult(CommResult::mpmSuccessful);
        return;
    case PollMsg::GotNak:
    case PollMsg::BadCrc:
        State = PollState::PollSntIdEnq;
        onRefused();
        return;
    case PollMsg::TimeOut:
        State = PollState::PollSntIdEnq;
        onTimeout();
        return;
    case PollMsg::CommErr: onLineError(); return;
    default: break;
    }
    UnexpectedMessage();
}

void TdmCommTest::LogOff()
{
    if (Port && Port->isOpen())
        SendBytes(Frame("LOGOFF"));
}

// --- send -------------------------------------------------------------------------------------

void TdmCommTest::SendProgram(tCommItem& item)
{
    // Only the address is kept, and sendStep uses it after this method has returned, so the item
    // must outlive the send.
    PrgItem = &item;
    const QString name = item.Prg->GetPrgName();
    AddLogEx(QStringLiteral("Sending Program ") + name, true);
    AddPortLogEntry(QStringLiteral("Sending_Program ") + name);
    const std::unique_ptr<platform::Table> table = OpenMachinePrgTable(*CurMachine, *item.Prg);
    item.Prg->TblToPrgFl(*WorkFile, *table, true);
    m_blocks.clear();
    // The encoded file is read back whole into m_blocks, so the steps need neither the table nor
    // the work file while blocks are on their way.
    WorkFile->openForReading();
    for (QByteArray block; WorkFile->readBlock(block);)
        m_blocks << block;
    WorkFile->close();
    // Nothing to send counts as success; no request goes out and the last-sent time stays as it
    // was.
    if (m_blocks.isEmpty()) {
        AddLogEx(QStringLiteral("No Data for: ") + name, true);
        ReportResult(CommResult::mpmPollSuccessful);
        return;
    }
    m_next = 0;
    State = PollState::PollSndFrstBlk;
    Step = [this] { sendStep(); };
    request("PUT " + item.Prg->ClassName().toLatin1() + ' ' + m_blocks[0].toHex());
}

void TdmCommTest::sendStep()
{
    trace("SendStep");
    switch (Msg) {
    case PollMsg::GotAck:
        AppendLog(QStringLiteral("a"));
        // Only an ACK moves on to the next block; with two blocks, the first ACK sends block 1 and
        // the second ends the job. A NAK or time-out repeats the same block, still held in
        // m_request.
        if (++m_next < m_blocks.size()) {
            State = PollState::PollSndNxtBlk;
            request("PUT " + PrgItem->Prg->ClassName().toLatin1() + ' ' + m_blocks[m_next].toHex());
            return;
        }
        AppendLog(QStringLiteral("E"));
        State = PollState::PollDone;
        // Set only once the last block is acknowledged, so a send that fails midway leaves the
        // earlier time in place.
        CurMachine->SetLastSent(PrgItem->Prg->GetPrgName(), QDateTime::currentDateTime());
        ReportResult(CommResult::mpmPollSuccessful);
        return;
    case PollMsg::GotNak:
    case PollMsg::BadCrc: onRefused(); return;
    case PollMsg::TimeOut: onTimeout(); return;
    case PollMsg::CommErr: onLineError(); return;
    default: UnexpectedMessage(); return;
    }
}

// --- save and poll ----------------------------------------------------------------------------

void TdmCommTest::GetProgram(tCommItem& item)
{
    PrgItem = &item;
    m_receiving = Receiving::Program;
    AddLogEx(QStringLiteral("Saving Program ") + item.Prg->GetPrgName(), true);
    AddPortLogEntry(QStringLiteral("Saving_Program_") + item.Prg->GetPrgName());
    startReceive(item.Prg->ClassName());
}

void TdmCommTest::ReadReport(tCommItem& item)
{
    RptItem = &item;
    m_receiving = Receiving::Report;
    AddLogEx(QStringLiteral("Reading Report ") + item.Rpt->GetReportName(), true);
    AddPortLogEntry(QStringLiteral("Reading_Report_") + item.Rpt->GetReportName());
    startReceive(item.Rpt->ClassName());
}

// The state and step have to be in place before request() sends, since the answer is handled
// through them.
void TdmCommTest::startReceive(const QString& name)
{
    m_acknowledged = false;
    m_received = 0;
    State = PollState::PollSntCmnd;
    Step = [this] { receiveStep(); };
    request("GET " + name.toLatin1());
}

void TdmCommTest::receiveStep()
{
    trace("ReceiveStep");
    switch (Msg) {
    case PollMsg::GotAck:
        if (m_acknowledged)
            break;
        m_acknowledged = true;
        AppendLog(QStringLiteral("a"));
        State = PollState::PollNextBlk;
        StartBlockTimer(kReplyTicks);
        return;
    case PollMsg::GotBlock:
        // Tested before anything is stored, or the echoed log-on text would be taken for a block
        // of the file.
        if (takeLateEcho()) {
            // Its ACK came just before it: the answer to this request is still to come.
            if (m_received == 0)
                m_acknowledged = false;
            return;
        }
        if (!m_acknowledged)
            break;
        storeBlock();
        return;
    case PollMsg::GotEot:
        if (!m_acknowledged)
            break;
        finishReceive();
        return;
    case PollMsg::BadCrc:
        // The stream cannot be asked for one block again.
        AppendLog(QStringLiteral("F"));
        FailJob(QStringLiteral("A damaged block arrived"));
        return;
    // A NAK is an answer to the request only before its ACK; after that it is unexpected.
    case PollMsg::GotNak:
        if (m_acknowledged)
            break;
        onRefused();
        return;
    case PollMsg::TimeOut:
    case PollMsg::CommErr:
        // Silence in the middle of the blocks: the whole request again.
        m_acknowledged = false;
        // Setting the count to zero makes the next block start a new work file, dropping those
        // already received. m_tries is not cleared, so a transfer that keeps stalling still
        // reaches the limit.
        m_received = 0;
        State = PollState::PollSntCmnd;
        Msg == PollMsg::TimeOut ? onTimeout() : onLineError();
        return;
    default: break;
    }
    UnexpectedMessage();
}

void TdmCommTest::storeBlock()
{
    if (!isHexText(m_payload)) {
        AppendLog(QStringLiteral("F"));
        FailJob(QStringLiteral("A block that is no hexadecimal text arrived"));
        return;
    }
    SetWorkBlock(QByteArray::fromHex(m_payload));
    // The first block starts the work file anew and later ones are added to it.
    if (m_received == 0)
        CreateWorkFile();
    else
        AppendWorkBlock();
    ++m_received;
    AppendLog(QStringLiteral("P"));
    // The timer restarts with each block, so the limit applies to the gap between blocks and not
    // to the whole transfer.
    StartBlockTimer(kReplyTicks);
}

void TdmCommTest::finishReceive()
{
    StopBlockTimer();
    // No block arrived, so no work file was made for this request; an empty one keeps the blocks
    // of an earlier job from being stored as this answer.
    if (m_received == 0) {
        WorkFile->create();
        WorkBlockCount = 0;
    }
    if (m_receiving == Receiving::Program) {
        StoreReceivedProgram();
        CurMachine->SetLastSaved(PrgItem->Prg->GetPrgName(), QDateTime::currentDateTime());
    } else {
        StoreReceivedReport();
    }
    AppendLog(QStringLiteral("E"));
    State = PollState::PollDone;
    ReportResult(CommResult::mpmPollSuccessful);
}

// --- the family -------------------------------------------------------------------------------

TdmCommBase* tEcrTestCommModel::CreateCommModule(QObject* owner, bool)
{
    return new TdmCommTest(owner);
}

// The plain family must be registered first: the second addModel uses the same maker and model
// numbers and has to come last to take the plain model's place.
void RegisterTestCommFamily()
{
    RegisterTestFamily();
    EcrModels().addModel<tEcrTestCommModel, tEcrMaintTestCommModel>(kTestMfg, 0, 0, 1);
}
