#pragma once
// One conversation of a protocol module with its register (a log-on, a command, the blocks
// the command brings) as a table of transitions: in state S, on one of events E, do A. The
// module hands every event of the running conversation to Find; an event no row takes is
// "Unexpected". A conversation carries its own counters in the family's derived type and
// ends once, through `ended`.
#include "engine/commcodes.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

struct tCommTransition {
    PollState state;
    std::vector<PollMsg> on;   // empty: any event
    std::function<void()> act;
};

class tCommConversation {
public:
    using Action = std::function<void()>;
    virtual ~tCommConversation() = default;

    // The row for `msg` in `state`, or nullptr.
    const tCommTransition* Find(PollState state, PollMsg msg) const
    {
        for (const tCommTransition& t : table)
            if (t.state == state && (t.on.empty() || std::find(t.on.begin(), t.on.end(), msg) != t.on.end()))
                return &t;
        return nullptr;
    }
    void Add(PollState state, std::initializer_list<PollMsg> on, Action act) { table.push_back({state, on, std::move(act)}); }
    void Add(std::vector<tCommTransition> rows)
    {
        for (tCommTransition& row : rows)
            table.push_back(std::move(row));
    }

    const char* label = "";           // the step name of its traces ("GetPrg-")
    std::vector<tCommTransition> table;
    Action ended;                     // once the state is done or failed
    bool over = false;                // `ended` has run: later events find nothing to do
};
