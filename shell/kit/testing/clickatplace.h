#pragma once
// A click where a user's mouse would press a button: at its place in its window, so that
// whatever lies over it there takes the click.

#include "platform/testing/userinput.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace kit::testing {

inline void ClickAtItsPlace(QWidget* button)
{
    QWidget* window = button->window();
    const QPoint at = button->mapTo(window, button->rect().center());
    QWidget* hit = window->childAt(at);
    EXPECT_EQ(hit, button) << "the button is covered by " << (hit ? hit->metaObject()->className() : "nothing");
    if (hit)
        platform::testing::userClick(hit, hit->mapFrom(window, at));
    QApplication::processEvents();
}

}  // namespace kit::testing
