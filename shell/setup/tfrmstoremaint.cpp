/*
 * Defines the Store table and the screen that edits it, with a grid for the rows and three columns
 * of edits for the current store. The constructor lays out and binds the widgets; FormShow
 * prepares and opens the table, picks the base step that suits the result, and then applies the
 * input masks. Table creation sits in tStore apart from the form and reports failure only by its
 * result, leaving the message to the caller.
 */
#include "shell/setup/tfrmstoremaint.h"

#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbmemo.h"
#include "shell/polling/pollingscreens.h"
#include "shell/programstate.h"
#include "shell/setup/detailform.h"

#include <QLabel>

const QString tStore::kTableName = QStringLiteral("Store");
const QString tStore::kOpenError = QStringLiteral("Error opening the Store database");

FieldDefs tStore::FieldDefs()
{
    ::FieldDefs defs;
    // Incremented before use, so StoreId is field 1 and Notes field 17; the order of the calls
    // fixes the numbering.
    int n = 0;
    const auto add = [&](const char* name, FieldType type, int size = 0) {
        AddFieldDef(++n, QString::fromLatin1(name), type, size, false, defs);
    };
    add("StoreId", FieldType::Integer);
    add("StoreNumber", FieldType::Integer);
    add("StoreName", FieldType::String, 30);
    add("Contact1", FieldType::String, 30);
    add("Contact2", FieldType::String, 30);
    add("Address1", FieldType::String, 30);
    add("Address2", FieldType::String, 30);
    add("City", FieldType::String, 20);
    add("State", FieldType::String, 10);
    add("ZipCode", FieldType::String, 10);
    add("Country", FieldType::String, 20);
    add("Phone", FieldType::String, 14);
    add("Fax", FieldType::String, 14);
    add("CellPhone1", FieldType::String, 14);
    add("CellPhone2", FieldType::String, 14);
    add("EMail", FieldType::String, 30);
    add("Notes", FieldType::Memo);
    return defs;
}

IndexDefs tStore::IndexDefs()
{
    ::IndexDefs defs;
    // Makes StoreId the key: posting a second store with the same ID is refused.
    AddIndexDef(1, QString(), QStringLiteral("StoreId"), IndexOption::Primary, defs);
    return defs;
}

bool tStore::CreateOrRestructure(const QString& folder)
{
    return CreateOrRestructureTable(folder, FieldDefs(), IndexDefs(), kTableName);
}

namespace {
// Accepts any number of digits, hyphens and parentheses and drops other characters as they are
// typed: "(555) 12-ab34" ends up as "(555)12-34".
const QString kPhoneMask = QStringLiteral("*{#,-,(,)}");
}  // namespace

