#pragma once
// The inline preset screen of the Sharp 600 and 700 ("Inline Preset"): the register's in-line
// settings and its satellites as the last save from the register left them, read only;
// closing keeps the machine's number of satellites equal to the list.
#include "shell/maint/tfrmbasemaintgriddetail.h"

namespace kit {
class DbComboBox;
}

class TfrmEcrPrgSharp600InlinePreset : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600InlinePreset(QWidget* Owner, QWidget* HostPanel);

    QList<kit::DbEdit*> edits;   // "IP Address High" .. "IP Mask Address"
    kit::DbComboBox* cbLookup;   // "Lookup First"
    kit::DbComboBox* cbPositive; // "Positive # System"
    kit::DbComboBox* cbNegative; // "Negative # System"
    kit::DbComboBox* cbRetry;    // "Retry Function"
    kit::DataTable tblSatellites;
    kit::DataSource dsSatellites;
    kit::DbGrid* grdSatellites;  // "Satellite Number", "Register Number", "Terminal Number"

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
};
