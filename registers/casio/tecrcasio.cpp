#include "registers/casio/tecrcasio.h"

QString tEcrCasio::ModelName(int index) const
{
    switch (index) {
    case 0:
        return QStringLiteral("TK 6500");
    case 1:
        return QStringLiteral("TE 8500");
    default:
        return QStringLiteral("Unknown");
    }
}
