#include "registers/sharp410/screens/tfrmplu.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/machinecontext.h"
#include "engine/progress.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/legacy/bgrcolor.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "registers/sharp410/screens/plurules.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/pluerrors.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/maint/tfrminvtitems.h"
#include "shell/maint/tfrmmassupdate.h"
#include "shell/maint/tplumasscreate.h"
#include "shell/programstate.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <cmath>
#include <optional>

using kit::DataTable;
using platform::FieldType;

namespace {

// No value, or text of blanks only. A number or a flag is never blank: the data check asks
// this of every rule's field on every row, so those make no text to find it out.
bool isBlank(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::Bool:
        return value.isNull();
    default:
        return value.isNull() || value.toString().trimmed().isEmpty();
    }
}

const QString kPluCodeField = QStringLiteral("PLUCode");
const QString kTypeField = QStringLiteral("Type");
const QString kPluPriceMask = QStringLiteral("*4[#][.*2[#]]");

constexpr PluFieldRule kPluRules1A[] = {
    {"PLUCode", PluFieldRule::Range, 1, 999999, "1 to 999999"},
    NORVA_PLU_RULES_BEFORE_STOCK,
    {"StockQuantity", PluFieldRule::Range, -9999999, 9999999, "-9,999,999 to 9,999,999"},
    NORVA_PLU_RULES_AFTER_STOCK,
};
constexpr PluFieldRule kPluRules2A[] = {
    {"Type", PluFieldRule::Range, 0, 4, "0 to 4"},
    NORVA_PLU_RULES_BEFORE_STOCK,
    {"StockQuantity", PluFieldRule::Range, -9999999, 9999999, "-9,999,999 to 9,999,999"},
    NORVA_PLU_RULES_AFTER_STOCK,
    NORVA_PLU_RULES_SECOND_ROM,
};

// The highest code of each second-ROM code type as the check knows it, and its name.
struct PluCodeType {
    qint64 highest;
    const char* text;
};
constexpr PluCodeType kCodeTypes[] = {{99999, "PLUCode has a maximum 13 digits"},
                                   {9999999999999LL, "EAN 13"},
                                   {99999999, "EAN 8"},
                                   {999999999999LL, "UPC A"},
                                   {999999, "UPC E"}};

bool isPluFlag(const QString& field)
{
    static const QStringList flags{"Taxable1", "Taxable2", "Taxable3", "Taxable4", "FoodStamp", "LinkPlu",
                                   "SetPlu",   "RecDelete", "KP1Print", "KP2Print", "Chit"};
    return flags.contains(field);
}

struct Col {
    const char* field;
    int width;
    const char* title = nullptr;
};

QList<kit::GridColumn> columnsOf(std::initializer_list<Col> cols)
{
    QList<kit::GridColumn> columns;
    for (const Col& c : cols) {
        const QString field = QLatin1String(c.field);
        kit::GridColumn column = kit::GridColumn::text(field, c.title ? QLatin1String(c.title) : QString(), c.width,
                                                       field.endsWith(QLatin1String("Desc")));
        if (isPluFlag(field))
            column.kind = kit::GridColumn::Kind::CheckBox;
        columns << column;
    }
    return columns;
}

#define NORVA_CLASS_COLUMNS                                                                                    \
    {"UserGroup1", 10, "Class 1"}, {"UserGroup1Desc", 14, "Class 1 Description"}, {"UserGroup2", 10, "Class 2"}, \
        {"UserGroup2Desc", 15, "Class 2 Description"}, {"UserGroup3", 10, "Class 3"},                          \
        {"UserGroup3Desc", 15, "Class 3 Description"}

kit::DbComboBox* addPluBox(QFormLayout* form, const QString& caption, kit::DataSource* source, const QString& field,
                        const QStringList& items = {})
{
    auto* box = new kit::DbComboBox(form->parentWidget());
    box->setDataSource(source);
    box->setDataField(field);
    box->setItems(items);
    form->addRow(new QLabel(caption, form->parentWidget()), box);
    return box;
}

kit::DbCheckBox* addPluCheck(QFormLayout* form, const QString& caption, kit::DataSource* source, const QString& field)
{
    auto* box = new kit::DbCheckBox(caption, form->parentWidget());
    box->setDataSource(source);
    box->setDataField(field);
    form->addRow(box);
    return box;
}

