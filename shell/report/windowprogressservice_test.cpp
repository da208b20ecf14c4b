#include "shell/report/windowprogressservice.h"

#include "shell/report/tfrmprocess.h"
#include "shell/report/tfrmprogress.h"

#include "platform/clock/delay.h"
#include "platform/testing/userinput.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <optional>
#include <gtest/gtest.h>

TEST(WindowProgressService, ProgressRequestsShowAndMoveTheProgressWindow)
{
    installProgressWindows();
    {
        auto progress = progressService().progress("Saving Data", "Saving Dept Report...", 3);
        ASSERT_NE(frmProgress, nullptr);
        EXPECT_TRUE(frmProgress->isVisible());
        EXPECT_EQ(frmProgress->windowTitle(), "Saving Data");
        EXPECT_EQ(frmProgress->lblProgress->text(), "Saving Dept Report...");
        EXPECT_TRUE(frmProgress->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(frmProgress->windowFlags() & Qt::WindowCloseButtonHint);

        struct Step {
            std::function<void()> act;
            int value;
            int maximum;
        };
        const Step steps[] = {
            {[&] { progress->step(); }, 1, 3},
            {[&] { progress->setPosition(9); }, 3, 3},   // never past the end
            {[&] { progress->setMaximum(10); }, 3, 10},
            {[&] { progress->step(); }, 4, 10},
            {[&] { progress->setText("Almost"); }, 4, 10},
        };
        for (const Step& s : steps) {
            s.act();
            EXPECT_EQ(frmProgress->barProgress->value(), s.value);
            EXPECT_EQ(frmProgress->barProgress->maximum(), s.maximum);
        }
        EXPECT_EQ(frmProgress->lblProgress->text(), "Almost");

        // A nested window becomes the program's progress window until it closes.
        TfrmProgress* outer = frmProgress;
        {
            auto inner = progressService().progress("Inner", "", 1);
            EXPECT_NE(frmProgress, outer);
        }
        EXPECT_EQ(frmProgress, outer);
    }
    EXPECT_EQ(frmProgress, nullptr);   // gone with its handle
    setProgressService(nullptr);
}

// A long work's bar moves by the amounts one sees, not at every one of its steps or
// positions: 10,000 repaints cost more than deleting 10,000 rows. Its end shows.
TEST(WindowProgressService, ALongRunOfStepsOrPositionsRepaintsAsTheBarMoves)
{
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } count;
    installProgressWindows();
    {
        auto progress = progressService().progress("Mass Delete", "Deleting", 10000);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frmProgress));
        frmProgress->installEventFilter(&count);
        frmProgress->barProgress->installEventFilter(&count);
        for (int i = 0; i < 5000; ++i)
            progress->step();
        for (int i = 5001; i <= 10000; ++i)   // as a work that sets its position a row
            progress->setPosition(i);
        EXPECT_EQ(frmProgress->barProgress->value(), 10000) << "the end shows";
        frmProgress->removeEventFilter(&count);
        frmProgress->barProgress->removeEventFilter(&count);
    }
    EXPECT_GE(count.paints, 1);
    EXPECT_LE(count.paints, 200);
    setProgressService(nullptr);
}

TEST(WindowProgressService, ProcessRequestsShowTheBusyWindow)
{
    installProgressWindows();
    {
        auto busy = progressService().process("Preparing Data");
        ASSERT_NE(frmProcess, nullptr);
        EXPECT_TRUE(frmProcess->isVisible());
        EXPECT_EQ(frmProcess->windowTitle(), "Preparing Data");
        EXPECT_EQ(frmProcess->lblMessage->text(), "Preparing Data For Communications...");
        EXPECT_EQ(frmProcess->aniProcess->maximum(), 0);   // keeps running
        busy->step();
    }
    EXPECT_EQ(frmProcess, nullptr);
    setProgressService(nullptr);
}

namespace {

// The part of `shot` (of `window`) where `child` lies.
QImage partOf(const QImage& shot, const QWidget* window, const QWidget* child)
{
    return shot.copy(QRect(child->mapTo(window, QPoint(0, 0)), child->size()));
}

// `shot` (of `window`) with the place of `child` blanked.
QImage without(QImage shot, const QWidget* window, const QWidget* child)
{
    QPainter(&shot).fillRect(QRect(child->mapTo(window, QPoint(0, 0)), child->size()), Qt::black);
    return shot;
}

// `window` filled with `colour`, titled `title`, of `size` in the middle of the screen, shown
// there once Qt knows it exposed.
void showFilled(QWidget& window, const char* title, QColor colour, QSize size)
{
    window.setWindowTitle(title);
    window.setAutoFillBackground(true);
    QPalette filled = window.palette();
    filled.setColor(QPalette::Window, colour);
    window.setPalette(filled);
    window.resize(size);
    window.move(QGuiApplication::primaryScreen()->availableGeometry().center() - window.rect().center());
    window.show();
    ASSERT_TRUE(platform::testing::userWaitFor([&] { return window.windowHandle()->isExposed(); }));
}

bool holdsOneColour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

}  // namespace

