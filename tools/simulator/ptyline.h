#pragma once
#include "platform/line/line.h"

#include <QSocketNotifier>
#include <memory>

namespace sim {

// The register's end of a pseudo-terminal: the master side, while a program opens the
// slave path (name()) as its serial port. We hold a descriptor on the slave ourselves:
// without it the master sees a hang-up for ever once the program closes its port, and
// with it the program can close and reopen the port. The slave starts raw (no echo, no
// line editing), as a serial line is. open() makes a new pseudo-terminal each time; close()
// ends it, which the program sees as a lost line.
class PtyLine final : public platform::Line {
    Q_OBJECT

public:
    using Line::Line;
    ~PtyLine() override;

    QString name() const override { return m_slavePath; }
    void open() override;
    void close() override;
    bool isOpen() const override { return m_master >= 0; }
    bool write(QByteArrayView bytes) override;
    qint64 pendingOutput() const override { return m_output.size(); }

private:
    QString create(); // empty on success, else the reason
    void onReadable();
    void flushOutput();

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
    QByteArray m_output;
};

} // namespace sim
