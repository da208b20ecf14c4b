#pragma once
// A line that passes everything to a line the test keeps (one end of an in-memory pair),
// so code that owns its lines can be handed one the test still drives afterwards.
#include "platform/line/line.h"

class BorrowedLine final : public platform::Line {
    Q_OBJECT

public:
    explicit BorrowedLine(platform::Line& inner);
    ~BorrowedLine() override;

    QString name() const override { return m_inner.name(); }
    void open() override { m_inner.open(); }
    void close() override { m_inner.close(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    bool write(QByteArrayView bytes) override { return m_inner.write(bytes); }
    qint64 pendingOutput() const override { return m_inner.pendingOutput(); }
    platform::LineFormat format() const override { return m_inner.format(); }
    bool setFormat(const platform::LineFormat& format) override { return m_inner.setFormat(format); }
    platform::ModemSignals modemSignals() const override { return m_inner.modemSignals(); }
    bool setDtr(bool on) override { return m_inner.setDtr(on); }
    bool setRts(bool on) override { return m_inner.setRts(on); }

private:
    platform::Line& m_inner;
};
