#pragma once
// The auto keys of the Sharp 600 and 700 (one screen serves both models): each auto key's
// number and its 50 keys on two pages of 25, every key chosen by name from the keys an auto
// key may play (stored by code). The auto keys are numbered 1, 2, 3 ... without gaps when
// the screen opens; none is inserted or deleted here.
#include "shell/maint/tfrmbaseautokey.h"

class TfrmEcrPrgSharp600AutoKey : public TfrmBaseAutoKey {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600AutoKey(QWidget* Owner, QWidget* HostPanel);

    QWidget* pnlPage2;                   // keys 26 to 50
    QList<kit::DbComboBox*> keyLists;    // cbxAutoKey1 .. cbxAutoKey50 on Key1 .. Key50

    // The key list: an empty line (no key), the functions, the direct keys 1 to 20.
    static QStringList getKeyList();

    void FormShow() override;
    void tcPagesChange(int index);
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

private:
    void renumber();
};
