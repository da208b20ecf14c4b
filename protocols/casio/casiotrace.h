#pragma once
// The trace both Casio modules write, "\CasioTrace.txt" in the log folder: the first line of
// a program run starts it anew. A trace that cannot be written fails no job: the reason is
// returned for the port log.
#include <QString>

QString AppendCasioTrace(const QString& text);
