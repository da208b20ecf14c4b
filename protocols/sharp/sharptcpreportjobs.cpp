// The report jobs of the Sharp TCP/IP module: the read, the consolidation an in-line system
// runs first, and the report RJE after the report is stored, which ends in the status check.
// What differs by report (when its frames end, how long the register prints) the report
// says (tEcrRptSharp); the conversations name no report.
#include "protocols/sharp/tdmcommsharptcpip.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "platform/table/table.h"

using namespace sharp::tcp;

void TdmCommSharpTcpIp::ReadReport(tCommItem& item)
{
    if (!startJob(item))
        return;
    PrgItem = nullptr;
    RptItem = &item;
    beginRead();
}

void TdmCommSharpTcpIp::beginRead()
{
    const Conversation c = conversation("ReadRpt-");
    // No row holds its own conversation: the read is the one running when they act.
    c->Add(PollState::PollInit, {PollMsg::InitMsg}, [this] {
        if (!prepareRead())
            return;
        State = PollState::PollSendCmnd;
        withOpenLine([this] {
            const tEcrRpt& report = *RptItem->Rpt;
            const int terminals = sharp::tcpTerminalSet(report, selection());
            if (InLineSystem && terminals != 0 && report.GetConsolidateFlag(1) == 0)
                return beginConsolidation(m_conv);
            sendReadRequest();
        });
    });
    c->Add(PollState::PollSendCmnd, {PollMsg::TimeOut}, [this] { noConnection(); });
    // back from the consolidation
    c->Add(PollState::PollCnsldt, {}, [this] {
        State = PollState::PollSendCmnd;
        sendReadRequest();
    });
    addTransferRows(*c, kReadResends, [this] {
        State = PollState::PollSendCmnd;
        sendReadRequest();
    }, [this] { receiveReportFrame(); }, QStringLiteral("The register stopped sending the report"));
    // back from the RJE and the status check: the poll is stored, whatever they found
    c->Add(PollState::PollGetStatus, {}, [this] { State = PollState::PollDone; });
    c->ended = [this] { endJob(false, QStringLiteral("ReadRptCmplt-")); };
    begin(c);
}

// Before any byte: the SRV parameters of a 600/700, and for a report whose frames the
// allocation counts, that count. False when the read cannot go on (State PollFailed).
bool TdmCommSharpTcpIp::prepareRead()
{
    tEcrRpt& report = *RptItem->Rpt;
    report.TransferMode = 2;
    WorkBlockCount = 0;
    BlocksReceived = BlocksDone = BlocksExpected = 0;
    PrintedRows = 0;
    m_stored.clear();
    m_firstSeen = false;
    InLineSystem = RegisterIsZero = false;
    if (model600or700() && !readSrv(false)) {
        InLineSystem = false;
        AddLogEx(QStringLiteral("Unable to open SRV Program"), true);
        trace(QStringLiteral("Unable to open SRV Program"));
        State = PollState::PollFailed;
        return false;
    }
    const tEcrRptSharp* sr = sharpRpt();
    if (const QString why = sr ? sr->RequestFault() : QString(); !why.isEmpty()) {
        // what to ask for depends on tables the machine lacks: nothing goes to the register
        AddLogEx(why, true);
        State = PollState::PollFailed;
        return false;
    }
    if (const int file = sr ? sr->ReadFramesByAllocation() : 0; file != 0) {
        // without the count the read would end after the header: the poll would be empty
        std::unique_ptr<platform::Table> alloc = m_tables ? m_tables->OpenFileAlloc(CurMachine->Context()) : nullptr;
        if (!alloc || !alloc->isOpen() || !alloc->locate({QStringLiteral("FileNumber")}, {file})) {
            AddLogEx(QStringLiteral("The file allocation has no file %1 to count the %2 report by: "
                                    "Save File Allocations from the register first")
                         .arg(file)
                         .arg(report.GetReportName()),
                     true);
            State = PollState::PollFailed;
            return false;
        }
        BlocksExpected = alloc->value(QStringLiteral("Records")).toInt() + 1;
    }
    return true;
}

// A pause, then the request; sent again after a time-out, the counters kept.
void TdmCommSharpTcpIp::sendReadRequest()
{
    pause(kReadPauseTicks, [this] {
        tEcrRpt& report = *RptItem->Rpt;
        if (conv().retries == 0 && BlocksReceived == 0) {
            AddLogEx(QStringLiteral("Reading Report ") + report.GetReportName(), true);
            trace(QStringLiteral("Reading_Report_") + report.GetReportName());
            m_frameSeq = 0;
        }
        report.SkipZeroRows = report.GetOption(ReportOption::RetrievalType) == 1;
        sendCommand(sharp::tcpReportRequest(report, requestLine()));
        if (ended())
            return CallStep();
        State = PollState::PollSntCmnd;
    });
}

// A frame of the report: the header frame ('C' or 0x03) first, kept for the work file with
// the data frames after it; a header frame repeated (the markdown sends one ahead of each
// key) counts as received but is not kept. Data before any header fails the read.
void TdmCommSharpTcpIp::receiveReportFrame()
{
    if (!dataFrameAllowed(QStringLiteral("report")))
        return;
    const Frame& f = m_frame;
    AppendLog(QStringLiteral("P"));
    conv().timeouts = 0;
    ++BlocksReceived;
    if (!(m_firstSeen && isFirstType(f.type))) {
        m_firstSeen = true;
        m_stored << f;
        ++BlocksDone;
        PostCommBusy();
    }
    if (!readComplete())
        return StartBlockTimer(kBlockTicks);
    AppendLog(QStringLiteral("E"));
    if (!writeKeptFrames({}))
        return;
    State = PollState::PollGood;
    saveReport();
}

