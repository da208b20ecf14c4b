#include "platform/testing/desktop/realdesktop.h"

#include "platform/desktop/messagebox.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/desktop/desktopmotion.h"
#include "platform/testing/desktop/xtestinput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace platform::testing {

namespace {

QAbstractButton* buttonFor(QMessageBox& box, MessageButton answer)
{
    for (QAbstractButton* b : box.buttons())
        if (answerOf(*b) == answer)
            return b;
    return nullptr;
}

// The answer given as a user gives it: Enter for the default button, Esc for Cancel or a
// box's only button, a click on any other.
void answer(QMessageBox& box, MessageButton wanted)
{
    XTestInput& input = *XTestInput::instance();
    QAbstractButton* button = buttonFor(box, wanted);
    if (!button || button == static_cast<QAbstractButton*>(box.defaultButton()))
        input.keyClickNoWait(button ? Qt::Key_Return : Qt::Key_Escape);
    else if (wanted == MessageButton::Cancel || box.buttons().size() == 1)
        input.keyClickNoWait(Qt::Key_Escape);
    else
        input.clickNoWait(button->mapToGlobal(button->rect().center()), Qt::LeftButton);
}

MessageButton showAndAnswer(const MessageRequest& request, MessageButton wanted, const std::function<void()>& whileUp)
{
    QTimer watch;
    // A window manager gives a new box the focus at once, at its own pace; once nothing moves
    // without it, the box is counted as left without it and given it, so the run goes on.
    const Stillness stillness;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (QApplication::activeWindow() != box) {
            if (stillness.stillMs() < kDesktopStillMs && stillness.elapsedMs() < kDesktopLastResortMs)
                return;
            ADD_FAILURE() << "the box \"" << request.text.toStdString() << "\" never got the focus:"
                          << DesktopMotion::report() << "\n" << XTestInput::instance()->focusReport();
            XTestInput::instance()->activate(box);
        }
        watch.stop();
        whileUp();
        answer(*box, wanted);
    });
    watch.start(10);
    XTestInput::instance()->expectFocusBack(QApplication::activeWindow());
    return showMessageBox(request);
}

} // namespace

QString askedWindowManager()
{
    return qEnvironmentVariable("NORVA_TEST_DESKTOP");
}

bool startRealDesktop(XServerSession& session, QString& error)
{
    DesktopMotion::start();
    if (!session.start(askedWindowManager(), error))
        return false;
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

bool useRealDesktop(QString& error)
{
    if (!XTestInput::open()) {
        error = QStringLiteral("the X server %1 has no XTEST input").arg(qEnvironmentVariable("DISPLAY"));
        return false;
    }
    ScriptedDialogs::showBoxesWith(showAndAnswer);
    DesktopMotion::watchEventLoop();
    return true;
}

void leaveRealDesktop()
{
    ScriptedDialogs::showBoxesWith({});
    XTestInput::close();
    DesktopMotion::stop();
}

} // namespace platform::testing
