#include "registers/sharp/tecrsharp.h"

#include "protocols/sharp/tdmcommsharp.h"

TdmCommBase* tEcrSharp::CreateCommModule(QObject* owner, bool useTcpIp)
{
    return useTcpIp ? nullptr : CreateSharpCommModule(owner, nullptr);
}

QString tEcrSharp::ModelName(int index) const
{
    static const char* const names[] = {"410", "420", "600", "700"};
    return index >= 0 && index < 4 ? QString::fromLatin1(names[index]) : QStringLiteral("Unknown");
}
