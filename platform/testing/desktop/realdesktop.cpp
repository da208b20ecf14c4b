#include "platform/testing/desktop/realdesktop.h"

#include "platform/desktop/messagebox.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/desktop/desktopmotion.h"
#include "platform/testing/desktop/xtestinput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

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
// box's only button, a click on any other (`button`).
struct Answer {
    Qt::Key key = Qt::Key_unknown;
    QPointer<QAbstractButton> button;
};

Answer answerFor(QMessageBox& box, MessageButton wanted)
{
    QAbstractButton* button = buttonFor(box, wanted);
    if (!button || button == static_cast<QAbstractButton*>(box.defaultButton()))
        return {button ? Qt::Key_Return : Qt::Key_Escape, nullptr};
    if (wanted == MessageButton::Cancel || box.buttons().size() == 1)
        return {Qt::Key_Escape, nullptr};
    return {Qt::Key_unknown, button};
}

// A user answers a box once he sees it with the focus: the keys reach it, and a click lands
// on its button, where X shows the box where the program holds it. The keys reach it when
// the X server sends them to it (Qt counts a box active before that), or when the server
// sends them to another window of the program while the program holds the box as its focus
// window: it hands them to the box, as when the window manager has not yet taken a turn to
// move the focus.
bool readyFor(QMessageBox& box, const Answer& answer)
{
    XTestInput& input = *XTestInput::instance();
    const bool handedOn = QGuiApplication::focusWindow() == box.windowHandle() && input.keysGoToProgram();
    if (!input.keysGoTo(&box) && !handedOn)
        return false;
    if (!answer.button)
        return true;
    std::string there;
    return input.placedAsHeld(&box)
           && input.programWindowAt(answer.button->mapToGlobal(answer.button->rect().center()), there) == &box;
}

void give(const Answer& answer)
{
    XTestInput& input = *XTestInput::instance();
    if (answer.button)
        input.clickNoWait(answer.button->mapToGlobal(answer.button->rect().center()), Qt::LeftButton);
    else
        input.keyClickNoWait(answer.key);
}

std::string answerInWords(const Answer& answer)
{
    if (answer.button)
        return "a click on " + answer.button->text().remove(QLatin1Char('&')).toStdString();
    return answer.key == Qt::Key_Escape ? "Esc" : "Enter";
}

// Where the answer given went first in the program: to the box (a window of it, its button),
// or elsewhere. Seen before any filter of the program's own can take it.
class AnswerReceiver : public QObject {
public:
    AnswerReceiver(QMessageBox& box, const Answer& answer) : m_box(&box), m_answer(answer)
    {
        qApp->installEventFilter(this);
    }

    bool seen() const { return m_seen; }
    bool reachedBox() const { return m_reachedBox; }
    const std::string& receiver() const { return m_receiver; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_seen || !isTheAnswer(*event))
            return false;
        QWidget* widget = qobject_cast<QWidget*>(watched);
        if (auto* window = qobject_cast<QWindow*>(watched))
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == window)
                    widget = w;
        if (!widget)
            return false;
        m_seen = true;
        m_reachedBox = m_box && (widget == m_box || m_box->isAncestorOf(widget));
        m_receiver = widget->metaObject()->className();
        if (!widget->window()->windowTitle().isEmpty())
            m_receiver += " in \"" + widget->window()->windowTitle().toStdString() + "\"";
        return false;
    }

private:
    bool isTheAnswer(const QEvent& event) const
    {
        if (m_answer.button)
            return event.type() == QEvent::MouseButtonPress;
        return event.type() == QEvent::KeyPress
               && static_cast<const QKeyEvent&>(event).key() == (m_answer.key == Qt::Key_Return ? Qt::Key_Return : m_answer.key);
    }

    QPointer<QMessageBox> m_box;
    Answer m_answer;
    bool m_seen = false;
    bool m_reachedBox = false;
    std::string m_receiver;
};

// Turns of the box's event loop after its answer was taken, for the box to go.
constexpr int kTurnsToGo = 3;

