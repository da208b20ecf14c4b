#pragma once
// The base of every register family's protocol module. A module is a state machine: its
// packets and its block timer deliver events (PollMsg) to the current step, a member the
// module points at whichever state procedure comes next. The base owns the packets, the
// timer, the job dispatch, the single result each log-on and job reports to the session,
// the log lines of the communications window, the block work file and the PLU-sale
// preparation before a PLU send.
//
// A family derives its module, creates it in its tEcr::CreateCommModule, and
//   - overrides Create (calling the base first) to add its packets (AddEventPacket,
//     AddPacket) and set its parity;
//   - provides LogOn and LogOff, and overrides SendProgram, GetProgram and ReadReport;
//   - moves through its protocol by assigning Step, sending with SendBytes, arming the
//     block timer, and ends every log-on and job with ReportResult;
//   - keeps each sub-procedure as a conversation of transitions (commconversation.h) and
//     stores what it received with StoreReceivedProgram / StoreReceivedReport.
//
// Every event reaches the step through one dispatcher: an exception out of a step (or out
// of the start of a job) is caught there, logged, the timer stops and the job fails; Qt's
// event loop never sees it. An event that arrives while a step runs (a step that lets
// events through, as a progress window does) waits until that step has returned.
#include "engine/commcodes.h"
#include "engine/commconversation.h"
#include "engine/workfile.h"
#include "platform/clock/tickclock.h"
#include "platform/clock/wallclock.h"
#include "platform/line/packetreader.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <deque>
#include <functional>
#include <memory>

namespace platform {
class Line;
class Table;
class TickTimer;
}
class IProgress;
class tCommItem;
class tCommLog;
class tEcrPrg;
class tCommMachine;
class tEcrPrg;

