#pragma once
// The Casio 6500's PLU screen ("Casio 6500 PLU"): the PLUs in a grid and, on "Polling Page
// 1", the base's code, description, price and user groups with the register's settings;
// the inventory pages "General", "Current Status", "Reorder" and "History" beside it. The
// register numbers its PLUs itself, so the screen checks nothing more when it closes; a PLU
// the register cannot hold is refused at the post with the file's reason. "Food Stamp" and
// "Taxable 1" to "Taxable 4" are shown but the register's PLU keeps neither, so they are
// bound to nothing and stay disabled.
#include "shell/maint/tfrmbaseplu.h"

class TfrmInvtItems;
namespace kit {
struct GridColumn;
}

class TfrmEcrPrgCasio6500PLU : public TfrmBasePLU {
    Q_OBJECT
public:
    TfrmEcrPrgCasio6500PLU(QWidget* Owner, QWidget* HostPanel);

    TfrmInvtItems* InvtItems = nullptr;
    QList<QWidget*> unbound;   // "Food Stamp", "Taxable 1" .. "Taxable 4"

    void FormShow() override;
    void tcPagesChange(int index);
    bool DataCheck() override { return true; }
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

    static QList<kit::GridColumn> GridColumns();
};
