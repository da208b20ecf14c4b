#pragma once
#include "platform/line/line.h"

#include <QFile>
#include <QObject>

namespace platform {

// File names of a port's event log and hex trace, in the log folder.
inline constexpr auto kPortLogName = "Apro.log";
inline constexpr auto kPortTraceName = "Apro.Trc";

// The event log and the hex trace of one line while communications monitoring is on.
// The log gets one time-stamped line per logEntry() of the line (protocol step marks,
// modem responses, dropped bytes, format fall-backs) and per line event; the trace gets
// every byte sent and received in hex, sixteen to a line, marked "Tx" or "Rx" (only their
// count while the line's trace is redacted, Line::setTraceRedacted). Both files
// are appended to and, when new, readable by their owner only: they hold register
// traffic. A file that cannot be written is given up with a warning; the line goes on.
// Monitoring is on unless key "PORT" of section "COMM_MONITOR" in "ip727.cgr" is true: that
// key has always read the wrong way round, and administrators' files rely on it.
class PortLog : public QObject {
    Q_OBJECT

public:
    PortLog(Line& line, QString logPath, QString tracePath, QObject* parent = nullptr);
    ~PortLog() override;

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

private:
    void writeLog(const QString& text);
    void writeTrace(const char* direction, const QByteArray& bytes, bool redacted);
    static void append(QFile& file, const QByteArray& text);

    QFile m_log;
    QFile m_trace;
    bool m_enabled = false;
};

} // namespace platform
