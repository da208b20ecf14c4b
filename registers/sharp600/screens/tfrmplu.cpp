#include "registers/sharp600/screens/tfrmplu.h"

#include "engine/ecrprg.h"
#include "engine/recordlayout.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/bulk.h"
#include "platform/table/fielddef.h"
#include "platform/table/table.h"
#include "platform/text/messagetext.h"
#include "registers/sharp/sharpplucode.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/screens/tfrmplutables.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/numberreader.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/maint/tfrminvtitems.h"

#include <QEvent>
#include <QShowEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>

using kit::DataTable;

namespace {

const QString kPluType = QStringLiteral("Type");
const QString kPluIndexColumn = QStringLiteral("PluIndex");
const QString kPluCodeColumn = QStringLiteral("PLUCode");
// The names a new PLU gets from its code.
const QString kDefaultNamed[] = {QStringLiteral("Description"), QStringLiteral("KPText1")};

constexpr PluFieldRule kSharp600PluRules[] = {
    // a code of no known layout (-1) is the file's own: kept as it came
    {"Type", PluFieldRule::Range, -1, 4, "0 to 4"},
    {"PluIndex", PluFieldRule::TypeRange, 1, 99999, "PLUIndex is not valid"},
    {"DeptNumber", PluFieldRule::Range, 1, 99, "1 to 99"},
    {"Price1", PluFieldRule::Range, 0, 9999.99, "0 to 9,999.99"},
    {"Price2", PluFieldRule::Range, 0, 9999.99, "0 to 9,999.99"},
    {"Price3", PluFieldRule::Range, 0, 9999.99, "0 to 9,999.99"},
    {"Price4", PluFieldRule::Range, 0, 9999.99, "0 to 9,999.99"},
    {"Price5", PluFieldRule::Range, 0, 9999.99, "0 to 9,999.99"},
    {"Price6", PluFieldRule::Range, 0, 9999.99, "0 to 9,999.99"},
    {"AmtEntryType", PluFieldRule::Range, 0, 3, "0 to 3"},
    {"RepeatRound", PluFieldRule::Bool},
    {"RecordDelete", PluFieldRule::Bool},
    {"Taxable1", PluFieldRule::Bool},
    {"Taxable2", PluFieldRule::Bool},
    {"Taxable3", PluFieldRule::Bool},
    {"Taxable4", PluFieldRule::Bool},
    {"FoodStamp", PluFieldRule::Bool},
    {"Sign", PluFieldRule::Range, 0, 1, "0 to 1"},
    {"CommissionGroup", PluFieldRule::Range, 0, 9, "0 to 9"},
    {"ScaleEntry", PluFieldRule::Range, 0, 2, "0 to 2"},
    {"TareTable", PluFieldRule::Range, 0, 9, "0 to 9"},
    {"PriceShift", PluFieldRule::Range, 0, 2, "0 to 2"},
    {"CondimentType", PluFieldRule::Range, 0, 1, "0 to 1"},
    {"CondimentEntry", PluFieldRule::Range, 0, 2, "0 to 2"},
    {"LinkPLU", PluFieldRule::Range, 0, 1, "0 to 1"},
    {"ZeroPrice1", PluFieldRule::Range, 0, 1, "0 to 1"},
    {"ZeroPrice2", PluFieldRule::Range, 0, 1, "0 to 1"},
    {"ZeroPrice3", PluFieldRule::Range, 0, 1, "0 to 1"},
    {"ZeroPrice4", PluFieldRule::Range, 0, 1, "0 to 1"},
    {"ZeroPrice5", PluFieldRule::Range, 0, 1, "0 to 1"},
    {"ZeroPrice6", PluFieldRule::Range, 0, 1, "0 to 1"},
    {"SetLinkTable", PluFieldRule::Range, 0, 99, "1 to 99"},
    {"MixMatchTable", PluFieldRule::Range, 0, 10, "0 to 10"},
    {"BaseQuantity", PluFieldRule::Range, 0, 99, "0 to 99"},
    {"Group1", PluFieldRule::Range, 0, 99, "0 to 99"},
    {"Group2", PluFieldRule::Range, 0, 99, "0 to 99"},
    {"Group3", PluFieldRule::Range, 0, 99, "0 to 99"},
    {"PriorityGroup", PluFieldRule::Range, 0, 99, "0 to 99"},
    {"ModifiedOutput", PluFieldRule::Bool},
    {"PrintRecpt", PluFieldRule::Bool},
    {"OutputKP1", PluFieldRule::Range, 0, 9, "0 to 9"},
    {"OutputKP2", PluFieldRule::Range, 0, 9, "0 to 9"},
    {"OutputKP3", PluFieldRule::Range, 0, 9, "0 to 9"},
    {"GroupDiscount1", PluFieldRule::Bool},
    {"GroupDiscount2", PluFieldRule::Bool},
    {"GroupDiscount3", PluFieldRule::Bool},
    {"AgeLimit", PluFieldRule::Range, 0, 99, "0 to 99"},
    {"KeyData", PluFieldRule::Range, 0, 99, "0 to 99"},
};

// A value the register's record cannot take, corrected before the post: the field, the
// values it accepts, what it says and what it is set to.
struct Correction {
    const char* field;
    int low, high;
    const char* message;
    int repaired;
};
constexpr Correction kCorrections[] = {
    {"Type", -1, 4, "Type must be within the range of 0 and 4", 0},
    {"AmtEntryType", 0, 4, "Entry Type must be within the range of 0 and 4", 2},
    {"PriceShift", 0, 4, "Price Shift must be within the range of 0 and 4", 0},
    {"LinkPLU", 0, 4, "Menu Type must be within the range of 0 and 4", 0},
    {"TareTable", 0, 9, "Tare Table must be within the range of 0 and 9", 0},
    {"Sign", 0, 1, "Sign must be within the range of 0 and 1", 0},
};

const char* const kCheckColumns[] = {"RepeatRound", "RecordDelete", "Taxable1", "Taxable2", "Taxable3", "Taxable4",
                                     "FoodStamp", "ModifiedOutput", "PrintRecpt", "GroupDiscount1", "GroupDiscount2",
                                     "GroupDiscount3"};

// "PLU Code", "Plu Index", "Dept Number", "Zero Price 1": a space before each capital that
// follows a small letter, before the last capital of a run followed by a small letter, and
// before a number. (A title that held another column's name, "Zero Price1", would have a
// refusal naming that column's box inside it.)
QString spacedCaption(const QString& field)
{
    if (field == QLatin1String("AmtEntryType"))
        return QStringLiteral("Entry Type");
    QString out;
    for (int i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        const bool afterSmall = i > 0 && field[i - 1].isLower();
        const bool endsRun = i > 0 && field[i - 1].isUpper() && i + 1 < field.size() && field[i + 1].isLower();
        const bool startsNumber = i > 0 && c.isDigit() && !field[i - 1].isDigit();
        if ((c.isUpper() && (afterSmall || endsRun)) || startsNumber)
            out += QLatin1Char(' ');
        out += c;
    }
    return out;
}

// Columns the user does not type into: the change stamps, and the class names the classes
// chosen give.
bool isReadOnlyColumn(const QString& field)
{
    return field.startsWith(QLatin1String("Dt"))
           || (field.startsWith(QLatin1String("UserGroup"), Qt::CaseInsensitive)
               && field.endsWith(QLatin1String("Desc"), Qt::CaseInsensitive));
}

kit::DbComboBox* addBox(QWidget* page, const QString& caption, kit::DataSource* source, const QString& field,
                        const QStringList& items = {})
{
    return addLabelledList(page, caption, source, field, items);
}

kit::DbComboBox* addLookup(QWidget* page, const QString& caption, kit::DataSource* source, const QString& field,
                           bool browse)
{
    kit::DbComboBox* box = addBox(page, caption, source, field);
    box->setEllipsis(browse);
    return box;
}

} // namespace