// `text` as a value of a field of type `type`; nothing when it is not one.
std::optional<QVariant> pluValueOf(FieldType type, const QString& text)
{
    bool ok = true;
    switch (type) {
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc: {
        const qlonglong v = text.trimmed().toLongLong(&ok);
        return ok ? std::optional<QVariant>(v) : std::nullopt;
    }
    case FieldType::Float:
    case FieldType::Currency: {
        const double v = text.trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(v) : std::nullopt;
    }
    case FieldType::Boolean: {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("1") || t == QLatin1String("true"))
            return QVariant(true);
        if (t == QLatin1String("0") || t == QLatin1String("false"))
            return QVariant(false);
        return std::nullopt;
    }
    default:
        return QVariant(text);
    }
}

tMachineContext screenMachine()
{
    return CurrentEcrPrg ? CurrentEcrPrg->Machine() : tMachineContext();
}

int romVersion()
{
    const tMachineContext machine = screenMachine();
    return machine.MachineId.isEmpty() ? machine.RomVersion : tMachineContext::Of(machine.MachineId).RomVersion;
}

} // namespace

qint64 HighestPluCode(int type)
{
    switch (type) {
    case 0: return 99999;
    case 1:
    case 3: return 9999999999999LL;
    case 2: return 99999999;
    case 4: return 999999;
    default: return 0;
    }
}

TfrmEcrPrgSharp410PLU::TfrmEcrPrgSharp410PLU(QWidget* Owner, QWidget* HostPanel) : TfrmBasePLU(Owner, HostPanel)
{
    auto* form = static_cast<QFormLayout*>(pnlPage0->layout());
    // the register keeps two prices: the base screen's one price is the first
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(edtPrice1)))
        label->setText(QStringLiteral("Price 1"));
    edtPrice2 = addLabelledEdit(form, QStringLiteral("Price 2"), &dsToUse, QStringLiteral("Price2"));
    cbDepartment = addPluBox(form, QStringLiteral("Department"), &dsToUse, QStringLiteral("DeptNumber"));
    cbDepartment->setEllipsis(true);
    edtCommission = addLabelledEdit(form, QStringLiteral("Commission Grp"), &dsToUse, QStringLiteral("CommissionGroup"));
    wwDBComboBox8 = addPluBox(form, QStringLiteral("Amount Entry"), &dsToUse, QStringLiteral("AmtEntryType"),
                           {"Inhibited\t0", "Open\t1", "Preset\t2", "Open & Preset\t3"});
    wwDBEdit1 = addLabelledEdit(form, QStringLiteral("Base Qty"), &dsToUse, QStringLiteral("BaseQuantity"));
    wwDBEdit2 = addLabelledEdit(form, QStringLiteral("Stock Qty"), &dsToUse, QStringLiteral("StockQuantity"));
    cbTareTable = addPluBox(form, QStringLiteral("Tare Table"), &dsToUse, QStringLiteral("TareTable"), {"N/A\t0"});
    wwDBEdit3 = addLabelledEdit(form, QStringLiteral("Age Limit"), &dsToUse, QStringLiteral("AgeLimit"));
    wwDBComboBox6 = addPluBox(form, QStringLiteral("Sign"), &dsToUse, QStringLiteral("Sign"),
                           {"Positive (+)\t0", "Negative (-)\t1"});
    wwDBComboBox7 = addPluBox(form, QStringLiteral("Scale Entry"), &dsToUse, QStringLiteral("ScaleEntry"),
                           {"Inhibited\t0", "Allowed\t1", "Compulsory\t2"});
    cbMixMatch = addPluBox(form, QStringLiteral("Mix/Match Tbl"), &dsToUse, QStringLiteral("MixMatchTable"), {"None\t0"});
    for (int n = 1; n <= 4; ++n)
        checkBoxes << addPluCheck(form, QStringLiteral("Taxable %1").arg(n), &dsToUse, QStringLiteral("Taxable%1").arg(n));
    checkBoxes << addPluCheck(form, QStringLiteral("Set PLU"), &dsToUse, QStringLiteral("SetPlu"))
               << addPluCheck(form, QStringLiteral("Link PLU"), &dsToUse, QStringLiteral("LinkPlu"))
               << addPluCheck(form, QStringLiteral("Food Stamp"), &dsToUse, QStringLiteral("FoodStamp"));

    connect(cbDepartment, &kit::DbComboBox::ellipsisClicked, this, [this] { cbDepartmentDropDown(); });
    connect(tcPages, &kit::TabControl::currentChanged, this, [this](int index) { tcPagesChange(index); });

    grdDataIButton = grdData->findChild<QAbstractButton*>();
    if (grdDataIButton) {
        grdDataIButton->disconnect();
        grdDataIButton->setToolTip(QStringLiteral("Select/Unselect All"));
        connect(grdDataIButton, &QAbstractButton::clicked, this, [this] { grdDataIButtonClick(); });
    }

    QMenu* tools = mnuPrg->addMenu(QStringLiteral("Tools"));
    MassUpdate1 = tools->addAction(QStringLiteral("Mass Update"));
    MassCreate1 = tools->addAction(QStringLiteral("Mass Create"));
    Verify1 = tools->addAction(QStringLiteral("Verify Table"));
    connect(MassUpdate1, &QAction::triggered, this, [this] { kit::runGuarded([this] { MassUpdate1Click(); }); });
    connect(MassCreate1, &QAction::triggered, this, [this] { kit::runGuarded([this] { MassCreate1Click(); }); });
    connect(Verify1, &QAction::triggered, this, [this] { kit::runGuarded([this] { Verify1Click(); }); });
}

