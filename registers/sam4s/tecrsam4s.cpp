#include "registers/sam4s/tecrsam4s.h"

#include "protocols/sam4s/tdmcommsam.h"

#include <iterator>

TdmCommBase* tEcrSam4s::CreateCommModule(QObject* owner, bool)
{
    return CreateSam4sCommModule(owner);
}

QString tEcrSam4s::ModelName(int index) const
{
    return index == 0 ? QStringLiteral("ER - 7000") : QStringLiteral("Unknown");
}

QString tEcrSam4sBrand::ModelName(int index) const
{
    static const char* const names[] = {"ER - 7000", "ER - 650", "SPS - 1000", "ER - 5200",
                                        "ER - 5215", "ER - 5240", "ER - 600"};
    return index >= 0 && index < int(std::size(names)) ? QString::fromLatin1(names[index]) : QStringLiteral("Unknown");
}
