#pragma once
// The Sam4s screen tests' moves as a user makes them, through the shared user input (real
// keys and clicks on the desktop run): a box typed over, the status bar's Close pressed.
#include "platform/testing/userinput.h"
#include "shell/screenhost.h"
#include "shell/tfrmmainmenu.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace sam4stesting {

// A click into `box` near its left end, then Ctrl+A selecting what it shows, then `text`
// typed over it.
inline void TypeOver(QLineEdit* box, const QString& text)
{
    platform::testing::userClick(box, QPoint(5, box->height() / 2));
    platform::testing::userKeyClick(box, Qt::Key_A, Qt::ControlModifier);
    platform::testing::userKeyClicks(box, text);
}

// The status bar's Close of the main window `form`, clicked at its place; true when the
// screen it showed is gone.
inline bool ClickClose(TfrmMainMenu& form)
{
    const QPointer<QWidget> screen = form.screenHost().current();
    platform::testing::userClick(form.findChild<QToolButton*>(QStringLiteral("btnCloseForm")));
    QApplication::processEvents();
    return !screen || !screen->isVisible();
}

}  // namespace sam4stesting