// A long work runs away from the event loop (its table write holds events off): its progress
// window is on the screen all the same, where the box answered just before it lay ("Delete
// Records?" before a Mass Delete), showing its words and its bar, and the bar grows there as
// the work goes on. So too for a window asked for once the write is open (a poll's reports
// saved one by one), as soon as the screen has it. The screen shows the window as it paints
// itself, but for the bar, which the style may move by whole chunks.
TEST(WindowProgressService, TheScreenShowsTheWordsAndTheGrowingBarWhileTheWorkRuns)
{
    using platform::testing::userSees;
    struct Case {
        const char* name;
        bool askedInsideTheWrite;
    };
    for (const Case c : {Case{"asked before the write", false}, Case{"asked inside the write", true}}) {
        SCOPED_TRACE(c.name);
        if (c.askedInsideTheWrite && !platform::testing::onRealDesktop())
            continue;   // offscreen only Qt puts a window on its screen, once it served its exposure
        QWidget box;   // the box answered a moment ago, where the window comes
        ASSERT_NO_FATAL_FAILURE(showFilled(box, "Confirm", Qt::red, QSize(600, 300)));
        box.hide();   // answered: the work starts at once

        installProgressWindows();
        {
            constexpr int kRows = 1000;
            std::optional<platform::NoPumpScope> writing;   // as the work's table write holds events off
            if (c.askedInsideTheWrite)
                writing.emplace();
            auto progress = progressService().progress("Mass Delete", "Deleting", kRows);
            if (!writing)
                writing.emplace();
            platform::testing::userWaitUntilShown(frmProgress);
            const QWidget* bar = frmProgress->barProgress;
            QImage bars[2];
            for (int row = 1; row <= kRows; ++row) {
                progress->step();
                if (row != kRows / 5 && row != kRows * 4 / 5)
                    continue;
                const QImage shot = userSees(frmProgress);
                const QImage own = frmProgress->grab().toImage().convertToFormat(QImage::Format_RGB32);
                ASSERT_EQ(shot.size(), own.size());
                EXPECT_TRUE(without(shot, frmProgress, bar) == without(own, frmProgress, bar))
                    << "at row " << row << " the screen shows other pixels than the window paints";
                EXPECT_FALSE(holdsOneColour(partOf(shot, frmProgress, frmProgress->lblProgress))) << "the words show";
                bars[row == kRows / 5 ? 0 : 1] = partOf(shot, frmProgress, bar);
            }
            EXPECT_FALSE(holdsOneColour(bars[0])) << "the bar shows";
            EXPECT_TRUE(bars[0] != bars[1]) << "the bar grows on the screen";
        }
        setProgressService(nullptr);
    }
}

// A box answered over the main window just before a long work ("Delete Records?", the Mass
// Create dialog): the screen shows the main window where the box lay for the whole run, on a
// bare X server too, where no window manager repaints what the box uncovered. A click the user
// gives the main window while the work holds the event loop is dropped, never played once the
// work ends (a close among such clicks would end the program); a click after the work is taken.
TEST(WindowProgressService, TheBoxAnsweredGoesAndAClickDuringTheWorkIsDropped)
{
    if (!platform::testing::onRealDesktop())
        return;   // offscreen a click is Qt's test event, taken at once: there is no queue to drop it from
    QWidget main;
    auto* during = new QPushButton("During", &main);
    during->setGeometry(10, 10, 120, 30);
    auto* after = new QPushButton("After", &main);
    after->setGeometry(10, 50, 120, 30);
    int clickedDuring = 0, clickedAfter = 0;
    QObject::connect(during, &QPushButton::clicked, [&] { ++clickedDuring; });
    QObject::connect(after, &QPushButton::clicked, [&] { ++clickedAfter; });
    ASSERT_NO_FATAL_FAILURE(showFilled(main, "Main", Qt::green, QSize(900, 700)));
    platform::testing::userActivate(&main);
    QWidget box;   // the box answered a moment ago, over the main window
    ASSERT_NO_FATAL_FAILURE(showFilled(box, "Confirm", Qt::red, QSize(700, 500)));
    box.hide();   // answered: the work starts at once

    installProgressWindows();
    {
        auto progress = progressService().progress("Mass Delete", "Deleting", 10);
        platform::NoPumpScope writing;   // as the work's table write holds events off
        platform::testing::userWaitUntilShown(frmProgress);
        for (int step = 0; step < 10; ++step)
            progress->step();
        // where the box lay, but for the progress window over it: the main window
        const QImage seen = platform::testing::userSees(&main);
        const QRect busy = frmProgress->frameGeometry().translated(-main.mapToGlobal(QPoint(0, 0)));
        int boxPixels = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                if (!busy.contains(x, y) && QColor(seen.pixel(x, y)) == QColor(Qt::red))
                    ++boxPixels;
        EXPECT_EQ(boxPixels, 0) << "the box answered stays on the screen around the progress window";
        platform::testing::userClickWhileBusy(during);
        progress->step();
    }
    setProgressService(nullptr);
    platform::testing::userClick(after);
    ASSERT_TRUE(platform::testing::userWaitFor([&] { return clickedAfter == 1; }));
    EXPECT_EQ(clickedDuring, 0) << "the click given during the work was played after it";
}
