#pragma once
// The direct-key screens: one row a key (its number, its type, a department or up to three
// PLU codes), 119 keys and no more; the default keys when the table is empty.
#include "shell/maint/tfrmbasemaintgrid.h"

class TfrmEcrPrgSharpDirectKey : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmEcrPrgSharpDirectKey(QWidget* Owner, QWidget* HostPanel);
    // A key the register cannot hold (a type past 2, a department or PLU of too many digits)
    // is refused with its reason.
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSharp410DirectKey : public TfrmEcrPrgSharpDirectKey {
    Q_OBJECT
public:
    static constexpr int kKeys = 119;

    using TfrmEcrPrgSharpDirectKey::TfrmEcrPrgSharpDirectKey;
    // A 120th key is refused ("Table Only allows 119 Records").
    void FormShow() override;
};

class TfrmEcrPrgSharp420DirectKey : public TfrmEcrPrgSharp410DirectKey {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410DirectKey::TfrmEcrPrgSharp410DirectKey;
};
