// The program jobs of the Sharp module: the save (a file from the register), the send (a
// file to it) and the program RJE that has an in-line master pass a sent file on.
#include "protocols/sharp/tdmcommsharp.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/ecrregistry.h"
#include "platform/table/table.h"
#include "protocols/sharp/sharpframe.h"

#include <QDateTime>

// --- program save ---------------------------------------------------------------------------------

void TdmCommSharp::GetProgram(tCommItem& item)
{
    PrgItem = &item;
    ReportJob = false;
    startJob([this] { beginSave(); });
}

void TdmCommSharp::beginSave()
{
    const Conversation c = conversation("GetPrg-");
    SharpConversation* self = c.get();
    tEcrPrg& prg = *PrgItem->Prg;
    c->Add(PollState::PollInit, {}, [this, &prg] {
        if (Msg == PollMsg::InitMsg) {
            if (allocationCheck())
                return;
            WorkBlockCount = 0;
            AddLogEx(QStringLiteral("Saving Program ") + prg.GetPrgName(), true);
            trace(QStringLiteral("Saving_Program_") + prg.GetPrgName());
        }
        startConversation();
    });
    addLogOnRows(*c, LineErrorIs::Ignored, [this, self, &prg] {
        self->fileAlloc = sharpPrg() && sharpPrg()->IsFileAlloc();
        sendRequest(sharp::saveRequest(prg, self->fileAlloc));
    });
    // a refused save: the register's status says whether the file is only missing
    c->Add(PollState::PollSntCmnd, {PollMsg::GotEot}, [this] {
        AppendLog(QStringLiteral(" Exception "));
        const Conversation save = m_conv;
        beginStatus(false, [this, save](bool) { begin(save, PollState::PollGetStatus); });
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotAck}, [this] { commandAcknowledged(); });
    // a silent register is retried once, as a refusing one is
    addCommandRepeatRow(*c, {PollMsg::GotNak, PollMsg::TimeOut}, PollState::PollInit);
    c->Add(PollState::PollSntCmnd, {PollMsg::CommErr}, [] {});
    c->Add(PollState::PollNextBlk, {}, [this, &prg] {
        const int markAt = prg.GetFileNumber() < 192 ? 10 : (sharpPrg() ? sharpPrg()->GetValue64() : 0) + 8;
        if (receiveFile(markAt, true)) {
            State = PollState::PollGood;
            again();
        }
    });
    c->Add(PollState::PollGetStatus, {}, [this] { judgeRefusedSave(); });
    c->Add(PollState::PollGood, {PollMsg::GotEot, PollMsg::GotAck}, [this] { saveProgram(); });
    // a file skipped or not allocated ends done too, but only a stored one counts as saved
    c->ended = [this] {
        if (State == PollState::PollFailed)
            AppendLog(QStringLiteral("F"));
        endJob("GetPrgCmplt-", false);
    };
    begin(c, PollState::PollInit);
}

// A file the register lacks, or has not allocated, is skipped; any other refusal fails.
void TdmCommSharp::judgeRefusedSave()
{
    AppendLog(QStringLiteral("  Got Status: %1 %2.").arg(StatusCode1).arg(StatusCode2));
    AddLog(QString());
    if ((StatusCode1 == 4 && (StatusCode2 == 2 || StatusCode2 == 1)) || (StatusCode1 == 1 && StatusCode2 == 10)) {
        AppendLog(QStringLiteral(" File Skipped "));
        State = PollState::PollDone;
    } else {
        AppendLog(QStringLiteral(" Failed "));
        State = PollState::PollFailed;
    }
}

void TdmCommSharp::saveProgram()
{
    if (Msg == PollMsg::GotAck)
        AppendLog(QStringLiteral("a"));
    storeSavedProgram();
}

// --- program send ---------------------------------------------------------------------------------

void TdmCommSharp::SendProgram(tCommItem& item)
{
    PrgItem = &item;
    ReportJob = false;
    startJob([this] { beginSend(); });
}

