#pragma once
// A box of a window's own that takes a number (a dialog's count or code, a report's range, a
// drop-down typed into), typed into as a user types: a click into it, Ctrl+A, the keys (Delete
// for nothing), then Tab out. Each text is kept exactly as typed, nothing said, or refused in
// one box as it is left, naming the box, quoting the text and saying a rule, the text kept in
// the box with the focus back for the user to mend.

#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/userinput.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/keyboard.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/testing/everytypedtext.h"
#include "shell/maint/tfrmbasemaintgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace maint::testing {

struct BoxCase {
    QString text;
    bool kept = false;
};

// The texts users mistype most (TextsToType), each refused but those in `kept`, then `more`
// (a box's ends and one past them).
inline std::vector<BoxCase> MistypedCases(const QStringList& kept, const std::vector<BoxCase>& more = {})
{
    std::vector<BoxCase> cases;
    for (const TypedText& t : TextsToType())
        cases.push_back({t.text, kept.contains(t.text)});
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

// What `box` (a line edit, or a drop-down typed into) shows.
inline QString BoxText(QWidget* box)
{
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    return {};
}

// `text` typed over what `box` holds, the box left by Tab; the boxes shown meanwhile.
inline QStringList TypeAndTab(platform::ScriptedDialogs& dialogs, QWidget* box, const QString& text)
{
    const qsizetype before = dialogs.messages.size();
    kit::testing::ClickIntoAndChooseAll(box);
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return {QStringLiteral("(no focus in the box)")};
    if (text.isEmpty())
        platform::testing::userKeyClick(focus, Qt::Key_Delete);
    else
        kit::testing::TypeAsAKeyboard(focus, text);
    platform::testing::userKeyClick(focus, Qt::Key_Tab);
    QApplication::processEvents();
    if (platform::testing::onRealDesktop())
        platform::testing::userWaitForFocusBack(box->window());
    return dialogs.messageTexts().mid(before);
}

// Each case typed into `box` of its window, shown as `caption`, and left by Tab, as the
// header says. The last case is one the box keeps, so that the user can go on to another box.
inline void ExpectEachKeptOrRefused(platform::ScriptedDialogs& dialogs, QWidget* box, const QString& caption,
                                    const std::vector<BoxCase>& cases)
{
    EXPECT_TRUE(!cases.empty() && cases.back().kept) << "the last case leaves the box with a text it keeps";
    const QSet<QString> shown = WordsShown(box->window());
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("\"%1\" typed into \"%2\"").arg(c.text, caption).toStdString());
        const QStringList said = TypeAndTab(dialogs, box, c.text);
        EXPECT_EQ(BoxText(box), c.text) << "the box keeps the text as typed";
        if (c.kept) {
            EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
            continue;
        }
        ASSERT_EQ(said.size(), 1) << "refused once as it is left: " << said.join(" | ").toStdString();
        EXPECT_EQ(RefusalFault(said.first(), c.text, caption, {}, shown, {}).toStdString(), "") << said.first().toStdString();
        EXPECT_TRUE(kit::testing::FocusIsIn(box)) << "the focus back in the box";
    }
}

// Each case typed into `box`, bound to a field of the record stood on, and left by Tab; then
// `post` (the navigator's check mark clicked). Kept: nothing is said and `stored()` (the field
// as the table file holds it) holds exactly the text. Refused: one box as it is left, as
// ExpectEachKeptOrRefused says; `drop` (Esc, the navigator's cross) then leaves the file as it
// was.
inline void ExpectEachStoredOrRefused(platform::ScriptedDialogs& dialogs, QWidget* box, const QString& caption,
                                      const std::vector<BoxCase>& cases, const std::function<void()>& post,
                                      const std::function<void()>& drop, const std::function<QVariant()>& stored)
{
    const QSet<QString> shown = WordsShown(box->window());
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("\"%1\" typed into \"%2\"").arg(c.text, caption).toStdString());
        const QVariant before = stored();
        const QStringList said = TypeAndTab(dialogs, box, c.text);
        if (c.kept) {
            EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
            const qsizetype told = dialogs.messages.size();
            post();
            EXPECT_EQ(dialogs.messageTexts().mid(told), QStringList()) << "nothing said at the post";
            EXPECT_TRUE(HoldsExactly(stored(), c.text)) << "stored " << stored().toString().toStdString();
            continue;
        }
        EXPECT_EQ(BoxText(box), c.text) << "the box keeps the text as typed";
        ASSERT_EQ(said.size(), 1) << "refused once as it is left: " << said.join(" | ").toStdString();
        EXPECT_EQ(RefusalFault(said.first(), c.text, caption, {}, shown, {}).toStdString(), "") << said.first().toStdString();
        EXPECT_TRUE(kit::testing::FocusIsIn(box)) << "the focus back in the box";
        drop();
        EXPECT_EQ(stored(), before) << "nothing stored";
    }
}

// The same on the record `screen` stands on: posted by its navigator's check mark, dropped by
// Esc and its cross, clicked at their place.
inline void ExpectEachStoredOrRefusedOn(TfrmBaseMaintGrid& screen, platform::ScriptedDialogs& dialogs, QWidget* box,
                                        const QString& caption, const std::vector<BoxCase>& cases,
                                        const std::function<QVariant()>& stored)
{
    platform::testing::userActivate(screen.window());
    kit::DbNavigator* navigator = screen.wwDBNavigator1;
    ExpectEachStoredOrRefused(
        dialogs, box, caption, cases,
        [navigator] { kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Post)); },
        [navigator] {
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
            kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Cancel));
        },
        stored);
}

}  // namespace maint::testing
