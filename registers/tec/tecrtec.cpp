#include "registers/tec/tecrtec.h"

#include <iterator>

QString tEcrTECBrand::ModelName(int index) const
{
    static const char* const names[] = {"1595", "1535", "MA1650", "FS1650"};
    return index >= 0 && index < int(std::size(names)) ? QString::fromLatin1(names[index]) : QStringLiteral("Unknown");
}

QString tEcrTEC::ModelName(int index) const
{
    return index == 0 ? QStringLiteral("1595") : QStringLiteral("Unknown");
}
