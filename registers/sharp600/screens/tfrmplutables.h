#pragma once
// The screens of the Sharp 600's and 700's condiment, link PLU and mix-and-match tables (one
// screen serves both models). Each table is edited row by row with its PC-only description
// in light blue; the PLU boxes show a PLU's description and store its code, and their button
// picks a PLU from the model's own PLU table. A row the register cannot hold is refused at
// the post with its reason.
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/pluboxes.h"
#include "shell/maint/tfrmbasesmall.h"

#include <initializer_list>
#include <utility>

// The class of `file` of the model whose file the screen edits: "tEcrPrgSharp600<file>", or
// the Sharp 700's twin on a Sharp 700 file.
QString Sharp600ModelClass(const QString& file);

// Grid columns of fields and their titles, in this order.
QList<kit::GridColumn> TitledColumns(std::initializer_list<std::pair<const char*, const char*>> columns);

// What the screens with PLU boxes share: the boxes over the model's own PLU table.
class Sharp600PluBoxes : public PluBoxes {
public:
    void fillPluBoxes(const QList<kit::DbComboBox*>& boxes)
    {
        PluBoxes::fillPluBoxes(Sharp600ModelClass(QStringLiteral("PLU")), boxes);
    }
};

class TfrmEcrPrgSharp600CondTbl : public TfrmBaseMaintGridDetail, private Sharp600PluBoxes {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600CondTbl(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtCondTableNum;   // "Condiment Table Number"
    kit::DbEdit* edtNextTableNum;   // "Next Table Number"
    kit::DbEdit* edtRepeat;         // "Repeat"
    kit::DbEdit* edtDescription;    // "Description", PC only
    QList<kit::DbComboBox*> cbPLU;  // cbPLU1 .. cbPLU15 on PLU1 .. PLU15

    void FormShow() override;
    void cbPLUDropDown(int n);   // 1..15
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSharp600LinkPLU : public TfrmBaseLinkPLU, private Sharp600PluBoxes {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600LinkPLU(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtDescription;   // "Description", PC only

    void FormShow() override;
    void cbPLUDropDown(int n);   // 1..5
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

    QList<kit::DbComboBox*> linkBoxes() const;
};

class TfrmEcrPrgSharp600MixMatch : public TfrmBaseMaintMixMatch {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600MixMatch(QWidget* Owner, QWidget* HostPanel);

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};
