#pragma once
// A click where a user's mouse would press a button: at its place in its window, so that
// whatever lies over it there takes the click. And a box entered as a user enters it: a
// click into it, or Tab from the box before it.

#include "platform/testing/userinput.h"

#include <QAbstractScrollArea>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

// True when the focus lies in `box` (the box itself, or its line), or `box` is the line of
// the spin box or drop-down that has it.
inline bool FocusIsIn(const QWidget* box)
{
    const QWidget* focus = QApplication::focusWidget();
    const bool ownLine = focus && focus->isAncestorOf(box)
                         && (qobject_cast<const QAbstractSpinBox*>(focus) || qobject_cast<const QComboBox*>(focus));
    return focus && (focus == box || box->isAncestorOf(focus) || ownLine);
}

// `box` entered by a click at its place: a spin box, a date or time box and a drop-down that
// takes typing at the start of their line (a date's or a time's first section) and a text box
// at its left end (`inset` pixels in), anything else at its middle. The focus is then in it.
inline void ClickInto(QWidget* box, int inset = 6)
{
    QWidget* target = box;
    QPoint at = box->rect().center();
    QLineEdit* line = nullptr;
    if (qobject_cast<QAbstractSpinBox*>(box))
        line = box->findChild<QLineEdit*>();
    else if (auto* list = qobject_cast<QComboBox*>(box))
        line = list->lineEdit();
    if (line) {
        target = line;
        at = QPoint(std::min(inset, line->width() / 2), line->height() / 2);
    } else if (qobject_cast<QLineEdit*>(box)) {
        at = QPoint(std::min(inset, box->width() / 2), box->height() / 2);   // (a box may reach the window's edge)
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(box)) {
        target = area->viewport();
        at = QPoint(std::min(inset, target->width() / 2), std::min(6, target->height() / 2));
    }
    platform::testing::userClick(target, at);   // (its window made active by it, as a click makes it)
    QApplication::processEvents();
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(FocusIsIn(box)) << "a click into " << box->metaObject()->className() << " \""
                                << box->objectName().toStdString() << "\" left the focus on "
                                << (focus ? focus->metaObject()->className() : "nothing");
}

// The list `box` shows closed as a user closes it, nothing chosen: Esc in it; on a real
// desktop a click beside it, on `beside` (a test's keys go to the active window, which a
// popup never is).
inline void CloseOpenList(QComboBox* box, QWidget* beside)
{
    if (!box->view()->isVisible())
        return;
    if (platform::testing::onRealDesktop())
        platform::testing::userClick(beside, QPoint(std::min(6, beside->width() / 2), beside->height() / 2));
    else
        platform::testing::userKeyClick(box->view(), Qt::Key_Escape);
    EXPECT_TRUE(platform::testing::userWaitFor([box] { return !box->view()->isVisible(); })) << "the list stays open";
}

// `window` closed as a user closes it: on a real desktop Alt+F4, which the window manager takes
// and asks the window to close; offscreen the request itself. Returns once the window is gone
// or `answered` (it told a refusal instead).
inline void CloseItsWindow(QWidget* window, const std::function<bool()>& answered)
{
    if (!platform::testing::onRealDesktop()) {
        window->close();
        return;
    }
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(platform::testing::userWaitFor([&] { return !window->isVisible() || answered(); }))
        << "the window manager never asked the window to close";
}

// The middle of `spin`'s up arrow (`up`) or down arrow, where a user clicks to step it.
inline QPoint SpinArrowAt(QAbstractSpinBox* spin, bool up = true)
{
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.buttonSymbols = spin->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = spin->hasFrame();
    return spin->style()
        ->subControlRect(QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin)
        .center();
}

// All the box with the focus holds chosen by Ctrl+A, as a user does to type it over.
inline void ChooseAllTyped()
{
    if (QWidget* focus = QApplication::focusWidget())
        platform::testing::userKeyClick(focus, Qt::Key_A, Qt::ControlModifier);
}

// The line edit of the cell open in `view` (its current cell); null when none is open.
inline QLineEdit* OpenCell(const QAbstractItemView* view)
{
    return qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
}

// `text` typed into a cell of `view` as a user types over it: a click on the cell `clicked`,
// F2 (opening the cell the view makes current), Ctrl+A and the keys; the cell is left open.
inline void TypeIntoCell(QAbstractItemView* view, const QModelIndex& clicked, const QString& text)
{
    platform::testing::userClick(view->viewport(), view->visualRect(clicked).center());
    platform::testing::userKeyClick(view, Qt::Key_F2);
    ASSERT_NE(OpenCell(view), nullptr) << "F2 opened no cell";
    ChooseAllTyped();
    platform::testing::userKeyClicks(QApplication::focusWidget(), text);
}

// `box` entered by a click into it, all it holds chosen to be typed over.
inline void ClickIntoAndChooseAll(QWidget* box)
{
    ClickInto(box);
    ChooseAllTyped();
}

// `text` typed over what `box` holds: a click into it, Ctrl+A, then the keys.
inline void TypeOver(QWidget* box, const QString& text)
{
    ClickIntoAndChooseAll(box);
    platform::testing::userKeyClicks(box, text);
}

// `box` entered by Tab from `before`, the box ahead of it in the focus chain, clicked into
// first: the way in that chooses all a text box holds and a date's first section. (Tab steps
// through the sections of a date or time box before it leaves it: as many as it takes.)
inline void TabInto(QWidget* box, QWidget* before)
{
    ClickInto(before);
    for (int tabs = 0; tabs < 4 && !FocusIsIn(box); ++tabs)
        if (QWidget* focus = QApplication::focusWidget())
            platform::testing::userKeyClick(focus, Qt::Key_Tab);
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(FocusIsIn(box)) << "Tab from " << before->metaObject()->className() << " went to "
                                << (focus ? focus->metaObject()->className() : "nothing") << " \""
                                << (focus ? focus->objectName().toStdString() : "") << "\"";
}

}  // namespace kit::testing
