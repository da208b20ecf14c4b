#include "protocols/tec/tdmcommtec1595.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/einouterror.h"
#include "engine/logfiles.h"
#include "platform/line/line.h"

#include <algorithm>

bool TecSendingFlag = false;

TdmCommTec1595::~TdmCommTec1595() = default;

void TdmCommTec1595::Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port,
                            tCommMachine& machine, TCommResultEvent onResult, platform::TickClock& clock)
{
    TdmCommBase::Create(logMemo, spare, registerIndex, port, machine, std::move(onResult), clock);
    // One packet, sized by what a reply says of itself: its head first, then its body.
    m_reply = AddPacket(tec::ReplyFramer::Packet(), [this](const QByteArray& bytes) { onReply(bytes); });
    m_framer.attach(Packets(), m_reply);
}

// The register speaks only TCP/IP: a machine set up for a serial line or a modem would send
// its messages where no TEC 1595 reads them, so the session ends at once and says why.
void TdmCommTec1595::LogOn()
{
    mark(QStringLiteral("START_LOG_ON"));
    if (CurMachine && CurMachine->CommType != kCommTcpIp) {
        AddLogEx(QStringLiteral("A TEC 1595 is reached over TCP/IP only: set the machine's Comm Type to TCP/IP"), true);
        mark(QStringLiteral("Logon Failed"));
        ReportResult(CommResult::mpmFailed);
        return;
    }
    ReportResult(Port && Port->isOpen() ? CommResult::mpmSuccessful : CommResult::mpmFailed);
}

void TdmCommTec1595::StopPackets()
{
    TdmCommBase::StopPackets();
    StopWait();
    if (m_reply >= 0)
        DisablePacket(m_reply);
    resetFraming();
}

// A job starts on a clean line: what an earlier job left half-read is dropped.
void TdmCommTec1595::resetFraming()
{
    m_awaited.clear();
    if (m_reply < 0)
        return;
    Packets().flush();
    m_framer.reset();
    EnablePacket(m_reply);
}

// --- the line -------------------------------------------------------------------------------------

// A mark in the port's log and a line of "TecTrace.Txt" (always appended; marks and counts
// only, never the register's bytes). A trace that cannot be written stops no job.
void TdmCommTec1595::mark(const QString& text)
{
    AddPortLogEntry(text);
    try {
        bool fresh = false;
        AppendLogLine(QStringLiteral("\\TecTrace.Txt"), text, fresh);
    } catch (const EInOutError&) {
    }
}

void TdmCommTec1595::send(const QByteArray& message)
{
    SendBytes(message);
    AppendLog(QStringLiteral(">"));
}

// A head whose length word announces a body waits for it; past 4,096 bytes the job fails. A
// reply that answers no request the job awaits is dropped.
void TdmCommTec1595::onReply(const QByteArray& bytes)
{
    std::optional<tec::Reply> reply;
    try {
        reply = m_framer.take(bytes);
    } catch (const tec::TecRangeError& e) {
        mark(QStringLiteral("Reply_Too_Long"));
        FailJob(QString::fromStdString(e.what()));
        return;
    }
    if (!reply)
        return;
    if (!AwaitingResult() || !awaited(*reply)) {
        mark(QStringLiteral("Reply_Dropped ") + reply->name());
        AddLog(QStringLiteral("A reply that answers no request of this job was dropped (%1)").arg(reply->name()));
        return;
    }
    SetWorkBlock(reply->bytes);
    LastPacket = reply->bytes;
    Msg = reply->isError() ? PollMsg::GotNak : PollMsg::GotBlock;
    CallStep();
}

void TdmCommTec1595::ask(const QByteArray& message)
{
    m_awaited = {message.left(tec::kCommandEnd)};
    send(message);
}

void TdmCommTec1595::askAlso(const QByteArray& message)
{
    m_awaited << message.left(tec::kCommandEnd);
    send(message);
}

bool TdmCommTec1595::awaited(const tec::Reply& reply) const
{
    return std::any_of(m_awaited.begin(), m_awaited.end(), [&reply](const QByteArray& head) { return reply.answers(head); });
}

