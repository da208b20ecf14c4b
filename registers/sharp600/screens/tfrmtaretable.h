#pragma once
// The scale table of the Sharp 600 and 700 (each model its own table): the nine tares edited
// in place as on the Sharp 410, a row appended past the last taking the next free number.
#include "registers/sharp410/screens/tfrmtaretable.h"

class TfrmEcrPrgSharp600TareTable : public TfrmEcrPrgSharp410TareTable {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410TareTable::TfrmEcrPrgSharp410TareTable;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
};
