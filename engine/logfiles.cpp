/*
 * Writes the engine's text logs and hex dumps. AppendLogLine and DumpDataBlock both turn the
 * caller's legacy file name into a path with logPath, build the whole text in memory and hand it
 * to writeLogText, which opens, writes and closes the file on each call. LogFolder is shared by
 * all of them and is read anew each time, so a change takes effect with the next write.
 */
#include "engine/logfiles.h"

#include "engine/einouterror.h"
#include "engine/folders.h"
#include "platform/drive/filemodes.h"
#include "platform/drive/filewrite.h"

#include <QFile>
#include <QRegularExpression>
#include <QDateTime>
#include <QTime>

QString LogFolder;

namespace {

constexpr int kMaxBlock = 4096;
constexpr int kBytesPerLine = 16;

QString logFolder()
{
    return LogFolder.isEmpty() ? exeFolder() : LogFolder;
}

// Writes in one unbuffered call so that a short write (full disk) is seen, not swallowed.
void writeLogText(const QString& path, const QByteArray& text, bool append)
{
    QFile file(path);
    QString error;
    if (!platform::openOwnerOnly(file, QIODevice::Unbuffered | (append ? QIODevice::Append : QIODevice::Truncate), &error))
        throw EInOutError(QStringLiteral("Cannot open %1: %2").arg(path, error));
    if (!platform::writeAll(file, text, &error))
        throw EInOutError(QStringLiteral("Cannot write %1: %2").arg(path, error));
}

QByteArray hexLines(const QByteArray& bytes)
{
    QByteArray text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Without the cast a byte such as F7 could be a negative char and print as a negative
        // number.
        text += QByteArray::number(static_cast<uchar>(bytes[i]), 16).toUpper().rightJustified(2, '0');
        text += ' ';
        // The two conditions share one line end: 16 bytes give one full line with no empty one
        // after it, 20 bytes give a line of 16 and a line of 4.
        if (i % kBytesPerLine == kBytesPerLine - 1 || i == bytes.size() - 1)
            text += '\n';
    }
    return text;
}

} // namespace

QString logPath(const QString& name)
{
    // "C:\CasioBfr.Txt" or "\\server\share\...": a fixed place on the legacy machine.
    static const QRegularExpression fixedPlace(QStringLiteral("^([A-Za-z]:|//)"));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The drive is removed after the last part is taken, for a name such as "C:x.txt" that has no
    // slash to cut at.
    if (fixedPlace.match(relative).hasMatch())
        relative = relative.section(QLatin1Char('/'), -1).remove(drive);
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    return logFolder() + QLatin1Char('/') + relative;
}

void AppendLogLine(const QString& fileName, const QString& line, bool& fresh)
{
    writeLogText(logPath(fileName), (line + QLatin1Char('\n')).toUtf8(), !fresh);
    // Cleared only once the write has succeeded: if it throws, the next call still starts the file
    // empty.
    fresh = false;
}

void DumpDataBlock(const QByteArray& block, int count, const QString& fileName, bool append)
{
    if (count <= 0)
        return;
    // Only the bytes are capped; the header below gives the count as passed, so a count of 5000 is
    // reported as 5000 above at most 4096 bytes.
    const QByteArray bytes = block.left(qMin(count, kMaxBlock));
    const QByteArray text = "\n" + QTime::currentTime().toString(QStringLiteral("hh:mm:ss AP")).toLatin1()
                            + "\nBlock count: " + QByteArray::number(count) + "\n" + hexLines(bytes)
                            + "\n\n";
    writeLogText(logPath(fileName), text, append);
}

QString LogTimeText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
}
