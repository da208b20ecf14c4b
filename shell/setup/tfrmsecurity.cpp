/*
 * Defines the layout of the Security table and the screen that edits it: a grid of the rows and a
 * panel of edits for the current one, both fed by the same table. The constructor builds and binds
 * the widgets without touching the data; FormShow then sets the folder, creates or updates the
 * table and lets the base class show it. The grid columns are generated from tSecurity's field
 * list, so a field added there appears in the grid by itself, while the panel needs an edit added
 * by hand.
 */
#include "shell/setup/tfrmsecurity.h"

#include "platform/desktop/helpservice.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/polling/pollingscreens.h"
#include "shell/programstate.h"
#include "shell/setup/detailform.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

const QString tSecurity::kTableName = QStringLiteral("Security");

// Inside the struct this function hides the type of the same name, which is why the body has to
// write ::FieldDefs.
FieldDefs tSecurity::FieldDefs()
{
    ::FieldDefs defs;
    // Numbers the fields from 1 in the order of the calls, EmpID being 1 and SavePrgs 12. A field
    // put in the middle renumbers those after it.
    int n = 0;
    const auto add = [&](const char* name, FieldType type, int size = 0) {
        AddFieldDef(++n, QString::fromLatin1(name), type, size, false, defs);
    };
    add("EmpID", FieldType::Integer);
    add("FirstName", FieldType::String, 30);
    add("LastName", FieldType::String, 30);
    add("SecurityLevel", FieldType::Integer);
    add("UserID", FieldType::Integer);
    add("Password", FieldType::String, 15);
    add("Active", FieldType::Boolean);
    add("InactiveDate", FieldType::DateTime);
    add("Maintain", FieldType::Integer);
    add("Reports", FieldType::Integer);
    add("SendPrgs", FieldType::Boolean);
    add("SavePrgs", FieldType::Boolean);
    return defs;
}

IndexDefs tSecurity::IndexDefs()
{
    ::IndexDefs defs;
    // The primary index is given an empty name. It makes EmpID the key, so each user needs an ID
    // of their own.
    AddIndexDef(1, QString(), QStringLiteral("EmpID"), IndexOption::Primary, defs);
    return defs;
}

namespace {

// Each item is a caption, a tab and the number kept in the integer field: "Manager" is stored as
// 1. Captions can be reworded freely, but changing a number gives existing rows another meaning.
const QStringList kLevels = {QStringLiteral("Administrator\t0"), QStringLiteral("Manager\t1"), QStringLiteral("User\t2")};
const QStringList kMaintain = {QStringLiteral("New/Edit\t0"), QStringLiteral("View\t1"), QStringLiteral("Not Allowed\t2")};
const QStringList kReports = {QStringLiteral("Run X and Z Reports\t0"), QStringLiteral("Run X Reports\t1"),
                              QStringLiteral("View Reports Only\t2"), QStringLiteral("No Access\t3")};

kit::DbComboBox* choiceList(QWidget* parent, const QStringList& items)
{
    auto* box = new kit::DbComboBox(parent);
    box->setItems(items);
    return box;
}

}  // namespace

