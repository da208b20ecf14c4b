/*
 * Checks the code-to-text lookups against literal numbers and spellings, not against the
 * enumerators. Renumbering an enumerator or respelling a name therefore fails here even if the
 * code still agrees with itself. Each group of values also holds at least one without an entry,
 * which must give an empty text or no result.
 */
#include "engine/commcodes.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

template <typename Enum>
void expectNames(const std::vector<std::pair<int, const char*>>& table)
{
    // The cast to Enum selects the nameOf overload, so the same number can be expected to have
    // different names in different enumerations.
    for (const auto& [value, name] : table)
        EXPECT_EQ(QString(nameOf(static_cast<Enum>(value))), QString::fromLatin1(name)) << "value " << value;
}

} // namespace

// The traces are read by people and tools that know these spellings.
TEST(CommCodes, TraceNamesByValue)
{
    // The index is the expected value. The empty string at the end stands at 17, one past
    // PollFailed, and checks that the lookup stops at the end of its array.
    const char* const pollStates[] = {
        "PollInit",     "PollSntSelct", "PollSntIdEnq",   "PollSendCmnd",  "PollSntCmnd",   "PollSntReadyCmnd",
        "PollSentData", "PollNextBlk",  "PollSndFrstBlk", "PollSndNxtBlk", "PollGetStatus", "PollClearing",
        "PollCnsldt",   "PollGood",     "PollDone",       "PollCanceled",  "PollFailed",    ""};
    for (int value = 0; value < static_cast<int>(std::size(pollStates)); ++value)
        EXPECT_EQ(QString(nameOf(static_cast<PollState>(value))), QString(pollStates[value])) << value;

    // Same layout: the closing empty string is value 18, one past DoneMsg.
    const char* const pollMsgs[] = {
        "InitMsg",   "GotBlock", "GotStat", "GotErr",         "GotEnq", "GotEot",    "BadCrc",  "CommErr", "GotAck",
        "GotAckEnd", "GotAck0",  "GotAck1", "GotReadySignal", "GotNak", "GotNakEnd", "TimeOut", "SentNak", "DoneMsg", ""};
    for (int value = 0; value < static_cast<int>(std::size(pollMsgs)); ++value)
        EXPECT_EQ(QString(nameOf(static_cast<PollMsg>(value))), QString(pollMsgs[value])) << value;

    // 2, 5 and 6 are gaps in CommResult and 12 lies past its end, although SessionMsg below has
    // names for 2, 5 and 12. The two tables must not be merged.
    expectNames<CommResult>({{1, "mpmFailed"},
                             {2, ""},
                             {3, "mpmSuccessful"},
                             {4, "mpmPollSuccessful"},
                             {5, ""},
                             {6, ""},
                             {7, "mpmUserCancel"},
                             {8, "mpmUserCancelAll"},
                             {9, "mpmBusyTimeout"},
                             {10, "mpmTapiBusy"},
                             {11, "mpmTapiClosed"},
                             {12, ""}});
    expectNames<SessionMsg>({{0, "mpmInitial"},
                             {1, "mpmFailed"},
                             {2, "mpmPollStart"},
                             {3, "mpmSuccessful"},
                             {4, ""},
                             {5, "mpmAllDone"},
                             {7, "mpmUserCancel"},
                             {8, "mpmUserCancelAll"},
                             {12, "mpmLogonFailed"}});
    // 0 and 3 have no state and must come back empty rather than as a neighbour's name.
    expectNames<SessionState>({{0, ""},
                               {1, "MpsLogon"},
                               {2, "MpsLoggingon"},
                               {3, ""},
                               {4, "MpsPolling"},
                               {5, "MpsFinish"},
                               {6, "MpsDone"},
                               {8, "MpsClose"}});
}

TEST(CommCodes, ResultCodesTheSessionIgnores)
{
    // Covers both sides of the range as well as the gaps: -1 and 0 lie below the first code, 12
    // above the last.
    for (int code : {0, 2, 5, 6, 12, -1})
        EXPECT_FALSE(commResultOf(code).has_value()) << code;
    EXPECT_EQ(commResultOf(10), CommResult::mpmTapiBusy);
}

TEST(CommCodes, StatusAndActionTexts)
{
    // These numbers are kept in the queue and history tables, so a changed value would give stored
    // rows another meaning. 4 is a gap between 3 and 5.
    const std::pair<int, const char*> statuses[] = {{3, "Some Items Failed"}, {5, "User Cancelled"}, {6, "Failed"},
                                                    {7, "TAPI Failure"},      {8, "Successful"},     {9, "Logon Failure"},
                                                    {10, "Port Busy"},        {4, ""}};
    for (const auto& [value, text] : statuses)
        EXPECT_EQ(QString(textOf(static_cast<CommStatus>(value))), QString(text)) << value;

    struct Texts {
        int action;
        const char* history;
        const char* branch;
        const char* script;
    };
    // Each row checks all three texts of one kind; 4 is past PollRegister and must give three
    // empty ones.
    const Texts actions[] = {{1, "Send Program", "Send Programs To Register", "Send"},
                             {2, "Save Program", "Save Programs From Register", "Save"},
                             {3, "Poll Register", "Poll Reports From Register", "Poll"},
                             {4, "", "", ""}};
    for (const Texts& t : actions) {
        const auto action = static_cast<ActionType>(t.action);
        EXPECT_EQ(QString(historyText(action)), QString(t.history));
        EXPECT_EQ(QString(branchText(action)), QString(t.branch));
        EXPECT_EQ(QString(scriptText(action)), QString(t.script));
    }
}
