#pragma once
// The grid screen: the base maintenance screen with a data grid over the whole table, a
// navigator, an incremental search box, filter and locate dialogs, sorting by a click on a
// column title, the record counter, picture masks per field, default values for new rows
// from the programming object, and the delete of several selected rows at once.

#include "shell/maint/tfrmbasemaint.h"

class QLabel;
class QToolButton;

namespace kit {
class DbEdit;
class DbGrid;
class DbNavigator;
class FilterDialog;
class IncrementalSearch;
class LocateDialog;
}  // namespace kit

// Set by the copy button of the grid/detail screens; the new row it makes clears it and
// takes no programming defaults.
extern bool CopyingRecord;

class TfrmBaseMaintGrid : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmBaseMaintGrid(QWidget* Owner, QWidget* HostPanel);

    // Whether a new row is filled from the current programming object. Screens over the
    // program's own setup tables (stores, users, machines) belong to no register file.
    virtual bool TakesProgrammingDefaults() const { return true; }

    // --- components -------------------------------------------------------------------------
    QToolButton* btnSearch;                    // "Filter records": the filter dialog
    QToolButton* SpeedButton1;                 // "Find record": the locate dialog
    QLabel* Label18;                           // "Search"
    kit::IncrementalSearch* wwIncrementalSearch1;
    kit::DbNavigator* wwDBNavigator1;
    kit::DbGrid* grdData;                      // in pnlBase, under the navigator strip
    kit::FilterDialog* wwFilterDialog1;        // "Filter By Field"
    kit::LocateDialog* wwLocateDialog1;        // "Locate Field Value"

    // The column last clicked and its direction, shared by all grid screens of the run
    // (reset when a grid screen is created). The direction only picks the title arrow.
    static QString SortField;
    static bool SortAscending;

    // Gives `FieldName` the picture mask `Mask` in `Grid` and, when given, in `Edit`.
    // Flag1: type the mask's separators while typing; Flag2: a value may stay incomplete.
    // Derived screens call it from FormShow after the base step, once per masked field.
    void SetFieldMask(const QString& FieldName, const QString& Mask, bool Flag1, bool Flag2, kit::DbGrid* Grid,
                      kit::DbEdit* Edit = nullptr);

    // The index a click on `FieldName` sorts by: the first whose field list holds the name
    // before its first ";" (the name may be part of a longer field name). nullptr: none.
    const platform::IndexDef* sortIndexFor(const QString& FieldName) const;

    // --- handlers ---------------------------------------------------------------------------
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    virtual void grdDataTitleButtonClick(const QString& AFieldName);
    virtual int grdDataCalcTitleImage(const QString& AFieldName);
    virtual void grdDataKeyUp(QKeyEvent* event);
    virtual void dsToUseDataChange();
    virtual void btnSearchClick();
    virtual void SpeedButton1Click();
    virtual void wwDBNavigator1PriorPageClick();
    virtual void wwDBNavigator1NextPageClick();
    // Before the navigator's own delete: with several rows selected asks once and deletes
    // them all; false then leaves the navigator's own delete out.
    virtual bool wwDBNavigator1DeleteClick();
};
