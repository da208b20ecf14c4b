/*
 * Adds the model's word-wrapped note at the end of the base screen's detail layout; the detail
 * area owns the label.
 */
#include "registers/casio/screens/tfrmcasioplusale.h"

#include <QLabel>
#include <QLayout>

TfrmEcrPrgCasioPluSale::TfrmEcrPrgCasioPluSale(QWidget* Owner, QWidget* HostPanel, const QString& pcOnlyNote)
    : TfrmEcrPrgModelPluSale(Owner, HostPanel)
{
    lblPcOnly = new QLabel(pcOnlyNote, detailArea());
    lblPcOnly->setWordWrap(true);
    detailArea()->layout()->addWidget(lblPcOnly);
}
