#pragma once
// The protocol module of Sam4s registers on a direct serial line or a modem (8 data bits, no
// parity; frames of samframe.h). Every session begins by saving the register's "Memory and
// Version" file, which sets the record sizes of its other files and reports; a log-on that
// stores no allocation fails. The program save (request E0) and send (F0; F2 for the PLU
// files, F3 for "Date Time") and the status check (A0) that closes a send are conversations of
// their own in engine/commconversation.h's shape, each with its counters.
//
// Decisions where the register's documentation is open, kept here and followed by the
// simulator (tools/simulator/sam4sdialect.h):
//   - A sent block's first two bytes, the file's block number from 1 (little-endian), become
//     the blocks still to come after it: 2, 1, 0 for three blocks; the record indices stay.
//   - A status block is told by the un-doubled body: byte 2 = 0xFF, byte 3 the code. The
//     answer to a status check is a block whose body byte 2 is the status byte S; after a send
//     the register is ready when bit 7 of S is clear.
//   - A frame ends at the first DLE ETX outside a doubled DLE.
//   - Status "C" (send again) repeats the same request, counted with the other repeats.
//   - Status "E" answering a save ("Allocation Error": the register has no such file) ends the
//     save done, nothing stored; any other status code fails it, named.
//   - A block the register sends again is acknowledged, not stored; a few in a row at most.
//   - The blocks of a report count down as a save's do (up is taken as well, when the second
//     block says so); a number that skips one fails the read naming the missing block, and
//     nothing of it is stored.
//
// Counting. A request goes again after the register's NAK or a time-out, as many times as its
// step allows (the re-sends below); the block after the first is answered after a bad check
// (DLE NAK), the register's NAK or a time-out (DLE ACK), and the count of these in a row
// that fails the job is given ("fails at"): the fifth bad block in a row fails after four NAKs.
// Where the register's documentation leaves a repeat unbounded we bound it:
//   - A bad first block of a save, a bad answer to a status check, a consolidation or a
//     clear-flag request is counted with the step's NAKs, and the request goes again after
//     2 seconds (36 ticks).
//   - A bad first report block starts the whole read again, the consolidation with it; the
//     fifth bad first block of one read fails it, as the fifth bad block in a row does.
//   - "Busy" after a send, wait blocks before a report and the status "C" (send again) are
//     bounded too; a bad answer to a send request is let be until the time-out.
//   - The status check counts "not ready" answers, its NAKs and its time-outs together, as
//     the register's documentation does.
//
// Every state that waits has the block timer running, at least as long as the longest block
// takes on the line at its speed.
#include "engine/commbase.h"
#include "engine/commconversation.h"
#include "protocols/sam4s/samfaces.h"
#include "protocols/sam4s/samframe.h"

#include <memory>

class tEcrPrg;

class SamConversation : public tCommConversation {
public:
    sam4s::Request request;
    int repeats = 0;          // the request sent again (and "not ready" answers of a status check)
    int naks = 0;             // bad blocks, NAKs and time-outs after the first block, in a row
    int sameBlock = 0;        // the same block received again, in a row
    int lastBlock = -1;       // number of the last block stored
    int blockStep = 0;        // how report blocks count: -1 down, 1 up, 0 not known yet
    int statusChecks = 0;     // "busy" answers to the status check after a send
    int waitBlocks = 0;       // wait blocks before a report's first block
    int badFirstBlocks = 0;   // first report blocks that failed their check
    int sendAgains = 0;       // status "C": the register asks for the request again
    bool stored = false;      // a save that stored the file
    bool afterSend = false;   // a status check after a send
    bool traceFile = false;   // its steps also go to "SamTrace.txt" in the log folder
};

