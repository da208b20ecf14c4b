#pragma once
// A refusal the kit tells as the user leaves a control, kept for the move that met it: the
// control that refused, and where the user was going (the widget his click or key had given
// the focus to as the control heard it was left). The control he clicked then does nothing
// more, and the control left writes nothing: both ask here, never where the focus is while
// the refusal's box is up or after it, which a desktop decides as it likes (a window manager
// may give the program's window its focus back late, or to another window, or not at all).

#include <functional>

class QWidget;

namespace kit {

// Whether `widget` is `scope` or lies inside it.
bool within(const QWidget* widget, const QWidget* scope);

// Shows a refusal of what `control` holds: `tell` shows the box, then the control takes the
// focus back, keeping what was typed. Told as the user leaves the control, it is recorded.
void tellRefusal(QWidget* control, const std::function<void()>& tell);
// The same for a refusal that may not come: `attempt` shows its own box when it refuses
// (it gives false); only then is the refusal recorded and the focus given back. Gives
// `attempt`'s answer.
bool attemptOrRefuse(QWidget* control, const std::function<bool()>& attempt);

// Records a refusal `control` has told, the focus having been on `goingTo` as it began;
// nothing when the focus was in the control (Enter, a button that takes no focus): no move
// was under way. The press that made the move, if one did, is dropped wherever it lands
// (shell/kit/refusedpress.h).
void noteRefusal(const QWidget* control, const QWidget* goingTo);

// Whether `control` refused what it holds as it is being left.
bool refusedLeaving(const QWidget* control);
// The control's leaving is handled: a refusal of it no longer stands.
void forgetRefusalOf(const QWidget* control);

// Whether the move under way to `widget` (or into a widget inside it) met a refusal; the
// refusal is then spent.
bool takeRefusalGoingTo(const QWidget* widget);
// Whether the press on `widget` met a refusal as Qt gave it the focus it asks for (to the
// widget, a widget inside it, or, when it takes no focus itself, the first widget around it
// that takes a click's: a scroll area); the refusal is then spent.
bool takeRefusalOfPressOn(const QWidget* widget);
// The focus came into `widget`: unless that is the refused control taking it back, the move
// that met the refusal is over (the user came where he went after all, or went elsewhere), and
// no later press spends it.
void focusCameTo(const QWidget* widget);

}  // namespace kit
