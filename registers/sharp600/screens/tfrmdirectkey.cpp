/*
 * Edits key assignments in a grid with a detail panel, where the row's KeyType decides which pick
 * lists can be used. FormShow fills those lists through lookupOf, which also leaves the source
 * tables' names in three members, so it has to run before cbDropDown can find a table to pick
 * from. Row moves, state changes and a changed KeyType in dsToUse all lead to cbKeyTypeChange,
 * which tidies a row being edited and then has enableFor switch the lists. List and ellipsis
 * choices both land in the fields of tblToUse, and a post is checked in tblToUseBeforePost.
 */
#include "registers/sharp600/screens/tfrmdirectkey.h"

#include "platform/desktop/dialogservice.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbrowsetable.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// These are the numbers stored in the KeyType field, and they must match the codes after the tabs
// in kKeyTypes.
enum KeyType { Unused = 0, Dept = 1, Plu = 2, Combo = 3 };

// Each item is the shown text, a tab and the stored value. cbDropDown searches for these words in
// the list's text, so a caption changed here must be changed there too.
const QStringList kKeyTypes{QStringLiteral("UNUSED\t0"), QStringLiteral("DEPT\t1"), QStringLiteral("PLU\t2"),
                            QStringLiteral("COMBO PLU\t3")};

// The items of the model's file `file` by `key`, and its table's name; none when it has no table.
QStringList lookupOf(const QString& file, const QString& key, QString& tableName)
{
    // Cleared first so that a failed read leaves an empty name, which cbDropDown takes as no table
    // to pick from.
    tableName.clear();
    try {
        const ProgramLookup lookup = ReadProgramLookup(Sharp600ModelClass(file), key);
        tableName = lookup.tableName;
        return lookup.items;
    } catch (const std::exception&) {
        // A failed read is not reported here: the list stays empty and the screen still opens.
        return {};
    }
}

kit::DbComboBox* pickList(QWidget* parent, kit::DataSource* source, const QString& field, const QString& name)
{
    auto* box = new kit::DbComboBox(parent);
    box->setDataSource(source);
    box->setDataField(field);
    box->setFreeText(true);
    box->setEllipsis(true);
    box->setObjectName(name);
    box->setMinimumContentsLength(24);
    return box;
}

} // namespace

TfrmEcrPrgSharp600DirectKey::TfrmEcrPrgSharp600DirectKey(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Direct Key"));
    wwDBNavigator1->button(kit::DbNavigator::Insert)->hide();
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 2);
    edtKeyPos = addLabelledEdit(columns[0], QStringLiteral("Key Position"), &dsToUse, QStringLiteral("KeyPos"), true);
    cbKeyType = addLabelledList(columns[0], QStringLiteral("Key Type"), &dsToUse, QStringLiteral("KeyType"), kKeyTypes);
    cbKeyType->setObjectName(QStringLiteral("cbKeyType"));
    cbDept = pickList(columns[0], &dsToUse, QStringLiteral("DeptNumber"), QStringLiteral("cbDept"));
    formIn(columns[0])->addRow(new QLabel(QStringLiteral("Dept. Code"), columns[0]), cbDept);
    connect(cbDept, &kit::DbComboBox::ellipsisClicked, this, [this] { cbDropDown(QStringLiteral("DeptNumber")); });
    // a level's PLU list and combo meal list share one place: the key type's is shown
    QFormLayout* levels = formIn(columns[1]);
    // Both boxes of a level write the same field, so only KeyType tells whether a stored number is
    // a PLU or a combo meal. Names count from 1 and the lists from 0: Level1 belongs to cbLevel[0]
    // and cbCombo[0].
    for (int s = 1; s <= 5; ++s) {
        const QString field = QStringLiteral("Level%1").arg(s);
        auto* place = new QWidget(columns[1]);
        auto* both = new QHBoxLayout(place);
        both->setContentsMargins(0, 0, 0, 0);
        cbLevel << pickList(place, &dsToUse, field, QStringLiteral("cbLevel%1").arg(s));
        cbCombo << pickList(place, &dsToUse, field, QStringLiteral("cbCombo%1").arg(s));
        for (kit::DbComboBox* box : {cbLevel.last(), cbCombo.last()}) {
            both->addWidget(box);
            // The field name is captured by value because the loop's variable is gone by the time
            // the ellipsis is clicked.
            connect(box, &kit::DbComboBox::ellipsisClicked, this, [this, field] { cbDropDown(field); });
        }
        levels->addRow(new QLabel(QStringLiteral("Level %1").arg(s), columns[1]), place);
    }
    // Only KeyType matters here; the fields that cbKeyTypeChange itself clears are filtered out,
    // so they start no second round.
    connect(&dsToUse, &kit::DataSource::fieldChanged, this, [this](const QString& field) {
        if (field.compare(QLatin1String("KeyType"), Qt::CaseInsensitive) == 0)
            cbKeyTypeChange();
    });
    // Another row can have another key type without any field having changed.
    connect(&dsToUse, &kit::DataSource::recordChanged, this, [this] { cbKeyTypeChange(); });
    connect(&dsToUse, &kit::DataSource::stateChanged, this, [this] { cbKeyTypeChange(); });
}

