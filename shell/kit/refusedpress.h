#pragma once
// A click that met a refusal does nothing more, whatever control it reached: the box the user
// left refused what it holds (its check on leaving it, told by the kit), so the press that
// left it ticks no box, chooses no radio button or row, opens no list, presses no button, steps
// no spin box and turns no page, and nothing is left drawn pressed; the user stays in the box
// to mend it.

#include <QPointer>
#include <functional>

class QEvent;
class QObject;

namespace kit {

// One mouse press that met a refusal, dropped whole: its press (or double click), the context
// menu it asks for, the moves while it is held and its release.
class DroppedPress {
public:
    // Whether `event`, come to `receiver`, is part of a dropped press; at a press, `refused`
    // says whether it met a refusal (and spends it).
    bool drops(const QObject* receiver, const QEvent* event, const std::function<bool()>& refused);

private:
    QPointer<const QObject> m_held;   // where the press held down and dropped came
};

// Drops, on every widget of the application, the presses that met a refusal on their way
// (with their moves and release). Installed once, by the first refusal the kit records.
void dropEveryPressThatMeetsARefusal();

}  // namespace kit
