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
//
// Every state that waits has the block timer running, at least as long as the longest block
// takes on the line at its speed; every repeat is counted and bounded.
#include "engine/commbase.h"
#include "engine/commconversation.h"
#include "protocols/sam4s/samfaces.h"
#include "protocols/sam4s/samframe.h"

#include <memory>

class tEcrPrg;

class SamConversation : public tCommConversation {
public:
    sam4s::Request request;
    int repeats = 0;          // the request sent again
    int naks = 0;             // NAKs and time-outs of a block
    int sameBlock = 0;        // the same block received again, in a row
    int lastBlock = -1;       // number of the last block stored
    int statusChecks = 0;     // "busy" answers to the status check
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
    static constexpr int kRequestRepeats = 10;
    static constexpr int kReceiveNaks = 3;
    static constexpr int kReceiveTimeouts = 4;
    static constexpr int kBlockNaks = 5;
    static constexpr int kBlockTimeouts = 11;
    static constexpr int kSendNaks = 10;
    static constexpr int kSameBlocks = 5;
    static constexpr int kStatusChecks = 50;
    static constexpr int kReadTicks = 182;       // 10,000 ms: a report request and its blocks
    static constexpr int kReadRequests = 50;     // the report request repeated, wait blocks included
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
    bool repeatRequest(int limit);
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
