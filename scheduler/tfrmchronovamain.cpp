/*
 * Builds the scheduler's window and passes control between the user, the core and norvapoll.
 * Clicks on the buttons and the tray menu become calls on the core, whose signals come back as
 * status lines, boxes and the order to close. Messages posted to the window's name arrive in
 * event() and go on to the core, apart from a later copy's request to come forward. Whether a tray
 * icon exists decides what hiding means, and a close really ends the window only after the core
 * has said that it ended.
 */
#include "scheduler/tfrmchronovamain.h"

#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/ipc/singlecopyguard.h"
#include "platform/ipc/windowmessageevent.h"
#include "scheduler/chronovacore.h"
#include "scheduler/weeklog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QDebug>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QSystemTrayIcon>

const QString TfrmChronovaMain::kHelpKeyword = QStringLiteral("Chronova");

// The order of the steps counts: the status view is connected to the core, and the label and the
// tray are there, before the endpoint is made, because its first report uses them all. The window
// keeps a reference to the core, so the core must outlive it.
TfrmChronovaMain::TfrmChronovaMain(ChronovaCore& core, bool useTray, QWidget* parent)
    : QWidget(parent), m_core(core)
{
    setWindowTitle(platform::scheduler::schedulerWindow().caption);
    // CustomizeWindowHint drops the default title bar buttons, so with only the title hint added
    // the window asks for no close or minimise button there.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* grid = new QGridLayout(this);
    // `action` may be a lambda or a member function, as connect takes both; with `this` as context
    // the connection ends with the window.
    const auto button = [&](const char* caption, int row, int column, auto action) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        grid->addWidget(b, row, column);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    btnRunApp = button("Run App", 0, 0, [this] {
        m_core.EnsureNorvaRunning([this](bool running) {
            if (!running)
                addStatusLine(QStringLiteral("Unable to open Norva"));
        });
    });
    btnCloseApp = button("Close App", 0, 1, [this] { m_core.CloseNorva(); });
    // RequestDayData takes no day, so the wall's today goes into DataDay first, whatever day stood
    // there.
    btnRequestData = button("Request Data", 0, 2, [this] {
        m_core.DataDay = m_core.now().date();
        m_core.RequestDayData();
    });
    btnFireTimer = button("Next Poll", 0, 3, [this] { m_core.ShowNextPoll(); });
    btnReadData = button("Read Data", 1, 0, [this] { m_core.ShowDayList(); });
    btnGetCount = button("Get Count", 1, 1, [this] { notice(m_core.IntervalText()); });
    btnCheckNorva = button("Check Norva", 1, 2, [this] {
        m_core.CheckNorvaRunning([this](bool running) {
            addStatusLine(running ? QStringLiteral("Norva is running") : QStringLiteral("Norva not running"));
        });
    });
    btnSetDailyTmr = button("Set Daily Tmr", 1, 3, [this] { m_core.SetDailyTimer(false, m_core.now()); });
    btnPrintStatus = button("Print", 2, 0, &TfrmChronovaMain::btnPrintStatusClick);
    btnTerminate = button("Terminate", 2, 1, &TfrmChronovaMain::btnTerminateClick);
    btnClose = button("&Close", 2, 2, &TfrmChronovaMain::HideWindow);
    btnHelp = button("&Help", 2, 3, [] { platform::helpService().showTopic(kHelpKeyword); });

    rbDailyLog = new QRadioButton(QStringLiteral("Daily Log"), this);
    rbCurrentWeek = new QRadioButton(QStringLiteral("Current Week"), this);
    rbPreviousWeek = new QRadioButton(QStringLiteral("Previous Week"), this);
    rbDailyLog->setChecked(true);
    grid->addWidget(rbDailyLog, 3, 0);
    grid->addWidget(rbCurrentWeek, 3, 1);
    grid->addWidget(rbPreviousWeek, 3, 2);
    reStatus = new QPlainTextEdit(this);
    reLog = new QPlainTextEdit(this);
    for (QPlainTextEdit* view : {reStatus, reLog}) {
        view->setReadOnly(true);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    views = new QStackedWidget(this);
    views->addWidget(reStatus);
    views->addWidget(reLog);
    grid->addWidget(views, 4, 0, 1, 4);
    // Must name the radio button of the page in front from the start: showWeekLog checks it again
    // when a log is missing.
    m_shownView = rbDailyLog;
    connect(rbDailyLog, &QRadioButton::clicked, this, [this] {
        views->setCurrentWidget(reStatus);
        m_shownView = rbDailyLog;
    });
    connect(rbCurrentWeek, &QRadioButton::clicked, this, &TfrmChronovaMain::rbCurrentWeekClick);
    connect(rbPreviousWeek, &QRadioButton::clicked, this, &TfrmChronovaMain::rbPreviousWeekClick);

    connect(&m_core, &ChronovaCore::statusAdded, this, &TfrmChronovaMain::addStatusLine);
    QScrollBar* lines = reStatus->verticalScrollBar();
    // actionTriggered comes from the user's scrolling, not from the view's own setValue, so new
    // lines do not count as scrolling. At that moment sliderPosition is already the new place
    // while value is still the old one. With a maximum of 40, a move to 37 sets the flag and a
    // move back to 40 clears it.
    connect(lines, &QScrollBar::actionTriggered, this,
            [this, lines] { m_statusScrolledBack = lines->sliderPosition() < lines->maximum(); });
    connect(&m_core, &ChronovaCore::messageToShow, this, [this](const QString& text) {
        qWarning().noquote() << text;
        notice(text);
    });
    // The program ends right after: read before it does.
    connect(&m_core, &ChronovaCore::noteBeforeEnd, this, [](const QString& text) {
        platform::messageDlg(text, platform::MessageKind::Information, platform::MessageButton::Ok);
    });
    // The flag goes up before close(), as closeEvent would otherwise refuse the close and only put
    // the window away.
    connect(&m_core, &ChronovaCore::ended, this, [this] {
        m_ending = true;
        close();
    });
    lblMessages = new QLabel(this);
    lblMessages->setWordWrap(true);
    lblMessages->setStyleSheet(QStringLiteral("color: #b00000"));
    lblMessages->hide();
    grid->addWidget(lblMessages, 5, 0, 1, 4);
    if (useTray && QSystemTrayIcon::isSystemTrayAvailable())
        buildTray();
    // The name may already be taken when the endpoint is made, before anyone is connected to
    // problemChanged; so the present state is asked for once as well, or that first problem would
    // go unseen.
    m_endpoint = new platform::MessageEndpoint(platform::scheduler::schedulerWindow(), this);
    connect(m_endpoint, &platform::MessageEndpoint::problemChanged, this, &TfrmChronovaMain::showMessagesProblem);
    showMessagesProblem(m_endpoint->problem());
    resize(560, 420);
}

TfrmChronovaMain::~TfrmChronovaMain() = default;

// The tray icon does not take ownership of its context menu, so the menu is made a child of the
// window. The standard computer icon stands in when the application has none.
void TfrmChronovaMain::buildTray()
{
    const QIcon icon = QApplication::windowIcon();
    m_tray = new QSystemTrayIcon(icon.isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : icon, this);
    m_tray->setToolTip(QApplication::applicationName());
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Show"), this, &TfrmChronovaMain::ShowWindow);
    menu->addAction(QStringLiteral("Hide"), this, &TfrmChronovaMain::HideWindow);
    menu->addAction(QStringLiteral("Terminate"), this, &TfrmChronovaMain::btnTerminateClick);
    menu->addAction(QStringLiteral("Close"), this, &TfrmChronovaMain::HideWindow);
    m_tray->setContextMenu(menu);
    m_tray->show();
}

// Said in the window, not only on stderr: the scheduler usually runs hidden from log-on, and
// the window is where the user looks when no poll came.
void TfrmChronovaMain::showMessagesProblem(const QString& problem)
{
    lblMessages->setText(problem.isEmpty() ? QString() : ChronovaCore::UnreachableText(problem));
    lblMessages->setVisible(!problem.isEmpty());
    if (m_tray)
        m_tray->setToolTip(problem.isEmpty() ? QApplication::applicationName() : lblMessages->text());
    // The core is told after the window shows the state. This also runs once from the constructor,
    // so the core gets one of the two calls before Start, MessagesReachAgain when nothing is
    // wrong.
    if (problem.isEmpty())
        m_core.MessagesReachAgain();
    else
        m_core.MessagesUnreachable(problem);
}

// The status view does not wrap, and its cursor, which Qt keeps in sight, stays where the
// first line left it: after a long line (the cause of messages that cannot reach the window)
// the view stood at that line's end, hiding the start of every later line. So the cursor goes
// to the start of the newest line, unless the user scrolled back or selected text to read.
void TfrmChronovaMain::addStatusLine(const QString& line)
{
    const bool following = !m_statusScrolledBack && !reStatus->textCursor().hasSelection();
    reStatus->appendPlainText(line);
    if (!following)
        return;
    // End reaches the last line's end and StartOfBlock its beginning, which brings the view back
    // to the left edge. A text with line breaks makes several blocks; the cursor then stands at
    // the last of them.
    reStatus->moveCursor(QTextCursor::End);
    reStatus->moveCursor(QTextCursor::StartOfBlock);
}

// The scheduler runs unattended: its boxes wait for nobody. Each is a window of its own that
// the user closes when he has read it, while the timers and norvapoll's messages go on.
QMessageBox* TfrmChronovaMain::notice(const QString& text)
{
    // show() returns at once, where exec() would wait for an answer. The box deletes itself when
    // closed, or goes with the window as its child, so a caller must not keep the returned pointer
    // beyond that.
    auto* box = new QMessageBox(QMessageBox::Information, QApplication::applicationName(), text, QMessageBox::Ok, this);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    return box;
}

void TfrmChronovaMain::HideWindow()
{
    if (m_tray)
        hide();
    else
        showMinimized();
}

void TfrmChronovaMain::ShowWindow()
{
    platform::SingleCopyGuard::bringToFront(this);
}

// Any answer but Yes leaves everything as it was. The window is not closed here: that follows when
// the core emits `ended`. ByUser sets this end apart from a close that norvapoll asks for, which
// comes in through WndProc without this question.
void TfrmChronovaMain::btnTerminateClick()
{
    if (platform::messageDlg(QStringLiteral("This will disable your calendar, are you sure you want to \r\nproceed?"),
                             platform::MessageKind::Warning, platform::MessageButton::Yes | platform::MessageButton::No)
        == platform::MessageButton::Yes)
        m_core.EndScheduler(ChronovaCore::EndAsked::ByUser);
}

// Weeks are named by their Sunday. On Wednesday 17 March 2004, `weeksBack` 0 asks for the week of
// 14 March and 1 for that of 7 March. `button` is the one just clicked, and `missing` is what the
// user is told when there is no such log.
void TfrmChronovaMain::showWeekLog(int weeksBack, const QString& missing, QRadioButton* button)
{
    // A file of another week (the same file two weeks before) is no log of this one.
    const std::optional<QString> log =
        WeekLogText(m_core.weekLogFolder(), SundayOnOrBefore(m_core.now().date()).addDays(-7 * weeksBack));
    if (!log) {
        notice(missing);
        // The click has already checked the new button, so the mark goes back to the view still in
        // front. setChecked does not emit clicked, so this starts no second look for a log.
        m_shownView->setChecked(true);   // the view does not change
        return;
    }
    reLog->setPlainText(*log);
    views->setCurrentWidget(reLog);
    // Set only once the log is in front, so a later failed click returns here.
    m_shownView = button;
}

void TfrmChronovaMain::rbCurrentWeekClick()
{
    showWeekLog(0, QStringLiteral("No data in Current Week Log"), rbCurrentWeek);
}

void TfrmChronovaMain::rbPreviousWeekClick()
{
    showWeekLog(1, QStringLiteral("No data in Previous Week Log."), rbPreviousWeek);
}

// Prints the status view even while a week log is in front, and nothing when the dialog is
// declined.
void TfrmChronovaMain::btnPrintStatusClick()
{
    QPrinter printer;
    printer.setDocName(QString());
    if (platform::dialogService().printDialog(printer, QString()))
        reStatus->document()->print(&printer);
}

// The type is checked before the cast, which is valid for this event alone. Coming forward is the
// window's own business; every other number goes to the core, which decides what it means. Other
// events must reach QWidget, or painting and input would stop.
bool TfrmChronovaMain::event(QEvent* event)
{
    if (event->type() == platform::WindowMessageEvent::eventType()) {
        const platform::WindowMessage& message = static_cast<platform::WindowMessageEvent*>(event)->message();
        if (message.message == platform::SingleCopyGuard::kActivateMessage)
            platform::SingleCopyGuard::comeForward(this, message);
        else
            m_core.WndProc(message);
        return true;
    }
    return QWidget::event(event);
}

void TfrmChronovaMain::closeEvent(QCloseEvent* event)
{
    // The desktop's close only puts the window away: polling goes on.
    if (!m_ending) {
        // Without ignore() Qt would go on to hide the window, which without a tray leaves the user
        // nothing to click.
        event->ignore();
        HideWindow();
        return;
    }
    event->accept();
}
