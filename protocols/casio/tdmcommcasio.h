#pragma once
// The protocol module of the Casio 6500 on a serial line (8N1; frames of casio6500frames.h).
//   log-on  the enquiry, answered by an acknowledgement;
//   save    the file request, the enquiry, the data request, the first block request and six
//           more, one after each block; the seven blocks go into the work file, the closing
//           frame goes out and the programming object reads the blocks into its table.
// The register gives the PC one file (FILE0004, its PLUs) and takes none; it has no reports.
// A save of a file without the save capability fails before a frame goes out: whatever is
// asked, the register answers with that one file.
//
// Choices where the register's documentation leaves room or contradicts itself, kept here and
// followed by the simulator (tools/simulator/casio6500dialect.h):
//   - An acknowledgement is a frame of 5 or 9 bytes after its length, or any frame with
//     sequence byte 2; so a block needs at least one data byte. A frame of 6 to 8 bytes, or
//     one whose inner length disagrees with its own, is malformed and handled like a frame
//     with a bad check.
//   - Every received frame's check byte is verified. While the PC waits for a block, a bad
//     or malformed frame sends the same block request again; elsewhere it is dropped and the
//     wait goes on.
//   - A frame starts only at AA FD 01: stray bytes before it are dropped (and traced), so they
//     never misalign later frames. A frame cut short is dropped when its wait runs out (and
//     in the block wait the block is asked for again, as for a bad check).
//   - The file request may be answered by an acknowledgement or a block: either brings the
//     enquiry. A block before the data request's acknowledgement is ignored. The closing
//     frame's answer is not awaited: the file is stored once the frame went out, and frames
//     that come between jobs are dropped when the next job starts.
//   - Every wait is bounded by the block timer: 3,500 ms plus a whole frame's time on the
//     line. The waits before the blocks (file request, enquiry, data request) send their
//     frame again on a time-out; the fourth time-out in a row fails the job. The block wait
//     sends nothing on a time-out (a late block must not be stored twice): it waits another
//     second and the timer again; the fifth time-out in a row fails the job.
//   - The log-on sends the enquiry again on each time-out, up to 500 (from 157 when the line
//     shows CTS off; a line that cannot tell counts as on); each wait is a second longer than
//     the one before, but never longer than 10 seconds, so a silent register fails the log-on
//     in about 80 minutes rather than in a day and a half.
//   - The send: the register's command frame for taking a file is not known, so the send
//     fails at once with a message, before its first byte goes out.
//   - A report job fails at once with a message: the register is not polled for reports.
//   - The pauses after each request (5, 10, 20 and 9 ticks) are kept. Frames are handled as
//     soon as they are whole rather than a second later: nothing else waits on that second.
#include "engine/commbase.h"
#include "engine/commconversation.h"
#include "protocols/casio/casio6500frames.h"

#include <QList>
#include <memory>

class Casio6500Conversation : public tCommConversation {
public:
    int retries = 0;      // time-outs in a row before the blocks
    int blockWaits = 0;   // time-outs in a row waiting for a block
    int badFrames = 0;    // bad or malformed frames in a row waiting for a block
};

class TdmCommCasio : public TdmCommBase {
    Q_OBJECT

public:
    static constexpr int kWaitTicks = 64;           // 3,500 ms, the block timer
    static constexpr int kLogOnGrowthTicks = 18;    // the log-on's wait grows a second a try
    static constexpr int kLogOnLongestTicks = 182;  // but stays within 10 seconds
    static constexpr int kLogOnRetries = 500;
    static constexpr int kCtsOffRetries = 157;      // where a log-on without CTS starts counting
    static constexpr int kOpeningTimeouts = 4;      // before the blocks: the fourth fails
    static constexpr int kBlockTimeouts = 5;        // waiting for a block: the fifth fails
    static constexpr int kBadFrames = 5;            // bad blocks in a row: the fifth fails
    static constexpr int kBlockGraceTicks = 18;     // a second more after each block time-out

    using TdmCommBase::TdmCommBase;
    ~TdmCommCasio() override;

    void Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port, tCommMachine& machine,
                TCommResultEvent onResult, platform::TickClock& clock) override;
    void LogOn() override;
    void LogOff() override {}
    void GetProgram(tCommItem& item) override;
    void SendProgram(tCommItem& item) override;
    void ReadReport(tCommItem& item) override;
    void StopPackets() override;
    int LongestTimeoutTicks() const override { return kLogOnLongestTicks + frameTicks(); }

    int BlockIndex = 0;         // block requests after the first sent in this job
    int RetryCount = 0;         // log-on time-outs
    casio6500::Received LastFrame;

private:
    using Conversation = std::shared_ptr<Casio6500Conversation>;

    int frameTicks() const { return LineTicks(casio6500::kHeaderSize + casio6500::kMaxBody); }
    int waitTicks() const { return kWaitTicks + frameTicks(); }
    void trace(const QString& text);
    bool send(const casio6500::Frame& frame);
    void onBytes(const QByteArray& bytes);
    void handleFrames();
    bool dropPartialFrame();

    void begin(const Conversation& c);
    void run(const Conversation& c);
    Casio6500Conversation& conv() const { return *m_conv; }
    void request(const casio6500::Frame& frame, PollState next, int pauseTicks);

    // the log-on
    void sendEnquiry();
    void logOnTimeout();

    // the save
    void addOpeningRows(Casio6500Conversation& c);
    void addBlockRows(Casio6500Conversation& c);
    void openingTimeout(const casio6500::Frame& again, const char* what);
    void storeBlock();
    void badBlock();
    void blockTimeout();
    void storeProgram();
    void endJob(const char* mark);

    Conversation m_conv;
    casio6500::FrameAssembler m_assembler;
    QList<casio6500::Received> m_frames;   // whole frames not yet handled
    int m_stream = -1;
    int m_logOnWait = kWaitTicks;
};

// What the Casio brand's tEcr::CreateCommModule returns.
TdmCommBase* CreateCasio6500CommModule(QObject* owner);
