#pragma once
// Keys sent to a widget as a keyboard sends them: a character typed with Shift (":", a
// capital, "!") comes after a press of Shift as a key of its own, and Shift is released
// after it, each a key event apart; a key that types nothing (Shift, Ctrl, Alt, AltGr, Meta,
// Caps Lock) can be pressed and released alone. On a real desktop the text is the X
// server's own keys, Shift pressed on its own.

#include "platform/testing/userinput.h"

#include <QString>
#include <QTest>
#include <QWidget>

namespace kit::testing {

inline bool TypedWithShift(QChar c)
{
    return c.isUpper() || QStringLiteral("~!@#$%^&*()_+{}|:\"<>?").contains(c);
}

// `text` (ASCII) typed into `widget` key by key.
inline void TypeAsAKeyboard(QWidget* widget, const QString& text)
{
    if (platform::testing::onRealDesktop()) {
        platform::testing::userKeyClicks(widget, text);
        return;
    }
    for (const QChar c : text)   // (QTest presses and releases Shift around the key it changes)
        QTest::keyClick(widget, c.toLatin1(), TypedWithShift(c) ? Qt::ShiftModifier : Qt::NoModifier);
}

// `key` pressed and released on its own.
// (On a real desktop the X server's own key; Caps Lock twice, so that it locks nothing after.)
inline void PressAlone(QWidget* widget, Qt::Key key)
{
    platform::testing::userPressAlone(widget, key);
}

// The keys a keyboard sends alone that type nothing.
inline constexpr Qt::Key kKeysThatTypeNothing[] = {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt,
                                                   Qt::Key_AltGr, Qt::Key_Meta,    Qt::Key_CapsLock};

}  // namespace kit::testing
