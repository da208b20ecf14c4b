#pragma once
// The protocol module of Sharp registers on a direct serial line or a modem: 7 data bits,
// odd parity, command frames with a sequence digit and two check characters, a log-on
// frame per conversation. Each sub-procedure is a conversation of its own - the status
// check (also the log-on), the program save and send, the program RJE, the report read, the
// consolidation and the report RJE - with its own counters, a table of transitions in one
// shape (engine/commconversation.h) and an end that hands the line back to whoever began
// it. What a command carries is a value of the file or report (sharprequests.h).
//
// Every state that waits has the block timer running: a step that ignores an event re-arms
// it, so no conversation can wait for ever, and every retry count has its limit.
#include "platform/line/ticktimer.h"
#include "protocols/sharp/sharpconversation.h"
#include "protocols/sharp/sharpfaces.h"
#include "protocols/sharp/sharprequests.h"
#include "protocols/sharp/tdmcommsharpbase.h"

#include <array>
#include <memory>


class TdmCommSharp : public TdmCommSharpBase {
    Q_OBJECT

public:
    static constexpr int kBlockTicks = 64;        // 3500 ms
    static constexpr int kBlockPacketTicks = 32000;
    static constexpr int kEventTicks = 100;
    static constexpr int kNakPauseTicks = 18;
    static constexpr int kRjePauseTicks = 20;
    static constexpr int kMaxNaks = 4;
    static constexpr int kMaxEnqs = 4;            // ENQ polls answered in a row without a block
    static constexpr int kMaxRepeats = 4;         // a block the register sends again, acknowledged again
    static constexpr int kCommandRepeats = 1;     // a refused or unanswered command goes once more
    static constexpr int kLogOnRetries = 500;
    static constexpr int kCtsOffRetries = 157;

    using TdmCommSharpBase::TdmCommSharpBase;
    ~TdmCommSharp() override;

    void Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port, tCommMachine& machine,
                TCommResultEvent onResult, platform::TickClock& clock) override;
    void LogOn() override;
    void LogOff() override {}
    void GetProgram(tCommItem& item) override;
    void SendProgram(tCommItem& item) override;
    void ReadReport(tCommItem& item) override;
    void StopPackets() override;
    int LongestTimeoutTicks() const override { return kDropWaitTicks + BlockWaitTicks() + kNakPauseTicks; }
    // The wait for a block the register sends: the block timer plus the time the longest block
    // takes on the line at its speed (7 data bits, parity and two framing bits a byte).
    int BlockWaitTicks() const { return kBlockTicks + m_blockLineTicks; }

    // Labels of the 32 in-line register positions in the error lines.
    static std::array<QString, 32>& RegisterLabels();
    // Text of an in-line register's error code ("Unknown" for codes not listed).
    static QString InlineErrorText(int code);

    void SendCommand(const QByteArray& cmd, const QByteArray& sub, const QByteArray& f1 = {},
                     const QByteArray& f2 = {}, const QByteArray& f3 = {}, const QByteArray& f4 = {},
                     const QByteArray& f5 = {});
    void SendLogOnFrame(int machineNumber);
    void SendFrame(const QByteArray& text);
    void NakRetry();
    QString PadRequestParam(const QString& text) const;
    bool NextSendBlock();

    int StatusCode1 = 0;
    int StatusCode2 = 0;
    int SendBlockCount = 0;
    QByteArray SendFrameText;
    bool ReportJob = false;
    int adpBlock = -1;
    int adpEnq = -1;

private:
    // One conversation with the register (sharpconversation.h): the running one gets the
    // events; each has its own counters.
    using Conversation = std::shared_ptr<SharpConversation>;
    using Done = std::function<void(bool good)>;
    Conversation conversation(const char* label, bool pump = true);
    // Makes `c` the running conversation in `state` and hands it InitMsg; also how a
    // conversation that handed the line to another one takes it back.
    void begin(const Conversation& c, PollState state);
    void run(const Conversation& c);
    SharpConversation& conv() const { return *m_conv; }
    void again() { CallStep(); }
    void restart();

    // the shared rows: the log-on, and the answer of a command that closes a conversation
    enum class LineErrorIs { Ignored, Unexpected, Retried };
    void addLogOnRows(SharpConversation& c, LineErrorIs lineError, std::function<void()> sendCommand);
    void addClosingRows(SharpConversation& c, const char* missMark);
    void addCommandRepeatRow(SharpConversation& c, std::vector<PollMsg> on, PollState restartAt);

    // the conversations
    void beginStatus(bool afterConsolidation, Done done);
    void beginSave();
    void beginSend();
    void beginProgramRje(std::function<void()> then);
    void beginRead();
    void beginReadConversation(PollState state);
    void beginConsolidation();
    void beginReportRje(std::function<void()> then);
    void statusBlock(bool afterConsolidation);
    void judgeRefusedSave();
    void lastBlockSent();

    void enter(const char* label, bool pump);
    void startJob(std::function<void()> start);
    // Counts one more in `count`: false past `limit`, and the conversation has failed
    // (`failure` logged).
    bool within(int& count, int limit, const QString& failure = {});
    bool retryWithin(int limit);   // a log-on frame repeated
    void showLogOnTry(int from = 0);
    // The command was refused or not answered: true when it may go once more (after a new
    // log-on); else the conversation has failed.
    bool commandRepeatAllowed();
    void acknowledged();
    void sendRequest(const sharp::Request& request);
    bool receiveFile(int markAt, bool traceMarks);
    bool ended() const { return State == PollState::PollDone || State == PollState::PollFailed; }
    void commandAcknowledged();
    void endConversation();
    bool storeBlock(int markAt);
    void storeNewBlock(int markAt);
    bool repeatAllowed();
    void answerEnq();
    void rjeEnded();
    void sendDataBlock();
    void rearmIfWaiting();
    void startConversation();
    void receiveBlock(const QByteArray& packet);
    void acknowledgeBlock();
    void enableReceive();
    void endJob(const char* doneMark, bool send);
    void wait(int ticks, std::function<void()> then);
    void saveProgram();
    void saveReport();

    Conversation m_conv;
    quint64 m_runs = 0;           // steps run; a step that ran another one leaves the end to it
    bool m_nakPending = false;    // a NAK waits for its pause to end; a block cancels it
    int m_blockLineTicks = 0;
};

// What a Sharp model's tEcr::CreateCommModule returns for a serial or modem machine; the
// 600/700 models pass the tables of their SRV, allocation and in-line files.
TdmCommBase* CreateSharpCommModule(QObject* owner, std::shared_ptr<SharpModelTables> tables = {});