// --- conversations --------------------------------------------------------------------------------

TdmCommTec1595::Conversation TdmCommTec1595::conversation(const char* label)
{
    auto c = std::make_shared<TecConversation>();
    c->label = label;
    return c;
}

void TdmCommTec1595::run()
{
    StopBlockTimer();
    mark(QStringLiteral("%1%2-Msg_%3").arg(QLatin1String(conv().label)).arg(int(State)).arg(int(Msg)));
    if (const tCommTransition* t = conv().Find(State, Msg)) {
        t->act();
        return;
    }
    UnexpectedMessage();
    if (State != PollState::PollDone && State != PollState::PollFailed)
        StartBlockTimer(kSaveTicks);   // the wait goes on, bounded
}

void TdmCommTec1595::sendRequestAgain(const std::function<void()>& sendRequest, int limit)
{
    AppendLog(QStringLiteral("T"));
    if (++conv().retries >= limit) {
        FailJob(QStringLiteral("The register did not answer"));
        return;
    }
    sendRequest();
}

void TdmCommTec1595::errorReply(const std::function<void()>& sendRequest, int limit)
{
    AppendLog(QStringLiteral("N"));
    const tec::Reply reply{LastPacket};
    const std::optional<QString> text = tec::ErrorText(reply.errorFirst(), reply.errorSecond());
    if (text) {
        FailJob(*text);
        return;
    }
    AddLog(unknownCode(reply));
    if (++conv().retries >= limit) {
        FailJob(QStringLiteral("The register refused the request"));
        return;
    }
    sendRequest();
}

QString TdmCommTec1595::unknownCode(const tec::Reply& reply)
{
    return QStringLiteral("Unknown error code %1 %2")
        .arg(reply.errorFirst(), 2, 16, QLatin1Char('0'))
        .arg(reply.errorSecond(), 2, 16, QLatin1Char('0'));
}

tEcrPrgTEC1595& TdmCommTec1595::tecPrg() const
{
    auto* prg = PrgItem && PrgItem->Prg ? dynamic_cast<tEcrPrgTEC1595*>(PrgItem->Prg.get()) : nullptr;
    if (!prg || prg->CommandBytes().size() != 3)
        throw std::runtime_error("The job's file is no TEC 1595 file the register holds");
    return *prg;
}

tec::TerminalMap TdmCommTec1595::terminalMap() const
{
    tec::TerminalMap map{};
    for (int t = 1; t <= 16; ++t)
        map[size_t(t - 1)] = PrgItem->Prg->GetTerminal(t) != 0;
    if (std::none_of(map.begin(), map.end(), [](bool on) { return on; }))
        map[0] = true;   // a file nobody chose terminals for goes to the register itself
    return map;
}

int TdmCommTec1595::recordsOf(const QByteArray& block) const
{
    return tec::AnnouncedRecords(PrgItem->Prg->GetPrgName(), int(block.size()), PrgItem->Prg->GetRecordSize());
}

// --- save -----------------------------------------------------------------------------------------

void TdmCommTec1595::GetProgram(tCommItem& item)
{
    resetFraming();
    PrgItem = &item;
    State = PollState::PollInit;
    Msg = PollMsg::InitMsg;
    beginSave();
}

