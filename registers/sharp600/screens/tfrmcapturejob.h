#pragma once
// The capture job presets of the Sharp 600 and 700 (one screen serves both models): each
// job's number and its four entries ("Set 1" to "Set 4"): prompt, kind of input, shortest and
// longest entry, and whether the capture key's text is printed.
#include "shell/maint/tfrmbasemaintgriddetail.h"

namespace kit {
class DbCheckBox;
class DbComboBox;
class DbEdit;
}

class TfrmEcrPrgSharp600CaptureJob : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600CaptureJob(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtCaptureNumber;          // "Capture Number"
    QList<kit::DbEdit*> edtText;            // "Text" of set 1 .. 4
    QList<kit::DbComboBox*> cbDataEntry;    // "Entry Type": Inhibit 0, Character 1, Numeric 2
    QList<kit::DbEdit*> edtMin;             // "Min Length"
    QList<kit::DbEdit*> edtMax;             // "Max Length"
    QList<kit::DbCheckBox*> chkPrintCapture;   // "Print Capture Key Text"

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};
