#pragma once
#include <QByteArray>
#include <QString>

// Prefix of every log file name. The main screen sets it to the program folder when it is
// created; until then it is empty and logs go to the program folder.
extern QString LogFolder;

// Full name of a log file. Callers name logs as the legacy code did, "\PendingLog.txt",
// relative to the log folder; "\" is read as "/". A Windows absolute name such as
// "C:\CasioBfr.Txt" keeps only its base name inside the log folder: we never write to fixed
// system paths.
QString logPath(const QString& name);

// Writes `line` and a line end to the log `fileName` (see logPath). When `fresh` is set or
// the file is missing the file starts empty, otherwise the line is appended; `fresh` is then
// cleared. Throws EInOutError when the file cannot be written.
void AppendLogLine(const QString& fileName, const QString& line, bool& fresh);

// The current date and time as log lines give it: "12/13/2026 11:45:00 PM".
QString LogTimeText();

// Dumps the first `count` bytes of a received block (at most 4096) to `fileName` (see
// logPath): an empty line, the time, "Block count: <count>", the bytes in hex sixteen to a
// line, two empty lines. Appends when `append` is set and the file exists, otherwise starts
// the file empty. A count of 0 or less writes nothing. Throws EInOutError.
void DumpDataBlock(const QByteArray& block, int count, const QString& fileName, bool append);

// Log and trace files hold register traffic: a new one is readable by its owner only.