void TdmCommTec1595::beginSave()
{
    m_conv = conversation("GetPrg-");
    mark(QStringLiteral("GetPrgStateMachine - ") + PrgItem->Prg->ClassName());
    tEcrPrgTEC1595& prg = tecPrg();
    const QString name = prg.GetPrgName();
    const auto request = [this, &prg] {
        ask(tec::ProgramRequest(prg.CommandBytes()));
        State = PollState::PollSntCmnd;
        StartBlockTimer(kSaveTicks);
    };
    TecConversation& c = conv();
    c.Add(PollState::PollSntCmnd, {PollMsg::GotBlock}, [this] {
        CreateWorkFile();
        takeSaveReply();
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::GotNak}, [this, request] { errorReply(request, kRequestTries); });
    c.Add(PollState::PollSntCmnd, {PollMsg::TimeOut}, [this, request] { sendRequestAgain(request, kRequestTries); });
    c.Add(PollState::PollNextBlk, {PollMsg::GotBlock}, [this] {
        AppendWorkBlock();
        takeSaveReply();
    });
    c.Add(PollState::PollNextBlk, {PollMsg::GotNak}, [this] { errorReply([this] { StartBlockTimer(kSaveTicks); }, kSaveWaits); });
    c.Add(PollState::PollNextBlk, {PollMsg::TimeOut}, [this] {
        AppendLog(QStringLiteral("T"));
        if (++conv().retries >= kSaveWaits)
            FailJob(QStringLiteral("The register stopped sending %1").arg(PrgItem->Prg->GetPrgName()));
        else
            StartBlockTimer(kSaveTicks);
    });
    Step = [this] { run(); };
    AddLogEx(QStringLiteral("Saving Program ") + name, true);
    mark(QStringLiteral("Saving_Program_") + name);
    request();
}

// A reply that adds no records to a file not yet whole would keep the save going for ever.
void TdmCommTec1595::takeSaveReply()
{
    AppendLog(QStringLiteral("P"));
    const tec::Reply reply{LastPacket};
    const bool first = State == PollState::PollSntCmnd;
    const int records = reply.programRecords();
    if (first)
        conv().total = reply.programTotal();
    conv().records += records;
    send(tec::Acknowledgement());
    mark(QStringLiteral("Record Count:       %1").arg(conv().records));
    mark(QStringLiteral("Total Record Count: %1").arg(conv().total));
    if (conv().records >= conv().total) {
        AppendLog(QStringLiteral("a"));
        AddLog(QStringLiteral("Saving Program to Database "));
        StoreReceivedProgram();
        CurMachine->SetLastSaved(PrgItem->Prg->GetPrgName(), QDateTime::currentDateTime());
        AppendLog(QStringLiteral("Save Completed"));
        State = PollState::PollDone;
        ReportResult(CommResult::mpmPollSuccessful);
        return;
    }
    if (records == 0) {
        FailJob(QStringLiteral("The register sent a reply without records before the %1 it announced").arg(conv().total));
        return;
    }
    State = PollState::PollNextBlk;
    StartBlockTimer(kSaveTicks);
}

// --- send -----------------------------------------------------------------------------------------

void TdmCommTec1595::SendProgram(tCommItem& item)
{
    resetFraming();
    PrgItem = &item;
    State = PollState::PollInit;
    Msg = PollMsg::InitMsg;
    TecSendingFlag = true;
    struct Clear {
        ~Clear() { TecSendingFlag = false; }
    } clear;
    beginSend();
}

