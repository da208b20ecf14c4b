#pragma once
// A message box as a real window: the program's dialog service shows every box with it, and
// so do the screen tests when they run on a real desktop, so both see the same box.

#include "platform/desktop/dialogservice.h"

#include <QString>

class QAbstractButton;

namespace platform {

// Shows the box for `request` modally over the active window and gives the button chosen;
// Escape or the close button give the Cancel-like answer.
MessageButton showMessageBox(const MessageRequest& request);

// The caption a box gets when its request names none.
QString defaultMessageCaption(MessageKind kind);

// The answer a button of a box shown by showMessageBox stands for (None for any other button).
MessageButton answerOf(const QAbstractButton& button);

} // namespace platform
