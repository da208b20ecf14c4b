#pragma once
// The Casio 6500's PLU-sale screen: sales and their items over the machine's Casio 6500 PLU
// table, each new sale named and dated by the file. The register takes no file from the PC,
// so the screen says that a sale is kept on the PC only.
#include "registers/casio/screens/tfrmcasioplusale.h"

class TfrmEcrPrgCasio6500PluSale : public TfrmEcrPrgCasioPluSale {
    Q_OBJECT
public:
    TfrmEcrPrgCasio6500PluSale(QWidget* Owner, QWidget* HostPanel);

protected:
    QString PluClassName(int) const override { return QStringLiteral("tEcrPrgCasio6500Plu"); }
    QString SaleTableError() const override { return QStringLiteral("Error opening the Casio 6500 PLU Sale table"); }
};