QString TfrmEcrPrgSharp410PLU::LookupClass(const QString& file) const
{
    const bool secondRomDept = file == QLatin1String("Dept") && (IsSecondRom() || romVersion() == 2);
    return QStringLiteral("tEcrPrgSharp%1%2%3")
        .arg(IsSharp420() ? 420 : 410)
        .arg(file, secondRomDept ? QStringLiteral("2A") : QString());
}

QString TfrmEcrPrgSharp410PLU::TemplateClassName() const
{
    return QStringLiteral("tEcrPrgSharp%1PLUTemplate%2").arg(IsSharp420() ? 420 : 410).arg(IsSecondRom() ? "2A" : "");
}

QString TfrmEcrPrgSharp410PLU::CodeMask() const
{
    return IsSecondRom() || romVersion() == 2 ? QStringLiteral("*13[#]") : QStringLiteral("*6[#]");
}

QString TfrmEcrPrgSharp410PLU::FillLookup(const QString& file, const QString& keyField, kit::DbComboBox* box,
                                          const QStringList& head, const QString& error)
{
    try {
        const std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(LookupClass(file));
        if (!prg)
            throw platform::TableError(platform::TableError::NotFound, LookupClass(file));
        prg->SetMachine(screenMachine());
        const QString name = prg->GetTableName();
        if (!CreateOrRestructureTable(PollingDataPath, prg->GetFieldDefs(), prg->GetIndexDefs(), name))
            throw platform::TableError(platform::TableError::Database, name);
        platform::Table table(PollingDataPath, name);
        table.open();
        QStringList items = head;
        for (bool more = table.first(); more; more = table.next())
            items << table.value(QStringLiteral("Description")).toString() + QLatin1Char('\t')
                         + table.value(keyField).toString();
        box->setItems(items);
        return name;
    } catch (const std::exception&) {
        platform::showMessage(error);
        return {};
    }
}

void TfrmEcrPrgSharp410PLU::openPluTable()
{
    if (!CurrentEcrPrg)
        return;
    tblToUse.close();
    const QString name = CurrentEcrPrg->GetTableName();
    tblToUse.setDatabaseName(PollingDataPath);
    tblToUse.setTableName(name);
    if (!CreateOrRestructureTable(PollingDataPath, CurrentEcrPrg->GetFieldDefs(), CurrentEcrPrg->GetIndexDefs(), name))
        platform::showMessage(QStringLiteral("Error Opening the %1 table").arg(CurrentEcrPrg->GetPrgName()));
}

