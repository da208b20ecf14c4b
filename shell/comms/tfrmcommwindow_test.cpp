/*
 * Drives a real tCommWindow and checks what the form shows for it. The fixture installs the form's
 * factory before a window is made, and its helper creates the window and keeps the resulting view
 * as the form under test. The tests then call the engine or the simulated line and read captions,
 * states, colours and positions from the form's public widgets. Each test holds its window in a
 * local, which therefore goes before the fixture members it refers to.
 */
#include "shell/comms/tfrmcommwindow.h"

#include "engine/testing/commtestbed.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class CommWindowFormTest : public CommTestBed {
protected:
    void SetUp() override
    {
        // The test bed is set up before its machine and line pair are used, and the factory is in
        // place before window() asks for a view.
        CommTestBed::SetUp();
        TfrmCommWindow::install();
        commMachine = machine();
        pair.device().open();
    }
    void TearDown() override
    {
        // An empty factory takes the form's place, so the registration does not outlast this
        // fixture's test.
        setCommWindowViewFactory({});
        CommTestBed::TearDown();
    }

    std::unique_ptr<tCommWindow> window(bool tcp)
    {
        // The callback captures the fixture and collects each result code in order, so a test can
        // check both the value and how many came.
        auto w = std::make_unique<tCommWindow>(0, [this](int code) { results << code; }, tcp, *commMachine, 0,
                                               hostLines(), clock);
        // The cast gives null when the view is missing or of another class. A second call replaces
        // the pointer, so form belongs to the window made last.
        form = qobject_cast<TfrmCommWindow*>(w->View());
        return w;
    }

    QString lastMemoLine() const { return form->mmoProgress->toPlainText().split('\n').last(); }

    std::unique_ptr<tCommMachine> commMachine;
    TfrmCommWindow* form = nullptr;
    QList<int> results;
};

} // namespace

TEST_F(CommWindowFormTest, AWindowThatStaysOnTopWithoutBorderIcons)
{
    auto w = window(false);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Communications Window");
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    for (Qt::WindowType icon : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                Qt::WindowSystemMenuHint})
        EXPECT_FALSE(flags.testFlag(icon)) << icon;
    EXPECT_EQ(form->btnCancel->text(), "Cancel");
    EXPECT_EQ(form->btnCancelAll->text(), "Cancel All");
    EXPECT_EQ(form->btnPrint->text(), "Print");
    QStringList serial;
    for (StatusLight* light : {form->slTXD, form->slRXD, form->slCTS, form->slDSR, form->slDCD, form->slERROR})
        serial << light->caption();
    EXPECT_EQ(serial, (QStringList{"TXD", "RXD", "CTS", "DSR", "DCD", "ERROR"}));
    // isVisible() is true just when the panel and its parents are shown, so this depends on the
    // factory having called show().
    EXPECT_TRUE(form->pnlSerialPort->isVisible());
    EXPECT_FALSE(form->pnlTcpIp->isVisible());
}

TEST_F(CommWindowFormTest, FollowsTheLogTheButtonsAndTheLights)
{
    auto w = window(false);
    w->OpenSerial("COM1", {});
    w->AddStatusLine("Reading Report Sales");
    w->ShowStatusMsg("aPPE");
    // ShowStatusMsg extends the last line without a separator, so the memo must end with the two
    // texts run together.
    EXPECT_TRUE(lastMemoLine().endsWith(" Reading Report SalesaPPE")) << lastMemoLine().toStdString();
    // Equal counts show that rewriting the last line replaced it and did not append another.
    EXPECT_EQ(form->mmoProgress->toPlainText().split('\n').size(), w->Log().lines().size());

    w->SetCancelEnabled(false);
    EXPECT_FALSE(form->btnCancel->isEnabled());
    EXPECT_FALSE(form->btnCancelAll->isEnabled());
    w->SetCancelEnabled(true);
    QTest::mouseClick(form->btnCancelAll, Qt::LeftButton);
    settle();
    // The whole list is compared, so a second result from the same click would fail too.
    EXPECT_EQ(results, QList<int>{int(CommResult::mpmUserCancelAll)});
    EXPECT_FALSE(form->btnCancel->isEnabled());

    // One signal of each state: two lights wired the wrong way round would show up.
    pair.host().setModemSignals({platform::SignalState::On, platform::SignalState::Off, platform::SignalState::Unknown});
    EXPECT_EQ(form->slCTS->state(), StatusLight::State::On);
    EXPECT_EQ(form->slDSR->state(), StatusLight::State::Off);
    EXPECT_EQ(form->slDCD->state(), StatusLight::State::Unknown);
    // The log-on just went out: its flash goes out again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->slTXD->state() == StatusLight::State::Off; }, 10000));
    // TXD was seen to go out just before, so the On checked next comes from this write. No event
    // loop runs between the two lines, so the flash timer cannot put the light out first.
    w->CurrentLine()->write("x");
    EXPECT_EQ(form->slTXD->state(), StatusLight::State::On);
    EXPECT_EQ(form->slERROR->state(), StatusLight::State::Off);
    pair.host().raiseLineError(platform::LineError::Framing);
    settle();
    EXPECT_EQ(form->slERROR->state(), StatusLight::State::On);
}

TEST_F(CommWindowFormTest, TcpIpShowsTheConnection)
{
    auto w = window(true);
    EXPECT_TRUE(form->pnlTcpIp->isVisible());
    EXPECT_FALSE(form->pnlSerialPort->isVisible());
    EXPECT_EQ(form->slTCPIP_TXD->caption(), "TXD");
    EXPECT_EQ(form->slTcpIp_RXD->caption(), "RXD");
    EXPECT_EQ(form->pnlConnected->text(), "Disconnected");
    w->ShowConnected();
    EXPECT_EQ(form->pnlConnected->text(), "Connected");
    EXPECT_EQ(form->pnlConnected->palette().color(QPalette::Window), QColor(Qt::green));
    w->ShowDisconnected();
    EXPECT_EQ(form->pnlConnected->palette().color(QPalette::Window), QColor(Qt::red));
}

// At the size it opens with, every light of either line is whole inside the window.
TEST_F(CommWindowFormTest, TheLightsAreWholeAtTheDefaultSize)
{
    for (const bool tcp : {false, true}) {
        auto w = window(tcp);
        ASSERT_NE(form, nullptr);
        // Pending layout and show events are handled before any size or position is measured.
        QApplication::processEvents();
        const QList<StatusLight*> lights = tcp ? QList<StatusLight*>{form->slTCPIP_TXD, form->slTcpIp_RXD}
                                               : QList<StatusLight*>{form->slTXD, form->slRXD, form->slCTS,
                                                                     form->slDSR, form->slDCD, form->slERROR};
        for (StatusLight* light : lights) {
            ASSERT_TRUE(light->isVisible()) << light->caption().toStdString();
            EXPECT_GE(light->width(), light->sizeHint().width()) << light->caption().toStdString() << " tcp " << tcp;
            EXPECT_GE(light->height(), light->sizeHint().height()) << light->caption().toStdString() << " tcp " << tcp;
            // The light's own rectangle is moved into the form's coordinates: in a form 480 wide,
            // a light 36 wide at x = 460 would end past the edge and fail.
            const QRect inWindow(light->mapTo(form, QPoint(0, 0)), light->size());
            EXPECT_TRUE(form->rect().contains(inWindow)) << light->caption().toStdString() << " tcp " << tcp;
        }
    }
}