TfrmEcrPrgSharp600PLU::TfrmEcrPrgSharp600PLU(QWidget* Owner, QWidget* HostPanel) : TfrmBasePLU(Owner, HostPanel)
{
    edtPLUCode->setMaxLength(13);
    // Two columns of settings, then one line a price level: the page fits beside the grid.
    const QList<QWidget*> columns = addDetailColumns(pnlPage0, 2);
    QWidget* left = columns[0];
    QWidget* right = columns[1];
    cbPluType = addBox(left, QStringLiteral("Type"), &dsToUse, kPluType, kSharp600PluTypeItems);
    cbSign = addBox(left, QStringLiteral("Sign"), &dsToUse, QStringLiteral("Sign"), {"Positive (+)\t0", "Negative (-)\t1"});
    cbDepartment = addLookup(left, QStringLiteral("Department"), &dsToUse, QStringLiteral("DeptNumber"), true);
    edtCouponPlu = addLabelledEdit(left, QStringLiteral("CP Object"), &dsToUse, QStringLiteral("CouponPLU"));
    edtCouponPlu->setMaxLength(5);
    cbEntryType = addBox(left, QStringLiteral("Entry Type"), &dsToUse, QStringLiteral("AmtEntryType"),
                         {"Inhibited\t0", "Open\t1", "Preset\t2", "Open & Preset\t3"});
    cbPriceShift = addBox(left, QStringLiteral("Price Shift"), &dsToUse, QStringLiteral("PriceShift"),
                          {"Enabled\t0", "Inhibited\t1", "Compulsory\t2"});
    cbMenuType = addBox(right, QStringLiteral("Menu Type"), &dsToUse, QStringLiteral("LinkPLU"), {"Normal\t0", "Link PLU\t1"});
    cbSetLinkPLUTable = addLookup(right, QStringLiteral("Link Table"), &dsToUse, QStringLiteral("SetLinkTable"), true);
    cbMixMatchTable = addLookup(right, QStringLiteral("Mix Match Tbl"), &dsToUse, QStringLiteral("MixMatchTable"), true);
    cbTareTable = addLookup(right, QStringLiteral("Tare Table"), &dsToUse, QStringLiteral("TareTable"), false);
    edtPriorityGroup = addLabelledEdit(right, QStringLiteral("Priority Grp"), &dsToUse, QStringLiteral("PriorityGroup"));
    addPriceLevels();

    pnlPage1 = new QWidget(tcPages->clientArea());
    tcPages->clientArea()->layout()->addWidget(pnlPage1);
    new QVBoxLayout(pnlPage1);
    // three columns: the settings; outputs, groups and stock; the flags
    const QList<QWidget*> page2 = addDetailColumns(pnlPage1, 3);
    edtAgeLimit = addLabelledEdit(page2[0], QStringLiteral("Age Limit"), &dsToUse, QStringLiteral("AgeLimit"));
    edtAgeLimit->setMaxLength(2);
    addLabelledEdit(page2[0], QStringLiteral("Data Entry Job"), &dsToUse, QStringLiteral("KeyData"));
    edtCommissionGrp = addLabelledEdit(page2[0], QStringLiteral("Commission Grp"), &dsToUse, QStringLiteral("CommissionGroup"));
    addLabelledEdit(page2[0], QStringLiteral("Last Modified"), &dsToUse, QStringLiteral("LastModified"));
    addLabelledEdit(page2[0], QStringLiteral("CVM Ctrl Char"), &dsToUse, QStringLiteral("CVMCharacter"));
    for (int n = 1; n <= 3; ++n) {
        edtKPs << addLabelledEdit(page2[1], QStringLiteral("KP Output %1").arg(n), &dsToUse, QStringLiteral("OutputKP%1").arg(n));
        edtGroups << addLabelledEdit(page2[1], QStringLiteral("Group %1").arg(n), &dsToUse, QStringLiteral("Group%1").arg(n));
        addFieldCheckBox(page2[1], QStringLiteral("Discount %1").arg(n), &dsToUse, QStringLiteral("GroupDiscount%1").arg(n));
    }
    addLabelledEdit(page2[1], QStringLiteral("Base Qty"), &dsToUse, QStringLiteral("BaseQuantity"));
    addLabelledEdit(page2[1], QStringLiteral("Min Stock"), &dsToUse, QStringLiteral("MinimumStock"));
    addLabelledEdit(page2[1], QStringLiteral("Stock"), &dsToUse, QStringLiteral("StockQuantity"));
    addBox(page2[0], QStringLiteral("Condiment Type"), &dsToUse, QStringLiteral("CondimentType"), {"No\t0", "Yes\t1"});
    addBox(page2[0], QStringLiteral("Condiment Entry"), &dsToUse, QStringLiteral("CondimentEntry"),
           {"Non-Complusory\t0", "Compulsory\t1"});
    cbCondimentTable = addLookup(page2[0], QStringLiteral("Condiment Tbl"), &dsToUse, QStringLiteral("CondimentTable"), false);
    addBox(page2[0], QStringLiteral("Scale"), &dsToUse, QStringLiteral("ScaleEntry"),
           {"Inhibited\t0", "Enabled\t1", "Compulsory\t2"});
    for (int n = 1; n <= 4; ++n)
        addFieldCheckBox(page2[2], QStringLiteral("Taxable %1").arg(n), &dsToUse, QStringLiteral("Taxable%1").arg(n));
    addFieldCheckBox(page2[2], QStringLiteral("Food Stamp"), &dsToUse, QStringLiteral("FoodStamp"));
    addFieldCheckBox(page2[2], QStringLiteral("Chit Receipt"), &dsToUse, QStringLiteral("PrintRecpt"));
    addFieldCheckBox(page2[2], QStringLiteral("Repeat Round"), &dsToUse, QStringLiteral("RepeatRound"));
    addFieldCheckBox(page2[2], QStringLiteral("Modify Output"), &dsToUse, QStringLiteral("ModifiedOutput"));
    cbxRecordDelete = addFieldCheckBox(page2[2], QStringLiteral("Record Delete"), &dsToUse, QStringLiteral("RecordDelete"));

    // The coupon, commission, age, group and kitchen boxes take what the file's limits take,
    // read as they are left like every bound box; the code a whole number of its row's type
    // (the file's check of the row). A type chosen is checked against the code as it is left.
    cbPluType->installEventFilter(this);

    connect(cbDepartment, &kit::DbComboBox::ellipsisClicked, this, [this] { cbDepartmentDropDown(); });
    connect(cbMixMatchTable, &kit::DbComboBox::ellipsisClicked, this, [this] { cbMixMatchTableDropDown(); });
    connect(cbSetLinkPLUTable, &kit::DbComboBox::ellipsisClicked, this, [this] { cbSetLinkTableDropDown(); });
    connect(cbPluType, &QComboBox::currentIndexChanged, this, [this] { cbPluTypeChange(); });
    connect(tcPages, &kit::TabControl::currentChanged, this, [this](int index) { tcPagesChange(index); });
    // the code, or a name given back (Esc gives back what a change set) with the code elsewhere
    connect(&dsToUse, &kit::DataSource::fieldChanged, this, [this](const QString& field) {
        for (const QString& watched : {CodeColumn(), kDefaultNamed[0], kDefaultNamed[1]})
            if (field.compare(watched, Qt::CaseInsensitive) == 0) {
                namesFollowCode();
                return;
            }
    });

    AddToolsMenu(QStringLiteral("Verify"));
}