void TfrmEcrPrgSharp410PLU::FormShow()
{
    FillLookup(QStringLiteral("MixMatch"), QStringLiteral("TableNumber"), cbMixMatch, {QStringLiteral("None\t0")},
               QStringLiteral("Error Opening the Mix/Match table"));
    // "N/A" stores 0, the register's "no tare", which the check accepts.
    cbTareTable->setItems({QStringLiteral("N/A\t0")});
    FillLookup(QStringLiteral("ScaleTare"), QStringLiteral("TareNumber"), cbTareTable, {QStringLiteral("N/A\t0")},
               QStringLiteral("Error Opening the Tare table"));
    m_deptTable = FillLookup(QStringLiteral("Dept"), QStringLiteral("DeptNumber"), cbDepartment, {},
                             QStringLiteral("Error Opening the Department table"));
    openPluTable();
    TfrmBasePLU::FormShow();
    grdData->setColumns(GridColumns());
    if (!InvtItems) {
        InvtItems = new TfrmInvtItems(tcPages->clientArea());
        LoadInventory();
    }
    tcPagesChange(tcPages->currentIndex());
    SetMasks();
}

void TfrmEcrPrgSharp410PLU::SetMasks()
{
    SetFieldMask(kPluCodeField, CodeMask(), true, true, grdData, edtPLUCode);
    SetFieldMask(QStringLiteral("Price1"), kPluPriceMask, true, true, grdData, edtPrice1);
    SetFieldMask(QStringLiteral("Price2"), kPluPriceMask, true, true, grdData, edtPrice2);
    SetFieldMask(QStringLiteral("BaseQuantity"), QStringLiteral("*2[#]"), true, true, grdData, wwDBEdit1);
    SetFieldMask(QStringLiteral("StockQuantity"), QStringLiteral("{-*7[#],*7[#]}"), true, true, grdData, wwDBEdit2);
    SetFieldMask(QStringLiteral("CommissionGroup"), QStringLiteral("*1[#]"), true, true, grdData, edtCommission);
    SetFieldMask(QStringLiteral("AgeLimit"), QStringLiteral("*2[#]"), true, true, grdData, wwDBEdit3);
    SetFieldMask(QStringLiteral("TareTable"), QStringLiteral("*1[#]"), true, true, grdData);
    SetFieldMask(QStringLiteral("DeptNumber"), QStringLiteral("#[#]"), true, true, grdData);
    SetFieldMask(QStringLiteral("AmtEntryType"), QStringLiteral("{0,1,2,3}"), true, true, grdData);
    SetFieldMask(QStringLiteral("Sign"), QStringLiteral("{0,1}"), true, true, grdData);
    SetFieldMask(QStringLiteral("MixMatchTable"), QStringLiteral("{0,1[0],2,3,4,5,6,7,8,9}"), true, true, grdData);
    SetFieldMask(QStringLiteral("ScaleEntry"), QStringLiteral("{0,1,2}"), true, true, grdData);
    if (IsSecondRom())
        SetFieldMask(kTypeField, QStringLiteral("{1,2,3,4}"), true, true, grdData);
}

QList<kit::GridColumn> TfrmEcrPrgSharp410PLU::GridColumns() const
{
    return columnsOf({{"PLUCode", 10, "PLUCode"}, {"Description", 16}, {"DeptNumber", 10}, {"Price1", 10},
                      {"Price2", 10}, {"AmtEntryType", 11}, {"Sign", 10}, {"CommissionGroup", 15},
                      {"BaseQuantity", 10}, {"StockQuantity", 11}, {"Taxable1", 7}, {"Taxable2", 7},
                      {"Taxable3", 7}, {"Taxable4", 7}, {"FoodStamp", 9}, {"ScaleEntry", 10}, {"TareTable", 10},
                      {"AgeLimit", 10}, {"MixMatchTable", 11}, {"LinkPlu", 5}, {"SetPlu", 5}, {"DtModified", 18},
                      {"DtDeleted", 18}, {"DtAdded", 18}, NORVA_CLASS_COLUMNS, {"OnSale", 5}, {"SalePrice", 10},
                      {"Changed", 7}});
}

void TfrmEcrPrgSharp410PLU::LoadInventory()
{
    if (tcPages->tabs()->count() == 0)
        for (const char* tab : {"Polling", "General", "Current Status", "Reorder", "History"})
            tcPages->addTab(QLatin1String(tab));
}