// Shows the box and answers it from inside its own event loop, as a user does, once it has
// the focus: one answer, as a user gives it. A box that never gets the focus, takes no answer
// while nothing moves, or stays up after its answer was taken (the answer did nothing, or went
// elsewhere) fails the test, saying so, and is closed, so that the test goes on rather than
// hangs. Only its own box: one the program shows over it has an answerer of its own.
class BoxAnswerer {
public:
    BoxAnswerer(const MessageRequest& request, MessageButton wanted, const std::function<void()>& whileUp)
        : m_request(request), m_wanted(wanted), m_whileUp(whileUp), m_under(QApplication::activeModalWidget())
    {
        QObject::connect(&m_watch, &QTimer::timeout, [this] { turn(); });
        m_watch.start(10);
    }

private:
    void turn()
    {
        DesktopMotion::harnessTurns();
        if (!m_box) {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!shown || shown == m_under || !shown->isVisible())
                return;
            m_box = shown;
            m_answer = answerFor(*shown, m_wanted);
        }
        if (!m_box->isVisible() || QApplication::activeModalWidget() != m_box)
            return;   // gone, or another box over it
        if (!m_receiver)
            waitToAnswer();
        else if (m_mark)
            waitForAnswerTaken();
        else if (++m_turnsSinceTaken >= kTurnsToGo)
            close(stayedUpInWords());
    }

    void waitToAnswer()
    {
        if (!m_ready) {
            m_ready.emplace([box = m_box, answer = m_answer] { return box && readyFor(*box, answer); });
            m_stillness = Stillness();
        }
        if (!(*m_ready)()) {
            if (!givenUp())
                return;
            ADD_FAILURE() << "the box \"" << m_request.text.toStdString() << "\" never got the focus:"
                          << DesktopMotion::report() << "\n" << XTestInput::instance()->focusReport();
            XTestInput::instance()->activate(m_box);
        }
        if (m_whileUp) {
            m_watch.stop();
            std::exchange(m_whileUp, nullptr)();
            m_watch.start();
        }
        if (!m_box || !m_box->isVisible())
            return;
        m_receiver = std::make_unique<AnswerReceiver>(*m_box, m_answer);
        // (the wait out of a double click serves events: this turn is not taken again meanwhile)
        m_watch.stop();
        give(m_answer);
        m_watch.start();
        m_mark = XTestInput::instance()->sendMark();
        m_stillness = Stillness();
    }

    void waitForAnswerTaken()
    {
        if (XTestInput::instance()->markTaken(*m_mark)) {
            m_mark.reset();
            m_turnsSinceTaken = 0;
        } else if (givenUp()) {
            close("took no answer");
        }
    }

    // A user whose answer leaves the box up meets a box that needs a second answer.
    std::string stayedUpInWords() const
    {
        const std::string answer = answerInWords(m_answer);
        if (m_receiver->reachedBox())
            return "stayed up after " + answer + ", which reached it: " + answer + " did nothing";
        return "stayed up after " + answer + ", which went to "
               + (m_receiver->seen() ? m_receiver->receiver() : std::string("no widget of the program"))
               + " instead, though the X server gave the keys to the box";
    }

    bool givenUp() const
    {
        return m_stillness.stillMs() >= kDesktopStillMs || m_stillness.elapsedMs() >= kDesktopLastResortMs;
    }

    void close(const std::string& why)
    {
        m_watch.stop();
        ADD_FAILURE() << "the box \"" << m_request.text.toStdString() << "\" " << why << ":"
                      << DesktopMotion::report() << "\n" << XTestInput::instance()->focusReport();
        m_box->reject();
    }

    const MessageRequest& m_request;
    const MessageButton m_wanted;
    std::function<void()> m_whileUp;
    const QPointer<QWidget> m_under;   // a box this one is shown over
    QTimer m_watch;
    QPointer<QMessageBox> m_box;
    Answer m_answer;
    Stillness m_stillness;
    std::optional<AskedLessAndLess<bool>> m_ready;
    std::unique_ptr<AnswerReceiver> m_receiver;   // once the answer is given
    std::optional<quint64> m_mark;                // sent behind the answer, until the program took it
    int m_turnsSinceTaken = 0;
};

// Names each test to the watches as it starts, for their words when they end one.
class TestNames : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        DesktopMotion::testStarts(std::string(test.test_suite_name()) + "." + test.name());
    }
};

MessageButton showAndAnswer(const MessageRequest& request, MessageButton wanted, const std::function<void()>& whileUp)
{
    const BoxAnswerer answerer(request, wanted, whileUp);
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestNames);
    return true;
}

void leaveRealDesktop()
{
    ScriptedDialogs::showBoxesWith({});
    XTestInput::close();
    DesktopMotion::stop();
}

} // namespace platform::testing
