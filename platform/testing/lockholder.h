#pragma once
// Another program holding a lock's file as a live holder does: open and under flock(), for as
// long as it runs (one process from start to end: the shell becomes the sleep, keeping its
// descriptor), so that killing it lets the lock go as a crash would.

#include <QProcess>
#include <QString>

namespace platform::testing {

class LockHolder {
public:
    static constexpr int kWaitMs = 10000;   // upper bound only

    explicit LockHolder(const QString& path)
    {
        m_process.start(QStringLiteral("sh"),
                        {QStringLiteral("-c"), QStringLiteral("exec 9>>\"$0\" && flock -n 9 && echo held && exec sleep 60"), path});
    }
    ~LockHolder() { kill(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // True once it holds the lock.
    bool holds() { return m_process.waitForReadyRead(kWaitMs) && m_process.readAll().startsWith("held"); }
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }

private:
    QProcess m_process;
};

} // namespace platform::testing
