#pragma once
// Shows the progress of long work (engine/progress.h) in the program's windows: a progress
// request opens TfrmProgress, a process request TfrmProcess. Each window is repainted after
// every change it shows (a step moves the bar only by an amount one sees) and closes when the
// domain code drops its handle.

#include "engine/progress.h"

class WindowProgressService : public ProgressService {
public:
    std::unique_ptr<IProgress> progress(const QString& caption, const QString& text, int maximum) override;
    std::unique_ptr<IProgress> process(const QString& caption) override;
};

// Installs a program-wide WindowProgressService; the shell calls it once at start-up.
void installProgressWindows();
