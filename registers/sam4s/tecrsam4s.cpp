/*
 * Supplies the Sam4s communication module and looks up model names by index.
 */
#include "registers/sam4s/tecrsam4s.h"

#include "protocols/sam4s/tdmcommsam.h"

#include "engine/ecrmodeltables.h"

// The TCP/IP flag is left unnamed because it does not affect the choice.
TdmCommBase* tEcrSam4s::CreateCommModule(QObject* owner, bool)
{
    return CreateSam4sCommModule(owner);
}

QString tEcrSam4s::ModelName(int index) const
{
    static constexpr const char* names[] = {"ER - 7000"};
    return EcrNameAt(names, index);
}

QString tEcrSam4sBrand::ModelName(int index) const
{
    // Keep the number of names equal to ModelCount().
    static constexpr const char* names[] = {"ER - 7000", "ER - 650", "SPS - 1000", "ER - 5200",
                                            "ER - 5215", "ER - 5240", "ER - 600"};
    return EcrNameAt(names, index);
}
