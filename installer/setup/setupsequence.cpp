/*
 * Drives the install from the first dialog to the closing one. The dialogs before the copy live in
 * a sorted list that show() walks by index; the copy and closing dialogs take turns in m_after,
 * and m_current points at whichever is on show. From the destination dialog, proceed() runs the
 * whole install inside the button's click, and each way out of install() goes through finish().
 * Folders left by stopped uninstalls are collected on the way and told with the next text the user
 * gets.
 */
#include "installer/setup/setupsequence.h"

#include "installer/setup/setupdialogs.h"
#include "installer/setup/tform1.h"
#include "installer/setup/twelcomeform.h"

#include <QApplication>
#include <QPushButton>
#include <algorithm>

SetupSequence::SetupSequence(const QString& kit, installer::EntryFolders entries, TForm1* owner)
    : m_kit(kit), m_entries(std::move(entries)), m_owner(owner)
{
    if (owner)
        connect(owner, &TForm1::closeRequested, this, &SetupSequence::cancel);
    // The dialogs are children of the owner and also held by unique_ptr, so the owner must outlive
    // this object; otherwise both would delete them.
    m_before.push_back(std::make_unique<TWelcomeForm>(owner));
    m_before.push_back(std::make_unique<TReadmeDlg>(owner));
    auto destination = std::make_unique<TSelectDestinationDlg>(installer::defaultDestination(), owner);
    m_destination = destination.get();
    m_before.push_back(std::move(destination));
    // The readme (30) comes before the destination (45), and equal numbers keep the order of
    // insertion. Sorting moves the pointers, not the dialogs, so m_destination stays valid.
    std::stable_sort(m_before.begin(), m_before.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
    for (const auto& dialog : m_before) {
        SetupDialog* d = dialog.get();
        connect(d, &SetupDialog::previousClicked, this, [this] { show(m_index - 1); });
        connect(d, &SetupDialog::nextClicked, this, &SetupSequence::proceed);
        connect(d, &SetupDialog::cancelClicked, this, [this] {
            m_current->hide();
            // Cleared before the signal, so that a receiver already sees the sequence as ended.
            m_current = nullptr;
            emit finished(false);
        });
    }
}

// Defined here because the header only declares SetupDialog, and unique_ptr needs the full type to
// delete it.
SetupSequence::~SetupSequence() = default;

void SetupSequence::start()
{
    show(0);
}

void SetupSequence::show(int index)
{
    if (index < 0 || index >= static_cast<int>(m_before.size()))
        return;
    if (m_current)
        m_current->hide();
    m_index = index;
    m_current = m_before[index].get();
    m_current->showStep(index == 0);
}

void SetupSequence::proceed()
{
    if (m_current == m_destination) {
        // What uninstalls stopped once their lists were gone left is finished first, also where
        // the folder is refused: nobody else looks for it.
        const QString folder = m_destination->folder();
        m_leftByStoppedUninstalls += installer::finishStoppedUninstalls(folder);
        if (const QString problem = installer::destinationProblem(folder, m_entries, m_kit); !problem.isEmpty()) {
            // The user stays on this dialog and can try again; the leftovers collected so far are
            // told here and are not repeated after a later attempt.
            m_destination->setProblem(withWhatStays(problem));
            return;
        }
        install();
        return;
    }
    show(m_index + 1);
}

void SetupSequence::install()
{
    m_current->hide();
    auto copy = std::make_unique<TCopyFileDlg>(m_owner);
    TCopyFileDlg* dialog = copy.get();
    m_after = std::move(copy);
    m_current = dialog;
    dialog->showStep(true);
    installer::InstallEngine engine({m_kit, m_destination->folder(), m_entries});
    // "Cancel" (or the close box of the dialog or of the main window) is heard between two
    // files and two menu entries; the install stops there and what it wrote is removed.
    bool cancel = false;
    // The lambda refers to a local variable. That holds because finish() replaces the copy dialog,
    // and so ends this connection, before install() returns.
    connect(dialog, &SetupDialog::cancelClicked, dialog, [&cancel] { cancel = true; });
    engine.progress = [dialog](int done, int total, const QString& file) { dialog->setProgress(done, total, file); };
    engine.cancelled = [&cancel] {
        // The install blocks the event loop, so without this call clicks would not arrive and the
        // window would not repaint. A click delivered here sets the flag that is returned right
        // after.
        QApplication::processEvents();
        return cancel;
    };
    QString error;
    const bool installed = engine.run(error);
    const QString folder = m_destination->folder();
    m_leftByStoppedUninstalls += engine.leftByStoppedUninstalls();
    if (installed || engine.partlyInPlace())
        m_leftByStoppedUninstalls = installer::keptBesideTheWayTo(folder, m_leftByStoppedUninstalls);
    if (installed) {
        QString text = QStringLiteral("Norva Polling has been installed in \"%1\". Start it from your applications "
                                      "menu: \"Norva Polling\".")
                           .arg(folder);
        if (engine.foundEarlier())
            text += QStringLiteral("\n\nThe earlier install in that folder (or what a stopped install had left there) "
                                   "was replaced.");
        finish(true, text);
        return;
    }
    // Handled before the texts below, which say that nothing was left behind or that the earlier
    // install is kept: neither may be claimed when files are partly in place.
    if (engine.partlyInPlace()) {
        finish(false, QStringLiteral("Norva Polling could not be installed: %1").arg(error));
        return;
    }
    QString text = engine.wasCancelled()
        ? QStringLiteral("The install was cancelled, and what it had copied was removed again.")
        : QStringLiteral("Norva Polling could not be installed: %1\n\nNothing of the install was left behind.").arg(error);
    if (engine.foundEarlier())
        text += QStringLiteral(" The earlier install in \"%1\" is kept as it was.").arg(folder);
    finish(false, text);
}

// Closing the main window is the Cancel of the dialog on show: the install, when it runs,
// still ends on its closing dialog.
void SetupSequence::cancel()
{
    // Null before start() and after the end, when there is nothing to cancel. During the copy,
    // reject() merely sets the flag that the engine asks for.
    if (m_current)
        m_current->reject();
}

QString SetupSequence::withWhatStays(const QString& text)
{
    const QString stays = installer::stoppedUninstallsLeftText(m_leftByStoppedUninstalls);
    m_leftByStoppedUninstalls.clear();
    return stays.isEmpty() ? text : text + QStringLiteral("\n\n") + stays;
}

void SetupSequence::finish(bool good, const QString& text)
{
    // Must come before m_after is replaced: m_current still points at the copy dialog, which the
    // next line deletes.
    m_current->hide();
    m_after = std::make_unique<TFinishDlg>(good, withWhatStays(text), m_owner);
    m_current = m_after.get();
    // Serves both "Finish" and Escape, so closing the dialog either way reports the same result.
    // The dialog is hidden but not deleted here, because it is still sending the signal that runs
    // this code.
    auto done = [this, good] {
        m_current->hide();
        m_current = nullptr;
        emit finished(good);
    };
    connect(m_current, &SetupDialog::nextClicked, this, done);
    connect(m_current, &SetupDialog::cancelClicked, this, done);
    m_current->showStep(true);
}
