#pragma once
// The stores machines belong to (Store table of the data folder): one row per store, its
// addresses and contacts. The machine screen reads the table for its store list and makes
// it from the same definitions.

#include "engine/tableschema.h"
#include "shell/maint/tfrmbasemaintgriddetail.h"

namespace kit {
class DbEdit;
class DbMemo;
}  // namespace kit

// The Store table's definitions.
struct tStore {
    static ::FieldDefs FieldDefs();
    static ::IndexDefs IndexDefs();
    static const QString kTableName;      // "Store"
    static const QString kOpenError;      // "Error opening the Store database"
    // Creates or brings up to date the Store table in `folder`; false (nothing shown) when
    // that failed.
    static bool CreateOrRestructure(const QString& folder);
};

class TfrmStoreMaint : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmStoreMaint(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtStoreId;
    kit::DbEdit* edtStoreName;
    kit::DbEdit* edtStoreNumber;
    kit::DbEdit* edtContact1;
    kit::DbEdit* edtContact2;
    kit::DbEdit* edtCellPhone1;
    kit::DbEdit* edtCellPhone2;
    kit::DbEdit* edtAddress1;
    kit::DbEdit* edtAddress2;
    kit::DbEdit* edtCity;
    kit::DbEdit* edtState;
    kit::DbEdit* edtZipCode;
    kit::DbEdit* edtCountry;
    kit::DbEdit* edtPhone;
    kit::DbEdit* edtFax;
    kit::DbEdit* edtEMail;
    kit::DbMemo* reNotes;

    // The table made or brought up to date ("Error opening the Store database" when that
    // fails), the masks, help "store", header "Store Maintenance".
    void FormShow() override;
};

// Installs the screen as the Setup page's "Store".
void installStoreScreen();
