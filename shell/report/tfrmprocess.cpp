/*
 * Builds the busy window and registers it in the global `frmProcess`. The pointer found there is
 * kept, so nested windows, destroyed newest first, hand the global back to the one before.
 */
#include "shell/report/tfrmprocess.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmProcess* frmProcess = nullptr;

const QString TfrmProcess::kMessage = QStringLiteral("Preparing Data For Communications...");

TfrmProcess::TfrmProcess(QWidget* parent)
    : BusyWindow(parent), m_previous(frmProcess)
{
    setObjectName(QStringLiteral("frmProcess"));
    aniProcess = new QProgressBar(this);
    aniProcess->setRange(0, 0);   // a bar with no maximum keeps moving
    aniProcess->setTextVisible(false);
    lblMessage = new QLabel(kMessage, this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(aniProcess);
    layout->addWidget(lblMessage);
    frmProcess = this;
}

TfrmProcess::~TfrmProcess()
{
    // A window that is no longer the registered one leaves the global alone.
    if (frmProcess == this)
        frmProcess = m_previous;
}
