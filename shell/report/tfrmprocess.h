#pragma once
// The busy window shown while a programming table is converted for sending: a running
// busy animation and "Preparing Data For Communications...". No border icons, on top,
// centred; the creator sets the caption ("Preparing Data"). `frmProcess` points at it
// while it lives.

#include "shell/report/busywindow.h"

class QLabel;
class QProgressBar;

class TfrmProcess : public BusyWindow {
    Q_OBJECT
public:
    explicit TfrmProcess(QWidget* parent = nullptr);
    ~TfrmProcess() override;

    static const QString kMessage;   // "Preparing Data For Communications..."

    QProgressBar* aniProcess = nullptr;   // runs without an end, in place of the copy animation
    QLabel* lblMessage = nullptr;

private:
    TfrmProcess* m_previous = nullptr;
};

extern TfrmProcess* frmProcess;
