/*
 * Looks up model names by index in fixed lists, whose lengths must match the header's ModelCount
 * values.
 */
#include "registers/tec/tecrtec.h"

#include "engine/ecrmodeltables.h"

QString tEcrTECBrand::ModelName(int index) const
{
    static constexpr const char* names[] = {"1595", "1535", "MA1650", "FS1650"};
    return EcrNameAt(names, index);
}

QString tEcrTEC::ModelName(int index) const
{
    static constexpr const char* names[] = {"1595"};
    return EcrNameAt(names, index);
}
