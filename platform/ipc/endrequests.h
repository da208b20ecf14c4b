#pragma once
// The system's requests that a program end: SIGTERM (a log-out, a shutdown, `kill`), SIGHUP
// (its terminal gone) and SIGINT (Ctrl+C). Left to their default, they end the program at
// whatever instruction it is on: between telling another program of something and writing
// down that it did, say. Caught here, each becomes endRequested() on the event loop, so the
// step under way (which runs without returning to the loop) is finished first.
//
// A program that does not get back to its loop is still ended: a second request ends it at
// once, and so does the alarm set at the first one if the program has not ended
// kGraceSeconds later.

#include <QObject>

class QSocketNotifier;

namespace platform {

class EndRequests final : public QObject {
    Q_OBJECT
public:
    static constexpr unsigned kGraceSeconds = 20;

    // Catches the requests while it lives (one at a time in a process).
    explicit EndRequests(QObject* parent = nullptr);
    ~EndRequests() override;
    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;

    // False when the requests could not be caught (they then end the program as before).
    bool catching() const { return m_notifier != nullptr; }

signals:
    void endRequested(int signalNumber);

private:
    void readRequests();

    int m_fds[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform
