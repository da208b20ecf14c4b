/*
 * Reuses the Sharp 410 tax screen whole and changes only the window title.
 */
#include "registers/sharp600/screens/tfrmtaxtable.h"

TfrmEcrPrgSharp600TaxTable::TfrmEcrPrgSharp600TaxTable(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410TaxTable(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Sharp 600 Tax Table"));
}
