#pragma once
// How long work reports progress. Domain code asks the installed ProgressService for a
// window and moves it; the shell installs a service that shows the progress window (a
// caption, one text line, one bar) or the busy "process" window; headless the default
// service shows nothing. The window closes when the returned object is destroyed, so an
// exception on the way can never leave one standing.

#include <QString>
#include <memory>

class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void setText(const QString& text) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    virtual void step() = 0;   // one further step
};

class ProgressService {
public:
    virtual ~ProgressService() = default;
    // A progress window with a bar from 0 to `maximum`.
    virtual std::unique_ptr<IProgress> progress(const QString& caption, const QString& text, int maximum) = 0;
    // A busy window without a bar (shown while a table is converted for sending).
    virtual std::unique_ptr<IProgress> process(const QString& caption) = 0;
};

// The installed service; a silent one until the shell installs its own.
ProgressService& progressService();
// Installs `service` (not owned; nullptr restores the silent one).
void setProgressService(ProgressService* service);