// "Level 1" to "Level 6", a line each: "Description", "Price", "KP Text", "Allow Zero". Level
// 1's description and price are the base's edits, moved into its line.
void TfrmEcrPrgSharp600PLU::addPriceLevels()
{
    auto* levels = new QWidget(pnlPage0);
    pnlPage0->layout()->addWidget(levels);
    auto* grid = new QGridLayout(levels);
    grid->setContentsMargins(0, 0, 0, 0);
    const char* titles[] = {"Description", "Price", "KP Text", "Allow Zero"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(QLatin1String(titles[c]), levels), 0, c + 1);
    const auto edit = [this, levels](const QString& field) {
        auto* e = new kit::DbEdit(levels);
        e->setDataSource(&dsToUse);
        e->setDataField(field);
        return e;
    };
    auto* form = qobject_cast<QFormLayout*>(pnlPage0->layout());
    for (QWidget* moved : std::initializer_list<QWidget*>{edtDescription, edtPrice1}) {
        const QFormLayout::TakeRowResult row = form->takeRow(moved);
        if (row.labelItem) {
            delete row.labelItem->widget();
            delete row.labelItem;
        }
        delete row.fieldItem;
    }
    for (int level = 1; level <= 6; ++level) {
        const QString n = QString::number(level);
        grid->addWidget(new QLabel(QStringLiteral("Level ") + n, levels), level, 0);
        QWidget* description = level == 1 ? edtDescription : edit(QStringLiteral("PriceName") + n);
        kit::DbEdit* price = level == 1 ? edtPrice1 : edit(QStringLiteral("Price") + n);
        price->setMaxLength(6);
        auto* zero = new kit::DbComboBox(levels);
        zero->setItems({QStringLiteral("No\t0"), QStringLiteral("Yes\t1")});
        zero->setDataSource(&dsToUse);
        zero->setDataField(QStringLiteral("ZeroPrice") + n);
        QWidget* kpText = edit(QStringLiteral("KPText") + n);
        const QList<QWidget*> line{description, price, kpText, zero};
        for (int c = 0; c < 4; ++c) {
            // a refusal names the box by its line and heading ("Level 2 Price")
            line[c]->setAccessibleName(QStringLiteral("Level %1 %2").arg(n, QLatin1String(titles[c])));
            grid->addWidget(line[c], level, c + 1);
        }
    }
}

