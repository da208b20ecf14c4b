#pragma once
// The protocol module of the TEC 1595 over TCP/IP: byte messages (tecmessages.h) on the
// socket the communications window opens. The save and the send of a programming file are
// conversations (engine/commconversation.h), each with its own counters:
//   save  program request -> replies, each acknowledged, until the records reach the total
//         the first one announced -> stored (StoreReceivedProgram)
//   send  opening frame -> answer -> the data frames, a tick apart (five ticks after every
//         tenth while more than 100 blocks remain), unanswered but the last -> answer -> a
//         next-terminal frame for each further terminal, each answered -> closing frame ->
//         answer
//   read  status request -> answer -> report request -> answer -> the report's replies,
//         each acknowledged, to the one marked "E" -> stored (StoreReceivedReport); a Z or V
//         reading then sends the clear, serves what comes for four ticks and acknowledges.
//         Over several terminals (RegisterType 1) each terminal is a pass of its own after a
//         next-terminal request, then (ConsolidateType 1) the consolidation ("DGE800"), each
//         with its own AllPolls row; with floating cashiers chosen each cashier is a pass
//         that starts from the status request. With ConsolidateType 2 the register gathers
//         the terminals itself (next-terminal requests answered without data) and one pass
//         reads the consolidation.
//
// Replies are framed by their length word (one packet sized by it). The register answers
// with the command bytes and digits of the message it answers, so a reply is taken only when
// they are those of a request the job awaits (a report's data carry those of the request that
// began the pass; a consolidation's may carry the report request's too); any other (a late
// answer of an earlier job or request) is dropped and logged. The counter of a reply is never
// looked at: the register's documents do not fix what a register puts in its later blocks,
// and a register that numbers its own reply blocks must be understood. A job starts by
// dropping what is left on the line.
//
// The counter of our messages follows the register's conversation: a read starts at 1 (status request and
// report request both carry 0001), adds one for each answer and each data reply taken, a
// next-terminal or consolidation request carries it as it stands, and the clear sets it back
// to 1. A send's frames count from 1 after the opening frame's answer; its closing frame
// carries 1. The save's request keeps its fixed "0001".
//
// Counts and waits, and where the register's documents leave a choice:
//   - an error reply is looked up in the register's error table: in a save, a send's opening
//     and a read's requests after the status request a known code fails the job with its
//     text and an unknown one repeats the request, counted with the time-outs (the documents
//     repeat it without a count: never ending);
//   - the status request is sent again after a time-out or any error reply (its text logged)
//     while the read's repeat count is below 4, so a fifth silence or refusal fails the read;
//     the documents' summary speaks of three repeats for every opening request, their table
//     of four for the read, which is followed. The count runs over the whole read (a
//     cashier pass starts it anew), as the documents keep it;
//   - a report or consolidation request that goes unanswered is sent again within the read's
//     count, as the documents' time-out does. A next-terminal request is not: a second one
//     would move the register on once more and put the next terminal's reading under this
//     one's pass, so its answer is awaited on within the same count (a late one is taken).
//     When the count runs out the pass fails, naming its terminal, and stores nothing;
//   - while a report arrives, five time-outs in a row fail the job; error replies then are
//     passed over, at most five in a row (the documents pass them over without end);
//   - the clear after a Z reading is not awaited: its answer (if any comes) is taken in the
//     four ticks after it, then it is acknowledged; silence does not fail the job. A refused
//     clear fails it with the register's text, the reading being stored: the register was
//     not reset. An answer later than the four ticks looks like the answer to the next
//     request (both carry the same command bytes) and may be taken as it; it holds no records, so no reading
//     lands anywhere but in its own pass. The reading is stored before the clear goes out
//     (the documents clear first): a store that failed after a clear would leave the reading
//     nowhere;
//   - ConsolidateType 2: the answer to the last next-terminal request is awaited and kept
//     as block 1 rather than raced by a fixed pause of two ticks (tecmessages.h);
//   - an error reply or silence after the data of a send fails it (nothing is stamped).
// Every wait is bounded (the block timer, or a pause of its own length), and every count has
// its limit.
#include "engine/commbase.h"
#include "engine/commconversation.h"
#include "protocols/tec/tecfaces.h"
#include "protocols/tec/tecmessages.h"

#include <functional>
#include <memory>

// True from the start of a send to the end of its first step; the TEC Link-PLU file packs
// fewer records a block while it is set.
extern bool TecSendingFlag;

