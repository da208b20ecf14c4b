#pragma once
// The protocol module of the TEC 1595 over TCP/IP: byte messages (tecmessages.h) on the
// socket the communications window opens. The save and the send of a programming file are
// conversations (engine/commconversation.h), each with its own counters:
//   save  program request -> replies, each acknowledged, until the records reach the total
//         the first one announced -> stored (StoreReceivedProgram)
//   send  opening frame -> answer -> every data frame at once -> answer -> a next-terminal
//         frame for each further terminal, each answered -> closing frame -> answer
//   read  status request -> answer -> report request -> answer -> the report's replies,
//         each acknowledged, to the one marked "E" -> stored (StoreReceivedReport); a Z or V
//         reading then sends the clear (after storing, so a failed store clears nothing)
//         and waits for its answer. Over several terminals (RegisterType 1) each terminal
//         is a pass of its own after a next-terminal request, then (ConsolidateType 1) the
//         consolidation ("DGE800"), each with its own AllPolls row; with floating cashiers
//         chosen each cashier is a pass that starts from the status request. With
//         ConsolidateType 2 the register gathers the terminals itself (next-terminal
//         requests answered without data) and one pass reads the consolidation.
// Replies are framed by their length word (one packet sized by it); an error reply is looked
// up in the register's error table: a known code fails the job with its text, an unknown one
// repeats the request within the same count as the time-outs. Every wait arms the block
// timer, and every count has its limit; an error or silence after the data of a send fails
// it (nothing is stamped).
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
    int terminalsLeft = 0;  // terminals still to take the file (send)
    int replies = 0;        // replies of the pass received (read)
    int pollValue = 0;      // the terminal value of the pass's AllPolls row (read)
    bool consolidate = false;   // a consolidation pass is still to come (read)
    bool gathering = false;     // ConsolidateType 2: the register gathers the terminals (read)
    int gatherLeft = 0;         // next-terminal requests due before the last one; -1: its answer awaited
    QList<int> cashiers;        // the floating cashiers still to read, each a pass (read)
    std::function<void()> request;   // what a repeat sends (read: the pass's request)
};

class TdmCommTec1595 : public TdmCommBase {
    Q_OBJECT

public:
    static constexpr int kSaveTicks = 64;       // 3500 ms
    static constexpr int kRequestTries = 4;     // the opening request, sent again after silence
    static constexpr int kSaveWaits = 6;        // time-outs and repeats of a save together
    static constexpr int kReadTicks = 55;       // 3000 ms
    static constexpr int kReportWaits = 5;      // time-outs (and refusals) in a row while a report comes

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
    void mark(const QString& text);
    void resetFraming();
    void send(const QByteArray& message);
    void sendRequestAgain(const std::function<void()>& sendRequest, int limit);
    // An error reply: a known code fails the job with its text; an unknown one repeats the
    // request while the count allows.
    void errorReply(const std::function<void()>& sendRequest, int limit);
    void takeSaveReply();
    void sendData();
    void beginRead();
    void takeReportReply();
    // The register's answer while it gathers the terminals: the next next-terminal request, or
    // after the last one's answer (block 1 of the reading) the consolidation request.
    void gatherNext();
    // Sends the request `build` makes with the next counter, which a repeat sends again, and
    // awaits its answer in `awaiting`.
    void ask(const std::function<QByteArray(int)>& build, PollState awaiting);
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
    int m_blockTotal = 0;      // blocks of the work file of a send
    QList<QByteArray> m_sendBlocks;   // its blocks
    int m_sendTotal = 0;              // the records they hold
};
