/*
 * Lays out the common archive screen and runs long operations on it. The constructor stacks
 * heading, text, an empty body for derived screens and the two progress bars. An operation started
 * through runOperation works synchronously: it reports back through item() and total(), which
 * redraw the bars directly while the main window is disabled. The Archive and Restore screens add
 * only their texts.
 */
#include "shell/archive/tfrmbasearchive.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmBaseArchive::TfrmBaseArchive(QWidget* parent, const QString& heading, const QString& message) : Screen(parent)
{
    auto* layout = new QVBoxLayout(this);
    lblCurrentProgram = new QLabel(heading, this);
    lblCurrentProgram->setObjectName(QStringLiteral("lblCurrentProgram"));
    QFont bold = lblCurrentProgram->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    lblCurrentProgram->setFont(bold);
    lblMessage = new QLabel(message, this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    layout->addWidget(lblCurrentProgram);
    layout->addWidget(lblMessage);
    m_body = new QVBoxLayout;
    layout->addLayout(m_body, 1);

    // Bars and labels share one container widget, so hideMeters() can remove the whole block in
    // one call.
    m_meters = new QWidget(this);
    auto* meters = new QGridLayout(m_meters);
    AbMeterItem = new QProgressBar(m_meters);
    AbMeterItem->setObjectName(QStringLiteral("AbMeterItem"));
    AbMeterTotal = new QProgressBar(m_meters);
    AbMeterTotal->setObjectName(QStringLiteral("AbMeterTotal"));
    meters->addWidget(new QLabel(QStringLiteral("Item Progress"), m_meters), 0, 0);
    meters->addWidget(AbMeterItem, 0, 1);
    meters->addWidget(new QLabel(QStringLiteral("Total Progress"), m_meters), 1, 0);
    meters->addWidget(AbMeterTotal, 1, 1);
    layout->addWidget(m_meters);
}

QString TfrmBaseArchive::heading() const
{
    return lblCurrentProgram->text();
}

QString TfrmBaseArchive::message() const
{
    return lblMessage->text();
}

void TfrmBaseArchive::hideMeters()
{
    m_meters->hide();
}

namespace {

// A total of 0 would give the bar the range 0 to 0, which Qt draws as a busy indicator, so the
// maximum is at least 1. The value is clamped to match: 5 of 3 shows as 3 of 3. The maximum is set
// first because setValue ignores values outside the range.
void showOn(QProgressBar* bar, int done, int total)
{
    bar->setMaximum(std::max(total, 1));
    bar->setValue(std::clamp(done, 0, std::max(total, 1)));
    // update() would wait for the event loop, which does not run during the operation; repaint()
    // draws now.
    bar->repaint();
}

}  // namespace

void TfrmBaseArchive::item(int done, int total)
{
    showOn(AbMeterItem, done, total);
}

void TfrmBaseArchive::total(int done, int total)
{
    showOn(AbMeterTotal, done, total);
}

void runWithMainWindowDisabled(QWidget* main, const std::function<void()>& operation)
{
    main->setEnabled(false);
    // The destructor enables the window on a normal return and while an exception passes through.
    // The window must therefore outlive the operation.
    struct Enable {
        QWidget* w;
        ~Enable() { w->setEnabled(true); }
    } enable{main};
    operation();
}

// Both bars are cleared first, so nothing from the previous operation is left showing when the
// next one starts.
void TfrmBaseArchive::runOperation(const std::function<void()>& operation)
{
    runWithMainWindowDisabled(window(), [&] {
        AbMeterItem->reset();
        AbMeterTotal->reset();
        operation();
    });
}

TfrmMainArchive::TfrmMainArchive(QWidget* parent)
    : TfrmBaseArchive(parent, QStringLiteral("Archive"),
                      QStringLiteral("This option archives Log, Setup, Report, All Program and All Files data from the "
                                     "current Norva Polling data directory. Use the menu on the left to select which "
                                     "files to archive."))
{
}

TfrmMainRestore::TfrmMainRestore(QWidget* parent)
    : TfrmMainRestore(parent, QStringLiteral("Restore"),
                      QStringLiteral("This option restores Setup, Report, All Program and All Files data from "
                                     "previously created archives to the current Norva Polling data directory. Use "
                                     "the menu on the left to select which files to restore."))
{
}

TfrmMainRestore::TfrmMainRestore(QWidget* parent, const QString& heading, const QString& message)
    : TfrmBaseArchive(parent, heading, message)
{
}
