#pragma once
// Which report class holds the polled data a map of each type exports, and which programming
// class names the items the map offers, per register model. Casio and any model not listed
// have neither, so no QuickBooks map can be set up or transferred for them.

#include <QString>
#include <QStringList>

namespace qb {

// Map types, numbered the same in the map tables, AutoTransfer, the transfer screen and the
// writers.
enum MapType { PluMap = 0, FinancialMap = 1, GroupMap = 2, TimeKeepingMap = 3 };
inline constexpr int kMapTypeCount = 4;

// "PLU/UPC", "Financial/Transaction", "Group/Department", "Time Keeping".
QStringList mapTypeNames();
// The same as the transfer screen names them ("Group" for type 2).
QStringList transferTypeNames();

// The ROM version name that makes a Sharp 410/420 use its first-ROM classes.
inline constexpr char kFirstRom[] = "RCC1A";

// Report class of (model, ROM version name, map type); empty when the model has none. The
// model name is compared with case.
QString reportClass(const QString& model, const QString& rom, int mapType);
// Programming class of the same; empty stands for "none" (the map type is not offered).
QString programClass(const QString& model, const QString& rom, int mapType);
// The job-code file of the model ("ER - 7000" only); empty for the others.
QString jobCodeClass(const QString& model);
bool hasOvertime(const QString& model);

}  // namespace qb
