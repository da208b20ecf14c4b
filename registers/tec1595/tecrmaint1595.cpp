/*
 * Swaps any program that casts to the Misc member type for a new tEcrPrgTEC1595Miscellaneous;
 * others, null included, return as created.
 */
#include "engine/ecrregistry.h"
#include "registers/tec1595/programming/misc.h"
#include "registers/tec1595/tecrtec1595.h"

std::unique_ptr<tEcrPrg> tEcrMaintTEC1595::CreateScreenProgram(int index) const
{
    std::unique_ptr<tEcrPrg> prg = CreateProgram(index);
    if (dynamic_cast<const tEcrPrgTEC1595MiscMember*>(prg.get()))
        return EcrPrgClasses().create(QStringLiteral("tEcrPrgTEC1595Miscellaneous"));
    return prg;
}
