#pragma once
// The TEC 1595's screens whose rows name a PLU or a department by code: "PLU Preset Price
// Change", "Department Preset Price" and "PLU Preset-Code Key". Beside the current row each
// shows the name of the item it names, read from the machine's PLU or department table ("PLU
// Not in PLU Table" / "Department Not in Department Table" when that table has no such item).
// The two price-change screens fill rows from the PLUs or departments picked in that table:
// an item that has a row already has it updated (its price from the table, preset price), any
// other gets a new row. The preset-key screen holds the register's 250 keys: a short table is
// completed with the file's defaults, and no row is ever added or deleted.
#include "registers/tec1595/screens/tecgridscreens.h"

class QLabel;
class QToolButton;

namespace tec1595screens {

// The file a screen's rows name items of.
struct ReferredFile {
    const char* prgClass;     // its programming class
    const char* key;          // its column the row's code is looked up in
    const char* price;        // its column a picked item's price comes from (nullptr: no picking)
    const char* notFound;     // the name label when the table has no such item
    const char* openError;    // the message when its table cannot be made
};

}  // namespace tec1595screens

class TfrmEcrPrgTEC1595Referring : public TfrmEcrPrgTEC1595Grid {
    Q_OBJECT
public:
    TfrmEcrPrgTEC1595Referring(QWidget* Owner, QWidget* HostPanel, const tec1595screens::GridScreen& screen,
                               const char* codeField, const tec1595screens::ReferredFile& referred);

    QLabel* lblName;                 // lblPLUName / lblDeptName
    QToolButton* btnSelect = nullptr;   // the pick of PLUs or departments (price changes only)

    void FormShow() override;
    void dsToUseDataChange() override;
    // The name of the referred item `code`, or the file's "not in table" text.
    QString ReferredName(const QVariant& code) const;
    // "PLU Dialog": rows for the items picked from the referred table.
    void btnSelectPLUsClick();

protected:
    // What a picked item sets beyond its code, price and preset information.
    virtual void SetPickedRow(kit::DataTable&) {}

private:
    // Writes the picked rows in one write; false when a row was refused and none written (said
    // in a box).
    bool writePicked(const QList<QVariantList>& picked, int codeColumn, int priceColumn);

    const char* m_codeField;
    const tec1595screens::ReferredFile& m_referred;
    QString m_referredTable;   // empty while it could not be made
};

class TfrmEcrPrgTEC1595PLUPriceChange : public TfrmEcrPrgTEC1595Referring {
    Q_OBJECT
public:
    TfrmEcrPrgTEC1595PLUPriceChange(QWidget* Owner, QWidget* HostPanel);

protected:
    void SetPickedRow(kit::DataTable& table) override;
};

class TfrmEcrPrgTEC1595DeptPriceChange : public TfrmEcrPrgTEC1595Referring {
    Q_OBJECT
public:
    TfrmEcrPrgTEC1595DeptPriceChange(QWidget* Owner, QWidget* HostPanel);
};

class TfrmEcrPrgTEC1595PLUPreset : public TfrmEcrPrgTEC1595Referring {
    Q_OBJECT
public:
    TfrmEcrPrgTEC1595PLUPreset(QWidget* Owner, QWidget* HostPanel);
};