class TecConversation : public tCommConversation {
public:
    int retries = 0;        // repeats and time-outs of the opening request (and of a save's replies)
    int records = 0;        // records received (save)
    int total = 0;          // records the register announced (save)
    int terminalsLeft = 0;  // terminals still to take the file (send) or to be read (read)
    int frame = 0;          // the data frame to send next, from 0 (send)
    int replies = 0;        // replies of the pass received (read)
    int timeouts = 0;       // time-outs in a row while the report comes (read)
    int refusals = 0;       // error replies in a row while the report comes (read)
    int pollValue = 0;      // the terminal value of the pass's AllPolls row (read)
    QList<int> terminals;   // the terminals the reading's map selects (read)
    int pass = 0;           // the one of them being read (read)
    bool clearAnswered = false;   // the clear after a Z reading was answered (read)
    bool consolidate = false;   // a consolidation pass is still to come (read)
    bool gathering = false;     // ConsolidateType 2: the register gathers the terminals (read)
    bool gatherEachPass = false;   // ... anew for each cashier's pass
    int gatherLeft = 0;         // next-terminal requests due before the last one; -1: its answer awaited
    QList<int> cashiers;        // the floating cashiers still to read, each a pass (read)
    std::function<void()> request;   // what a repeat sends (read: the pass's request)
    bool requestRepeats = false;     // ... after silence too (not a next-terminal request)
    QByteArray reportCommand;        // the report request's head up to its command bytes and digits (read)
};

class TdmCommTec1595 : public TdmCommBase {
    Q_OBJECT

public:
    static constexpr int kSaveTicks = 64;       // 3500 ms
    static constexpr int kRequestTries = 4;     // a save's or send's tries of its opening request; a read's repeats
    static constexpr int kFrameGapTicks = 1;    // between two data frames of a send
    static constexpr int kBreatherTicks = 4;    // more after every tenth while more than 100 blocks remain
    static constexpr int kClearTicks = 4;       // the register's time to answer the clear
    static constexpr int kSaveWaits = 6;        // time-outs and repeats of a save together
    static constexpr int kReadTicks = 55;       // 3000 ms
    static constexpr int kReportWaits = 5;      // time-outs (or refusals) in a row while a report comes

    using TdmCommBase::TdmCommBase;
    ~TdmCommTec1595() override;

    void Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port, tCommMachine& machine,
                TCommResultEvent onResult, platform::TickClock& clock) override;
    // The window has opened the socket: the log-on is done.
    void LogOn() override;
    void LogOff() override {}
    void GetProgram(tCommItem& item) override;
    void SendProgram(tCommItem& item) override;
    void ReadReport(tCommItem& item) override;
    void StopPackets() override;

    // The time the messages carry (the system's unless a test sets one).
    void SetMessageClock(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    using Conversation = std::shared_ptr<TecConversation>;
    Conversation conversation(const char* label);
    void run();
    TecConversation& conv() const { return *m_conv; }

    void beginSave();
    void beginSend();
    void onReply(const QByteArray& bytes);
    // Sends `message` as the request whose answer is awaited from now on / as one more.
    void ask(const QByteArray& message);
    void askAlso(const QByteArray& message);
    bool awaited(const tec::Reply& reply) const;
    void mark(const QString& text);
    void resetFraming();
    void send(const QByteArray& message);
    void sendRequestAgain(const std::function<void()>& sendRequest, int limit);
    // An error reply: a known code fails the job with its text; an unknown one repeats the
    // request while the count allows.
    void errorReply(const std::function<void()>& sendRequest, int limit);
    static QString unknownCode(const tec::Reply& reply);
    void takeSaveReply();
    void sendData();
    void sendNextFrame();
    void beginRead();
    // The read's rows; `reportRequest` sends the pass's report request.
    void addReadTransitions(const std::function<void()>& reportRequest);
    void sendStatusRequest();
    // A reply or silence of the register while a request of the read is awaited.
    void passRequestRefused();
    void passRequestUnanswered();
    void takeReportReply();
    void reportTimedOut();
    void reportStopped();
    void clearReading();
    // "terminal 3", "cashier 5", "the consolidation": whose reading the pass holds.
    QString passName() const;
    // The register's answer while it gathers the terminals: the next next-terminal request, or
    // after the last one's answer (block 1 of the reading) the consolidation request.
    void gatherNext();
    // Sends the request `build` makes with the counter as it stands, which a repeat after a
    // refusal (and, when it `repeats`, after silence) sends again, and awaits its answer in
    // `awaiting`, or a reply with the command bytes `alsoAwaited`.
    void askPass(const std::function<QByteArray(int)>& build, PollState awaiting, bool repeats,
                 const QByteArray& alsoAwaited = {});
    void askConsolidation(PollState awaiting);
    std::function<QByteArray(int)> nextTerminalRequest() const;
    // After a pass is stored: the next terminal, the consolidation, or the end.
    void nextPass();
    tEcrPrgTEC1595& tecPrg() const;
    tec::TerminalMap terminalMap() const;
    int recordsOf(const QByteArray& block) const;
    QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTime(); }

    Conversation m_conv;
    std::function<QDateTime()> m_now;
    int m_reply = -1;          // the packet of the replies
    tec::ReplyFramer m_framer;
    int m_counter = 1;         // the counter of the next message
    QList<QByteArray> m_awaited;   // the heads of the requests whose answer is awaited
    int m_blockTotal = 0;      // blocks of the work file of a send
    QList<QByteArray> m_sendBlocks;   // its blocks
    int m_sendTotal = 0;              // the records they hold
};