// Bytes the line would not take: the line dropped or refused them.
class ECommLineError : public std::runtime_error {
public:
    explicit ECommLineError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class TdmCommBase : public QObject {
    Q_OBJECT

public:
    using TCommStep = std::function<void()>;
    // Receives the CommResult codes; bound to the session's result callback.
    using TCommResultEvent = std::function<void(int code)>;

    // A watchdog allowance for a module that has armed no time-out yet.
    static constexpr int kDefaultLongestTimeoutTicks = 182;   // 10 seconds

    explicit TdmCommBase(QObject* owner = nullptr);
    ~TdmCommBase() override;

    // The initialising step after tEcr::CreateCommModule made the module: keeps its
    // arguments, readies the packets and the block timer on `port`, sets the baud rate
    // from the machine and 8 data bits, and Step becomes IdleStep. Descendants call it
    // first, then add their packets and set their parity. All objects must outlive the
    // module.
    virtual void Create(tCommLog& logMemo, int spare, quint8 registerIndex, platform::Line& port,
                        tCommMachine& machine, TCommResultEvent onResult,
                        platform::TickClock& clock = platform::SystemTickClock::instance());

    // --- what the session and the window call -------------------------------------------------
    // Starts job `item` by its ActionType: 1 SendProgram, 2 GetProgram, 3 ReadReport. The
    // result arrives later through OnResult. Another ActionType starts nothing and fails
    // the job at once, so the session never waits for a job that never began; so do a
    // send of a file whose capabilities lack kCapSend and a save of one lacking kCapSave,
    // before any byte goes out.
    virtual void RunJob(tCommItem& item);
    // Starts the log-on (LogOn) with the same guard as a job; the window calls it once the
    // line is open.
    void StartLogOn();
    // Hands `code` to the current step (the window's line errors: CommErr).
    void FireEvent(PollMsg code);
    // Cancel: the running log-on or job is abandoned; its step becomes IdleStep, the
    // timer stops, and a result it would still report is dropped.
    void ResetStep();
    void IdleStep() {}
    // The session is over (the window closes the line): the work file keeps nothing of what
    // went to or came from the register. The module's end does the same.
    void ClearWorkFile();

    // True while a step runs: a step may take long (storing a large report) and let events
    // through meanwhile; it is busy, not silent.
    bool InStep() const { return m_dispatching; }

    // The port number of a TCP/IP register; 0 for families without TCP/IP.
    virtual quint16 TcpPort() const { return 0; }
    // The longest time-out the module arms: the session's watchdog fails a log-on or job
    // that sees no event for longer. The base answers the longest armed so far, at least
    // kDefaultLongestTimeoutTicks; a family whose waits are longer says so.
    virtual int LongestTimeoutTicks() const;
    // Ticks `bytes` take on a line of `baud` (ten bits a byte), rounded up.
    static int LineTicksFor(int bytes, int baud);
    // The same on the module's own line at its speed.
    int LineTicks(int bytes) const;
    // The pause of LineDropCheck: five seconds.
    static constexpr int kDropWaitTicks = 91;

    // --- the jobs -----------------------------------------------------------------------------
    virtual void GetProgram(tCommItem& item);
    virtual void SendProgram(tCommItem& item);
    virtual void ReadReport(tCommItem& item);
    virtual void LogOn() = 0;
    virtual void LogOff() = 0;
    // Mutes the EOT, ACK and NAK packets (until enabled again), disables every packet and
    // stops the block timer.
    virtual void StopPackets();

    // Before a PLU send: scheduled PLU sales applied to the table to use (see the .cpp).
    virtual void ApplyPluSales(const QString& prgName);
    // The date and time the PLU sales are measured against (the system's unless a test sets one).
    void SetWallClock(const platform::WallClock& clock) { m_wallClock = &clock; }
    // `Changed` := `DtModified` later than the file's last send, on every row.
    virtual void MarkChangedRecords(const QString& prgName);
    // `value` in decimal, "0"-padded in front to `width` characters; longer stays whole.
    virtual void ZeroPad(int value, int width, QString& s);

    // --- log lines ----------------------------------------------------------------------------
    void AddLog(const QString& text);                   // "<time> <text>"
    void AddLogEx(const QString& text, bool blank);     // and an empty line when `blank`
    void AppendLog(const QString& text);                // onto the last line
    // An entry in the port's own event log (kept while monitoring is on); nothing is sent.
    void AddPortLogEntry(const QString& text);

    // --- state --------------------------------------------------------------------------------
    tCommMachine* CurMachine = nullptr;
    platform::Line* Port = nullptr;
    tCommItem* PrgItem = nullptr;     // set by a family's GetProgram / SendProgram
    tCommItem* RptItem = nullptr;     // set by a family's ReadReport
    TCommStep Step;
    tCommLog* LogMemo = nullptr;
    int Spare = 0;
    quint8 RegisterIndex = 0;
    QByteArray WorkBlock;             // kMaxBlockLength bytes
    int WorkBlockLen = 0;
    int WorkBlockCount = 0;
    std::unique_ptr<tWorkFile> WorkFile;   // made by Create; emptied by ClearWorkFile
    PollMsg Msg = PollMsg::InitMsg;
    PollState State = PollState::PollInit;
    QByteArray LastPacket;            // the bytes of the packet that raised the current event
    TCommResultEvent OnResult;
    // The table a send works on ("tblToUse"), in the data folder of "Polling".
    std::unique_ptr<platform::Table> tblToUse;

    int adpEOT = -1;                  // packet ids; descendants add them with AddEventPacket
    int adpAck = -1;
    int adpNak = -1;

signals:
    // Stretches the user must not interrupt begin and end: the window disables and enables
    // its Cancel buttons.
    void commBusy();
    void commIdle();
    // The module armed a time-out (it moved on to a new wait): the session's watchdog starts
    // over. Events alone do not count: a line that keeps sending what no state wants must
    // not keep a dead job alive.
    void activity();

protected:
    // --- packets ------------------------------------------------------------------------------
    // A packet whose bytes go to `onPacket` (and time-out to `onTimeout`) through the
    // dispatcher; returns its id.
    int AddPacket(const platform::PacketSpec& spec, std::function<void(const QByteArray&)> onPacket,
                  std::function<void()> onTimeout = {});
    // A packet that stores its bytes in LastPacket and hands `code` to the step.
    int AddEventPacket(const platform::PacketSpec& spec, PollMsg code);
    void EnablePacket(int id);   // also ends a mute by StopPackets
    void DisablePacket(int id);
    platform::PacketReader& Packets();

    // --- the block timer: fires TimeOut every `ticks` until stopped ---------------------------
    void StartBlockTimer(int ticks);
    void StopBlockTimer();
    bool BlockTimerActive() const;

    // --- the line -----------------------------------------------------------------------------
    // Sends `bytes`; ECommLineError when the line does not take them (the job then fails).
    void SendBytes(QByteArrayView bytes);

    // --- results ------------------------------------------------------------------------------
    // Ends the running log-on or job with `code`: the timer stops, Step becomes IdleStep and
    // the session hears the code once, after the current event. A second result for the
    // same log-on or job is dropped with a port log entry.
    void ReportResult(CommResult code);
    // Logs `reason` and ends the running log-on or job as failed.
    void FailJob(const QString& reason);
    // A step that got an event its state does not expect: "Unexpected Message <name>" on
    // the log; the state stays as it was.
    void UnexpectedMessage();
    // A register that does not answer is tried again and again (a Sharp log-on up to 500
    // times, half an hour): each try is shown through the progress service ("No answer from
    // the register, try n of 500") until an answer comes, the log-on or job ends or is
    // cancelled.
    void ShowNoAnswer(int attempt, int attempts);
    void EndNoAnswer();
    // --- pauses and the line's own state --------------------------------------------------------
    // A prescribed pause: the block timer stops, and `then` runs through the dispatcher after
    // `ticks`, unless the job ended or was cancelled meanwhile (a line a dropped-line pause
    // closed is opened again all the same). One pause at a time.
    void WaitTicks(int ticks, std::function<void()> then);
    bool Waiting() const { return m_waiting; }
    void StopWait();
    // The line's CTS is known to be off (a line that cannot tell counts as on).
    bool CtsOff() const;
    // The check before a job: when CTS is off, "Register Has Dropped Comm", the line closed
    // for five seconds, opened again, its CTS, DSR and DCD shown on the window's status line,
    // and then `then`. False (nothing done) while CTS is on.
    bool LineDropCheck(std::function<void()> then);
    // Opens the line again and runs `then` through the dispatcher once it is open or could
    // not be opened (the reason logged); nothing when the job ended meanwhile.
    void ReopenLine(std::function<void()> then);

    // Whether a log-on or job is still waiting for its result.
    // Changes when a job or log-on starts and when it is reset (Cancel): a continuation
    // that carries an old value belongs to a job that is over.
    quint64 JobSerial() const { return m_serial; }
    bool AwaitingResult() const { return m_awaiting; }

    void PostCommBusy() { emit commBusy(); }
    void PostCommIdle() { emit commIdle(); }

    // --- the block work file ------------------------------------------------------------------
    // Copies `block` into WorkBlock / WorkBlockLen; EWorkFileError past kMaxBlockLength.
    void SetWorkBlock(const QByteArray& block);
    // Creates the work file anew with WorkBlock as its first block (count 0 until finish).
    void CreateWorkFile();
    void AppendWorkBlock();
    // Writes WorkBlockCount as the count; the file stays open for its reader.
    void FinishWorkFile();

    // Points tblToUse at table `name` in the data folder of "Polling" (not opened).
    void SetTableToUse(const QString& name);

    // --- storing what the register sent (the work file is finished first, closed after, also
    // when the storing fails) ---------------------------------------------------------------
    // The table of the programming job: the one the job list named, else the file's own
    // under the machine's program id for it.
    QString JobTableName() const;
    // The saved file's blocks replace the rows of the job's table (one transaction).
    void StoreReceivedProgram();
    // The send's work file of `prg` (named `name`) from the job's table; a variant with a
    // parent class sends that file's table in part (Append: every row; Changes Only: the rows
    // changed since the parent's last send), a file with a sale program (the PLU files) with
    // its scheduled sale prices.
    void WriteSendFile(tEcrPrg& prg, const QString& name);
    // WriteSendFile for a job: a file that cannot be converted whole (a table missing or
    // unreadable, a row the register cannot hold) sends nothing; the reason is logged, the
    // job fails and the answer is false.
    bool PrepareSendFile(tEcrPrg& prg, const QString& name);
    // After a good send: the file's last-sent stamp, and its parent's for a variant. A whole
    // send clears the file's count of rows deleted on the PC; a changes-only send names them
    // in the log, as rows the register keeps.
    void StampSent(const tEcrPrg& prg, const QString& name);
    // After a changes-only send of `prg` (also one that found no changed row): a log line
    // naming the rows of the whole file deleted here since it last went whole, which the
    // register keeps; nothing for other sends or when none were deleted.
    void NoteDeletionsLeftOnRegister(const tEcrPrg& prg);
    // The file a variant extends, made once and kept while the sends name the same parent
    // (a send asks for it when it writes and again when it stamps); std::runtime_error when
    // its parent class is unknown.
    const tEcrPrg& ParentPrg(const tEcrPrg& prg);
    // The polled report into its table (created or brought up to date in the report folder
    // of "Polling"), with its AllPolls row; `familyValue` goes to CreatePollRecord.
    // std::runtime_error "Error opening <table>" when the table can be neither.
    void StoreReceivedReport(int familyValue = 0);

    // Hands the event in Msg to conversation `c`: its row for State and Msg runs (an event no
    // row takes is "Unexpected"); once the state is done or failed, `c` ends (its `ended` runs
    // once). False when nothing is left to do: the conversation ended, or a row ran the step
    // again (or began another conversation), which then did the rest.
    bool RunConversation(tCommConversation& c);

    // Runs `event` through the dispatcher (queued behind a step that is running).
    void Dispatch(std::function<void()> event);
    // Hands `code` to the step through the dispatcher.
    void DispatchMsg(PollMsg code);
    // Calls the current step with Msg as it is; for a family's own packet handlers, which
    // already run inside the dispatcher.
    void CallStep();

private:
    void beginResult();
    void stepFailed(const QString& reason);
    void noteTimeout(int ticks);
    void useParentTable(const QString& prgName);

    platform::TickClock* m_clock = nullptr;
    const platform::WallClock* m_wallClock = nullptr;
    std::unique_ptr<platform::PacketReader> m_packets;
    std::unique_ptr<platform::TickTimer> m_blockTimer;
    std::unique_ptr<platform::TickTimer> m_wait;   // a prescribed pause
    bool m_waiting = false;
    QSet<int> m_muted;
    std::deque<std::function<void()>> m_events;
    std::unique_ptr<IProgress> m_noAnswer;   // while a silent register is tried again
    bool m_dispatching = false;
    bool m_awaiting = false;
    quint64 m_serial = 0;            // one per log-on or job; stale results carry an old one
    int m_longestTimeout = 0;
    quint64 m_conversationRuns = 0;   // a row that runs the step again leaves the rest to that run
    std::unique_ptr<tEcrPrg> m_sendParent;   // ParentPrg's, of the send under way
    QString m_sendParentClass;               // the class it was made for
};

// `value` as ZeroPad writes it.
QString ZeroPadded(int value, int width);
