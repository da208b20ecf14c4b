#pragma once
// The Sharp 410's PLU-sale screen (and the Sharp 420's): the sales and their items over the
// machine's PLU table, PLUs picked from it for the current sale, and the sale prices of the
// selected items set from their regular price by an amount or a percentage.
#include "shell/maint/tfrmecrprgplusale.h"

class TfrmEcrPrgSharp410PluSale : public TfrmEcrPrgPluSale {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410PluSale(QWidget* Owner, QWidget* HostPanel);

    void FormShow() override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    // "PLU Dialog": the PLUs picked in the PLU table become items of the current sale (a
    // PLU the sale holds already is updated, not added twice).
    void btnSelectPLUsClick() override;
    // "Update": each selected item's SalePrice from its Price and the change (an amount or
    // a percentage; below 0 gives 0), rounded to cents. A change that is no number changes
    // nothing.
    void btnPriceUpdateClick();
    // The corner button: clears the selection when the current item is selected, else
    // selects every item.
    void grdSaleItemsIButtonClick();

protected:
    // The machine's PLU class by ROM version ("RCC2A" is version 2).
    virtual QString PluClassName(int romVersion) const;
    virtual QString SaleTableError() const { return QStringLiteral("Error opening the Sharp 410 PLU Sale table"); }

private:
    void onNewItem(kit::DataTable& items);
    bool m_pickedItems = false;   // once the dialog added items, a blank new item is cancelled
};

class TfrmEcrPrgSharp420PluSale : public TfrmEcrPrgSharp410PluSale {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410PluSale::TfrmEcrPrgSharp410PluSale;

protected:
    QString PluClassName(int romVersion) const override;
    QString SaleTableError() const override { return QStringLiteral("Error opening the Sharp 420 PLU Sale table"); }
};
