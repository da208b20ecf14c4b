#pragma once
// The options the programs and tools take on their command line, each as "--name=value"
// ("--grab=shot.png", "--folder=demo"). Core only: a tool reads its options without linking
// any widget.

#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace platform {

// The value of `option` (its name with the "=", as "--grab=") among `arguments` as
// QCoreApplication::arguments() gives them, the program's own name first and never read as
// an option; the last one given counts. Empty when it is not given.
QString optionValue(const QStringList& arguments, QLatin1String option);

}  // namespace platform