void TfrmEcrPrgSharp410PLU::tcPagesChange(int index)
{
    pnlPage0->setVisible(index <= 0);
    if (InvtItems) {
        InvtItems->setVisible(index > 0);
        InvtItems->showPage(index);
    }
}

void TfrmEcrPrgSharp410PLU::cbDepartmentDropDown()
{
    TfrmBrowseTable browser(this);
    try {
        if (m_deptTable.isEmpty())
            throw platform::TableError(platform::TableError::NotFound, QStringLiteral("Department"));
        browser.setTableName(m_deptTable);
        browser.qryGrid.open();
        if (platform::dialogService().execDialog(browser) != QDialog::Accepted)
            return;
        const QVariant number = browser.selectedValue(0);
        if (tblToUse.state() == DataTable::State::Browse)
            tblToUse.edit();
        tblToUse.setValue(QStringLiteral("DeptNumber"), number);
    } catch (const std::exception&) {
        platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                             platform::MessageButton::Ok);
    }
}

void TfrmEcrPrgSharp410PLU::grdDataIButtonClick()
{
    const int current = tblToUse.isOpen() ? tblToUse.recNo() - 1 : -1;
    if (grdData->selectedRowList().contains(current)) {
        grdData->unselectAll();
        return;
    }
    // every PLU, not only the rows the grid has read so far
    kit::DbTableModel* model = grdData->tableModel();
    while (model->canFetchMore({}))
        model->fetchMore({});
    grdData->selectAll();
}

// --- the check --------------------------------------------------------------------------------

std::span<const PluFieldRule> TfrmEcrPrgSharp410PLU::Rules() const { return kPluRules1A; }
std::span<const PluFieldRule> TfrmEcrPrgSharp410PLU2A::Rules() const { return kPluRules2A; }

std::unique_ptr<EPLUException> TfrmEcrPrgSharp410PLU::CheckRules(std::span<const PluFieldRule> rules)
{
    for (const PluFieldRule& rule : rules) {
        const QString field = QLatin1String(rule.field);
        const QVariant value = tblToUse.value(field);
        const bool empty = isBlank(value);
        switch (rule.kind) {
        case PluFieldRule::Bool:
            if (empty)
                return std::make_unique<EBoolInvalid>(tblToUse, field);
            break;
        case PluFieldRule::NotNegative:
            if (empty || value.toDouble() < 0)
                return std::make_unique<EBoolInvalid>(tblToUse, field);
            break;
        case PluFieldRule::Range: {
            // both ends valid; prices compared in cents
            const double v = value.toDouble();
            if (empty || std::llround(v * 100) < std::llround(rule.low * 100)
                || std::llround(v * 100) > std::llround(rule.high * 100))
                return std::make_unique<ERangeInvalid>(tblToUse, field, QLatin1String(rule.rangeText));
            break;
        }
        }
    }
    return nullptr;
}

std::unique_ptr<EPLUException> TfrmEcrPrgSharp410PLU::CheckRow()
{
    return CheckRules(Rules());
}

std::unique_ptr<EPLUException> TfrmEcrPrgSharp410PLU2A::CheckRow()
{
    const QVariant type = tblToUse.value(kTypeField);
    const int t = type.toInt();
    if (!type.isNull() && t >= 0 && t <= 4) {
        const QVariant code = tblToUse.value(kPluCodeField);
        const double c = code.toDouble();
        if (code.isNull() || c < 1 || c > double(kCodeTypes[t].highest))
            return std::make_unique<ETypeInvalid>(tblToUse, kPluCodeField, QLatin1String(kCodeTypes[t].text));
    }
    return CheckRules(Rules());
}

bool TfrmEcrPrgSharp410PLU::DataCheck()
{
    tblToUse.clearFilter();
    if (tblToUse.isEmpty())
        return true;
    std::unique_ptr<EPLUException> bad;
    {
        const std::unique_ptr<IProgress> progress = progressService().progress(
            QStringLiteral("PLU Data Check"), QStringLiteral("Checking PLU's for Invalid Data"), tblToUse.recordCount());
        tblToUse.disableControls();
        try {
            int done = 0;
            for (bool more = tblToUse.first(); more; more = tblToUse.next()) {
                if (RefreshesClasses())
                    grdDataColExit();   // posts the row only when a class description changed
                bad = CheckRow();
                if (bad)
                    break;   // the table stays on the bad row
                progress->setPosition(++done);
            }
        } catch (...) {
            tblToUse.enableControls();
            throw;
        }
        tblToUse.enableControls();
    }
    if (bad) {
        bad->ShowInGrid(grdData, &tblToUse);
        return false;
    }
    grdData->setActiveRowColor(platform::legacy::fromBgr(0xFF8000));
    return !SearchesDuplicates() || !FindDuplicates();
}

