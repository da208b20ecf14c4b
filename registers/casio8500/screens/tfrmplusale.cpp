#include "registers/casio8500/screens/tfrmplusale.h"

#include <QLabel>
#include <QLayout>

TfrmEcrPrgCasio8500PluSale::TfrmEcrPrgCasio8500PluSale(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgModelPluSale(Owner, HostPanel)
{
    lblPcOnly = new QLabel(QStringLiteral("Sales are kept on the PC only: the register's PLUs hold no sale price, "
                                          "and a send of the PLU file leaves them out."),
                           detailArea());
    lblPcOnly->setWordWrap(true);
    detailArea()->layout()->addWidget(lblPcOnly);
}
