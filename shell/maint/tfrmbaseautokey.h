#pragma once
// The base of the auto-key programming screens: one row per auto key, each a number, a
// description and a sequence of key slots, each slot a key function picked from the
// register's list ("name<TAB>code" items, in the list's order, no free text). The base
// holds the first 25 slots and the key-function names of the Sharp 410/420 registers for
// ROM versions 0 and 2; a model's screen pairs them with its codes (FillKeyLists) and adds
// pages and slots of its own.

#include "shell/maint/tfrmbasemaintgriddetailtc.h"

#include <array>

class QLabel;

namespace kit {
class DbComboBox;
class DbEdit;
}  // namespace kit

class TfrmBaseAutoKey : public TfrmBaseMaintGridDetailTC {
    Q_OBJECT
public:
    static constexpr int kSlots = 25;

    TfrmBaseAutoKey(QWidget* Owner, QWidget* HostPanel);

    QWidget* pnlPage1;                              // in tcPages
    kit::DbEdit* edtAutoKeyNumber;                  // "AutoKey Number"
    kit::DbEdit* edtDescription;                    // "Description"
    std::array<QLabel*, kSlots> lblAutoKey;         // lblAutoKey1..25: " 1" .. " 9", "10" .. "25"
    std::array<kit::DbComboBox*, kSlots> cbxAutoKey;   // cbxAutoKey1..25 on Key1 .. Key25
    QLabel* lblAutoKeyN(int n) const { return lblAutoKey[size_t(n - 1)]; }
    kit::DbComboBox* cbxAutoKeyN(int n) const { return cbxAutoKey[size_t(n - 1)]; }

    // The key-function names for ROM version 0 (154) and ROM version 2 (206), in the order
    // of the register's key codes.
    static QStringList GetKeyNames();
    static QStringList GetKeyNames2A();
    // Their register codes in decimal, entry by entry ("INHIBIT" is 0).
    static QStringList GetKeyCodes();
    static QStringList GetKeyCodes2A();
    // Gives every slot (`boxes`, all 25 of the base when empty) the items name<TAB>code;
    // the lists pair by position.
    void FillKeyLists(const QStringList& names, const QStringList& codes, QList<kit::DbComboBox*> boxes = {});

    void FormShow() override;

protected:
    // A second page for the slots 26 to `last` (labels "26" ..., lists cbxAutoKey26 ... on
    // Key26 ...) in columns of ten, in the tab area and hidden; its lists go to `boxes`.
    QWidget* addSecondPage(int last, QList<kit::DbComboBox*>& boxes);
};
