#pragma once
// The Sharp 410's (and 420's) auto-key screen: each auto key's 50 strokes as lists of the
// register's key functions (those of the machine's ROM) on two pages; a stroke after an
// empty one ("INHIBIT", code 0) is cleared, as the register stops at the first.
#include "shell/maint/tfrmbaseautokey.h"

class TfrmEcrPrgSharp410AutoKey : public TfrmBaseAutoKey {
    Q_OBJECT
public:
    static constexpr int kStrokes = 50;
    static constexpr int kKeys = 5;

    TfrmEcrPrgSharp410AutoKey(QWidget* Owner, QWidget* HostPanel);

    QWidget* pnlPage2;                                      // strokes 26 to 50
    std::array<kit::DbComboBox*, kStrokes - kSlots> cbxAutoKeyPage2;   // cbxAutoKey26..50
    // Stroke n's list, 1 to 50.
    kit::DbComboBox* strokeBox(int n) const;

    // A sixth auto key is refused ("Table Only allows 5 Records") before the key being edited
    // is posted: the register has five.
    void FormShow() override;
    void tcPagesChange();
    // A new auto key has no strokes.
    void tblToUseAfterInsert(kit::DataTable& DataSet);
    // After a list closes: every stroke after the first empty one is emptied.
    void cbxAutoKey2CloseUp();
    // A stroke the register cannot hold, a number outside 1 to 5, is refused with its reason.
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSharp420AutoKey : public TfrmEcrPrgSharp410AutoKey {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410AutoKey::TfrmEcrPrgSharp410AutoKey;
};