class TdmCommSam : public TdmCommBase {
    Q_OBJECT

public:
    static constexpr int kRequestTicks = 91;     // 5,000 ms
    static constexpr int kBlockTicks = 546;      // 30,000 ms
    static constexpr int kBusyTicks = 91;        // before asking a busy register again
    // re-sends of a request
    static constexpr int kRequestRepeats = 10;   // send, consolidation, clear flag; status "C"
    static constexpr int kReceiveNaks = 4;       // save request: NAKs and bad first blocks
    static constexpr int kReceiveTimeouts = 4;   // save request: time-outs
    static constexpr int kStatusNaks = 4;        // status check: NAKs and bad answers
    static constexpr int kStatusTimeouts = 10;   // status check: time-outs
    static constexpr int kNotReady = 51;         // status check: the 51st "not ready" fails it
    static constexpr int kReadRequests = 50;     // the report request
    // in a row after the first block, the count that fails the job
    static constexpr int kBlockNaks = 5;         // bad blocks (after four DLE NAKs) and register NAKs
    static constexpr int kBlockTimeouts = 11;    // block time-outs
    // a sent block sent again
    static constexpr int kSendNaks = 10;
    // bounds of ours
    static constexpr int kBadFirstBlocks = 5;    // the fifth bad first block of a report read fails it
    static constexpr int kSameBlocks = 5;
    static constexpr int kStatusChecks = 50;     // "busy" after a send
    static constexpr int kWaitBlocks = 50;
    // pauses
    static constexpr int kResendTicks = 36;      // 2 seconds before a request goes again after a bad answer
    static constexpr int kRepeatAckTicks = 4;    // before a repeated block of a save is acknowledged
    static constexpr int kAfterEotTicks = 5;     // after a send's DLE EOT, before the status check
    static constexpr int kSaveEndTicks = 5;      // after a save, before its result
    static constexpr int kReadTicks = 182;       // 10,000 ms: a report request and its blocks
    static constexpr int kMaxBlockBytes = 1313;  // records of 1,300 bytes and the frame around them

    using TdmCommBase::TdmCommBase;
    ~TdmCommSam() override;

    void Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port, tCommMachine& machine,
                TCommResultEvent onResult, platform::TickClock& clock) override;
    void LogOn() override;
    void LogOff() override {}
    void GetProgram(tCommItem& item) override;
    void SendProgram(tCommItem& item) override;
    void ReadReport(tCommItem& item) override;
    void StopPackets() override;
    int LongestTimeoutTicks() const override { return kBlockTicks + LineTicks(2 * kMaxBlockBytes); }

    int SendBlockCount = 0;
    quint8 StatusChar = 0;
    int BlockNumber = 0;
    QByteArray OutFrame;
    int adpBlock = -1;

private:
    using Conversation = std::shared_ptr<SamConversation>;
    using Done = std::function<void(bool good)>;

    void begin(const Conversation& c);
    void run(const Conversation& c);
    SamConversation& conv() const { return *m_conv; }
    bool ended() const { return State == PollState::PollDone || State == PollState::PollFailed; }
    void trace(const QString& text) { AddPortLogEntry(text); }

    void beginSave(bool logOn);
    void beginSend();
    // `afterSend`: ready is bit 7 of the status clear; else bits 5 and 4 = 1 and 0.
    void beginStatus(bool afterSend, Done done);
    void beginRead();
    void beginConsolidation(Done done);
    void beginClearFlag(Done done);
    // Runs `sub` and then takes the line back for `owner` in `state` with GotStat or GotErr.
    void resumeAfter(const Conversation& owner, PollState state, const std::function<void(Done)>& sub);
    void readBlock(bool first);
    void storeReport();
    tEcrRptSam4s* samReport() const;
    void addRequestRepeats(SamConversation& c, int naks, int timeouts);

    void receiveFrame(const QByteArray& raw);
    bool sendRequest();
    bool send(const QByteArray& bytes);
    // The request goes again (after `waitTicks`) while the step has re-sends left of
    // `allowed`; false when it has none, the job failed.
    bool repeatRequest(int allowed, int waitTicks = 0);
    // `then` after `ticks`, unless the conversation ended, gave way or left its state meanwhile.
    void pause(int ticks, std::function<void()> then);
    // A bad block, the register's NAK or a time-out after the first block: DLE NAK or DLE
    // ACK, until the count in a row fails the job.
    void blockTrouble(int timerTicks);
    void acknowledgeBlock(int timerTicks);
    bool isNextReportBlock();
    void receiveBlock(bool first);
    void storeProgram();
    bool nextSendBlock();
    void sendBlock();
    void endConversation();
    void endJob(bool logOn, const char* mark);
    bool machineTypeOk();

    Conversation m_conv;
    std::unique_ptr<tCommItem> m_logOnItem;
};

// What tEcrSam4s::CreateCommModule returns for a serial or modem machine.
TdmCommBase* CreateSam4sCommModule(QObject* owner);
