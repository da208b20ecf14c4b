#pragma once
// The PLU-sale screen of every Casio model: sales and their items over the model's PLU table,
// each new sale given the file's name and dates, with a note of why the sales stay on the
// PC. A model names its PLU class, the message of a sale table it cannot open and the note.
#include "shell/maint/tfrmecrprgmodelplusale.h"

class QLabel;

class TfrmEcrPrgCasioPluSale : public TfrmEcrPrgModelPluSale {
    Q_OBJECT
public:
    TfrmEcrPrgCasioPluSale(QWidget* Owner, QWidget* HostPanel, const QString& pcOnlyNote);
    QLabel* lblPcOnly;
};
