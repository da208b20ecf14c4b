#pragma once
// A register model's PLU-sale screen over its own PLU table: PLUs picked from that table
// become items of the current sale (a PLU the sale holds already is updated, not added
// twice), an item typed into the items grid is dropped (items come from the pick only; what
// it fills in, the PLU's code, name and price, is not typed over), and the sale prices of the
// selected items are typed, or set from their regular price by an amount or a percentage. A
// model names its PLU class and the message of a sale table it cannot open.
#include "shell/kit/numberreader.h"
#include "shell/maint/tfrmecrprgplusale.h"

class TfrmEcrPrgModelPluSale : public TfrmEcrPrgPluSale {
    Q_OBJECT
public:
    TfrmEcrPrgModelPluSale(QWidget* Owner, QWidget* HostPanel);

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
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The machine's PLU class by ROM version.
    virtual QString PluClassName(int romVersion) const = 0;
    virtual QString SaleTableError() const = 0;
    // The picture of the items' PLU codes: as many digits as the model's PLU file holds.
    virtual QString PluCodeMask() const { return QStringLiteral("*13[#]"); }

private:
    void onNewItem(kit::DataTable& items);
    // "Increase/Decrease By", as its frame is titled.
    QString changeCaption() const;
    // What is typed there, read as an amount (cents) or a percentage (four decimals) by the
    // choice beside it.
    kit::TypedNumber changeTyped() const;
};
