/*
 * Turns the signals of one line into two text files, a log of events and a hex trace of the
 * traffic. The constructor connects the signals once and for good; setEnabled() opens and closes
 * the files, and entries that come while it is off are discarded. Both kinds of entry end in
 * append(), which closes a file on its first failed write, so one file can stop while the other
 * goes on.
 */
#include "platform/line/portlog.h"

#include "platform/drive/filemodes.h"
#include "platform/drive/filewrite.h"

#include <QTime>

namespace platform {

namespace {

constexpr qsizetype kBytesPerLine = 16;

QByteArray timeStamp()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
}

QString signalsText(const ModemSignals& state)
{
    // Indexed by the numeric value of SignalState, so the order here must follow that enum.
    static const char* const names[] = {"OFF", "ON", "unknown"};
    return QStringLiteral("CTS %1, DSR %2, DCD %3")
        .arg(QLatin1String(names[static_cast<int>(state.cts)]), QLatin1String(names[static_cast<int>(state.dsr)]),
             QLatin1String(names[static_cast<int>(state.dcd)]));
}

} // namespace

PortLog::PortLog(Line& line, QString logPath, QString tracePath, QObject* parent)
    : QObject(parent), m_log(logPath), m_trace(tracePath)
{
    connect(&line, &Line::logEntry, this, &PortLog::writeLog);
    // The redaction flag is read when each block is reported, so a switch takes effect from the
    // next block on.
    connect(&line, &Line::received, this, [this, &line](const QByteArray& bytes) { writeTrace("Rx", bytes, line.traceRedacted()); });
    connect(&line, &Line::transmitted, this,
            [this, &line](const QByteArray& bytes) { writeTrace("Tx", bytes, line.traceRedacted()); });
    connect(&line, &Line::opened, this, [this, &line] { writeLog(QStringLiteral("Port open: ") + line.name()); });
    connect(&line, &Line::openFailed, this,
            [this](OpenFailure, const QString& reason) { writeLog(QStringLiteral("Port not opened: ") + reason); });
    connect(&line, &Line::hungUp, this, [this] { writeLog(QStringLiteral("Line dropped")); });
    connect(&line, &Line::lineError, this, [this](LineError error, const QString& detail) {
        writeLog(QStringLiteral("Line error %1 %2 %3").arg(static_cast<int>(error)).arg(lineErrorText(error), detail));
    });
    connect(&line, &Line::modemSignalsChanged, this,
            [this](ModemSignals state) { writeLog(QStringLiteral("Modem signals: ") + signalsText(state)); });
    connect(&line, &Line::status, this, [this](const QString& text) { writeLog(QStringLiteral("Status: ") + text); });
}

PortLog::~PortLog()
{
    setEnabled(false);
}

void PortLog::setEnabled(bool on)
{
    // A repeated call must not open files that are already open.
    if (on == m_enabled)
        return;
    m_enabled = on;
    for (QFile* file : {&m_log, &m_trace}) {
        if (!on) {
            file->close();
            continue;
        }
        // A failed open leaves monitoring enabled with that file closed, and append() then skips
        // it. It is tried again only after monitoring has been turned off and on.
        QString error;
        if (!openOwnerOnly(*file, QIODevice::Append | QIODevice::Unbuffered, &error))
            qWarning("Port log %s cannot be written: %s", qPrintable(file->fileName()), qPrintable(error));
    }
}

void PortLog::writeLog(const QString& text)
{
    if (m_enabled)
        append(m_log, timeStamp() + ' ' + text.toUtf8() + '\n');
}

void PortLog::writeTrace(const char* direction, const QByteArray& bytes, bool redacted)
{
    if (!m_enabled || bytes.isEmpty())
        return;
    if (redacted) {
        append(m_trace, timeStamp() + ' ' + direction + ' ' + QByteArray::number(bytes.size()) + " bytes (not shown)\n");
        return;
    }
    QByteArray text;
    for (qsizetype i = 0; i < bytes.size(); i += kBytesPerLine) {
        // Continuation lines are indented to stay in column: 12 characters of time, a space and
        // the two letters of the direction make 15. A direction of another length would break the
        // alignment. Twenty bytes give one line of 16 and one of 4.
        text += i == 0 ? timeStamp() + ' ' + direction : QByteArray(timeStamp().size() + 3, ' ');
        text += ' ' + bytes.mid(i, kBytesPerLine).toHex(' ').toUpper() + '\n';
    }
    append(m_trace, text);
}

void PortLog::append(QFile& file, const QByteArray& text)
{
    // Also the way out after a failed write: the file was closed then, so the warning is not
    // repeated for every later entry.
    if (!file.isOpen())
        return;
    QString error;
    if (!writeAll(file, text, &error)) {
        qWarning("Port log %s cannot be written: %s", qPrintable(file.fileName()), qPrintable(error));
        file.close(); // give it up rather than fail the line
    }
}

} // namespace platform
