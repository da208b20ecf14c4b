#pragma once
// Shows the progress of long work (engine/progress.h) in the program's windows: a progress
// request opens TfrmProgress, a process request TfrmProcess. Each window is on the screen
// before the request returns, where events may be served (see BusyWindow), and is painted
// there after every change it shows (a step moves the bar only by an amount one sees) while
// the work holds the event loop; it closes when the domain code drops its handle.

#include "engine/progress.h"

class WindowProgressService : public ProgressService {
public:
    std::unique_ptr<IProgress> progress(const QString& caption, const QString& text, int maximum) override;
    std::unique_ptr<IProgress> process(const QString& caption) override;
};

// Installs a program-wide WindowProgressService; the shell calls it once at start-up.
void installProgressWindows();
