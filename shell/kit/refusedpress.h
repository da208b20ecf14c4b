#pragma once
// A list or table that a click meeting a refusal leaves alone, as the kit's grid does: the box
// the user left refused what it holds (its check on leaving it, told by the kit), so the press
// that left it chooses no row and shows nothing; the user stays in the box to mend it.

#include <functional>

class QAbstractItemView;
class QEvent;

namespace kit {

// One mouse press that met a refusal, dropped whole: its press (or double click), the moves
// while it is held and its release.
class DroppedPress {
public:
    // Whether `event` is part of a dropped press; at a press, `refused` says whether it met a
    // refusal (and spends it).
    bool drops(const QEvent* event, const std::function<bool()>& refused);

private:
    bool m_held = false;   // the press held down was dropped
};

// `view`'s presses that met a refusal on their way go nowhere, with their moves and release.
// A refusal met by a move to the view that never came (Tab) is over once the user comes into
// it.
void dropPressesThatMeetARefusal(QAbstractItemView* view);

}  // namespace kit
