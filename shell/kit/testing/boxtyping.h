#pragma once
// A user's way into a box of a screen and his typing there, for the screen tests:
// a click into the box (on a real desktop the X server's own), and its text typed over after
// Ctrl+A selects it, as a user replaces what a box shows.

#include "platform/testing/userinput.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace kit::testing {

// A click into `edit` at its right end, where the cursor lands after the text it shows.
inline void ClickIntoBox(QLineEdit* edit)
{
    platform::testing::userClick(edit, QPoint(edit->width() - 4, edit->height() / 2));
    EXPECT_TRUE(edit->hasFocus()) << "a click into " << edit->objectName().toStdString() << " left the focus elsewhere";
}

// `text` typed over what `edit` shows: a click into it, Ctrl+A, then the keys.
inline void TypeOver(QLineEdit* edit, const QString& text)
{
    ClickIntoBox(edit);
    platform::testing::userKeyClick(edit, Qt::Key_A, Qt::ControlModifier);
    platform::testing::userKeyClicks(edit, text);
}

}  // namespace kit::testing
