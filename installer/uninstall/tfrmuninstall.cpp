#include "installer/uninstall/tfrmuninstall.h"

#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/schedulermessages.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

TfrmUninstall::TfrmUninstall(const QString& installFolder, const QString& dataFolder, installer::EntryFolders entries,
                             QWidget* parent)
    : QDialog(parent), m_installFolder(installFolder), m_dataFolder(dataFolder), m_entries(std::move(entries))
{
    setWindowTitle(QStringLiteral("Norva uninstall"));
    m_text = new QLabel(QStringLiteral("Remove Norva Polling from \"%1\", with its menu entries?").arg(installFolder));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The paths it names can be copied.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->installEventFilter(this);
    m_textArea = new QScrollArea(this);
    m_textArea->setWidget(m_text);
    m_textArea->setWidgetResizable(true);
    m_textArea->setFrameShape(QFrame::NoFrame);
    m_textArea->setFocusPolicy(Qt::NoFocus);
    m_deleteData = new QCheckBox(
        QStringLiteral("Also delete my Norva data in \"%1\" (settings, polls, reports)").arg(dataFolder), this);
    m_deleteData->setEnabled(QFileInfo(dataFolder).isDir());
    m_remove = new QPushButton(QStringLiteral("Remove"), this);
    m_close = new QPushButton(QStringLiteral("Cancel"), this);
    m_remove->setDefault(true);
    connect(m_remove, &QPushButton::clicked, this, &TfrmUninstall::remove);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_textArea, 1);
    layout->addWidget(m_deleteData);
    layout->addLayout(buttons);
    resize(470, 180);
}

// A click into the words (to select a path) gives them the focus, and they would keep Enter
// from the window's button: Enter there answers as the window's button does, "Remove" while it
// is offered, then "Close".
bool TfrmUninstall::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            for (QPushButton* button : {m_remove, m_close})
                if (button->isVisible()) {
                    if (button->isEnabled())
                        button->click();
                    return true;
                }
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TfrmUninstall::resultText() const
{
    return m_text->text();
}

// Everything that can refuse is asked before anything is changed: the folder's lock, the whole
// list, a running norvapoll. Only then is Chronova asked to end (it turns the calendar off and
// takes its log-on entry away as it goes).
void TfrmUninstall::remove()
{
    ++m_attempt;
    m_lock = std::make_unique<installer::InstallFolderLock>(m_installFolder);
    if (!m_lock->problem().isEmpty())
        return refuse(m_lock->problem() + QStringLiteral(" Nothing was removed."));
    // A setup stopped while its new files went in goes on first: the list read is then theirs.
    installer::recoverStoppedSetup(m_installFolder);
    installer::removeStoppedCalendarWrites(m_installFolder, m_entries.autostart);
    QString why;
    if (!installer::readUninstallLog(m_installFolder, m_entries, m_items, why))
        return refuse(why + QStringLiteral(" Nothing was removed."));
    const QList<installer::RunningProgram> running = installer::runningProgramsOf(m_installFolder);
    if (norvapollRuns(running))
        return refuse(norvapollRunning());
    if (running.isEmpty())
        return removeNow();
    m_scheduler = installer::SchedulerState(m_installFolder, m_entries.autostart, running);
    for (const installer::RunningProgram& chronova : running)
        platform::MessageEndpoint::postToFolder(chronova.programFolder, platform::scheduler::schedulerWindow(),
                                                {platform::scheduler::kCloseProgram, 0, 0});
    say(QStringLiteral("Closing Chronova, the calendar poll scheduler of this install..."));
    m_remove->setEnabled(false);
    m_close->setEnabled(false);
    m_asked.start();
    waitForChronova(running);
}

bool TfrmUninstall::norvapollRuns(const QList<installer::RunningProgram>& running)
{
    return std::any_of(running.begin(), running.end(),
                       [](const installer::RunningProgram& program) { return program.name == QLatin1String("norvapoll"); });
}

QString TfrmUninstall::norvapollRunning() const
{
    return QStringLiteral("Norva Polling is running from \"%1\". Please close it (it may hold work not yet saved), then "
                          "click \"Remove\" again. Nothing was removed.")
        .arg(m_installFolder);
}

void TfrmUninstall::waitForChronova(const QList<installer::RunningProgram>& asked)
{
    const bool runs = std::any_of(asked.begin(), asked.end(),
                                  [](const installer::RunningProgram& chronova) { return installer::stillRuns(chronova.pid); });
    if (!runs) {
        m_remove->setEnabled(true);
        m_close->setEnabled(true);
        // Started meanwhile (by the user, or by Chronova as it went): still not removed under it,
        // and the scheduler comes back as it was.
        if (norvapollRuns(installer::runningProgramsOf(m_installFolder)))
            return refuse(norvapollRunning() + QLatin1Char(' ') + putSchedulerBack(asked));
        return removeNow();
    }
    if (m_asked.elapsed() >= kChronovaCloseMs) {
        m_remove->setEnabled(true);
        m_close->setEnabled(true);
        QList<installer::RunningProgram> late;
        QList<installer::RunningProgram> ended;
        for (const installer::RunningProgram& chronova : asked)
            (installer::stillRuns(chronova.pid) ? late : ended) << chronova;
        QString text = QStringLiteral("Chronova, the calendar poll scheduler of this install, did not end within ten "
                                      "seconds of being asked, so nothing was removed. Should it end later while this "
                                      "window is open, it is started again as it was. Click \"Remove\" to ask it "
                                      "again; if it does not answer at all, end its process (%1), then click "
                                      "\"Remove\".");
        QStringList pids;
        for (const installer::RunningProgram& chronova : late)
            pids << QStringLiteral("kill %1").arg(chronova.pid);
        text = text.arg(pids.join(QStringLiteral(", ")));
        if (!ended.isEmpty())
            text += QLatin1Char(' ') + putSchedulerBack(ended);
        refuse(text);
        return watchLateChronova(late, m_attempt);
    }
    QTimer::singleShot(100, this, [this, asked] { waitForChronova(asked); });
}