void TdmCommSharp::beginSend()
{
    const Conversation c = conversation("SndPrg-", false);
    tEcrPrg& prg = *PrgItem->Prg;
    c->Add(PollState::PollInit, {}, [this, &prg] {
        const QString name = prg.GetPrgName();
        if (Msg == PollMsg::InitMsg) {
            if (allocationCheck())
                return;
            WorkBlockCount = 0;
            if (!PrepareSendFile(prg, name))
                return;
            SendBlockCount = WorkFile->openForReading();
            if (SendBlockCount <= 1 && prg.GetPartialSend() == tEcrPrg::PartialSend::ChangesOnly)
                return nothingToSend(name);
            AddLogEx(QStringLiteral("Sending Program ") + name, true);
            trace(QStringLiteral("Sending_Program_") + name);
            if (model600or700())
                readSrv(true);
        }
        startConversation();
    });
    addLogOnRows(*c, LineErrorIs::Unexpected, [this, &prg] { sendRequest(sharp::sendRequest(prg)); });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotEot}, [this] {
        AppendLog(QStringLiteral(" BAD COMMAND "));
        State = PollState::PollFailed;
    });
    c->Add(PollState::PollSntCmnd, {PollMsg::GotAck}, [this, &prg] {
        acknowledged();
        if (NextSendBlock()) {
            EnablePacket(adpBlock);
            State = PollState::PollSndNxtBlk;
            sendDataBlock();
        } else {
            // nothing to send: the register has been told of a file that never came
            AddLog(QStringLiteral("No Data for: ") + prg.GetPrgName());
            State = PollState::PollFailed;
        }
    });
    addCommandRepeatRow(*c, {PollMsg::GotNak, PollMsg::TimeOut}, PollState::PollInit);
    c->Add(PollState::PollSndNxtBlk, {PollMsg::GotAck}, [this] {
        conv().naks = 0;
        AppendLog(QStringLiteral("A"));
        if (NextSendBlock())
            sendDataBlock();
        else
            lastBlockSent();
    });
    c->Add(PollState::PollSndNxtBlk, {PollMsg::GotNak, PollMsg::TimeOut}, [this] {
        AppendLog(Msg == PollMsg::GotNak ? QStringLiteral("N") : QStringLiteral("T"));
        if (conv().naks >= kMaxNaks) {
            State = PollState::PollFailed;
        } else {
            ++conv().naks;
            sendDataBlock();   // the same block again
        }
    });
    c->Add(PollState::PollSndNxtBlk, {PollMsg::GotBlock}, [this] {
        AppendLog(QStringLiteral("F"));
        State = PollState::PollFailed;
    });
    c->Add(PollState::PollSndNxtBlk, {PollMsg::GotEot}, [this] {
        // the register broke off: fail now and leave no status check half begun
        AppendLog(QStringLiteral(" BAD COMMAND "));
        State = PollState::PollFailed;
    });
    c->Add(PollState::PollGetStatus, {}, [this] { State = PollState::PollDone; });
    c->ended = [this, &prg] {
        WorkFile->close();
        AppendLog(State == PollState::PollFailed ? QStringLiteral("F") : QStringLiteral("E"));
        if (State == PollState::PollDone)
            stampSentUnlessSkipped(prg);
        endJob("SndPrgCmplt-", true);
    };
    begin(c, PollState::PollInit);
}

// The file has gone: an in-line master that does not broadcast by itself is told to pass it
// on; the register's status is asked either way, then the send ends.
void TdmCommSharp::lastBlockSent()
{
    SendFrame(QByteArray(1, sharp::EOT));
    State = PollState::PollGetStatus;
    const Conversation send = m_conv;
    auto status = [this, send] { beginStatus(false, [this, send](bool) { begin(send, PollState::PollGetStatus); }); };
    const tEcrPrgSharp* sp = sharpPrg();
    if (InLineSystem && sp && !sp->GetFileCodeText().isEmpty() && BroadcastComm == 0 && SendBlockCount > 1)
        return beginProgramRje(status);
    status();
}

void TdmCommSharp::beginProgramRje(std::function<void()> then)
{
    const Conversation c = conversation("ReadRpt-");
    c->Add(PollState::PollInit, {}, [this] {
        if (Msg == PollMsg::InitMsg) {
            AddLogEx(QStringLiteral("RJE "), true);
            trace(QStringLiteral("RJE"));
        }
        startConversation();
    });
    addLogOnRows(*c, LineErrorIs::Unexpected, [this] {
        sendRequest(sharp::programRjeRequest(sharpPrg()->GetFileCodeText(), CurMachine->Model));
    });
    addClosingRows(*c, nullptr);
    c->ended = [this, then] {
        rjeEnded();
        // the master drops CTS when it could not pass the file on
        wait(kDropWaitTicks, [this, then] {
            if (CtsOff()) {
                AddLog(QStringLiteral("INLINE ERROR"));
                AddLog(QStringLiteral("Programming NOT Broadcast"));
            }
            then();
        });
    };
    begin(c, PollState::PollInit);
}
