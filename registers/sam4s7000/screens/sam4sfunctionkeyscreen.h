#pragma once
// "Function Keys": the 270 keys in a grid (KeyNum, Description), none added, deleted, copied,
// imported or exported here. The table keeps each key's options in generic columns whose
// meaning differs from key to key, so the detail panel (pnlKey) is built anew for every key
// shown from the shipped control table "tblEcrPrgSam4s7000FunctionKeyForm.txt" in "Templates"
// (tab-separated, a title row, then one control a row: KeyNum, ClassName, Caption, TopPos,
// LeftPos, Width, Height, DataField, MinValue, MaxValue). ClassName is "TLabel", "TwwDBEdit",
// "TwwCheckBox", "TwwDBSpinEdit" or "TwwDBComboBox" (a drop-down with no items); a row of any
// other kind, or one naming a column the table lacks, makes no control. Without the control
// table the panel stays empty.
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <QVariant>
#include <vector>

class TfrmEcrPrgSam4s7000FunctionKeys : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    struct Control {
        int keyNum = 0;
        QString className, caption;
        QRect place;
        QString dataField;
        double minValue = 0, maxValue = 0;
    };
    static constexpr const char* kControlFile = "tblEcrPrgSam4s7000FunctionKeyForm.txt";

    TfrmEcrPrgSam4s7000FunctionKeys(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    void tblToUseAfterScroll(kit::DataTable& DataSet);

    // The rows of the control table in the file `path`; none when it cannot be read.
    static std::vector<Control> ReadControls(const QString& path);

    QWidget* pnlKey;

private:
    std::vector<Control> m_controls;
};
