#include "shell/report/reportfaces.h"

#include <QCoreApplication>
#include <QFont>

namespace {

struct FaceTwin {
    const char* named;
    const char* face;
};

constexpr FaceTwin kTwins[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

}  // namespace

void useReportFaces()
{
    // Qt keeps a family's substitutes once each: a second call adds nothing.
    for (const FaceTwin& twin : kTwins)
        QFont::insertSubstitution(QLatin1String(twin.named), QLatin1String(twin.face));
}

// Every program that links the report engine draws in these faces from its first window on.
Q_COREAPP_STARTUP_FUNCTION(useReportFaces)