TfrmStoreMaint::TfrmStoreMaint(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    tblToUse.setTableName(tStore::kTableName);

    auto* panel = new QWidget(detailArea());
    detailArea()->layout()->addWidget(panel);
    setup::DetailForm form(panel);
    // Creates an edit, binds it and returns it for the member pointer. The pair argument picks the
    // caption-and-edit column, 0 to 2 from the left.
    const auto edit = [&](int row, int pair, const char* caption, const char* field) {
        return form.add(row, pair, QString::fromLatin1(caption), new kit::DbEdit(panel), &dsToUse,
                        QString::fromLatin1(field));
    };
    edtStoreId = edit(0, 0, "Store ID", "StoreId");
    edtStoreName = edit(1, 0, "Store Name", "StoreName");
    edtStoreNumber = edit(2, 0, "Store Number", "StoreNumber");
    edtContact1 = edit(3, 0, "Contact 1", "Contact1");
    // Both cell phone edits have the same caption; their place under Contact 1 or Contact 2 tells
    // the user whose number it is.
    edtCellPhone1 = edit(4, 0, "Cellphone", "CellPhone1");
    edtContact2 = edit(5, 0, "Contact 2", "Contact2");
    edtCellPhone2 = edit(6, 0, "Cellphone", "CellPhone2");
    edtAddress1 = edit(0, 1, "Address 1", "Address1");
    edtAddress2 = edit(1, 1, "Address 2", "Address2");
    edtCity = edit(2, 1, "City", "City");
    edtState = edit(3, 1, "State", "State");
    edtZipCode = edit(4, 1, "Zipcode", "ZipCode");
    edtCountry = edit(5, 1, "Country", "Country");
    edtPhone = edit(0, 2, "Phone", "Phone");
    edtFax = edit(1, 2, "Fax", "Fax");
    edtEMail = edit(2, 2, "EMail", "EMail");
    reNotes = new kit::DbMemo(panel);
    form.add(3, 2, QStringLiteral("Notes"), reNotes, &dsToUse, QStringLiteral("Notes"));
    // Adding the memo again moves it from the single cell form.add gave it to one spanning rows 3
    // to 6. Column 5 is the edit column of pair 2, as each pair takes two columns: 2 * 2 + 1.
    form.grid()->addWidget(reNotes, 3, 5, 4, 1);

    using kit::GridColumn;
    QList<GridColumn> columns;
    // Notes is left out, so the memo text can be read and edited only in the panel. The grid
    // titles are set here separately from the panel's captions.
    for (const auto& [field, title] : std::initializer_list<std::pair<const char*, const char*>>{
             {"StoreId", "Store Id"}, {"StoreNumber", "StoreNumber"}, {"StoreName", "Store Name"},
             {"Contact1", "Contact 1"}, {"CellPhone1", "Cell Phone 1"}, {"Contact2", "Contact 2"},
             {"CellPhone2", "Cell Phone 2"}, {"Address1", "Address 1"}, {"Address2", "Address 2"}, {"City", "City"},
             {"State", "State"}, {"ZipCode", "ZipCode"}, {"Country", "Country"}, {"Phone", "Phone"}, {"Fax", "Fax"},
             {"EMail", "EMail"}})
        columns << GridColumn::text(QString::fromLatin1(field), QString::fromLatin1(title));
    grdData->setColumns(columns);
}

void TfrmStoreMaint::FormShow()
{
    // The table must not be open while its folder changes and its structure is brought up to date.
    tblToUse.close();
    tblToUse.setDatabaseName(PollingDataPath);
    // A failure is reported but does not end the method: the screen still gets its base step,
    // masks and header.
    if (!tStore::CreateOrRestructure(PollingDataPath))
        platform::showMessage(tStore::kOpenError);
    else
        tblToUse.open();
    // Without the table the grid stays empty: the grid's step would try to open it again.
    if (tblToUse.isOpen())
        TfrmBaseMaintGridDetail::FormShow();
    else
        TfrmBaseMaint::FormShow();
    platform::helpService().setKeyword(QStringLiteral("store"));
    // Hands the mask to the grid and the edit together, so both ways of entering the field follow
    // one rule. Here it allows up to six digits.
    SetFieldMask(QStringLiteral("StoreId"), QStringLiteral("*6[#]"), false, true, grdData, edtStoreId);
    SetFieldMask(QStringLiteral("EMail"), QStringLiteral("*{?,_,-,.,#};@*{?,_,#}.*{?,_,.,#}"), false, true, grdData,
                 edtEMail);
    SetFieldMask(QStringLiteral("Phone"), kPhoneMask, false, true, grdData, edtPhone);
    SetFieldMask(QStringLiteral("Fax"), kPhoneMask, false, true, grdData, edtFax);
    // Up to five letters or digits, tighter than the ten characters the field can hold; ZipCode's
    // mask below uses its field's full ten.
    SetFieldMask(QStringLiteral("State"), QStringLiteral("*5[{?,#}]"), false, true, grdData, edtState);
    SetFieldMask(QStringLiteral("ZipCode"), QStringLiteral("*10[{?,-,#}]"), false, true, grdData, edtZipCode);
    // Set on the edit directly, so this call gives the grid column no mask.
    edtCellPhone1->setPictureMask(kPhoneMask, false, true);
    lblCurrentProgram->setText(QStringLiteral("Store Maintenance"));
}

void installStoreScreen()
{
    // Stores a factory, so no form exists until the hook is called; each call builds a new one.
    pollingScreens().storeMaint = [](QWidget* panel) -> QWidget* {
        return new TfrmStoreMaint(panel ? panel->window() : nullptr, panel);
    };
}