void TfrmEcrPrgSharp410PLU::Verify1Click()
{
    if (DataCheck())
        Unchanged = true;
}

// --- mass update and mass create ----------------------------------------------------------------

void TfrmEcrPrgSharp410PLU::MassUpdate1Click()
{
    const QList<kit::Bookmark> rows = grdData->selectedBookmarks();
    if (rows.size() < 2 || !tblToUse.isOpen())
        return;
    TfrmMassUpdate2 dialog(this, this);
    dialog.tblToUse.setDatabaseName(tblToUse.databaseName());
    dialog.tblToUse.setTableName(tblToUse.tableName());
    if (platform::dialogService().execDialog(dialog) != QDialog::Accepted)
        return;
    const QString field = dialog.fieldName();
    if (field.isEmpty() || !tblToUse.hasField(field))
        return;
    if (!applyMassUpdate(rows, field, dialog.changeUnit(), dialog.value()))
        platform::messageDlg(QStringLiteral("The value entered was not correct, please re-do the mass \nupdate."),
                             platform::MessageKind::Error, platform::MessageButton::Ok);
}

bool TfrmEcrPrgSharp410PLU::applyMassUpdate(const QList<kit::Bookmark>& rows, const QString& field, int unit,
                                            const QString& text)
{
    const FieldType type = tblToUse.fieldDef(field).type;
    const std::optional<QVariant> entered =
        pluValueOf(unit == TfrmMassUpdate::UseEnteredValue ? type : FieldType::Float, text);
    if (!entered)
        return false;
    const std::unique_ptr<IProgress> progress = progressService().progress(
        QStringLiteral("PLU Mass Update"), QStringLiteral("Mass Updating PLUs"), int(rows.size()));
    return allOrNothing([&] {
        int done = 0;
        for (const kit::Bookmark& row : rows) {
            if (!tblToUse.gotoBookmark(row))
                continue;
            tblToUse.edit();
            const double old = tblToUse.value(field).toDouble();
            if (unit == TfrmMassUpdate::AddValue)
                tblToUse.setValue(field, old + entered->toDouble());
            else if (unit == TfrmMassUpdate::AddPercent)
                tblToUse.setValue(field, old * (entered->toDouble() / 100 + 1));
            else
                tblToUse.setValue(field, *entered);
            tblToUse.post();
            progress->setPosition(++done);
        }
    });
}

// Runs `work` on the table in one transaction with the controls held: a refused row undoes
// every row before it, and the grid shows the table as it was.
bool TfrmEcrPrgSharp410PLU::allOrNothing(const std::function<void()>& work)
{
    platform::TableSession& session = tblToUse.session();
    session.begin();
    tblToUse.disableControls();
    try {
        work();
        session.commit();
        tblToUse.enableControls();
    } catch (const std::exception&) {
        if (tblToUse.state() != DataTable::State::Browse)
            tblToUse.cancel();
        session.rollback();
        tblToUse.enableControls();
        tblToUse.refresh();
        return false;
    }
    return true;
}