void TfrmEcrPrgSharp600DirectKey::FormShow()
{
    // Each call fills a list and, through its last argument, the table name that cbDropDown needs
    // later.
    const QStringList depts = lookupOf(QStringLiteral("Dept"), QStringLiteral("DeptNumber"), m_deptTable);
    const QStringList plus = lookupOf(QStringLiteral("PLU"), QStringLiteral("PLUCode"), m_pluTable);
    const QStringList combos = lookupOf(QStringLiteral("ComboMealTable"), QStringLiteral("ComboNumber"), m_comboTable);
    cbDept->setItems(depts);
    for (int s = 0; s < 5; ++s) {
        cbLevel[s]->setItems(plus);
        cbCombo[s]->setItems(combos);
    }
    QList<kit::GridColumn> columns = TitledColumns({{"KeyPos", "Key Position"}});
    kit::GridColumn type = kit::GridColumn::text(QStringLiteral("KeyType"), QStringLiteral("Key Type"));
    type.kind = kit::GridColumn::Kind::Mapped;
    type.items = kKeyTypes;
    columns << type << TitledColumns({{"DeptNumber", "DeptNumber"},
                                      {"Level1", "Level 1"},
                                      {"Level2", "Level 2"},
                                      {"Level3", "Level 3"},
                                      {"Level4", "Level 4"},
                                      {"Level5", "Level 5"}});
    // The table must be named before the base's FormShow runs; it is opened below only if it is
    // still closed after that.
    PointAtProgramTable(tblToUse);
    TfrmBaseMaintGridDetail::FormShow();
    if (!tblToUse.isOpen())
        tblToUse.open();
    grdData->setColumns(columns);
    // the keys are the register's: a new row gets no defaults
    tblToUse.onNewRecord = nullptr;
    InsertDefaultsWhenEmpty(tblToUse);
    cbKeyTypeChange();
}

// The two boxes of a level are shown in turn, never together. Type 2 enables the five PLU lists,
// type 3 shows and enables the combo lists instead, and type 0 leaves the PLU lists in view but
// disabled.
void TfrmEcrPrgSharp600DirectKey::enableFor(int keyType)
{
    cbDept->setEnabled(keyType == Dept);
    for (int s = 0; s < 5; ++s) {
        cbLevel[s]->setEnabled(keyType == Plu);
        cbCombo[s]->setEnabled(keyType == Combo);
        // the lists of the key's type in front
        cbLevel[s]->setVisible(keyType != Combo);
        cbCombo[s]->setVisible(keyType == Combo);
    }
}

void TfrmEcrPrgSharp600DirectKey::cbKeyTypeChange()
{
    // Without a row there is no type to read, so every list is disabled.
    if (!tblToUse.isOpen() || tblToUse.isEmpty()) {
        enableFor(Unused);
        return;
    }
    const int type = tblToUse.value(QStringLiteral("KeyType")).toInt();
    const auto state = tblToUse.state();
    // Clearing is limited to a row already being edited, so that browsing changes nothing. A PLU
    // key with Level1 at 25 that becomes DEPT gets Level1 back to 0; a DEPT key that becomes PLU
    // loses its department.
    if (state == kit::DataTable::State::Edit || state == kit::DataTable::State::Insert) {
        // An unused department is null while an unused level is 0, and each is written only when
        // it holds something else.
        if (type != Dept && !tblToUse.value(QStringLiteral("DeptNumber")).isNull())
            tblToUse.setValue(QStringLiteral("DeptNumber"), QVariant());
        if (type == Unused || type == Dept)
            for (int s = 1; s <= 5; ++s)
                if (tblToUse.value(QStringLiteral("Level%1").arg(s)).toDouble() != 0.0)
                    tblToUse.setValue(QStringLiteral("Level%1").arg(s), 0.0);
    }
    enableFor(type);
}

void TfrmEcrPrgSharp600DirectKey::cbDropDown(const QString& field)
{
    const QString type = cbKeyType->currentText();
    // COMBO PLU has to be tested before PLU, because its text contains PLU as well.
    const QString table = type.contains(QLatin1String("DEPT"))        ? m_deptTable
                          : type.contains(QLatin1String("COMBO PLU")) ? m_comboTable
                          : type.contains(QLatin1String("PLU"))       ? m_pluTable
                                                                      : QString();
    try {
        // Thrown only to reach the message below, so a type without a table and a failed pick are
        // told alike.
        if (table.isEmpty())
            throw platform::TableError(platform::TableError::NotFound, type);
        // No value means nothing was picked, and the row is left without being put into edit.
        const std::optional<QVariant> value = PickFromTable(this, table);
        if (!value)
            return;
        // A row merely browsed is put into edit before the value is set; one already in Edit or
        // Insert carries on as it is.
        if (tblToUse.state() == kit::DataTable::State::Browse)
            tblToUse.edit();
        tblToUse.setValue(field, *value);
    } catch (const std::exception&) {
        platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                             platform::MessageButton::Ok);
    }
}

void TfrmEcrPrgSharp600DirectKey::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
