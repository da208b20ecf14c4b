/*
 * Creates the brand's communications module and names its models; callers must allow for nullptr,
 * which a TCP/IP request gets.
 */
#include "registers/sharp/tecrsharp.h"

#include "engine/ecrmodeltables.h"
#include "protocols/sharp/tdmcommsharp.h"

TdmCommBase* tEcrSharp::CreateCommModule(QObject* owner, bool useTcpIp)
{
    return useTcpIp ? nullptr : CreateSharpCommModule(owner, nullptr);
}

QString tEcrSharp::ModelName(int index) const
{
    static constexpr const char* names[] = {"410", "420", "600", "700"};
    return EcrNameAt(names, index);
}
