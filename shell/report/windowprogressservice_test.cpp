#include "shell/report/windowprogressservice.h"

#include "shell/report/tfrmprocess.h"
#include "shell/report/tfrmprogress.h"

#include <QLabel>
#include <QEvent>
#include <QProgressBar>
#include <QTest>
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

// A long work's bar moves by the amounts one sees, not at every one of its steps: 10,000
// repaints cost more than deleting 10,000 rows. Its end shows.
TEST(WindowProgressService, ALongRunOfStepsRepaintsAsTheBarMoves)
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
        for (int i = 0; i < 10000; ++i)
            progress->step();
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
