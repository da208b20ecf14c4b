#pragma once
// The stored poll a report prints: its AllPolls number, whether the browser's "Zero Skip"
// box is checked, and its Info3 (-1 marks a consolidated poll, printed with the "Cons"
// template). Passed to the print explicitly rather than read from the browser window.

#include <QVariant>

struct PollContext {
    int pollId = 0;
    bool zeroSkip = false;
    int info3 = 0;

    bool consolidated() const { return info3 == -1; }
};
