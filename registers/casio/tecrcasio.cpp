/*
 * Model names come from a fixed table in model-index order; a subclass without its own override
 * gets the 6500 protocol module.
 */
#include "registers/casio/tecrcasio.h"

#include "engine/ecrmodeltables.h"
#include "protocols/casio/tdmcommcasio.h"

TdmCommBase* tEcrCasio::CreateCommModule(QObject* owner, bool)
{
    return CreateCasio6500CommModule(owner);
}

QString tEcrCasio::ModelName(int index) const
{
    static constexpr const char* names[] = {"TK 6500", "TE 8500"};
    return EcrNameAt(names, index);
}
