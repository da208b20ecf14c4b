#pragma once
// A list or table that a click meeting a refusal leaves alone, as the kit's grid does: the box
// the user left refused what it holds (its check on leaving it, told by the kit), so the press
// that left it chooses no row and shows nothing; the user stays in the box to mend it.

class QAbstractItemView;

namespace kit {

// `view`'s presses that met a refusal on their way go nowhere, with their moves and release.
// A refusal met by a move to the view that never came (Tab) is over once the user comes into
// it.
void dropPressesThatMeetARefusal(QAbstractItemView* view);

}  // namespace kit
