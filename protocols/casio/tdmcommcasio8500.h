#pragma once
// The protocol module of the Casio 8500 on a direct serial line (8N1; blocks of
// casio8500blocks.h). The register starts every exchange with "C"; the PC answers with a
// command block, the register acknowledges it, the PC ends the command with EOT. Then:
//   save   the PC asks with "C", the register sends the file's blocks (each acknowledged)
//          and EOT; the blocks are stored and the allocation table notes the row count;
//   read   the same for a report ("c:X"), its first block naming the record count;
//   send   the register asks with "C", the PC sends STX blocks (each acknowledged) and EOT.
// The save, the send and the read are conversations of their own (engine/commconversation.h),
// each with its own counters.
//
// Choices where the register's documentation leaves room, kept here and followed by the
// simulator (tools/simulator/casio8500dialect.h), besides those of the blocks:
//   - The log-on is the CTS test alone (a line that cannot show CTS counts as on).
//   - A bad block, or a time-out, in the block phase of a save or read is answered: "C"
//     again while no block has come (the ask was lost), NAK after one (send it again). The
//     fifth in a row fails the job.
//   - The block phase takes one ACK (the one of the command's EOT); later ACKs buy no time.
//   - A command block or opener refused (NAK) or unanswered sends the job back to wait for
//     the register's next "C", which then gets it again; NAKs and time-outs are bounded.
//   - A sent block that the register refuses or leaves unanswered goes again, the fifth time
//     in a row fails the send; so does the closing EOT.
//   - An EOT before any block: the register has no such file or report; "No Data for: "
//     and the job is done, nothing stored.
//   - A saved record byte that is no packed decimal (a filler nibble) fails nothing: its
//     fields take the values the register's reading gives, and after "Save Completed" the
//     log names each record and field that read one (tEcrPrg::ReceiveNotes).
// Every state that waits has the block timer running, long enough for a whole block at
// the line's speed; events no state expects do not re-arm it.
#include "engine/commbase.h"
#include "engine/commconversation.h"
#include "engine/datablockstore.h"
#include "protocols/casio/casio8500blocks.h"
#include "protocols/casio/casiofaces.h"

#include <memory>

class Casio8500Conversation : public tCommConversation {
public:
    bool send = false;         // the send (its waits are shorter)
    int naks = 0;              // NAKs while waiting for "C", a command's included
    int timeouts = 0;          // time-outs before the block phase
    int misses = 0;            // bad blocks and time-outs in a row in the block phase
    int resends = 0;           // a sent block or EOT refused or unanswered, in a row
    bool ackTaken = false;     // the block phase took its one ACK
    bool waitingForReady = false;
    quint8 lastNumber = 0;     // the last block stored, to know the register's repeat
    QByteArray lastBlock;
    int sent = 0;              // send blocks acknowledged
    int payloads = 0;          // send blocks in all
    QByteArray payload;        // the send block out
};

class TdmCommCasio8500 : public TdmCommBase {
    Q_OBJECT

public:
    static constexpr int kReplyTicks = 91;       // 5,000 ms: every wait of the save and read
    static constexpr int kSendTicks = 64;        // 3,500 ms: every wait of the send
    static constexpr int kBlockPacketTicks = 18; // a block's bytes once it began (plus its line time)
    static constexpr int kTurnTicks = 4;         // after the register's ACK, before our EOT or "C"
    static constexpr int kReadyNaks = 5;         // NAKs waiting for "C": the sixth fails (save, read)
    static constexpr int kOpenerNaks = 5;        // NAKs of the send's opener: the fifth fails
    static constexpr int kTimeouts = 5;          // time-outs before the block phase: the fifth fails
    static constexpr int kMisses = 5;            // bad blocks or time-outs in a row: the fifth fails
    static constexpr int kResends = 5;           // a sent block refused or unanswered: the fifth fails

    using TdmCommBase::TdmCommBase;
    ~TdmCommCasio8500() override;

    void Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port, tCommMachine& machine,
                TCommResultEvent onResult, platform::TickClock& clock) override;
    void LogOn() override;
    void LogOff() override {}
    void GetProgram(tCommItem& item) override;
    void SendProgram(tCommItem& item) override;
    void ReadReport(tCommItem& item) override;
    void StopPackets() override;
    int LongestTimeoutTicks() const override { return kReplyTicks + kTurnTicks + LineTicks(2 * casio8500::kBlockSize); }

    int HeaderSkip = 0;        // bytes cut from the front of a received block
    QByteArray HeaderCopy;     // those bytes of the last block
    quint8 BlockSeq = 0;       // number of the last block sent or stored
    int adpReady = -1;
    int adpBlock = -1;
    int adpSmBlock = -1;

private:
    using Conversation = std::shared_ptr<Casio8500Conversation>;
    enum class Job { Save, Read, Send };

    Conversation conversation(const char* label);
    void begin(const Conversation& c);
    void run(const Conversation& c);
    Casio8500Conversation& conv() const { return *m_conv; }
    bool ended() const { return State == PollState::PollDone || State == PollState::PollFailed; }
    void trace(const QString& text);
    void traceBlock(const QString& text);
    bool send(const QByteArray& bytes);
    void startJob(std::function<void()> start);
    void receivePacket(const QByteArray& block);
    void afterPause(std::function<void()> then);
    int replyTicks() const;

    // the save and the read
    void addReadyWaitRows(Casio8500Conversation& c);
    void addCommandRows(Casio8500Conversation& c, Job job);
    void addBlockRows(Casio8500Conversation& c, Job job);
    void awaitReady();
    bool countNak(int limit);
    bool countTimeout();
    void miss();
    void storeBlock(Job job);
    void endOfFile(Job job);
    void storeProgram();
    void storeReport();
    tEcrRptCasio8500* casioReport() const;
    tEcrPrgCasio* casioPrg() const;

    // the send
    void addOpenerRows(Casio8500Conversation& c);
    void addSendBlockRows(Casio8500Conversation& c);
    bool prepareSend();
    void sendPayload();
    bool nextPayload();
    void resend(const QByteArray& bytes);

    void endJob(Job job);

    Conversation m_conv;
    tDataBlockStore m_store;
};

// What the Casio 8500 model's tEcr::CreateCommModule returns.
TdmCommBase* CreateCasio8500CommModule(QObject* owner);
