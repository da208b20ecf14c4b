#pragma once
// The mouse wheel turned over a drop-down, spin box or date box while the user scrolls a
// form must not change its value without a word: a box takes the wheel only once it has
// the focus (clicked or tabbed into); until then the wheel scrolls the page it lies on.
// One filter on the application does it for every box of every screen and dialog.

namespace kit {

// Installs the filter on the running application (once; later calls do nothing).
void installWheelGuard();

}  // namespace kit
