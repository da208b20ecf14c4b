/*
 * Builds the progress window with a bar from 0 to 100 and registers it in `frmProgress`, which
 * goes back to the earlier window on destruction.
 */
#include "shell/report/tfrmprogress.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmProgress* frmProgress = nullptr;

TfrmProgress::TfrmProgress(QWidget* parent) : BusyWindow(parent), m_previous(frmProgress)
{
    setObjectName(QStringLiteral("frmProgress"));
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    barProgress = new QProgressBar(this);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    barProgress->setTextVisible(false);
    barProgress->setRange(0, 100);
    // A new QProgressBar has the value -1; starting from 0 makes the first stepIt() give 1, not 0.
    barProgress->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProgress);
    layout->addWidget(barProgress);
    frmProgress = this;
}

TfrmProgress::~TfrmProgress()
{
    if (frmProgress == this)
        frmProgress = m_previous;
}

void TfrmProgress::stepIt()
{
    barProgress->setValue(std::min(barProgress->value() + 1, barProgress->maximum()));
}