void TdmCommTec1595::beginSend()
{
    m_conv = conversation("SendPrg-");
    mark(QStringLiteral("SendPrgStateMachine"));
    tEcrPrgTEC1595& prg = tecPrg();
    const QString name = prg.GetPrgName();
    WriteSendFile(prg, name);
    m_blockTotal = WorkFile->openForReading();
    m_sendBlocks.clear();
    m_sendTotal = 0;
    for (QByteArray block; WorkFile->readBlock(block);) {
        m_sendBlocks << block;
        m_sendTotal += recordsOf(block);
    }
    WorkFile->close();
    // The register takes its 99 Link-PLU entries whole; the frames carry the blocks' own
    // lengths (64 and 35 records), never lengths forced over other contents.
    if (name == QLatin1String("Link-PLU") && m_blockTotal > 0 && m_sendTotal != 99)
        throw std::runtime_error(
            QStringLiteral("Link-PLU must hold its 99 entries to be sent; it holds %1").arg(m_sendTotal).toStdString());
    if (m_blockTotal == 0) {
        AddLogEx(QStringLiteral("No Data for: ") + name, true);
        NoteDeletionsLeftOnRegister(prg);
        State = PollState::PollDone;
        ReportResult(CommResult::mpmPollSuccessful);
        return;
    }
    const auto opening = [this, &prg] {
        m_counter = 1;
        ask(tec::OpeningFrame(prg.CommandBytes(), terminalMap(), m_counter, now()));
        State = PollState::PollSntCmnd;
        StartBlockTimer(kSaveTicks);
    };
    const auto fail = [this, name] {
        const tec::Reply reply{LastPacket};
        FailJob(tec::ErrorText(reply.errorFirst(), reply.errorSecond())
                    .value_or(QStringLiteral("The register refused %1 after its data").arg(name)));
    };
    const auto silent = [this, name] { FailJob(QStringLiteral("The register did not answer the data of %1").arg(name)); };
    TecConversation& c = conv();
    c.Add(PollState::PollSntCmnd, {PollMsg::GotBlock}, [this] {
        send(tec::Acknowledgement());
        const tec::TerminalMap map = terminalMap();
        conv().terminalsLeft = int(std::count(map.begin(), map.end(), true));
        sendData();
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::GotNak}, [this, opening] { errorReply(opening, kRequestTries); });
    c.Add(PollState::PollSntCmnd, {PollMsg::TimeOut}, [this, opening] { sendRequestAgain(opening, kRequestTries); });
    c.Add(PollState::PollSentData, {PollMsg::GotBlock}, [this, &prg] {
        send(tec::Acknowledgement());
        if (conv().terminalsLeft < 2) {
            m_counter = 1;
            ask(tec::ClosingFrame(prg.CommandBytes(), terminalMap(), m_counter, now()));
            State = PollState::PollGood;
        } else {
            ask(tec::NextTerminalFrame(prg.CommandBytes(), ++m_counter, now()));
            --conv().terminalsLeft;
        }
        StartBlockTimer(kSaveTicks);
    });
    // An answer before the last frame went out is not the register's word on the data.
    c.Add(PollState::PollSndNxtBlk, {PollMsg::GotBlock}, [this] { mark(QStringLiteral("SendPrg - early answer passed over")); });
    c.Add(PollState::PollSndNxtBlk, {PollMsg::GotNak}, [this, fail] {
        StopWait();
        fail();
    });
    c.Add(PollState::PollSentData, {PollMsg::GotNak}, fail);
    c.Add(PollState::PollSentData, {PollMsg::TimeOut}, silent);
    c.Add(PollState::PollGood, {PollMsg::GotBlock}, [this, name] {
        send(tec::Acknowledgement());
        StampSent(*PrgItem->Prg, name);
        AddLogEx(QStringLiteral("Send Completed"), true);
        State = PollState::PollDone;
        ReportResult(CommResult::mpmPollSuccessful);
    });
    c.Add(PollState::PollGood, {PollMsg::GotNak}, fail);
    c.Add(PollState::PollGood, {PollMsg::TimeOut}, silent);
    Step = [this] { run(); };
    AddLogEx(QStringLiteral("Sending Program ") + name, true);
    mark(QStringLiteral("Sending_Program_") + name);
    opening();
}

// The data frames one after the other, unanswered but the last: a tick between two (the
// register takes them in as they come), four more after every tenth while more than 100
// blocks remain. An error reply to any of them is the register's word on the data. The
// file's total is what the work file holds (a filtered send counts the rows it sends).
void TdmCommTec1595::sendData()
{
    m_counter = 1;
    conv().frame = 0;
    m_awaited.clear();
    sendNextFrame();
}

