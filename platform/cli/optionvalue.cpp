/*
 * A prefix scan that runs to the end of the list, each match overwriting the one before.
 */
#include "platform/cli/optionvalue.h"

namespace platform {

QString optionValue(const QStringList& arguments, QLatin1String option)
{
    QString value;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].startsWith(option))
            value = arguments[i].mid(option.size());
    return value;
}

}  // namespace platform
