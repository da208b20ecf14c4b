#pragma once
// Message boxes of the scripted dialog service that behave as real modal boxes do towards
// the focus: while one is up it is the active window, so the box the user was typing in
// loses the focus (and is told so), and gets it back when the box closes. On a real desktop
// the boxes are real windows, which do so themselves.

#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/userinput.h"

#include <QApplication>
#include <QWidget>

namespace kit::testing {

inline void boxesTakeTheFocus(platform::ScriptedDialogs& dialogs)
{
    if (platform::testing::onRealDesktop())
        return;
    dialogs.onMessage = [then = std::move(dialogs.onMessage)](const platform::MessageRequest& request) {
        QWidget* const window = QApplication::activeWindow();
        QWidget box;   // never shown: only made the active window, as the real box is
        if (window)
            QApplication::setActiveWindow(&box);
        if (then)
            then(request);
        if (window)
            QApplication::setActiveWindow(window);
    };
}

}  // namespace kit::testing
