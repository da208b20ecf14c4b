#pragma once
// The combo meals of the Sharp 600 and 700 (one screen serves both models): "Main" holds the
// combo's number, title, condiment table and kitchen-printer settings, "PLU/Price" its nine
// PLUs with two prices each. The PLU boxes show a PLU's description and store its code, their
// button picks from the model's PLU table; the condiment list is the model's condiment
// tables. A row the register cannot hold is refused at the post with its reason.
#include "registers/sharp600/screens/tfrmplutables.h"
#include "shell/maint/tfrmbasemaintgriddetailtab.h"

namespace kit {
class DbCheckBox;
}

class TfrmEcrPrgSharp600ComboMeal : public TfrmBaseMaintGridDetailTab, private Sharp600PluBoxes {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600ComboMeal(QWidget* Owner, QWidget* HostPanel);

    QWidget* TabSheet1;                   // "Main"
    QWidget* TabSheet2;                   // "PLU/Price"
    kit::DbEdit* edtComboNumber;          // "Combo Number"
    kit::DbEdit* edtDescription;          // "Combo Title"
    kit::DbEdit* edtPriorityGroup;        // "Priority Group"
    kit::DbComboBox* cbCondimentEntry;    // "Condiment Entry": Non-Compulsory 0, Compulsory 1
    kit::DbComboBox* cbCondimentTblNumber;   // "Condiment Table"
    kit::DbEdit* edtKPText;               // "KP Text"
    kit::DbEdit* edtKeyEntry;             // "Key Data Entry Number"
    kit::DbEdit* edtCVM;                  // "CVM Control Character"
    QList<kit::DbEdit*> edtKpNumber;      // "KP Output 1" .. "KP Output 3"
    kit::DbCheckBox* chkChitReceipt;      // "Chit Receipt"
    kit::DbCheckBox* chkModified;         // "Modified Output"
    QList<kit::DbComboBox*> cbPLU;        // cbPLU1 .. cbPLU9 on PLU1 .. PLU9
    QList<kit::DbEdit*> edtPrice;         // Price1 .. Price9
    QList<kit::DbEdit*> edtPrice2;        // Price21 .. Price29

    void FormShow() override;
    void cbPLUDropDown(int n);   // 1..9
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};