QString TfrmEcrPrgSharp600PLU::CodeColumn() const
{
    return CurrentEcrPrg && CurrentEcrPrg->GetPrgName().contains(QLatin1String("Template")) ? QStringLiteral("TemplateCode")
                                                                                              : QStringLiteral("PLUCode");
}

// --- showing ----------------------------------------------------------------------------------

void TfrmEcrPrgSharp600PLU::FormShow()
{
    PointAtProgramTable(tblToUse);
    fillLookups();
    TfrmBasePLU::FormShow();
    QList<kit::GridColumn> columns;
    for (const platform::FieldDef& f : tblToUse.schema().fields) {
        kit::GridColumn column = kit::GridColumn::text(f.name, spacedCaption(f.name), 0, isReadOnlyColumn(f.name));
        for (const char* check : kCheckColumns)
            if (f.name == QLatin1String(check))
                column.kind = kit::GridColumn::Kind::CheckBox;
        columns << column;
    }
    grdData->setColumns(columns);
    grdData->setMultiSelect(true);
    cbPluTypeChange();
    if (!InvtItems) {
        InvtItems = new TfrmInvtItems(tcPages->clientArea());
        LoadInventory();
    }
    tcPagesChange(tcPages->currentIndex());
}

void TfrmEcrPrgSharp600PLU::fillLookups()
{
    const auto fill = [](kit::DbComboBox* box, const QString& file, const char* key) {
        try {
            const ProgramLookup lookup = ReadProgramLookup(Sharp600ModelClass(file), QLatin1String(key));
            box->setItems(lookup.items);
            return lookup.tableName;
        } catch (const std::exception&) {
            box->setItems({});   // no table of that file yet: an empty list
            return QString();
        }
    };
    m_deptTable = fill(cbDepartment, QStringLiteral("Dept"), "DeptNumber");
    m_mixTable = fill(cbMixMatchTable, QStringLiteral("MixMatch"), "TableNumber");
    // the model's own tares and condiments (a Sharp 700 keeps its own tables)
    fill(cbTareTable, QStringLiteral("ScaleTare"), "TareNumber");
    m_linkTable = fill(cbSetLinkPLUTable, QStringLiteral("LinkPlu"), "TableNumber");
    fill(cbCondimentTable, QStringLiteral("CondTbl"), "TableNumber");
}