TfrmSecurity::TfrmSecurity(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    // Only the name is set here; the folder waits for FormShow, which reads PollingDataPath each
    // time the screen is shown.
    tblToUse.setTableName(tSecurity::kTableName);

    auto* panel = new QWidget(detailArea());
    detailArea()->layout()->addWidget(panel);
    setup::DetailForm form(panel);
    edtEmpID = form.add(0, 0, QStringLiteral("Employee ID"), new kit::DbEdit(panel), &dsToUse, QStringLiteral("EmpID"));
    edtFirstName = form.add(1, 0, QStringLiteral("First Name"), new kit::DbEdit(panel), &dsToUse, QStringLiteral("FirstName"));
    edtLastName = form.add(2, 0, QStringLiteral("Last Name"), new kit::DbEdit(panel), &dsToUse, QStringLiteral("LastName"));
    cbSecurityLevel = form.add(3, 0, QStringLiteral("Security Level"), choiceList(panel, kLevels), &dsToUse,
                               QStringLiteral("SecurityLevel"));
    edtUserID = form.add(4, 0, QStringLiteral("User ID"), new kit::DbEdit(panel), &dsToUse, QStringLiteral("UserID"));

    // The edit shares its place with a button, so it is bound to its field by hand and form.place
    // only positions the pair of them.
    auto* passwordBox = new QWidget(panel);
    auto* passwordRow = new QHBoxLayout(passwordBox);
    passwordRow->setContentsMargins(0, 0, 0, 0);
    edtPassword = new kit::DbEdit(passwordBox);
    edtPassword->setDataSource(&dsToUse);
    edtPassword->setDataField(QStringLiteral("Password"));
    edtPassword->setEchoMode(QLineEdit::Password);
    btnShowPassword = new QToolButton(passwordBox);
    btnShowPassword->setText(QStringLiteral("Show"));
    btnShowPassword->setCheckable(true);
    connect(btnShowPassword, &QToolButton::toggled, this,
            [this](bool shown) { edtPassword->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
    passwordRow->addWidget(edtPassword);
    passwordRow->addWidget(btnShowPassword);
    form.place(5, 0, QStringLiteral("Password"), passwordBox);

    chkActive = new kit::DbCheckBox(QStringLiteral("Currently Active"), panel);
    chkActive->setDataSource(&dsToUse);
    chkActive->setDataField(QStringLiteral("Active"));
    // The second caption-and-edit pair occupies grid columns 2 and 3. The check box carries its
    // own caption and so spans both.
    form.grid()->addWidget(chkActive, 0, 2, 1, 2);
    dtpInactiveDate = form.add(1, 1, QStringLiteral("Inactive Date"), new kit::DbDateEdit(panel), &dsToUse,
                               QStringLiteral("InactiveDate"));
    cbMaintain = form.add(2, 1, QStringLiteral("Maintenance Area"), choiceList(panel, kMaintain), &dsToUse,
                          QStringLiteral("Maintain"));
    cbReports = form.add(3, 1, QStringLiteral("Reports"), choiceList(panel, kReports), &dsToUse, QStringLiteral("Reports"));

    auto* comms = new QGroupBox(QStringLiteral("PC/Register Communications"), panel);
    auto* commsLayout = new QVBoxLayout(comms);
    chkSendPrgs = new kit::DbCheckBox(QStringLiteral("Send Programs To The Register"), comms);
    chkSavePrgs = new kit::DbCheckBox(QStringLiteral("Save Programs To The PC"), comms);
    for (auto [box, field] : {std::pair{chkSendPrgs, "SendPrgs"}, std::pair{chkSavePrgs, "SavePrgs"}}) {
        box->setDataSource(&dsToUse);
        box->setDataField(QString::fromLatin1(field));
        commsLayout->addWidget(box);
    }
    // Covers rows 4 and 5 of the second pair, beside User ID and Password in the first.
    form.grid()->addWidget(comms, 4, 2, 2, 2);

    // Every field under its own name; the password's cells never show it.
    using kit::GridColumn;
    QList<GridColumn> columns;
    for (const platform::FieldDef& f : tSecurity::FieldDefs()) {
        if (f.name == QLatin1String("Password")) {
            // Computes one filled circle per character, so "secret" shows as six and an empty
            // value as blank text. The column has its own name, PasswordShown, but keeps the
            // field's name as its title.
            columns << GridColumn::calculated(QStringLiteral("PasswordShown"), f.name, [](const kit::RowValues& row) {
                return QVariant(QString(row(QStringLiteral("Password")).toString().size(), QChar(0x25CF)));
            });
            // Skips the ordinary column below, which would show the field's text.
            continue;
        }
        GridColumn c = GridColumn::text(f.name);
        // Applies to Active, SendPrgs and SavePrgs; the other fields stay text columns.
        if (f.type == platform::FieldType::Boolean)
            c.kind = GridColumn::Kind::CheckBox;
        columns << c;
    }
    grdData->setColumns(columns);
    // An export would write every password in the clear.
    btnExport->hide();
}

void TfrmSecurity::FormShow()
{
    // Closed first, since the folder is about to change and the table may be rebuilt.
    tblToUse.close();
    tblToUse.setDatabaseName(PollingDataPath);
    const bool ready = CreateOrRestructureTable(PollingDataPath, tSecurity::FieldDefs(), tSecurity::IndexDefs(),
                                                tSecurity::kTableName);
    // When the table could not be prepared, the grid's own show step is bypassed and the one
    // beneath it runs, so the screen still appears without an attempt to open the table.
    if (ready)
        TfrmBaseMaintGridDetail::FormShow();
    else
        TfrmBaseMaint::FormShow();
    platform::helpService().setKeyword(QStringLiteral("security"));
    lblCurrentProgram->setText(QStringLiteral("Security"));
}

void installSecurityScreen()
{
    // The screen's owner is the window holding the panel; with no panel it is created without an
    // owner.
    pollingScreens().security = [](QWidget* panel) -> QWidget* {
        return new TfrmSecurity(panel ? panel->window() : nullptr, panel);
    };
}