bool TdmCommSharpTcpIp::readComplete() const
{
    if (BlocksExpected > 0)
        return BlocksDone >= BlocksExpected;
    const tEcrRptSharp* sr = sharpRpt();
    if (const int frames = sr ? sr->ReadFrameCount() : 0; frames > 0)
        return BlocksReceived >= frames;
    return isLastType(m_frame.type);
}

// The report into its table; then, while the register prints it, the RJE, and the status
// check either way.
void TdmCommSharpTcpIp::saveReport()
{
    tEcrRpt& report = *RptItem->Rpt;
    if (!storeReport(QStringLiteral("Saving Report to Database ")))
        return;
    if (report.GetOption(ReportOption::PrintType) != 3)
        PrintedRows = countPrintedRows();
    State = PollState::PollGetStatus;
    const Conversation read = m_conv;
    auto back = [this, read] {
        State = PollState::PollGetStatus;
        begin(read);
    };
    if (sharp::tcpReportRjeWanted(report))
        return beginReportRje([this, back] { beginStatus(back); });
    beginStatus(back);
}

// The rows this poll stored, which the register prints after its RJE.
int TdmCommSharpTcpIp::countPrintedRows()
{
    const tEcrRpt& report = *RptItem->Rpt;
    QString folder;
    GetReportPath(QStringLiteral("Polling"), folder);
    try {
        platform::Table table(folder, report.GetTableName());
        table.setFilter(platform::Filter::eq(QStringLiteral("PollId"), report.PollId));
        table.open();
        return table.recordCount();
    } catch (const std::exception& e) {
        // the poll is stored: without its count the register is only not waited for
        trace(QStringLiteral("No printed-row count: ") + QString::fromUtf8(e.what()));
        return 0;
    }
}

// The registers chosen are gathered into the master; a consolidation refused or unanswered
// fails the read.
void TdmCommSharpTcpIp::beginConsolidation(const Conversation& read)
{
    const Conversation c = conversation("Consldt-");
    const auto request = [this] {
        const tEcrRpt& report = *RptItem->Rpt;
        if (InLineSystem && report.GetConsolidateFlag(2) == 0
            && !(m_tables && m_tables->OpenInlineSatellites(CurMachine->Context())))
            AddLogEx(QStringLiteral("Inline Table does not exist"), true);
        sendCommand(sharp::consolidationRequest(report, requestLine(true)));
        if (ended())
            return CallStep();
        State = PollState::PollSntCmnd;
        StartBlockTimer(kConsolidationTicks);
    };
    c->Add(PollState::PollInit, {PollMsg::InitMsg}, [this, request] {
        const QString name = RptItem->Rpt->GetReportName();
        AddLogEx(QStringLiteral("Consolidating ") + name, true);
        trace(QStringLiteral("Consolidating_") + name);
        m_frameSeq = 0;
        AppendLog(QStringLiteral("a"));
        request();
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotAckEnd}, [this] {
        conv().retries = 0;
        AppendLog(QStringLiteral("a"));
        State = PollState::PollDone;
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotNakEnd}, [this] {
        AppendLog(nakText());
        State = PollState::PollFailed;
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::TimeOut}, [this, request] {
        AppendLog(QStringLiteral("T"));
        if (++conv().retries > kReportRjeResends) {
            State = PollState::PollFailed;
            return;
        }
        request();
    });
    c->ended = [this, read] {
        if (State == PollState::PollFailed) {
            AddLogEx(QStringLiteral("Consolidation Failed"), true);
            return begin(read);   // the read ends failed
        }
        pause(kAfterConsolidationTicks, [this, read] {
            State = PollState::PollCnsldt;
            begin(read);
        });
    };
    State = PollState::PollInit;
    begin(c);
}

// The report RJE: the register prints the report (and a Z resets it). Once it is taken the
// register prints while the module waits. Refused or unanswered, it is logged and the read
// goes on to the status check and ends done: the poll is stored. A Z whose RJE was refused
// says that the register did not reset the report.
void TdmCommSharpTcpIp::beginReportRje(std::function<void()> then)
{
    const Conversation c = conversation("RptRje-");
    const auto request = [this] {
        pause(kReportRjePauseTicks, [this] {
            AppendLog(QStringLiteral("a"));
            sendCommand(sharp::tcpReportRjeRequest(*RptItem->Rpt, requestLine(true)));
            if (ended())
                return CallStep();
            State = PollState::PollSntCmnd;
        });
    };
    const auto printWait = [this] {
        const tEcrRptSharp* sr = sharpRpt();
        return PrintedRows > 0 && sr ? sr->PrintWaitTicks(PrintedRows) : 0;
    };
    addRjeRows(*c, request, printWait, QStringLiteral("N"), QStringLiteral("t"), kReportRjeResends, [this, then] {
        if (State == PollState::PollFailed && Msg == PollMsg::GotNakEnd && RptItem->Rpt->GetOption(ReportOption::Mode) == 1)
            AddLogEx(QStringLiteral("The register did not reset the report"), true);
        then();
    });
    State = PollState::PollInit;
    m_frameSeq = 0;
    begin(c);
}