void TfrmEcrPrgSharp600PLU::LoadInventory()
{
    if (tcPages->tabs()->count() == 0)
        for (const char* tab : {"Polling Page 1", "Polling Page 2", "General", "Current Status", "Reorder", "History"})
            tcPages->addTab(QLatin1String(tab));
}

void TfrmEcrPrgSharp600PLU::tcPagesChange(int index)
{
    ShowPollingPage(index, pnlPage1, InvtItems);
}

void TfrmEcrPrgSharp600PLU::cbPluTypeChange()
{
    const QVariant type = cbPluType->currentIndex() >= 0 ? QVariant(cbPluType->currentIndex())
                                                        : (tblToUse.isOpen() ? tblToUse.value(kPluType) : QVariant());
    cbxRecordDelete->setVisible(!type.isNull() && type.toInt() != 0);
}

// --- look-up browse ---------------------------------------------------------------------------

void TfrmEcrPrgSharp600PLU::pickInto(const QString& table, const QString& field)
{
    PickIntoField(this, tblToUse, table, field);
}

void TfrmEcrPrgSharp600PLU::cbDepartmentDropDown() { pickInto(m_deptTable, QStringLiteral("DeptNumber")); }
void TfrmEcrPrgSharp600PLU::cbMixMatchTableDropDown() { pickInto(m_mixTable, QStringLiteral("MixMatchTable")); }
void TfrmEcrPrgSharp600PLU::cbSetLinkTableDropDown() { pickInto(m_linkTable, QStringLiteral("SetLinkTable")); }

// --- new rows and posts -----------------------------------------------------------------------

