// The report job of the Sharp module: the read, the consolidation an in-line system needs
// before it, and the report RJE after it.
#include "protocols/sharp/tdmcommsharp.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/einouterror.h"
#include "engine/logfiles.h"
#include "platform/clock/delay.h"

void TdmCommSharp::ReadReport(tCommItem& item)
{
    RptItem = &item;
    ReportJob = true;
    startJob([this] { beginRead(); });
}

// A report that cannot build its request fails before the log-on. A Sharp 600/700 reads its
// SRV parameters first; an in-line system whose master is not among the registers chosen
// consolidates them before the read.
void TdmCommSharp::beginRead()
{
    const tEcrRpt& report = *RptItem->Rpt;
    const bool masterSelected = report.GetConsolidateFlag(1) != 0;
    const tEcrRptSharp* sr = sharpRpt();
    if (const QString why = sr ? sr->RequestFault() : QString(); !why.isEmpty()) {
        // what to ask for depends on tables the machine lacks: nothing goes to the register
        AddLogEx(why, true);
        beginReadConversation(PollState::PollFailed);
    } else if (model600or700() && !readSrv(false)) {
        InLineSystem = false;
        trace(QStringLiteral("Unable to open SRV Program"));
        beginReadConversation(PollState::PollFailed);
    } else if (model600or700() && InLineSystem && selection() != 0 && !masterSelected) {
        beginConsolidation();
    } else {
        beginReadConversation(PollState::PollSendCmnd);
    }
}

void TdmCommSharp::beginReadConversation(PollState state)
{
    const Conversation c = conversation("ReadRpt-");
    tEcrRpt& report = *RptItem->Rpt;
    auto logOn = [this, &report] {
        if (Msg == PollMsg::InitMsg) {
            WorkBlockCount = 0;
            AddLogEx(QStringLiteral("Reading Report ") + report.GetReportName(), true);
            trace(QStringLiteral("Reading_Report_") + report.GetReportName());
        }
        startConversation();
    };
    c->Add(PollState::PollSendCmnd, {}, logOn);
    c->Add(PollState::PollCnsldt, {}, logOn);
    // the read logs on as long as the status check does
    c->Add(PollState::PollSntIdEnq, {PollMsg::CommErr, PollMsg::GotNak, PollMsg::TimeOut}, [this] {
        if (++conv().logOnRetries > kLogOnRetries) {
            State = PollState::PollFailed;
            AddLogEx(QStringLiteral("Too Many Retries"), true);
        } else {
            if (Msg == PollMsg::TimeOut)
                showLogOnTry();
            State = PollState::PollSendCmnd;
            again();
        }
    });
    c->Add(PollState::PollSntIdEnq, {PollMsg::GotAck}, [this, &report] {
        acknowledged();
        if (report.GetOption(5) == 1)
            report.SkipZeroRows = true;
        sendRequest(sharp::reportRequest(report, requestLine()));
        if (State != PollState::PollFailed)
            State = PollState::PollSntCmnd;
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotEot}, [this] {
        AppendLog(QStringLiteral(" BAD COMMAND "));
        State = PollState::PollFailed;
    });
    addCommandRepeatRow(*c, {PollMsg::CommErr, PollMsg::GotNak, PollMsg::TimeOut}, PollState::PollSendCmnd);
    c->Add(PollState::PollSntCmnd, {PollMsg::GotAck}, [this] { commandAcknowledged(); });
    c->Add(PollState::PollNextBlk, {}, [this] {
        if (receiveFile(10, false)) {
            State = PollState::PollGood;
            again();
        }
    });
    c->Add(PollState::PollGood, {PollMsg::GotEot, PollMsg::GotAck}, [this] { saveReport(); });
    c->Add(PollState::PollGetStatus, {}, [this] { State = PollState::PollDone; });
    c->ended = [this] {
        if (State == PollState::PollFailed)
            AppendLog(QStringLiteral("F"));
        endJob("ReadRptCmplt-", false);
    };
    begin(c, state);
}

// The report into its table; then the report RJE when the report has a job code, and the
// register's status either way.
void TdmCommSharp::saveReport()
{
    platform::pumpEvents();
    if (Msg == PollMsg::GotAck)
        AppendLog(QStringLiteral("a"));
    if (!storeReport(QStringLiteral("Saving Program to Database ")))
        return;
    State = PollState::PollGetStatus;
    const Conversation read = m_conv;
    auto status = [this, read] { beginStatus(false, [this, read](bool) { begin(read, PollState::PollGetStatus); }); };
    const tEcrRptSharp* sr = sharpRpt();
    if (sr && !sr->GetReportJobCode().isEmpty())
        return beginReportRje(status);
    status();
}

// The registers chosen are gathered into the master first; its status (with the in-line
// registers' errors) decides whether the read follows.
void TdmCommSharp::beginConsolidation()
{
    const Conversation c = conversation("Consldt-");
    tEcrRpt& report = *RptItem->Rpt;
    c->Add(PollState::PollInit, {}, [this, &report] {
        if (Msg == PollMsg::InitMsg) {
            WorkBlockCount = 0;
            AddLogEx(QStringLiteral("Consolidating ") + report.GetReportName(), true);
            trace(QStringLiteral("Consolidating_") + report.GetReportName());
        }
        startConversation();
    });
    addLogOnRows(*c, LineErrorIs::Retried,
                 [this, &report] { sendRequest(sharp::consolidationRequest(report, requestLine(true))); });
    addClosingRows(*c, nullptr);
    c->ended = [this] {
        endConversation();
        beginStatus(true, [this](bool good) { beginReadConversation(good ? PollState::PollCnsldt : PollState::PollFailed); });
    };
    begin(c, PollState::PollInit);
}

void TdmCommSharp::beginReportRje(std::function<void()> then)
{
    const Conversation c = conversation("RptRje-");
    c->Add(PollState::PollInit, {}, [this] {
        // A trace that cannot be written must not keep a Z from resetting the register.
        try {
            bool fresh = false;
            AppendLogLine(QStringLiteral("SharpTcpIpTrace.txt"), QStringLiteral("RptRje - PollInit"), fresh);
        } catch (const EInOutError& e) {
            trace(QString::fromUtf8(e.what()));
        }
        if (Msg == PollMsg::InitMsg) {
            AddLogEx(QStringLiteral("RJE "), true);
            trace(QStringLiteral("RJE"));
        }
        wait(kRjePauseTicks, [this] {
            startConversation();
            if (State == PollState::PollFailed)   // the line refused the log-on frame
                CallStep();
        });
    });
    c->Add(PollState::PollSntIdEnq, {PollMsg::GotAck}, [this] {
        wait(kRjePauseTicks, [this] {
            tEcrRpt& p = *RptItem->Rpt;
            acknowledged();
            if (!model600or700())
                p.SetOption(ReportOption::PrintType, sharp::rjePrintType(p.GetOption(ReportOption::PrintType)));
            sendRequest(sharp::reportRjeRequest(p, requestLine(true)));
            if (State != PollState::PollFailed)
                State = PollState::PollSntCmnd;
            else
                CallStep();
        });
    });
    c->Add(PollState::PollSntIdEnq, {PollMsg::GotNak, PollMsg::TimeOut}, [this] {
        if (retryWithin(3))
            restart();
    });
    addClosingRows(*c, "t");
    c->ended = [this, then] {
        rjeEnded();
        then();
    };
    begin(c, PollState::PollInit);
}
