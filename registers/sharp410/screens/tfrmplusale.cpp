/*
 * Picks the PLU table class for each register model: ROM version 2 gives the 2A class, any other
 * version the plain one.
 */
#include "registers/sharp410/screens/tfrmplusale.h"

QString TfrmEcrPrgSharp410PluSale::PluClassName(int romVersion) const
{
    return romVersion == 2 ? QStringLiteral("tEcrPrgSharp410PLU2A") : QStringLiteral("tEcrPrgSharp410PLU");
}

QString TfrmEcrPrgSharp420PluSale::PluClassName(int romVersion) const
{
    return romVersion == 2 ? QStringLiteral("tEcrPrgSharp420PLU2A") : QStringLiteral("tEcrPrgSharp420PLU");
}