// A new row, a copy included, takes the code and index after the highest in the whole table,
// whatever the filter shows, so it never collides with a row out of sight. A PLU code past
// what the row's type holds (a PLU after an EAN) would be refused at its post: the row takes
// the next free code of its type instead. Mass Create gives its rows their code and index: the
// table is not asked for each of them.
void TfrmEcrPrgSharp600PLU::tblToUseNewRecord(DataTable& DataSet)
{
    TfrmBasePLU::tblToUseNewRecord(DataSet);
    platform::Table& table = DataSet.table();
    const QString code = CodeColumn();
    m_namedCodes.clear();
    if (const QVariant given = table.value(code); !given.isNull())
        m_namedCodes.insert(std::llround(given.toDouble()));
    if (!MassCreating()) {
        const double next = table.maxOf(code).toDouble() + 1;
        const QVariant type = table.value(kPluType);
        const qint64 highest = type.isNull() ? 0 : HighestPluCode(type.toInt());
        const bool fits = code != kPluCodeColumn || highest <= 0 || next <= double(highest);
        table.setValue(code, fits ? next : nextFreeCode(table, type.toInt(), highest));
        table.setValue(kPluIndexColumn, table.maxOf(kPluIndexColumn).toLongLong() + 1);
    }
    namesFollowCode();
}

// A new PLU's default description and kitchen text name its code: they follow the code it
// gets, the code the user types and the code given back, while they hold the defaults of a
// code the record held before (a name the user typed stays).
void TfrmEcrPrgSharp600PLU::namesFollowCode()
{
    if (tblToUse.state() != kit::DataTable::State::Insert || m_namesFollowing)
        return;
    const QVariant code = tblToUse.value(CodeColumn());
    if (code.isNull())
        return;
    const qint64 now = std::llround(code.toDouble());
    m_namesFollowing = true;
    const auto following = qScopeGuard([this] { m_namesFollowing = false; });
    QString (*const names[])(qint64) = {DefaultPluDescription, DefaultPluKpText};
    for (int i = 0; i < 2; ++i) {
        const QString field = kDefaultNamed[i];
        if (!tblToUse.hasField(field))
            continue;
        const QString held = tblToUse.value(field).toString();
        if (held == names[i](now))
            continue;
        for (const qint64 before : m_namedCodes)
            if (held == names[i](before)) {
                tblToUse.setValue(field, names[i](now));
                break;
            }
    }
    m_namedCodes.insert(now);
}

// After the highest code of rows of `type`, or when that is the type's highest, the lowest
// code no row of the type holds; the type's highest + 1 (refused at the post) when every code
// is taken.
double TfrmEcrPrgSharp600PLU::nextFreeCode(platform::Table& table, int type, qint64 highest)
{
    std::set<qint64> taken;
    for (const QVariantList& row : platform::columnValues(table, {kPluCodeColumn, kPluType}))
        if (!row[1].isNull() && row[1].toInt() == type && !row[0].isNull())
            taken.insert(std::llround(row[0].toDouble()));
    const auto held = taken.lower_bound(highest + 1);
    if (held != taken.begin() && *std::prev(held) < highest)
        return double(*std::prev(held) + 1);
    qint64 free = 1;
    for (auto it = taken.lower_bound(1); it != taken.end() && *it == free; ++it)
        ++free;
    return double(free);
}

