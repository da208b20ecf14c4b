#pragma once
// The protocol module of Sharp 600 and 700 registers on TCP/IP: binary frames with a length,
// an address octet, a sequence and a type (sharptcpframe.h), cut from the socket by one
// bounded assembler. Programming files travel in binary (transfer mode 2). Each job is made
// of conversations (engine/commconversation.h), each with its own counters:
//   save    "20-00" (or "90-00" for the allocation) -> 0x01 -> the data frames, kept in
//           arrival order ('C' ... 'D'; the allocation is one 'C') -> into the work file in
//           one run -> 0x81 -> stored (StoreReceivedProgram)
//   send    "10-01" ("10-00" for a part) -> 0x01 -> every block of the work file a frame
//           (0x03, 0x04 ..., 'D'), no more at a time than the socket's output buffer takes ->
//           0x01 -> 0x81; an in-line master with automatic download then gets the program
//           RJE ("31-00" with the file code), waits in proportion to the records sent and
//           the satellites, and the status check follows
//   status  a pause, "99-00" -> 0x87 with the status code; it never fails the job that
//           called it (a refused RJE does, after it: rjeEnded)
// Every wait runs on the block timer or a counted pause, and every count has its limit: a
// register that stops answering fails the job, never hangs it. A frame that cannot be
// framed, or fails its check, fails the job that waits for it.
//
// One connection a session: the communications window connects before the log-on; a job
// that finds the line closed (the register hung up) connects again first.
#include "protocols/sharp/sharptcpframe.h"
#include "protocols/sharp/tdmcommsharpbase.h"
#include "engine/commconversation.h"
#include "platform/line/ticktimer.h"

#include <QList>
#include <functional>
#include <memory>

class SharpTcpConversation : public tCommConversation {
public:
    int retries = 0;    // the command sent again (RetryCount)
    int timeouts = 0;   // time-outs while blocks or an answer are awaited (TimeoutCount)
};

class TdmCommSharpTcpIp : public TdmCommSharpBase {
    Q_OBJECT

public:
    static constexpr int kBlockTicks = 64;           // 3500 ms: a command's answer, the next frame
    static constexpr int kStatusReplyTicks = 182;    // 10,000 ms: the status reply
    static constexpr int kStatusPauseTicks = 154;    // before the status request
    static constexpr int kRjePauseTicks = 60;        // after the data, before the program RJE
    static constexpr int kRjeRestTicks = 91;         // after the RJE ...
    static constexpr int kStatusAfterRjeTicks = 54;  // ... and then before the status check
    static constexpr int kCountdownTicks = 18;       // a step of "Waiting for register "
    static constexpr int kShortRjeWaitTicks = 55;    // shorter waits go without a countdown
    static constexpr int kCommandResends = 3;        // a save or send command sent again
    static constexpr int kRjeResends = 1;
    static constexpr int kBlockWaits = 4;            // time-outs while frames are awaited
    static constexpr int kMaxTransferFrames = 65536; // frames of one received file
    static constexpr qint64 kOutputBuffer = 16384;   // the socket's output buffer ...
    static constexpr qint64 kOutputRoom = 3000;      // ... and the room a waiting frame needs

    using TdmCommSharpBase::TdmCommSharpBase;
    ~TdmCommSharpTcpIp() override;

    void Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port, tCommMachine& machine,
                TCommResultEvent onResult, platform::TickClock& clock) override;
    void LogOn() override;
    void LogOff() override {}
    void GetProgram(tCommItem& item) override;
    void SendProgram(tCommItem& item) override;
    // Report reading over TCP/IP is not built: the job fails at once, saying so.
    void ReadReport(tCommItem& item) override;
    void StopPackets() override;
    // The status check's pause and its reply's wait follow each other without an event.
    int LongestTimeoutTicks() const override { return kStatusPauseTicks + kStatusReplyTicks; }

    int ErrorCode = 0;        // of the last 0x82 frame, or the last status reply
    int RxSeq = -1, RxType = -1;
    int SentRecords = 0;      // records the job's data frames carried (the RJE wait)
    int SatelliteCount = 0;

private:
    using Conversation = std::shared_ptr<SharpTcpConversation>;
    Conversation conversation(const char* label);
    void begin(const Conversation& c);
    void run(const Conversation& c);
    SharpTcpConversation& conv() const { return *m_conv; }
    bool ended() const { return State == PollState::PollDone || State == PollState::PollFailed; }

    // --- the line
    void onBytes(const QByteArray& bytes);
    void onFrame(const sharp::tcp::Frame& frame);
    void badFrame(const QString& fault);
    void sendFrame(const QByteArray& frame);
    void sendCommand(const sharp::Request& request);
    void sendEmptyAck();
    // Runs `then` once the line is open: at once, or after connecting again.
    void withOpenLine(std::function<void()> then);
    void noConnection();
    // A pause of `ticks`, then `then` (through the dispatcher); events meanwhile are dropped.
    void pause(int ticks, std::function<void()> then);
    bool startJob(tCommItem& item);
    QString nakText() const;

    // --- the jobs (sharptcpjobs.cpp)
    void beginSave();
    void storeFrame();
    void replayAndSave();
    void beginSend();
    void prepareSend();
    void sendBurst();
    bool nextDataFrame(QByteArray& frame);
    void dataSent();
    void beginProgramRje(std::function<void()> then);
    void rjeWait(int left, std::function<void()> then);
    void beginStatus(std::function<void()> then);
    void statusReply();
    void endJob(bool send);

    Conversation m_conv;
    sharp::tcp::FrameAssembler m_frames;
    sharp::tcp::Frame m_frame;                 // the frame that raised the current event
    quint8 m_address = 0;
    quint8 m_frameSeq = 0;
    QList<sharp::tcp::Frame> m_stored;         // a save's data frames, in arrival order
    bool m_firstSeen = false;
    int m_blockTotal = 0;
    int m_framesSent = 0;
    QByteArray m_waitingFrame;                 // a data frame waiting for room on the socket
    bool m_waitOutBuffer = false;
    quint64 m_burstJob = 0;                    // the job whose burst waits for room
    bool m_waiting = false;                    // a pause runs
    bool m_rjeFailed = false;
    std::unique_ptr<platform::TickTimer> m_pause;
    int m_stream = -1;                         // the packet that takes every byte
};

// What a Sharp 600/700 model's tEcr::CreateCommModule returns for a TCP/IP machine.
TdmCommBase* CreateSharpTcpIpCommModule(QObject* owner, std::shared_ptr<SharpModelTables> tables = {});
