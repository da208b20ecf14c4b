/*
 * Builds the shared Casio PLU-sale screen for this register, adding the note it shows about sales
 * staying on the PC.
 */
#include "registers/casio8500/screens/tfrmplusale.h"

TfrmEcrPrgCasio8500PluSale::TfrmEcrPrgCasio8500PluSale(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgCasioPluSale(Owner, HostPanel,
                             QStringLiteral("Sales are kept on the PC only: the register's PLUs hold no sale price, "
                                            "and a send of the PLU file leaves them out."))
{
}