void TfrmEcrPrgSharp410PLU::MassCreate1Click()
{
    const std::unique_ptr<tEcrPrg> templates = EcrPrgClasses().create(TemplateClassName());
    QString name;
    if (templates) {
        templates->SetMachine(screenMachine());
        name = templates->GetTableName();
    }
    if (!templates
        || !CreateOrRestructureTable(PollingDataPath, templates->GetFieldDefs(), templates->GetIndexDefs(), name)) {
        platform::showMessage(QStringLiteral("Error Opening the PLU Template table"));
        return;
    }
    TPLUMassCreate dialog(this);
    dialog.tblToUse.setDatabaseName(PollingDataPath);
    dialog.tblToUse.setTableName(name);
    if (platform::dialogService().execDialog(dialog) != QDialog::Accepted)
        return;
    dialog.tblToUse.close();

    // The chosen template's settings by column name (its code and its stamps stay behind).
    QList<QPair<QString, QVariant>> settings;
    {
        platform::Table tmpl(PollingDataPath, name);
        tmpl.open();
        if (!tmpl.findKey({dialog.templateCode()}))
            return;
        const std::vector<platform::FieldDef>& fields = tmpl.schema().fields;
        for (size_t i = 1; i < fields.size(); ++i)
            if (!fields[i].name.startsWith(QLatin1String("Dt")) && tblToUse.hasField(fields[i].name))
                settings << qMakePair(fields[i].name, tmpl.value(fields[i].name));
    }

    tblToUse.clearFilter();
    const qint64 start = dialog.startCode();
    const int count = dialog.count();
    QString skipped;
    const std::unique_ptr<IProgress> progress = progressService().progress(
        QStringLiteral("PLU Mass Create"), QStringLiteral("Mass Creating PLUs"), count);
    const bool created = allOrNothing([&] {
        for (qint64 code = start; code < start + count; ++code) {
            if (tblToUse.locate({kPluCodeField}, {double(code)})) {
                skipped += QLatin1Char(' ') + QString::number(code) + QLatin1Char(',');
            } else {
                tblToUse.append();
                tblToUse.setValue(kPluCodeField, double(code));
                for (const auto& [field, value] : settings)
                    tblToUse.setValue(field, value);
                tblToUse.post();
            }
            progress->setPosition(int(code - start + 1));
        }
    });
    if (!created) {
        platform::showMessage(QStringLiteral("No PLU was created: a new PLU was refused."));
        return;
    }
    if (!skipped.isEmpty())
        platform::showMessage(QStringLiteral("Item(s)") + skipped + QStringLiteral(" already exists, and were skipped."));
}

// --- the second ROM ----------------------------------------------------------------------------

TfrmEcrPrgSharp410PLU2A::TfrmEcrPrgSharp410PLU2A(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410PLU(Owner, HostPanel)
{
    auto* form = static_cast<QFormLayout*>(pnlPage0->layout());
    cbxType = addPluBox(form, QStringLiteral("Type"), &dsToUse, kTypeField,
                     {"PLU\t0", "EAN_13\t1", "EAN_8\t2", "UPC_A\t3", "UPC_E\t4"});
    checkBoxes << addPluCheck(form, QStringLiteral("KP1 Print"), &dsToUse, QStringLiteral("KP1Print"))
               << addPluCheck(form, QStringLiteral("KP2 Print"), &dsToUse, QStringLiteral("KP2Print"))
               << addPluCheck(form, QStringLiteral("Chit Receipt"), &dsToUse, QStringLiteral("Chit"));
    chkNonDelete = addPluCheck(form, QStringLiteral("Non Delete UPC (EAN)"), &dsToUse, QStringLiteral("RecDelete"));
    chkNonDelete->setVisible(false);
    connect(cbxType, &QComboBox::activated, this, [this] { cbxTypeCloseUp(); });
}

void TfrmEcrPrgSharp410PLU2A::FormShow()
{
    TfrmEcrPrgSharp410PLU::FormShow();
    if (tblToUse.isOpen() && tblToUse.hasField(kTypeField))
        cbxType->setCurrentIndex(cbxType->findText(cbxType->textOf(tblToUse.value(kTypeField))));
    cbxTypeCloseUp();
}

void TfrmEcrPrgSharp410PLU2A::cbxTypeCloseUp()
{
    const int chosen = cbxType->currentIndex();
    if (chosen >= 0)
        chkNonDelete->setVisible(chosen >= 1 && chosen <= 4);
}

QList<kit::GridColumn> TfrmEcrPrgSharp410PLU2A::GridColumns() const
{
    return columnsOf({{"PLUCode", 10, "PLUCode"}, {"Type", 10}, {"Description", 16}, {"DeptNumber", 10},
                      {"Price1", 10}, {"Price2", 10}, {"AmtEntryType", 11}, {"Sign", 10}, {"CommissionGroup", 15},
                      {"BaseQuantity", 10}, {"StockQuantity", 11}, {"Taxable1", 7}, {"Taxable2", 7},
                      {"Taxable3", 7}, {"Taxable4", 7}, {"FoodStamp", 9}, {"ScaleEntry", 10}, {"TareTable", 10},
                      {"AgeLimit", 10}, {"MixMatchTable", 11}, {"LinkPlu", 5}, {"RecDelete", 8}, {"KP1Print", 6},
                      {"KP2Print", 6}, {"Chit", 5}, {"SetPlu", 5}, {"DtModified", 18}, {"DtDeleted", 18},
                      {"DtAdded", 18}, NORVA_CLASS_COLUMNS, {"OnSale", 5}, {"SalePrice", 10}, {"Changed", 7}});
}

TfrmEcrPrgSharp420PLU2A::TfrmEcrPrgSharp420PLU2A(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410PLU2A(Owner, HostPanel)
{
    connect(edtPLUCode, &QLineEdit::editingFinished, this, [this] {
        if (!tblToUse.isOpen() || tblToUse.value(kTypeField).isNull() || tblToUse.value(kTypeField).toInt() != -1)
            CheckCodeRange();
    });
    cbxType->installEventFilter(this);
}

// Leaving the type box checks the code against the type chosen.
bool TfrmEcrPrgSharp420PLU2A::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cbxType && event->type() == QEvent::FocusOut)
        kit::runGuarded([this] { CheckCodeRange(); });
    return TfrmEcrPrgSharp410PLU2A::eventFilter(watched, event);
}

