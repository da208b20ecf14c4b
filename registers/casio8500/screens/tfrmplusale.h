#pragma once
// The Casio 8500's PLU-sale screen: sales and their items over the machine's Casio 8500 PLU
// table. The register's PLU record holds no sale price and a send puts no sale into it, so
// the screen says that a sale is kept on the PC only.
#include "registers/casio/screens/tfrmcasioplusale.h"

class TfrmEcrPrgCasio8500PluSale : public TfrmEcrPrgCasioPluSale {
    Q_OBJECT
public:
    TfrmEcrPrgCasio8500PluSale(QWidget* Owner, QWidget* HostPanel);

protected:
    QString PluClassName(int) const override { return QStringLiteral("tEcrPrgCasio8500Plu"); }
    QString SaleTableError() const override { return QStringLiteral("Error opening the Casio 8500 PLU Sale table"); }
};