void TfrmEcrPrgSharp600PLU::tblToUseBeforePost(DataTable& DataSet)
{
    TfrmBasePLU::tblToUseBeforePost(DataSet);
    namesFollowCode();   // a new PLU is stored with the names of the code it holds
    correctRow(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// Every refusal reaches the user in the table's own words (a key violation of "PLUCode;Type;
// PluIndex" too), the field named as this screen shows it; the row stays as it is.
void TfrmEcrPrgSharp600PLU::tblToUsePostError(DataTable& DataSet, const platform::TableError& E)
{
    kit::showRefusal(this, DataSet, E.message());
}

void TfrmEcrPrgSharp600PLU::correctRow(DataTable& table)
{
    const std::vector<platform::Table::Field>& fields = correctedFields(table);
    const platform::Table& row = table.table();
    for (size_t i = 0; i < std::size(kCorrections); ++i) {
        if (!fields[i].isValid())
            continue;
        const QVariant& value = row.value(fields[i]);
        if (value.isNull())
            continue;
        const Correction& c = kCorrections[i];
        if (const qint64 number = recordcodec::integerValue(value); number >= c.low && number <= c.high)
            continue;
        platform::messageDlg(QLatin1String(c.message), platform::MessageKind::Error, platform::MessageButton::Ok);
        table.setValue(QLatin1String(c.field), c.repaired);
    }
}

const std::vector<platform::Table::Field>& TfrmEcrPrgSharp600PLU::correctedFields(DataTable& table)
{
    const platform::Table& row = table.table();
    // All were resolved together: one tells whether they belong to the table's current opening.
    const auto held = std::find_if(m_correctedFields.begin(), m_correctedFields.end(),
                                   [](const platform::Table::Field& f) { return f.isValid(); });
    if (held != m_correctedFields.end() && row.holds(*held))
        return m_correctedFields;
    m_correctedFields.clear();
    for (const Correction& c : kCorrections)
        m_correctedFields.push_back(table.hasField(QLatin1String(c.field)) ? row.field(QLatin1String(c.field))
                                                                          : platform::Table::Field());
    return m_correctedFields;
}

// --- exit checks ------------------------------------------------------------------------------

std::optional<platform::NumberRule> TfrmEcrPrgSharp600PLU::codeRule(int type)
{
    if (type == -1)
        return std::nullopt;
    return kit::numberRule(0, 1, HighestPluCode(type));
}

bool TfrmEcrPrgSharp600PLU::codeFitsType(int type)
{
    const QString text = edtPLUCode->text().trimmed();
    const std::optional<platform::NumberRule> rule = codeRule(type);
    if (text.isEmpty() || !rule)
        return true;
    const kit::TypedNumber read = kit::readNumber(text, *rule, QString());
    if (read.read())
        return true;
    edtPLUCode->link().refuse(read.refusal);
    return false;
}

void TfrmEcrPrgSharp600PLU::showEvent(QShowEvent* event)
{
    TfrmBasePLU::showEvent(event);
    if (event->spontaneous() || CodeColumn() != kPluCodeColumn)
        return;
    // A code typed into its box or cell is read against the digits of its row's type (the
    // register's file checks the type with the row), so it is refused as it is left in words
    // of the codes that type takes.
    tblToUse.typedNumberRule = [this, file = tblToUse.typedNumberRule](const QString& field) {
        std::optional<platform::NumberRule> rule = file ? file(field) : std::nullopt;
        if (rule && field.compare(kPluCodeColumn, Qt::CaseInsensitive) == 0 && tblToUse.isOpen())
            if (const QVariant type = tblToUse.value(kPluType); !type.isNull())
                if (const std::optional<platform::NumberRule> ofType = codeRule(type.toInt()))
                    rule = platform::narrowed(*ofType, *rule);
        return rule;
    };
}

bool TfrmEcrPrgSharp600PLU::cbPluTypeExit()
{
    if (tblToUse.value(kPluType).toInt() == -1)
        return true;
    // the code is what no longer fits: the user mends it as typed, in its own box
    return codeFitsType(cbPluType->currentIndex() >= 0 ? cbPluType->currentIndex() : tblToUse.value(kPluType).toInt());
}

bool TfrmEcrPrgSharp600PLU::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cbPluType && kit::leavesControl(event))
        kit::runGuarded([&] { cbPluTypeExit(); });
    return TfrmBasePLU::eventFilter(watched, event);
}

// --- the check and the tools ------------------------------------------------------------------

std::span<const PluFieldRule> TfrmEcrPrgSharp600PLU::Rules() const { return kSharp600PluRules; }

std::unique_ptr<EPLUException> TfrmEcrPrgSharp600PLU::CheckRow()
{
    if (std::unique_ptr<EPLUException> bad = CheckCodeForType())
        return bad;
    return CheckRules(Rules());
}

// The rows the table shows, a filter of the user's included.
bool TfrmEcrPrgSharp600PLU::DataCheck()
{
    return CheckEveryRow();
}

void TfrmEcrPrgSharp600PLU::MassCreate1Click()
{
    MassCreateFrom(Sharp600ModelClass(QStringLiteral("PLUTemplate")));
}

bool TfrmEcrPrgSharp600PLU::TakesTemplateColumn(const QString& column) const
{
    return column != kPluIndexColumn && TfrmBasePLU::TakesTemplateColumn(column);
}

void TfrmEcrPrgSharp600PLU::FillMassCreatedRow(qint64 code)
{
    tblToUse.setValue(kPluIndexColumn, code);
    tblToUse.setValue(QStringLiteral("Description"), QStringLiteral("PLU %1").arg(code));
}
