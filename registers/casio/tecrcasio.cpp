#include "registers/casio/tecrcasio.h"

#include "protocols/casio/tdmcommcasio8500.h"

TdmCommBase* tEcrCasio::CreateCommModule(QObject* owner, bool)
{
    return CreateCasio8500CommModule(owner);
}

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