void TdmCommTec1595::sendNextFrame()
{
    const QByteArray command = tecPrg().CommandBytes();
    const int i = conv().frame;
    const QByteArray& block = m_sendBlocks[i];
    const bool last = i + 1 == m_sendBlocks.size();
    const int left = m_blockTotal - m_counter;   // blocks after this one
    if (m_blockTotal <= 100)
        AppendLog(QStringLiteral("P"));
    else if (m_counter % 10 == 0)
        AppendLog(QStringLiteral("P[%1]").arg(left));
    if (i == 0)
        askAlso(tec::FirstDataFrame(command, terminalMap(), last ? 'O' : 'S', recordsOf(block), m_sendTotal, block,
                                    m_counter, now()));
    else
        askAlso(tec::FurtherDataFrame(command, last ? 'E' : 'M', recordsOf(block), block, m_counter, now()));
    if (last) {
        State = PollState::PollSentData;
        StartBlockTimer(kSaveTicks);
        return;
    }
    const int pause = kFrameGapTicks + (m_counter % 10 == 0 && left > 100 ? kBreatherTicks : 0);
    ++conv().frame;
    ++m_counter;
    State = PollState::PollSndNxtBlk;
    WaitTicks(pause, [this] {
        if (State == PollState::PollSndNxtBlk)
            sendNextFrame();
    });
}

// --- read -----------------------------------------------------------------------------------------

void TdmCommTec1595::ReadReport(tCommItem& item)
{
    resetFraming();
    RptItem = &item;
    State = PollState::PollInit;
    Msg = PollMsg::InitMsg;
    beginRead();
}

void TdmCommTec1595::beginRead()
{
    m_conv = conversation("ReadRpt-");
    mark(QStringLiteral("ReadRptStateMachine"));
    auto* rpt = RptItem && RptItem->Rpt ? dynamic_cast<tEcrRptTEC1595*>(RptItem->Rpt.get()) : nullptr;
    if (!rpt)
        throw std::runtime_error("The job's report is no TEC 1595 report");
    TecConversation& c = conv();
    const bool overTerminals = rpt->GetOption(ReportOption::RegisterType) != 0;
    const bool gathering = overTerminals && rpt->GetOption(ReportOption::ConsolidateType) == 2;
    if (rpt->GetOption(ReportOption::Floating) == 0)   // a reading per floating cashier chosen
        for (int n = 1; n <= 99; ++n)
            if (rpt->GetFloatingFlag(n) != 0)
                c.cashiers << n;
    tec::TerminalMap terminals{};
    for (int t = 1; t <= 16; ++t) {
        terminals[size_t(t - 1)] = overTerminals ? rpt->GetConsolidateFlag(t) != 0 : t == 1;
        if (terminals[size_t(t - 1)])
            c.terminals << t;
    }
    if (c.terminals.isEmpty())
        throw std::runtime_error("No terminal is chosen for the reading");
    const int chosen = int(c.terminals.size());
    c.terminalsLeft = overTerminals && !gathering ? chosen : 0;
    c.consolidate = overTerminals && rpt->GetOption(ReportOption::ConsolidateType) == 1;
    c.gatherEachPass = gathering;
    c.gathering = gathering;
    c.gatherLeft = chosen - 1;
    const QString name = rpt->GetReportName();
    const int k = tec::RequestIndex(rpt->GetOption(ReportOption::Mode), rpt->GetOption(ReportOption::AreaToPoll));
    tec::ReportRequestValues values;
    values.requestLetter = rpt->GetRequestCode(k);
    values.reportLetter = rpt->GetReportCode();
    values.consolidateType2 = gathering;
    if (rpt->GetOption(ReportOption::Floating) != 0 && rpt->GetOption(ReportOption::CustomType) == 1)
        values.range = tec::RangeFromTo(rpt->GetRangeValue(0), rpt->GetRangeValue(1));
    values.terminals = terminals;
    // The report request goes with the counter of the status request it follows.
    const auto reportRequest = [this, values]() mutable {
        if (!conv().cashiers.isEmpty())
            values.range = tec::RangeCashier(conv().cashiers.first());
        const QByteArray request = tec::ReportRequest(values, m_counter, now());
        conv().reportCommand = request.left(tec::kCommandEnd);
        ask(request);
        State = PollState::PollSntCmnd;
        StartBlockTimer(kReadTicks);
    };
    addReadTransitions(reportRequest);
    Step = [this] { run(); };
    AddLogEx(QStringLiteral("Reading Report ") + name, true);
    mark(QStringLiteral("Reading_Report_") + name);
    State = PollState::PollInit;
    m_counter = 1;
    sendStatusRequest();
}

