#pragma once
// The small base screens of the kinds of programming file every register family has:
// cashiers, Z counters, grand totals, link-PLU tables, mix-and-match tables and PLU ranges.
// Each fixes the controls all families share; a family's screen sets the table, binds the
// controls whose fields its file names differently, and adds its own. Their whole content
// is their form. (Date and time, and logo texts, have behaviour: see their own headers.)

#include "shell/maint/tfrmbasemaintgriddetail.h"

class QFormLayout;

namespace kit {
class DbCheckBox;
class DbComboBox;
class DbEdit;
}  // namespace kit

// The form the labelled controls of `area` line up in (made on first use).
QFormLayout* formIn(QWidget* area);
// A label and a field edit in a row of a form layout, for the screens below.
kit::DbEdit* addLabelledEdit(QWidget* area, const QString& caption, kit::DataSource* source,
                             const QString& field = {}, bool readOnly = false);
// The same in a form layout of the screen's own.
kit::DbEdit* addLabelledEdit(QFormLayout* form, const QString& caption, kit::DataSource* source,
                             const QString& field = {}, bool readOnly = false);

// A label and a drop-down list of `items` ("text<TAB>value") bound to `field`.
kit::DbComboBox* addLabelledList(QWidget* area, const QString& caption, kit::DataSource* source, const QString& field,
                                 const QStringList& items);
// The same in a form layout of the screen's own.
kit::DbComboBox* addLabelledList(QFormLayout* form, const QString& caption, kit::DataSource* source,
                                 const QString& field, const QStringList& items);
// `count` columns side by side in `area`, each taking the labelled controls above.
QList<QWidget*> addDetailColumns(QWidget* area, int count);
// A page holding a form of labelled controls (a PLU screen's first page) laid out in `count`
// columns side by side, so a long form stays whole above the grid: the form moves into the
// first column (`first`), and `more` are the other columns, each taking labelled controls.
struct PageColumns {
    QFormLayout* first;
    QList<QWidget*> more;
};
PageColumns splitIntoColumns(QWidget* page, int count);
// Colours the edit of a column only the PC keeps (a description the register never holds)
// light blue, as every screen shows such columns.
void markPcOnly(QWidget* edit);
// The caption of the label `field` sits beside in its form layout; `shown` false hides it.
void setFieldCaption(QWidget* field, const QString& caption, bool shown = true);
// A check box bound to `field` in a row of its own.
kit::DbCheckBox* addFieldCheckBox(QWidget* area, const QString& caption, kit::DataSource* source, const QString& field);

// "Number" (CashierNumber), "Name", "Cashier Code" above the grid.
class TfrmBaseCashier : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmBaseCashier(QWidget* Owner, QWidget* HostPanel);
    kit::DbEdit* edtCashierNumber;
    kit::DbEdit* edtName;
    kit::DbEdit* edtCashierCode;
};

// Six read-only counters; no import and no record counter.
class TfrmBaseZCounts : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmBaseZCounts(QWidget* Owner, QWidget* HostPanel);
    kit::DbEdit* edtGeneralZ1;
    kit::DbEdit* edtHourlyZ1;
    kit::DbEdit* edtPLUZ1;
    kit::DbEdit* edtCashierZ1;
    kit::DbEdit* edtGeneralZ2;
    kit::DbEdit* edtDailyZ2;
};

// Three read-only grand totals on GT1, GT2, GT3; no import and no record counter.
class TfrmBaseGT : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmBaseGT(QWidget* Owner, QWidget* HostPanel);
    kit::DbEdit* edtGT1;
    kit::DbEdit* edtGT2;
    kit::DbEdit* edtGT3;
};

// "Table Number" and five link PLUs, each a free-text drop-down whose button asks the
// screen for a pick (ellipsisClicked).
class TfrmBaseLinkPLU : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmBaseLinkPLU(QWidget* Owner, QWidget* HostPanel);
    kit::DbEdit* edtTableNumber;
    kit::DbComboBox* cbxLinkPLU1;
    kit::DbComboBox* cbxLinkPLU2;
    kit::DbComboBox* cbxLinkPLU3;
    kit::DbComboBox* cbxLinkPLU4;
    kit::DbComboBox* cbxLinkPLU5;
};

// "Table Number", "Description", "Match Count", "Adjust Amount".
class TfrmBaseMaintMixMatch : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmBaseMaintMixMatch(QWidget* Owner, QWidget* HostPanel);
    kit::DbEdit* edtTableNumber;
    kit::DbEdit* edtDescription;
    kit::DbEdit* edtMatchCount;
    kit::DbEdit* edtAdjustAmount;
};

// "Start Code" and "End Code" on StartCode and EndCode; no record counter.
class TfrmBasePBLU : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmBasePBLU(QWidget* Owner, QWidget* HostPanel);
    kit::DbEdit* edtStartCode;
    kit::DbEdit* edtEndCode;
};
