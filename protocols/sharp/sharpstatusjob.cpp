// The status check of the Sharp module: the log-on of a session, and the question that ends
// most jobs (what the register made of them).
#include "protocols/sharp/tdmcommsharp.h"

#include "engine/commmachine.h"
#include "engine/commsettings.h"
#include "platform/table/table.h"
#include "protocols/sharp/sharpframe.h"

namespace {

// Returns 0 when the block ends before the second digit, so a short block reads as code 0. 48 is
// the character "0".
int twoDigits(const QByteArray& block, int pos1)   // 1-based position of the first digit
{
    if (block.size() < pos1 + 1)
        return 0;
    return (block.at(pos1 - 1) - 48) * 10 + (block.at(pos1) - 48);
}

}  // namespace

// The outcome comes through the callback when the conversation ends, not as a return value.
void TdmCommSharp::LogOn()
{
    trace(QStringLiteral("START_LOG_ON"));
    beginStatus(false, [this](bool good) { ReportResult(good ? CommResult::mpmSuccessful : CommResult::mpmFailed); });
}

// The status check: the register's two status codes (and, after a consolidation, the errors
// of its in-line registers). `done` hears whether the check ended well.
void TdmCommSharp::beginStatus(bool afterConsolidation, Done done)
{
    // Each row pairs a state with the messages it answers, and an empty message list takes any.
    // The same message can mean different things by state: an EOT after the log-on ends the check
    // well, but after the command it is a refusal.
    const Conversation c = conversation("GetStatus-");
    c->Add(PollState::PollInit, {}, [this] {
        // PollInit is entered again when the command has to be repeated, so closing the table and
        // writing the log lines are tied to the first message.
        if (Msg == PollMsg::InitMsg) {
            if (tblToUse)
                tblToUse->close();
            AddLogEx(QStringLiteral("Status Check "), true);
            trace(QStringLiteral("Status_Check"));
        }
        startConversation();
    });
    c->Add(PollState::PollSntIdEnq, {PollMsg::GotEot}, [this] {
        AppendLog(QStringLiteral("E"));
        State = PollState::PollDone;
    });
    c->Add(PollState::PollSntIdEnq, {PollMsg::GotAck}, [this] {
        acknowledged();
        sendRequest(sharp::statusRequest(CurMachine->Model, ReportJob));
        // sendRequest may have failed the conversation already; setting the state regardless would
        // hide that failure.
        if (State != PollState::PollFailed)
            State = PollState::PollSntCmnd;
    });
    c->Add(PollState::PollSntIdEnq, {PollMsg::GotNak}, [this] {
        // The count goes up before the test, so counts 1 to 3 start over and the fourth gives up.
        if (++conv().logOnRetries < 4)
            return restart();
        State = PollState::PollFailed;
    });
    c->Add(PollState::PollSntIdEnq, {PollMsg::TimeOut}, [this] {
        // a register whose line is down gets fewer tries
        if (CtsOff() && conv().logOnRetries < kCtsOffRetries)
            conv().logOnRetries = kCtsOffRetries;
        // With the line down, the count was lifted to kCtsOffRetries, so only the tries between
        // that and kLogOnRetries remain. The display gets the same offset.
        if (retryWithin(kLogOnRetries)) {
            showLogOnTry(CtsOff() ? kCtsOffRetries : 0);
            return restart();
        }
        if (!CtsOff())
            AddLogEx(QStringLiteral("Too Many Retries"), true);
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotEot}, [this] {
        AppendLog(QStringLiteral(" BAD COMMAND "));
        State = PollState::PollFailed;
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotAck}, [this] { commandAcknowledged(); });
    addCommandRepeatRow(*c, {PollMsg::GotNak, PollMsg::TimeOut}, PollState::PollInit);
    c->Add(PollState::PollNextBlk, {PollMsg::GotBlock}, [this, afterConsolidation] { statusBlock(afterConsolidation); });
    c->Add(PollState::PollNextBlk, {PollMsg::GotEnq}, [this] { answerEnq(); });
    c->Add(PollState::PollNextBlk, {PollMsg::GotEot}, [this] {
        AppendLog(QStringLiteral("E"));
        State = PollState::PollDone;
    });
    c->Add(PollState::PollNextBlk, {PollMsg::BadCrc, PollMsg::CommErr}, [this] { NakRetry(); });
    c->Add(PollState::PollNextBlk, {PollMsg::GotNak}, [this] {
        // A NAK from the register is answered with a NAK, up to kMaxNaks times, before the check
        // fails.
        if (++conv().naks <= kMaxNaks) {
            Msg = PollMsg::SentNak;
            SendFrame(QByteArray(1, sharp::NAK));
        } else {
            State = PollState::PollFailed;
        }
    });
    c->Add(PollState::PollNextBlk, {PollMsg::TimeOut}, [this] {
        AppendLog(QStringLiteral("T"));
        NakRetry();
    });
    // The conversation is closed before `done` runs, because `done` may begin the next one, as the
    // read after a consolidation does. State must still hold this check's result at that point.
    c->ended = [this, done] {
        endConversation();
        done(State == PollState::PollDone);
    };
    begin(c, PollState::PollInit);
}

void TdmCommSharp::statusBlock(bool afterConsolidation)
{
    AppendLog(QStringLiteral("P"));
    // the register sends one status block; any further one is that block again
    if (conv().lastBlockSeq >= 0 && !repeatAllowed())
        return;
    conv().lastBlockSeq = WorkBlock.at(1);
    // The first code stands at characters 3 and 4, the second at 5 and 6.
    StatusCode1 = twoDigits(WorkBlock, 3);
    StatusCode2 = twoDigits(WorkBlock, 5);
    // Missing settings count as false, and the in-line errors then neither appear in the log nor
    // fail the job.
    const bool failPoll = [] {
        const auto settings = OpenCommSettings(QStringLiteral("Sharp"));
        return settings && settings->readBool(QStringLiteral("SharpFailPoll"), false);
    }();
    if (afterConsolidation && StatusCode1 == 5 && failPoll) {
        const int count = model600or700() ? 31 : 16;
        AddLog(QString());
        AddLog(QStringLiteral(" INLINE ERROR "));
        for (int i = 1; i <= count; ++i) {
            // Each register has two digits from character 11 on: register 1 at 11 and 12, register
            // 16 at 41 and 42, register 31 at 71 and 72.
            const int pos = 11 + 2 * (i - 1);
            if (WorkBlock.size() < pos + 1 + 3)   // never past the text into the check
                break;
            // Code 0 means nothing to report for that register. The job fails below even if no
            // register shows a code, since status 5 alone decides.
            const int code = twoDigits(WorkBlock, pos);
            if (code > 0)
                AddLog(QStringLiteral("    REGISTER: ") + RegisterLabels()[i - 1] + QStringLiteral("    ERROR: ")
                       + InlineErrorText(code) + QStringLiteral("   "));
        }
        AddLog(QString());
        State = PollState::PollFailed;
    }
    // The block is acknowledged even when it has just failed the poll.
    acknowledgeBlock();
}
