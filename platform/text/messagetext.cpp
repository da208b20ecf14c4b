#include "platform/text/messagetext.h"

#include <algorithm>

namespace platform {

QString startOf(QStringView value, qsizetype most)
{
    if (value.size() <= most)
        return value.toString();
    qsizetype cut = std::max<qsizetype>(most, 0);
    if (cut > 0 && value[cut - 1].isHighSurrogate())
        --cut;
    return value.left(cut).toString() + QStringLiteral("...");
}

}  // namespace platform
