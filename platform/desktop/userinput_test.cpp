#include "platform/testing/userinput.h"

#include "platform/desktop/dialogservice.h"
#include "platform/desktop/scripteddialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Two windows of the program, the second lying over part of the first.
struct TwoWindows {
    QWidget first;
    QWidget second;
    QLineEdit* firstBox = new QLineEdit(&first);
    QLineEdit* secondBox = new QLineEdit(&second);
    QPushButton* firstButton = new QPushButton("Press", &first);
    int presses = 0;

    TwoWindows()
    {
        for (auto [window, box, title] : {std::tuple{&first, firstBox, "first"}, std::tuple{&second, secondBox, "second"}}) {
            (new QVBoxLayout(window))->addWidget(box);
            window->setWindowTitle(title);
            window->resize(400, 300);
        }
        first.layout()->addWidget(firstButton);
        QObject::connect(firstButton, &QPushButton::clicked, [this] { ++presses; });
        first.move(100, 100);
        second.move(150, 150);
        first.show();
        second.show();
    }
};

// A window that asks something and tells something as it is being shown, before it is on the
// screen, as a screen does that finds a table to fill as it opens.
class AsksAsItShows : public QWidget {
public:
    QLineEdit* box = new QLineEdit(this);
    std::vector<platform::MessageButton> answers;

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (!answers.empty())
            return;
        answers.push_back(platform::messageDlg("Fill it?", platform::MessageKind::Confirmation,
                                               platform::MessageButton::Yes | platform::MessageButton::No));
        answers.push_back(platform::messageDlg("Filled.", platform::MessageKind::Information, platform::MessageButton::Ok));
    }
};

} // namespace

// Keys and clicks reach only what a user's would: a click on a window that is not the active
// one makes it active, as the desktop does; on a real desktop, keys for a box in a window that
// is not the active one, and a click where another window lies over the widget, fail the test
// and reach nothing, as a test that skipped the user's move must.
TEST(UserInputTest, KeysAndClicksReachOnlyWhatAUserReaches)
{
    TwoWindows w;
    platform::testing::userActivate(&w.second);
    // the first box's right end lies under the second window; its left end does not
    const QPoint covered(w.firstBox->width() - 5, w.firstBox->height() / 2);
    const QPoint uncovered(5, w.firstBox->height() / 2);
    if (platform::testing::onRealDesktop()) {
        EXPECT_NONFATAL_FAILURE(platform::testing::userKeyClicks(w.firstBox, "x"), "the active window");
        EXPECT_NONFATAL_FAILURE(platform::testing::userClick(w.firstBox, covered), "which lies over it");
        EXPECT_NONFATAL_FAILURE(platform::testing::userClick(w.firstButton), "which lies over it");
        EXPECT_EQ(QApplication::activeWindow(), &w.second) << "the covered clicks pressed nothing";
        EXPECT_EQ(w.presses, 0) << "the covered button is not pressed";
        EXPECT_EQ(w.firstBox->text(), "") << "the keys reached nothing";
    }
    platform::testing::userClick(w.firstBox, uncovered);
    EXPECT_EQ(QApplication::activeWindow(), &w.first);
    EXPECT_EQ(QApplication::focusWidget(), w.firstBox);
    platform::testing::userKeyClicks(w.firstBox, "ab");
    EXPECT_EQ(w.firstBox->text(), "ab");
}

// Boxes shown as their window is being shown, before it is on the screen (the program counts
// such a box active before the X server gives it the keys), are answered as the user answers
// them, a click on No and Enter, once each has the focus; the window comes up after them and,
// clicked, takes the keys.
TEST(UserInputTest, BoxesShownAsTheirWindowComesUpAreAnsweredAndTheWindowTakesTheKeys)
{
    platform::ScriptedDialogs boxes;
    platform::ScopedDialogService installed{boxes};
    boxes.answerMessage(platform::MessageButton::No);
    AsksAsItShows window;
    window.resize(400, 300);
    window.show();
    EXPECT_EQ(window.answers, (std::vector{platform::MessageButton::No, platform::MessageButton::Ok}));
    EXPECT_EQ(boxes.messages.size(), 2);
    platform::testing::userClick(window.box);
    platform::testing::userKeyClicks(window.box, "ab");
    EXPECT_EQ(window.box->text(), "ab");
}

// A box that stays up after the answer the program took is a box that needs a second answer,
// as the user meets it: the test fails saying so (Enter that reached the box did nothing, a
// click on its button did nothing) and the box is closed rather than answered again. The next
// box, answered once, is taken.
TEST(UserInputTest, ABoxThatNeedsASecondAnswerFailsTheTest)
{
    if (!platform::testing::onRealDesktop())
        GTEST_SKIP() << "boxes are real windows only on a desktop";
    platform::ScriptedDialogs boxes;
    platform::ScopedDialogService installed{boxes};
    QWidget window;
    window.resize(400, 300);
    window.show();
    platform::testing::userActivate(&window);
    // A filter of the program's that takes the first key or press reaching a box for itself.
    struct TakesTheFirstAnswer : QObject {
        int taken = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const auto* widget = qobject_cast<QWidget*>(watched);
            const bool answer = event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress;
            if (taken == 0 && answer && widget && qobject_cast<QMessageBox*>(widget->window())) {
                ++taken;
                return true;
            }
            return false;
        }
    };
    const auto ask = [] {
        return platform::messageDlg("Save it?", platform::MessageKind::Confirmation,
                                    platform::MessageButton::Yes | platform::MessageButton::No);
    };
    const struct {
        platform::MessageButton answer;
        const char* didNothing;
    } cases[] = {{platform::MessageButton::Yes, "Enter did nothing"}, {platform::MessageButton::No, "a click on No did nothing"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.didNothing);
        TakesTheFirstAnswer filter;
        qApp->installEventFilter(&filter);
        boxes.answerMessage(c.answer);
        EXPECT_NONFATAL_FAILURE(ask(), c.didNothing);
        qApp->removeEventFilter(&filter);
        EXPECT_EQ(filter.taken, 1);
        boxes.answerMessage(c.answer);
        EXPECT_EQ(ask(), c.answer) << "answered once";
    }
}
