#pragma once
// The codes every communications part shares: protocol states and events, results a protocol
// module reports, the session's messages and states, the statuses kept in the queue and
// history tables, and the kinds of job. The protocol modules write the names of states and
// events into their traces, and the session the names of results and states, so the names
// are spelled exactly as those traces show them ("TimeOut", "PollCnsldt").

#include <QLatin1String>
#include <optional>

enum class PollState : quint8 {
    PollInit,
    PollSntSelct,
    PollSntIdEnq,
    PollSendCmnd,
    PollSntCmnd,
    PollSntReadyCmnd,
    PollSentData,
    PollNextBlk,
    PollSndFrstBlk,
    PollSndNxtBlk,
    PollGetStatus,
    PollClearing,
    PollCnsldt,
    PollGood,
    PollDone,
    PollCanceled,
    PollFailed,
};

enum class PollMsg : quint8 {
    InitMsg,
    GotBlock,
    GotStat,
    GotErr,
    GotEnq,
    GotEot,
    BadCrc,
    CommErr,
    GotAck,
    GotAckEnd,
    GotAck0,
    GotAck1,
    GotReadySignal,
    GotNak,
    GotNakEnd,
    TimeOut,
    SentNak,
    DoneMsg,
};

// What a protocol module or the communications window reports to the session.
enum class CommResult : int {
    mpmFailed = 1,
    mpmSuccessful = 3,     // log-on good
    mpmPollSuccessful = 4, // a job finished well
    mpmUserCancel = 7,
    mpmUserCancelAll = 8,
    mpmBusyTimeout = 9,
    mpmTapiBusy = 10,   // the modem call could not be made
    mpmTapiClosed = 11, // the modem line closed
};

// The session's own messages; some share a name and value with a CommResult.
enum class SessionMsg : quint8 {
    mpmInitial = 0,
    mpmFailed = 1,
    mpmPollStart = 2,
    mpmSuccessful = 3,
    mpmAllDone = 5,
    mpmUserCancel = 7,
    mpmUserCancelAll = 8,
    mpmLogonFailed = 12,
};

enum class SessionState : quint8 {
    MpsLogon = 1,
    MpsLoggingon = 2,
    MpsPolling = 4,
    MpsFinish = 5,
    MpsDone = 6,
    MpsClose = 8,
};

// `FinalStatus` of `Pending` / `PendingItems` and `Status` of `History` / `HistoryItems`.
enum class CommStatus : int {
    SomeItemsFailed = 3,
    UserCancelled = 5,
    Failed = 6,
    TapiFailure = 7,
    Successful = 8,
    LogonFailure = 9,
    PortBusy = 10,
};

// `CurrentStatus` of a pending row or a job; 3 in a stored row also counts as finished.
enum class JobProgress : int {
    Waiting = 0,
    Running = 1,
    Finished = 2,
};

enum class ActionType : int {
    SendProgram = 1,
    SaveProgram = 2,
    PollRegister = 3,
};

// The names as traces write them; empty for a value the enumeration does not hold.
QLatin1String nameOf(PollState state);
QLatin1String nameOf(PollMsg msg);
QLatin1String nameOf(CommResult result);
QLatin1String nameOf(SessionMsg msg);
QLatin1String nameOf(SessionState state);

// The CommResult a reported code stands for; none for codes such as 2, 5 and 6, which the
// session ignores.
std::optional<CommResult> commResultOf(int code);

// "Some Items Failed", "User Cancelled", "Failed", "TAPI Failure", "Successful",
// "Logon Failure", "Port Busy"; empty for other values.
QLatin1String textOf(CommStatus status);

// How a job's kind reads in the history ("Send Program"), in the selection tree ("Send
// Programs To Register") and in the script grid ("Send"); empty for other values.
QLatin1String historyText(ActionType action);
QLatin1String branchText(ActionType action);
QLatin1String scriptText(ActionType action);
