#pragma once
// "Macro": a macro's number, descriptor, "Active in X Only" and its 50 steps, ten at a time
// (the " Display Keys " pages). A step is a key function (0 to 253: the function list), a
// PLU key location (511 + location) or a WLU key location (767 + location); 160 locations,
// 90 on the 7040. Each step row picks the kind ("Function", "PLU", "WLU"), which only changes
// the choices of its description box; the stored value changes when an entry is picked. A
// value no entry stores (400, say) is kept and shown as no entry.
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <QList>

class QButtonGroup;
class QComboBox;
class QLabel;

namespace kit {
class DbCheckBox;
class DbComboBox;
class DbEdit;
}  // namespace kit

// The function entries of a step, value 0 ("Not Assigned") to 253: the numeric keys, then the
// keyboard's key function names as this screen spells them.
QStringList Sam4s7000MacroFunctionNames();

class TfrmEcrPrgSam4s7000Macro : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    static constexpr int kRows = 10;
    static constexpr int kPluBase = 511;
    static constexpr int kWluBase = 767;

    TfrmEcrPrgSam4s7000Macro(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtNumber;        // "Macro Number"
    kit::DbEdit* edtDescription;   // "Descriptor"
    kit::DbCheckBox* chkXOnly;     // "Active in X Only"
    QButtonGroup* rgpKeys;         // " Display Keys ": "  1 - 10" ... "41 - 50"
    QList<QLabel*> lbl;                        // the step numbers of the page
    QList<QComboBox*> cboOperation;            // "Function", "PLU", "WLU"
    QList<kit::DbComboBox*> cboDescription;    // the step's entry

    // The key locations the PLU and WLU lists offer: 160, 90 for the 7040's macros.
    int Locations() const { return m_locations; }

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    // The selected page's ten steps from the current row.
    void refreshPage();
    // Step row `n` (1 to 10): its kind's choices, chosen by the stored value (`fromTable`) or
    // by its operation box.
    void refreshStep(int n, bool fromTable);

private:
    QStringList locations(int base) const;
    int m_locations = 160;
};
