#pragma once
// What a restore does not bring back. An archive of the data folder carries the register
// lines by name only (each machine's comm port); the devices those names stand for are in
// the program's INI file, which no archive holds. And an "All Files" restore leaves out the
// communications history and the pending jobs the archive holds.
#include <QString>
#include <QStringList>

namespace platform { class IniFile; }

namespace archive {

// The machines in `dataFolder`'s Machine table whose register line `settings` cannot
// reach: "<comm port> (<machine id>)" for each serial or modem machine whose port name
// maps to no device. Empty when the table is missing or unreadable.
QStringList UnmappedRegisterLines(const QString& dataFolder, const platform::IniFile* settings);

// The sentences the end message of a restore of `typeName` adds after its count: what such
// an archive does not bring back, and the register lines to map again. Empty when nothing
// is left out.
QString RestoreLeavesOut(const QString& typeName, const QString& dataFolder, const platform::IniFile* settings);

}  // namespace archive
