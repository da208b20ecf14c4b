#pragma once
// Message boxes of the scripted dialog service that behave as real modal boxes do towards
// the focus: while one is up it is the active window and runs its own event loop, so the box
// the user was typing in loses the focus (and is told so); when it closes, the program's
// window gets the focus back as the desktop decides. On a real desktop the boxes are real
// windows, which do so themselves, and the desktop decides for real.

#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/userinput.h"
#include "platform/testing/waitfor.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kit::testing {

// What the desktop does with the focus once a box closes.
enum class FocusAfterBox {
    ComesBack,       // the program's window is active again as the box returns
    ComesBackLate,   // no window is active as the box returns; the program's is once the
                     // events of the moment are done (a window manager's own pace)
    GoesElsewhere,   // another window of the desktop is active as the box returns
};

inline const char* describe(FocusAfterBox after)
{
    switch (after) {
    case FocusAfterBox::ComesBack: return "the focus comes back";
    case FocusAfterBox::ComesBackLate: return "the focus comes back late";
    case FocusAfterBox::GoesElsewhere: return "the focus goes to another window";
    }
    return "";
}

inline constexpr FocusAfterBox kEveryFocusAfterBox[] = {FocusAfterBox::ComesBack, FocusAfterBox::ComesBackLate,
                                                        FocusAfterBox::GoesElsewhere};

// A message box shown as `after` says, then what the test's own script does with it.
struct FocusingBox {
    std::function<void(const platform::MessageRequest&)> then;
    FocusAfterBox after;
    std::shared_ptr<QWidget> elsewhere;

    void operator()(const platform::MessageRequest& request) const
    {
        const QPointer<QWidget> window = QApplication::activeWindow();
        QWidget box;   // never shown: only made the active window, as the real box is
        if (window)
            QApplication::setActiveWindow(&box);
        // the box's own event loop runs while it is up
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        if (then)
            then(request);
        if (!window)
            return;
        switch (after) {
        case FocusAfterBox::ComesBack:
            QApplication::setActiveWindow(window);
            break;
        case FocusAfterBox::ComesBackLate:
            QApplication::setActiveWindow(nullptr);
            QTimer::singleShot(0, window, [window] { QApplication::setActiveWindow(window); });
            break;
        case FocusAfterBox::GoesElsewhere:
            QApplication::setActiveWindow(elsewhere.get());
            break;
        }
    }
};

// Makes every box of `dialogs` behave as `after` says (in place of what an earlier call made
// them do; a script's own onMessage set before is kept). Gives the window the focus goes to
// after a box (GoesElsewhere), for a test to send the user back to his own as a click into
// it does; null for the other ways. It lives as long as the script's boxes.
inline QWidget* boxesTakeTheFocus(platform::ScriptedDialogs& dialogs, FocusAfterBox after = FocusAfterBox::ComesBack)
{
    if (platform::testing::onRealDesktop())
        return nullptr;
    FocusingBox focusing{std::move(dialogs.onMessage), after, nullptr};
    if (const FocusingBox* earlier = focusing.then.target<FocusingBox>())
        focusing.then = earlier->then;
    if (after == FocusAfterBox::GoesElsewhere) {
        focusing.elsewhere = std::make_shared<QWidget>();
        focusing.elsewhere->setWindowTitle(QStringLiteral("another program"));
    }
    QWidget* const elsewhere = focusing.elsewhere.get();
    dialogs.onMessage = std::move(focusing);
    return elsewhere;
}

// A test's boxes on a desktop that hands the focus back as `after` says, with the user in
// `window`. After a move that may have met a box, settle() plays the desktop out: the events
// of the moment done, and the user back in his window where the focus went to another (he
// clicks into it).
class DesktopBoxes {
public:
    DesktopBoxes(platform::ScriptedDialogs& dialogs, FocusAfterBox after, QWidget* window)
        : m_window(window), m_elsewhere(boxesTakeTheFocus(dialogs, after))
    {
        platform::testing::userActivate(window);
    }

    void settle() const
    {
        QApplication::processEvents();
        if (platform::testing::onRealDesktop()) {
            // the window manager gives the window its focus back at its own pace, as the user
            // sees it before going on
            platform::testing::userWaitForFocusBack(m_window);
            return;
        }
        if (m_elsewhere)
            QApplication::setActiveWindow(m_window);
    }

private:
    QPointer<QWidget> m_window;
    QWidget* m_elsewhere;
};

}  // namespace kit::testing
