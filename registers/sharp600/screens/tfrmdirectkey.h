#pragma once
// The direct keys of the Sharp 600 and 700 (one screen serves both models): each key's
// position (shown, not edited), its type and what it rings up: a department from the model's
// departments, or five PLUs or five combo meals, one a price level, from the model's PLU and
// combo meal tables. Only the lists of the key's type are enabled; changing the type clears
// what the new type does not use. The 142 keys are the register's: none is inserted here.
#include "registers/sharp600/screens/tfrmplutables.h"

class TfrmEcrPrgSharp600DirectKey : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600DirectKey(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtKeyPos;               // "Key Position", read only
    kit::DbComboBox* cbKeyType;           // "Key Type": UNUSED 0, DEPT 1, PLU 2, COMBO PLU 3
    kit::DbComboBox* cbDept;              // "Dept. Code"
    QList<kit::DbComboBox*> cbLevel;      // cbLevel1 .. cbLevel5: PLUs on Level1 .. Level5
    QList<kit::DbComboBox*> cbCombo;      // cbCombo1 .. cbCombo5: combo meals on the same fields

    void FormShow() override;
    // Enables the lists of the row's key type; while the row is edited, a type changed by
    // the user also clears the department (any type but DEPT) or the levels (UNUSED, DEPT).
    void cbKeyTypeChange();
    // The ellipsis of a list: a department, PLU or combo meal picked from the model's table
    // (by the key type chosen) into `field`.
    void cbDropDown(const QString& field);
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

private:
    void enableFor(int keyType);

    QString m_deptTable;
    QString m_pluTable;
    QString m_comboTable;
};
