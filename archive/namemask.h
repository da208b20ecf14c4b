#pragma once
// File masks as the archive types give them ("History*.*", "*tEcrRpt*.*"): "*" any run of
// characters, "?" one, letters compared without regard to case, and a final ".*" that also
// takes a name without any extension, as the masks always meant.

#include <QString>
#include <QStringList>

namespace archive {

bool matchesMask(const QString& name, const QString& mask);
bool matchesAny(const QString& name, const QStringList& masks);

}  // namespace archive
