/*
 * Turns the codes of a communications session into fixed texts, and a raw integer into a
 * CommResult. Enumerations numbered from 0 without gaps are looked up by position in a plain
 * array; those with gaps are searched for in rows that pair a value with its text. Job kinds have
 * three texts, picked by a pointer to member. A value without an entry gives an empty string, and
 * commResultOf uses that to tell known codes from unknown ones.
 */
#include "engine/commcodes.h"

#include <array>
#include <utility>

namespace {

// One row, despite the name; a table is an array of these pairs.
template <typename Enum>
using NameTable = std::pair<Enum, const char*>;

// The position is the value, so the order must follow PollState exactly: PollCnsldt is 12 and its
// name stands at index 12.
constexpr const char* kPollStateNames[] = {
    "PollInit",      "PollSntSelct",  "PollSntIdEnq",   "PollSendCmnd",  "PollSntCmnd", "PollSntReadyCmnd",
    "PollSentData",  "PollNextBlk",   "PollSndFrstBlk", "PollSndNxtBlk", "PollGetStatus", "PollClearing",
    "PollCnsldt",    "PollGood",      "PollDone",       "PollCanceled",  "PollFailed",
};
// Stops the build when the counts differ: 17 names against PollFailed, 16, plus 1. Two swapped
// names would still pass, so the order is up to whoever edits the list.
static_assert(std::size(kPollStateNames) == static_cast<size_t>(PollState::PollFailed) + 1);

constexpr const char* kPollMsgNames[] = {
    "InitMsg", "GotBlock", "GotStat",        "GotErr", "GotEnq",    "GotEot",  "BadCrc",  "CommErr",  "GotAck",
    "GotAckEnd", "GotAck0", "GotAck1", "GotReadySignal", "GotNak", "GotNakEnd", "TimeOut", "SentNak", "DoneMsg",
};
// 18 names against DoneMsg, 17, plus 1; DoneMsg has to stay the last enumerator for this to cover
// the whole enumeration.
static_assert(std::size(kPollMsgNames) == static_cast<size_t>(PollMsg::DoneMsg) + 1);

constexpr NameTable<CommResult> kCommResultNames[] = {
    {CommResult::mpmFailed, "mpmFailed"},
    {CommResult::mpmSuccessful, "mpmSuccessful"},
    {CommResult::mpmPollSuccessful, "mpmPollSuccessful"},
    {CommResult::mpmUserCancel, "mpmUserCancel"},
    {CommResult::mpmUserCancelAll, "mpmUserCancelAll"},
    {CommResult::mpmBusyTimeout, "mpmBusyTimeout"},
    {CommResult::mpmTapiBusy, "mpmTapiBusy"},
    {CommResult::mpmTapiClosed, "mpmTapiClosed"},
};

constexpr NameTable<SessionMsg> kSessionMsgNames[] = {
    {SessionMsg::mpmInitial, "mpmInitial"},
    {SessionMsg::mpmFailed, "mpmFailed"},
    {SessionMsg::mpmPollStart, "mpmPollStart"},
    {SessionMsg::mpmSuccessful, "mpmSuccessful"},
    {SessionMsg::mpmAllDone, "mpmAllDone"},
    {SessionMsg::mpmUserCancel, "mpmUserCancel"},
    {SessionMsg::mpmUserCancelAll, "mpmUserCancelAll"},
    {SessionMsg::mpmLogonFailed, "mpmLogonFailed"},
};

constexpr NameTable<SessionState> kSessionStateNames[] = {
    {SessionState::MpsLogon, "MpsLogon"},     {SessionState::MpsLoggingon, "MpsLoggingon"},
    {SessionState::MpsPolling, "MpsPolling"}, {SessionState::MpsFinish, "MpsFinish"},
    {SessionState::MpsDone, "MpsDone"},       {SessionState::MpsClose, "MpsClose"},
};

constexpr NameTable<CommStatus> kCommStatusTexts[] = {
    {CommStatus::SomeItemsFailed, "Some Items Failed"},
    {CommStatus::UserCancelled, "User Cancelled"},
    {CommStatus::Failed, "Failed"},
    {CommStatus::TapiFailure, "TAPI Failure"},
    {CommStatus::Successful, "Successful"},
    {CommStatus::LogonFailure, "Logon Failure"},
    {CommStatus::PortBusy, "Port Busy"},
};

struct ActionTexts {
    ActionType action;
    const char* history;
    const char* branch;
    const char* script;
};

constexpr ActionTexts kActionTexts[] = {
    {ActionType::SendProgram, "Send Program", "Send Programs To Register", "Send"},
    {ActionType::SaveProgram, "Save Program", "Save Programs From Register", "Save"},
    {ActionType::PollRegister, "Poll Register", "Poll Reports From Register", "Poll"},
};

template <typename Enum, size_t N>
QLatin1String byIndex(const char* const (&names)[N], Enum value)
{
    const auto index = static_cast<size_t>(value);
    // A value past the end, such as 17 cast to PollState, gives an empty string instead of a read
    // beyond the array.
    return index < N ? QLatin1String(names[index]) : QLatin1String();
}

template <typename Enum, size_t N>
QLatin1String byValue(const NameTable<Enum> (&table)[N], Enum value)
{
    // Searches row by row because the values have gaps. The names are string literals, so the
    // returned view, which copies nothing, stays valid after the call.
    for (const auto& [key, name] : table)
        if (key == value)
            return QLatin1String(name);
    return {};
}

template <typename Field>
QLatin1String actionText(ActionType action, Field field)
{
    // `field` is a pointer to one of the three text members, so one search serves the history,
    // branch and script texts.
    for (const ActionTexts& texts : kActionTexts)
        if (texts.action == action)
            return QLatin1String(texts.*field);
    return {};
}

} // namespace

QLatin1String nameOf(PollState state)
{
    return byIndex(kPollStateNames, state);
}

QLatin1String nameOf(PollMsg msg)
{
    return byIndex(kPollMsgNames, msg);
}

QLatin1String nameOf(CommResult result)
{
    return byValue(kCommResultNames, result);
}

QLatin1String nameOf(SessionMsg msg)
{
    return byValue(kSessionMsgNames, msg);
}

QLatin1String nameOf(SessionState state)
{
    return byValue(kSessionStateNames, state);
}

std::optional<CommResult> commResultOf(int code)
{
    const auto result = static_cast<CommResult>(code);
    // A code is known when it has a name: 10 finds mpmTapiBusy, while 5 finds no row and gives
    // nullopt. A new CommResult therefore needs a row in kCommResultNames, or its code is treated
    // as unknown.
    return nameOf(result).isEmpty() ? std::nullopt : std::optional(result);
}

QLatin1String textOf(CommStatus status)
{
    return byValue(kCommStatusTexts, status);
}

QLatin1String historyText(ActionType action)
{
    return actionText(action, &ActionTexts::history);
}

QLatin1String branchText(ActionType action)
{
    return actionText(action, &ActionTexts::branch);
}

QLatin1String scriptText(ActionType action)
{
    return actionText(action, &ActionTexts::script);
}
