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
//           called it, nor does an RJE refused or unanswered before it (logged only)
//   read    (an in-line system consolidates first: "32-30" -> 0x81) a pause, "20-00" or
//           "20-02" with the report's parameter -> 0x01 -> the report's frames ('C' with the
//           header, 0x04 ..., 'D' or 'E'; the report says when they end) -> into the work
//           file in one run -> stored in binary (StoreReceivedReport) -> the report RJE
//           "32-<print><mode>" (whenever the report has a job code) -> 0x81 and the wait while
//           the register prints -> the status check (sharptcpreportjobs.cpp)
// Every wait runs on the block timer or a counted pause, and every count has its limit: a
// register that stops answering fails the job, never hangs it. A frame that cannot be
// framed, or fails its check, fails the job that waits for it.
//
// One connection a session: the communications window connects before the log-on (once);
// a job that finds the line closed (the register hung up) connects again first, and fails
// with "Error connecting to Register" when it cannot.
//
// An X read not printed at the register (print type 3, mode 0) is followed by its RJE as
// every read with a job code: "32-30", the same command as the consolidation's. That is no
// clash: the consolidation is itself an X job not printed, and neither prints or resets
// anything (an in-line master at most gathers its registers' totals again). Its printed-row
// count is 0, so no print wait follows.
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
    static constexpr int kReadPauseTicks = 54;       // before a read request
    static constexpr int kConsolidationTicks = 91;   // 5,000 ms: the consolidation's answer
    static constexpr int kAfterConsolidationTicks = 36;
    static constexpr int kReportRjePauseTicks = 20;  // before the report RJE
    static constexpr int kCommandResends = 3;        // a save or send command sent again
    static constexpr int kReadResends = 5;           // a read request sent again
    static constexpr int kReportRjeResends = 3;      // the consolidation and the report RJE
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
    void ReadReport(tCommItem& item) override;
    void StopPackets() override;
    // The status check's pause and its reply's wait follow each other without an event.
    int LongestTimeoutTicks() const override { return kStatusPauseTicks + kStatusReplyTicks; }

    int ErrorCode = 0;        // of the last 0x82 frame, or the last status reply
    int RxSeq = -1, RxType = -1;
    int SentRecords = 0;      // records the job's data frames carried (the RJE wait)
    int SatelliteCount = 0;
    // The read in progress: frames received, frames kept for the work file, and the frames
    // the report's end is counted by (0: its last frame ends it).
    int BlocksReceived = 0;
    int BlocksDone = 0;
    int BlocksExpected = 0;
    int PrintedRows = 0;      // rows of the stored poll the register prints after its RJE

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
    void stopOpening();
    void noConnection();
    // A pause of `ticks`, then `then` (through the dispatcher); events meanwhile are dropped.
    void pause(int ticks, std::function<void()> then);
    bool startJob(tCommItem& item);
    QString nakText() const;

    // --- the jobs (sharptcpjobs.cpp)
    void beginSave();
    // The rows a save and a read share after their command: 0x01 and the frames (which may
    // overtake it) for `onFrame`, the command sent again (`resend`) up to `resends` times, a
    // refusal (0x82) and kBlockWaits time-outs between frames (logged `stopped`) failing it.
    void addTransferRows(SharpTcpConversation& c, int resends, std::function<void()> resend,
                         std::function<void()> onFrame, const QString& stopped);
    void storeFrame();
    // The frame that raised GotBlock may join the transfer: a data frame, after the header
    // frame, within kMaxTransferFrames; else false and the job failed (`what` names the
    // transfer in the log) or the event was unexpected.
    bool dataFrameAllowed(const QString& what);
    // The kept frames into the work file in arrival order: the header frame's body at offset
    // 6 (as the decoders read a header), every later frame's data after its four bytes of
    // head; `mark` is logged a frame. False (State PollFailed) when the work file fails.
    bool writeKeptFrames(const QString& mark);
    void replayAndSave();
    void beginSend();
    void prepareSend();
    void sendBurst();
    bool nextDataFrame(QByteArray& frame);
    void dataSent();
    void beginProgramRje(std::function<void()> then);
    // The rows every RJE has: "RJE " logged and `request` sent; once 0x81 takes it, the wait
    // of `waitTicks()` while the register works (PollGood; events pass); a refusal (0x82,
    // logged after `refused`, then "RJE Refused") ends it, a time-out (`timeoutMark`) sends
    // it again up to `resends` times ("RJE Failed" after the last). Its end runs `after`,
    // whatever it found: the job goes on.
    void addRjeRows(SharpTcpConversation& c, std::function<void()> request, std::function<int()> waitTicks,
                    const QString& refused, const QString& timeoutMark, int resends, std::function<void()> after);
    // The wait while the register works after an RJE: one pause below kShortRjeWaitTicks,
    // else "Waiting for register " counting down the seconds left, 18 ticks a step.
    void registerWait(int ticks, std::function<void()> then);
    void countDown(int done, int ticks, std::function<void()> then);
    void beginStatus(std::function<void()> then);
    void statusReply();
    void endJob(bool send, const QString& completeMark = {});

    // --- the report jobs (sharptcpreportjobs.cpp)
    void beginRead();
    bool prepareRead();
    void sendReadRequest();
    void receiveReportFrame();
    bool readComplete() const;
    void saveReport();
    int countPrintedRows();
    void beginConsolidation(const Conversation& read);
    void beginReportRje(std::function<void()> then);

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
    std::unique_ptr<platform::TickTimer> m_pause;
    int m_stream = -1;                         // the packet that takes every byte
    QMetaObject::Connection m_opened, m_openFailed;   // a job waiting for its connection
};

// What a Sharp 600/700 model's tEcr::CreateCommModule returns for a TCP/IP machine.
TdmCommBase* CreateSharpTcpIpCommModule(QObject* owner, std::shared_ptr<SharpModelTables> tables = {});
