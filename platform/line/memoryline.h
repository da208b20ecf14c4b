#pragma once
#include "platform/line/line.h"

#include <memory>

namespace platform {

class MemoryLinePair;

// One end of an in-memory line for tests. Bytes written reach the other end through the
// event queue, as on a real line, so a handler never runs inside the writer's write();
// MemoryLinePair::flush() or TickTimer::advance() deliver them. The test sets what a real
// device would report: modem signals, line errors, a refused open or write, a hang-up.
class MemoryLine final : public Line {
    Q_OBJECT

public:
    QString name() const override { return m_name; }
    void open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool write(QByteArrayView bytes) override;
    ModemSignals modemSignals() const override { return m_signals; }
    bool setDtr(bool on) override;
    bool setRts(bool on) override;

    // What the test sets.
    void setModemSignals(const ModemSignals& state); // emits modemSignalsChanged on a change
    void failNextOpen(OpenFailure failure, const QString& reason);
    void setWriteRefused(bool refused) { m_writeRefused = refused; }
    void setControlLinesSupported(bool supported) { m_controlLines = supported; }
    void raiseLineError(LineError error, const QString& detail = {});

    // What the test reads.
    bool dtr() const { return m_dtr; }
    bool rts() const { return m_rts; }

private:
    friend class MemoryLinePair;
    struct Shared;

    MemoryLine(QString name, std::shared_ptr<Shared> shared);
    void deliver(const QByteArray& bytes);
    void dropLine();

    QString m_name;
    std::shared_ptr<Shared> m_shared;
    MemoryLine* m_peer = nullptr;
    bool m_open = false;
    bool m_writeRefused = false;
    bool m_controlLines = true;
    bool m_dtr = false;
    bool m_rts = false;
    ModemSignals m_signals{SignalState::On, SignalState::On, SignalState::On};
    bool m_failOpen = false;
    OpenFailure m_openFailure = OpenFailure::Unavailable;
    QString m_openFailureReason;
};

// Two connected ends: host() is the PC's side, device() the register's or modem's.
class MemoryLinePair {
public:
    MemoryLinePair();
    ~MemoryLinePair();
    MemoryLinePair(const MemoryLinePair&) = delete;
    MemoryLinePair& operator=(const MemoryLinePair&) = delete;

    MemoryLine& host() { return *m_host; }
    MemoryLine& device() { return *m_device; }

    // Delivers everything in flight, including what handlers write in reply.
    void flush();

    // The line drops: both ends close and, after the bytes in flight, emit hungUp().
    void hangUp();

private:
    std::shared_ptr<MemoryLine::Shared> m_shared;
    std::unique_ptr<MemoryLine> m_host;
    std::unique_ptr<MemoryLine> m_device;
};

} // namespace platform
