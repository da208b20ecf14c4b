#pragma once
// The stored poll a report prints or graphs: its AllPolls number, whether the browser's
// "Zero Skip" box is checked, its Info3 (-1 marks a consolidated poll, printed with the
// "Cons" template) and, for a consolidated poll, the last poll the consolidation summed
// (the transaction reports read their running totals up to it). Passed to the report
// explicitly rather than read from the browser window.

struct PollContext {
    int pollId = 0;
    bool zeroSkip = false;
    int info3 = 0;
    int consolidationLastPollId = 0;

    bool consolidated() const { return info3 == -1; }
};