void TdmCommTec1595::addReadTransitions(const std::function<void()>& reportRequest)
{
    TecConversation& c = conv();
    c.Add(PollState::PollGetStatus, {PollMsg::GotBlock}, [this, reportRequest] {
        AppendLog(QStringLiteral("A"));
        send(tec::Acknowledgement());
        conv().request = reportRequest;
        conv().requestRepeats = true;
        conv().request();
    });
    // Whatever the register says to the status request, it is asked again within the count.
    c.Add(PollState::PollGetStatus, {PollMsg::GotNak}, [this] {
        AppendLog(QStringLiteral("T"));
        const tec::Reply reply{LastPacket};
        const QString text = tec::ErrorText(reply.errorFirst(), reply.errorSecond()).value_or(unknownCode(reply));
        AddLog(text);
        if (conv().retries > 3) {
            FailJob(QStringLiteral("The register refused the request: ") + text);
            return;
        }
        ++conv().retries;
        sendStatusRequest();
    });
    c.Add(PollState::PollGetStatus, {PollMsg::TimeOut}, [this] {
        AppendLog(QStringLiteral("T"));
        if (conv().retries >= kRequestTries) {
            FailJob(QStringLiteral("The register did not answer"));
            return;
        }
        ++conv().retries;
        sendStatusRequest();
    });
    c.Add(PollState::PollSntCmnd, {PollMsg::GotBlock}, [this] {
        AppendLog(QStringLiteral("A"));
        send(tec::Acknowledgement());
        ++m_counter;
        if (conv().gathering) {
            gatherNext();
            return;
        }
        State = PollState::PollNextBlk;
        StartBlockTimer(kReadTicks);
    });
    c.Add(PollState::PollCnsldt, {PollMsg::GotBlock}, [this] {
        AppendLog(QStringLiteral("A"));
        send(tec::Acknowledgement());
        if (conv().gatherLeft >= 0)   // the last next-terminal request and the consolidation share a counter
            ++m_counter;
        gatherNext();
    });
    for (PollState waiting : {PollState::PollSntCmnd, PollState::PollCnsldt}) {
        c.Add(waiting, {PollMsg::GotNak}, [this] { passRequestRefused(); });
        c.Add(waiting, {PollMsg::TimeOut}, [this] { passRequestUnanswered(); });
    }
    c.Add(PollState::PollNextBlk, {PollMsg::GotBlock}, [this] { takeReportReply(); });
    c.Add(PollState::PollNextBlk, {PollMsg::GotNak}, [this] {
        AppendLog(QStringLiteral("N"));
        if (++conv().refusals >= kReportWaits) {
            reportStopped();
            return;
        }
        StartBlockTimer(kReadTicks);
    });
    c.Add(PollState::PollNextBlk, {PollMsg::TimeOut}, [this] { reportTimedOut(); });
    // Served in the pause after the clear; the acknowledgement follows the pause.
    c.Add(PollState::PollClearing, {PollMsg::GotBlock}, [this] {
        conv().clearAnswered = true;
        mark(QStringLiteral("ReadRpt - PollDone - ClearCmnd answered"));
    });
    c.Add(PollState::PollClearing, {PollMsg::GotNak}, [this] {
        StopWait();
        const tec::Reply reply{LastPacket};
        FailJob(tec::ErrorText(reply.errorFirst(), reply.errorSecond())
                    .value_or(QStringLiteral("The register refused the clear")) +
                QStringLiteral("; the reading is stored, the register was not reset"));
    });
}

void TdmCommTec1595::sendStatusRequest()
{
    ask(tec::StatusRequest(m_counter, now()));
    State = PollState::PollGetStatus;
    StartBlockTimer(kReadTicks);
}

// A known refusal fails the job; an unknown one sends the request again (the register did
// not act on it) while the read's count is below 4, counting it.
void TdmCommTec1595::passRequestRefused()
{
    AppendLog(QStringLiteral("N"));
    const tec::Reply reply{LastPacket};
    if (const std::optional<QString> text = tec::ErrorText(reply.errorFirst(), reply.errorSecond())) {
        FailJob(*text);
        return;
    }
    AddLog(unknownCode(reply));
    if (conv().retries >= kRequestTries) {
        FailJob(QStringLiteral("The register refused the request for %1: nothing is stored for it").arg(passName()));
        return;
    }
    ++conv().retries;
    conv().request();
}

