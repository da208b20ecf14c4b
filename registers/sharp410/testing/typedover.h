#pragma once
// A box of a Sharp 410 screen typed over as a user does it, for the screen tests: a click into
// the box at its place, Ctrl+A to choose all it holds, then the keys (real ones on a desktop).

#include "platform/testing/userinput.h"
#include "shell/kit/testing/clickatplace.h"

#include <QApplication>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace sharp410::testing {

inline void TypeOverByClick(QWidget* box, const QString& text)
{
    kit::testing::ClickAtItsPlace(box);
    EXPECT_EQ(QApplication::focusWidget(), box) << "a click into the box leaves the focus elsewhere";
    platform::testing::userKeyClick(box, Qt::Key_A, Qt::ControlModifier);
    platform::testing::userKeyClicks(box, text);
}

}  // namespace sharp410::testing
