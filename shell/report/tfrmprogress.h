#pragma once
// The progress window of long operations: a caption, one line of text (`lblProgress`) and a
// smooth bar (`barProgress`). It has no border icons, stays on top and opens centred. The
// caller sets the caption, the text and the bar's maximum, shows it, moves the bar and
// repaints after each change it shows, and frees it at the end; `frmProgress` points at the one
// shown last while it lives.

#include "shell/report/busywindow.h"

class QLabel;
class QProgressBar;

class TfrmProgress : public BusyWindow {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* parent = nullptr);
    ~TfrmProgress() override;

    void stepIt();   // the bar one step further

    QLabel* lblProgress = nullptr;
    QProgressBar* barProgress = nullptr;

private:
    TfrmProgress* m_previous = nullptr;
};

// The program-wide progress window; null when none is shown.
extern TfrmProgress* frmProgress;
