#include "protocols/casio/casiotrace.h"

#include "engine/logfiles.h"

#include <exception>

QString AppendCasioTrace(const QString& text)
{
    static bool fresh = true;   // one flag for the file, whichever module writes first
    try {
        AppendLogLine(QStringLiteral("\\CasioTrace.txt"), text, fresh);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