// A report or consolidation request is sent again within the read's count. A next-terminal
// request is not: the register may have acted on it and its answer be late, and a second one
// would move it on once more, so its answer is awaited on within the same count.
void TdmCommTec1595::passRequestUnanswered()
{
    AppendLog(QStringLiteral("T"));
    if (conv().retries >= kRequestTries) {
        FailJob(QStringLiteral("The register did not answer the request for %1: nothing is stored for it").arg(passName()));
        return;
    }
    ++conv().retries;
    if (conv().requestRepeats) {
        mark(QStringLiteral("ReadRpt - asking again"));
        conv().request();
        return;
    }
    mark(QStringLiteral("ReadRpt - waiting on for the answer"));
    StartBlockTimer(kReadTicks);
}

QString TdmCommTec1595::passName() const
{
    const TecConversation& c = conv();
    if (c.pollValue == 99 || c.gathering)
        return QStringLiteral("the consolidation");
    if (!c.cashiers.isEmpty())
        return QStringLiteral("cashier %1").arg(c.cashiers.first());
    return QStringLiteral("terminal %1").arg(c.terminals.value(c.pass));
}

// The register has answered the report request or a next-terminal request without data.
// The last next-terminal request's answer is awaited (not raced by a fixed pause) and kept
// as block 1 and the consolidation's answer as block 2, as the reading's decoders expect.
void TdmCommTec1595::gatherNext()
{
    TecConversation& c = conv();
    if (c.gatherLeft < 0) {
        CreateWorkFile();
        c.replies = 1;
        c.gathering = false;
        c.pollValue = 99;
        mark(QStringLiteral("ReadRpt - PollDone - Consolidation"));
        askConsolidation(PollState::PollNextBlk);
        return;
    }
    --c.gatherLeft;
    askPass(nextTerminalRequest(), PollState::PollCnsldt, false);
}

void TdmCommTec1595::askPass(const std::function<QByteArray(int)>& build, PollState awaiting, bool repeats,
                             const QByteArray& alsoAwaited)
{
    conv().requestRepeats = repeats;
    conv().request = [this, build, awaiting, alsoAwaited] {
        ask(build(m_counter));
        if (!alsoAwaited.isEmpty())
            m_awaited << alsoAwaited;
        State = awaiting;
        StartBlockTimer(kReadTicks);
    };
    conv().request();
}

// A register may send the consolidated reading under the report request's command bytes
// rather than the consolidation request's: both are taken.
void TdmCommTec1595::askConsolidation(PollState awaiting)
{
    askPass([this](int counter) { return tec::ConsolidationRequest(counter, now()); }, awaiting, true,
            conv().reportCommand);
}

std::function<QByteArray(int)> TdmCommTec1595::nextTerminalRequest() const
{
    const auto& rpt = dynamic_cast<const tEcrRptTEC1595&>(*RptItem->Rpt);
    const int k = tec::RequestIndex(rpt.GetOption(ReportOption::Mode), rpt.GetOption(ReportOption::AreaToPoll));
    const char requestLetter = rpt.GetRequestCode(k), reportLetter = rpt.GetReportCode();
    return [this, requestLetter, reportLetter](int counter) {
        return tec::NextTerminalRequest(requestLetter, reportLetter, counter, now());
    };
}