bool TfrmEcrPrgSharp420PLU2A::CheckCodeRange()
{
    const QString text = edtPLUCode->text().trimmed();
    if (text.isEmpty())
        return true;
    const QVariant chosen = cbxType->currentIndex() >= 0 ? cbxType->currentIndex() : tblToUse.value(kTypeField);
    const qint64 highest = HighestPluCode(chosen.toInt());
    const double code = std::round(text.toDouble());
    if (code >= 1 && code <= double(highest))
        return true;
    platform::messageDlg(QStringLiteral("Value must be within the range of 1 and ") + QString::number(highest),
                         platform::MessageKind::Error, platform::MessageButton::Ok);
    edtPLUCode->clear();
    edtPLUCode->setFocus();
    return false;
}

QList<kit::GridColumn> TfrmEcrPrgSharp420PLU2A::GridColumns() const
{
    return columnsOf({{"PLUCode", 15, "PLU Code"}, {"Type", 10, "Type"}, {"Description", 16, "Description"},
                      {"DeptNumber", 10, "Department"}, {"Price1", 10, "Price 1"}, {"Price2", 10, "Price 2"},
                      {"AmtEntryType", 10, "Entry Type"}, {"Sign", 10, "Sign"},
                      {"CommissionGroup", 10, "Commission Group"}, {"BaseQuantity", 10, "Base Quantity"},
                      {"StockQuantity", 10, "Stock Quantity"}, {"Taxable1", 5, "Taxable 1"},
                      {"Taxable2", 5, "Taxable 2"}, {"Taxable3", 5, "Taxable 3"}, {"Taxable4", 5, "Taxable 4"},
                      {"FoodStamp", 5, "Food Stamp"}, {"ScaleEntry", 10, "Scale Entry"},
                      {"TareTable", 10, "Tare Table"}, {"AgeLimit", 10, "Age Limit"},
                      {"MixMatchTable", 10, "Mix Match Table"}, {"LinkPlu", 5, "Link PLU"},
                      {"KP1Print", 5, "KP 1 Print"}, {"KP2Print", 5, "KP 2 Print"}, {"Chit", 5, "Chit"},
                      {"SetPlu", 5, "Set PLU"}, {"UserGroup1", 10, "Class 1"},
                      {"UserGroup1Desc", 10, "Class 1 Description"}, {"UserGroup2", 10, "Class 2"},
                      {"UserGroup2Desc", 10, "Class 2 Description"}, {"UserGroup3", 10, "Class 3"},
                      {"UserGroup3Desc", 10, "Class 3 Description"}, {"DtAdded", 18, "Date Added"},
                      {"DtDeleted", 18, "Date Deleted"}, {"DtModified", 18, "Date Modified"}});
}
