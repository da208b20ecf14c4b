/*
 * Adds nothing to the base screen's construction except the fixed notice it passes on.
 */
#include "registers/casio6500/screens/tfrmplusale.h"

TfrmEcrPrgCasio6500PluSale::TfrmEcrPrgCasio6500PluSale(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgCasioPluSale(Owner, HostPanel,
                             QStringLiteral("Sales are kept on the PC only: the register takes no file from the PC."))
{
}
