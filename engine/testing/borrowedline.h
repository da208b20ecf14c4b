#pragma once
// A line that passes everything to a line the test keeps (one end of an in-memory pair),
// so code that owns its lines can be handed one the test still drives afterwards.
#include "engine/commwindow.h"
#include "platform/line/line.h"

#include <memory>

class BorrowedLine : public platform::Line {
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

// The register's CTS as a test plays it on a line that cannot show it (a pseudo-terminal):
// off until the PC closes its port, when the register raises it again; the test may drop
// it again at any time.
struct CtsScript {
    bool off = false;
    QString dropAt;   // CTS drops when the port's log shows this entry
    int closes = 0;   // how often the PC closed its port
};

// A line of its own (a serial port on a pseudo-terminal, say) whose CTS reads as `cts` says.
class CtsScriptedLine final : public BorrowedLine {
    Q_OBJECT

public:
    CtsScriptedLine(std::unique_ptr<platform::Line> inner, std::shared_ptr<CtsScript> cts);
    ~CtsScriptedLine() override;

    void close() override;
    platform::ModemSignals modemSignals() const override;

private:
    std::unique_ptr<platform::Line> m_owned;
    std::shared_ptr<CtsScript> m_cts;
};

// The program's own lines (MakeCommLine), their CTS played by `cts`.
CommLineFactory CtsScriptedLines(std::shared_ptr<CtsScript> cts);