// Each reply is a block of the work file; the one marked "E" ends the pass, which is stored
// before a reset clears the register.
void TdmCommTec1595::takeReportReply()
{
    AppendLog(QStringLiteral("P"));
    TecConversation& c = conv();
    c.timeouts = 0;
    c.refusals = 0;
    ++m_counter;
    if (c.replies++ == 0)
        CreateWorkFile();
    else
        AppendWorkBlock();
    send(tec::Acknowledgement());
    const tec::Reply reply{LastPacket};
    if (reply.letter() != 'E') {
        StartBlockTimer(kReadTicks);
        return;
    }
    AppendLog(QStringLiteral("E"));
    AddLogEx(QStringLiteral("Saving Report to Database "), true);
    auto& rpt = dynamic_cast<tEcrRptTEC1595&>(*RptItem->Rpt);
    StoreReceivedReport(c.pollValue);
    for (const QString& note : rpt.PollNotes)
        AddLog(note);
    // A reset clears each pass once it is stored; over terminals of a register whose cashiers
    // do not float the register clears the whole reading itself (the PLU report excepted).
    const bool clears = rpt.GetOption(ReportOption::Mode) != 0 &&
                        !(rpt.GetOption(ReportOption::RegisterType) != 0 && rpt.GetOption(ReportOption::Floating) != 0 &&
                          rpt.GetReportName() != QLatin1String("PLU"));
    if (clears)
        clearReading();
    else
        nextPass();
}

// Five time-outs in a row fail the pass.
void TdmCommTec1595::reportTimedOut()
{
    AppendLog(QStringLiteral("T"));
    if (++conv().timeouts >= kReportWaits) {
        reportStopped();
        return;
    }
    StartBlockTimer(kReadTicks);
}

void TdmCommTec1595::reportStopped()
{
    FailJob(QStringLiteral("The register stopped sending the report %1 (%2): nothing is stored for it")
                .arg(RptItem->Rpt->GetReportName(), passName()));
}

// The clear goes with counter 1, which the next request of the read carries on from; what
// the register answers in the next four ticks is taken, then acknowledged.
void TdmCommTec1595::clearReading()
{
    auto& rpt = dynamic_cast<tEcrRptTEC1595&>(*RptItem->Rpt);
    const int k = tec::RequestIndex(rpt.GetOption(ReportOption::Mode), rpt.GetOption(ReportOption::AreaToPoll));
    mark(QStringLiteral("ReadRpt - PollDone - ClearCmnd"));
    m_counter = 1;
    conv().clearAnswered = false;
    ask(tec::ClearCommand(rpt.GetRequestCode(k), rpt.GetReportCode(), now()));
    State = PollState::PollClearing;
    WaitTicks(kClearTicks, [this] {
        if (State != PollState::PollClearing)
            return;
        send(tec::Acknowledgement());
        if (!conv().clearAnswered)
            AddLog(QStringLiteral("The register did not answer the clear"));
        m_awaited.clear();
        nextPass();
    });
}

void TdmCommTec1595::nextPass()
{
    TecConversation& c = conv();
    c.replies = 0;
    c.timeouts = 0;
    c.refusals = 0;
    if (c.cashiers.size() > 1) {   // the next cashier starts from the status request, counts anew
        mark(QStringLiteral("ReadRpt - PollDone - Cashier Section"));
        c.cashiers.removeFirst();
        c.retries = 0;
        c.pollValue = 0;
        c.gathering = c.gatherEachPass;
        c.gatherLeft = int(c.terminals.size()) - 1;
        m_counter = 1;
        State = PollState::PollInit;
        sendStatusRequest();
        return;
    }
    if (c.terminalsLeft >= 2) {
        mark(QStringLiteral("ReadRpt - PollDone - RequestCount > 1"));
        --c.terminalsLeft;
        ++c.pass;
        c.pollValue = c.terminalsLeft;
        askPass(nextTerminalRequest(), PollState::PollSntCmnd, false);
        return;
    }
    if (c.consolidate) {
        mark(QStringLiteral("ReadRpt - PollDone - Consolidation"));
        c.consolidate = false;
        c.pollValue = 99;
        askConsolidation(PollState::PollSntCmnd);
        return;
    }
    mark(QStringLiteral("ReadRpt - PollDone - its done"));
    AddLogEx(QStringLiteral("Save Completed"), true);
    m_awaited.clear();
    State = PollState::PollDone;
    ReportResult(CommResult::mpmPollSuccessful);
}