QString TfrmUninstall::putSchedulerBack(const QList<installer::RunningProgram>& asked)
{
    QStringList told;
    for (const installer::RunningProgram& chronova : asked)
        if (const QString text = m_scheduler.putBack(chronova, false); !text.isEmpty() && !told.contains(text))
            told << text;
    return told.join(QLatin1Char(' '));
}

// A Chronova that answers after the window said nothing was removed carries out the request
// then: what it changed is put back and it is started again, and the window says so. One that
// ends having changed nothing (ended by the user as the window advised) stays ended. A new
// click on "Remove" looks at what runs afresh.
void TfrmUninstall::watchLateChronova(QList<installer::RunningProgram> late, int attempt)
{
    if (attempt != m_attempt || late.isEmpty())
        return;
    for (auto it = late.begin(); it != late.end();) {
        if (installer::stillRuns(it->pid)) {
            ++it;
            continue;
        }
        if (const QString text = m_scheduler.putBack(*it, true); !text.isEmpty())
            say(m_text->text() + QLatin1Char(' ') + text);
        it = late.erase(it);
    }
    QTimer::singleShot(100, this, [this, late, attempt] { watchLateChronova(late, attempt); });
}

// Nothing is changed; the user may put it right and try again.
void TfrmUninstall::refuse(const QString& text)
{
    m_lock.reset();
    say(text);
}

// The list was checked whole and nothing of the install runs. The data goes first when asked:
// the folders the install made around it (a "~/.local" that was not there before) can then
// go too.
void TfrmUninstall::removeNow()
{
    QString dataText;
    if (m_deleteData->isChecked()) {
        dataText = QDir(m_dataFolder).removeRecursively()
            ? QStringLiteral("\nYour data in \"%1\" has been deleted.").arg(m_dataFolder)
            : QStringLiteral("\nYour data in \"%1\" could not all be deleted.").arg(m_dataFolder);
    } else if (QFileInfo(m_dataFolder).isDir()) {
        dataText = QStringLiteral("\nYour data stays in \"%1\".").arg(m_dataFolder);
    }
    const installer::UninstallResult result = installer::removeListed(m_installFolder, m_entries, m_items);
    m_removed = true;
    m_lock.reset();
    m_deleteData->hide();
    m_remove->hide();
    m_close->setEnabled(true);
    m_close->setText(QStringLiteral("Close"));
    // Enter closes the window as the button does, which takes the focus "Remove" had (or
    // nobody had, while Chronova was waited for).
    m_remove->setDefault(false);
    m_close->setDefault(true);
    m_close->setFocus();
    say((result.message.isEmpty() ? QStringLiteral("Norva Polling has been removed.")
                                  : QStringLiteral("Norva Polling has been removed. ") + result.message)
        + dataText);
}

void TfrmUninstall::say(const QString& text)
{
    m_text->setText(text);
    fitToText();
}

namespace {

// `wanted`, at least `least`, but never more than `most`.
int within(int wanted, int least, int most)
{
    return std::min(std::max(wanted, least), most);
}

} // namespace

// The window grows to show all it says, each path on a line of its own where the screen has
// the room, and stays on the screen: what does not fit is scrolled.
void TfrmUninstall::fitToText()
{
    const QScreen* display = screen();
    if (!display)
        return;
    const QRect room = display->availableGeometry();
    // What the window manager's frame, the window's margins, its buttons and a scroll bar take.
    const QSize frame = frameGeometry().size() - geometry().size();
    const int besideText = width() - m_textArea->viewport()->width() + m_textArea->verticalScrollBar()->sizeHint().width();
    const int aboveAndBelow = height() - m_textArea->viewport()->height();
    // The items it names are paths, one a line; its sentences wrap.
    int widest = 0;
    const QFontMetrics metrics(m_text->font());
    for (const QString& line : m_text->text().split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1Char('/')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
    const int width = within(widest + besideText, this->width(), room.width() - frame.width());
    const int height = within(m_text->heightForWidth(width - besideText) + aboveAndBelow, this->height(),
                              room.height() - frame.height());
    if (width == this->width() && height == this->height())
        return;
    const QPoint middle = frameGeometry().center();
    resize(width, height);
    if (!isVisible())
        return;
    // Its middle where it was, where the screen has the room.
    QRect placed(QPoint(), QSize(width, height) + frame);
    placed.moveCenter(middle);
    placed.moveLeft(within(placed.left(), room.left(), room.right() + 1 - placed.width()));
    placed.moveTop(within(placed.top(), room.top(), room.bottom() + 1 - placed.height()));
    move(placed.topLeft());
}
