/*
 * Edits one macro row through ten rows of boxes that are reused for each page of its fifty steps.
 * FormShow() settles the number of key locations before the table opens, because the lists are
 * built from it. refreshPage() then binds each description box to the step field of its page and
 * works out the operation from the stored value. A user's choice of operation goes through
 * refreshStep() alone, which swaps the list and writes nothing. The operation is stored nowhere,
 * so it has to be derived again whenever the row or the page changes.
 */
#include "registers/sam4s7000/screens/sam4smacroscreen.h"

#include "engine/ecrprg.h"
#include "registers/sam4s7000/programming/keyboard.h"
#include "registers/sam4s7000/programming/macro.h"
#include "registers/sam4s7000/screens/sam4sscreenopening.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Where the macro screen names a key function otherwise than the keyboard does.
constexpr std::pair<int, const char*> kMacroSpellings[] = {
    {35, "DECIMAL"}, {36, "DELETE"}, {249, "SPLIT CHECK"}, {250, "ALPHA TEXT"}, {251, "NOT FOUND PLU"},
};

// The index is the page number and the button id. The texts are fixed, so they must be changed
// together with kRows and the number of steps.
constexpr const char* kPages[] = {"  1 - 10", "11 - 20", "21 - 30", "31 - 40", "41 - 50"};
// The order is the kind number refreshStep() works with: 0, 1, 2.
constexpr const char* kOperations[] = {"Function", "PLU", "WLU"};

}  // namespace

// Each name must stand at the index of its code, as refreshStep() stores the index.
QStringList Sam4s7000MacroFunctionNames()
{
    QStringList names{QStringLiteral("Not Assigned")};
    for (int n = 1; n <= 9; ++n)
        names << QStringLiteral("NUMERIC %1").arg(n);
    names << QStringLiteral("NUMERIC 0") << QStringLiteral("NUMERIC 00") << QStringLiteral("NUMERIC 000");
    // Thirteen names are in by now, so this goes on at code 13.
    for (int code = int(names.size()); code <= 253; ++code)
        names << tEcrPrgSam4s7000Keyboard::KeyFunctionName(code);
    // Done last, because the entries must exist before they can be replaced.
    for (const auto& [code, name] : kMacroSpellings)
        names[code] = QLatin1String(name);
    return names;
}

TfrmEcrPrgSam4s7000Macro::TfrmEcrPrgSam4s7000Macro(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Macro"));
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 3);
    edtNumber = addLabelledEdit(columns[0], QStringLiteral("Macro Number"), &dsToUse, QStringLiteral("Number"), true);
    edtDescription = addLabelledEdit(columns[0], QStringLiteral("Descriptor"), &dsToUse, QStringLiteral("Description"));
    edtDescription->setMaxLength(12);
    chkXOnly = addFieldCheckBox(columns[0], QStringLiteral("Active in X Only"), &dsToUse, QStringLiteral("XOnly"));

    auto* keys = new QGroupBox(QStringLiteral(" Display Keys "), columns[0]);
    auto* keyGrid = new QGridLayout(keys);
    rgpKeys = new QButtonGroup(this);
    for (int page = 0; page < int(std::size(kPages)); ++page) {
        auto* button = new QRadioButton(QLatin1String(kPages[page]), keys);
        rgpKeys->addButton(button, page);
        // Two buttons a row: page 4 lands in row 2, column 0.
        keyGrid->addWidget(button, page / 2, page % 2);
    }
    rgpKeys->button(0)->setChecked(true);
    columns[0]->layout()->addWidget(keys);
    auto* note = new QLabel(QStringLiteral("When Function is selected as the Operation the function key is stored.\n"
                                           "When PLU is selected, the Key Location + 511 is stored.\n"
                                           "When WLU is selected, the Key Location + 767 is stored."),
                            columns[0]);
    note->setWordWrap(true);
    columns[0]->layout()->addWidget(note);

    // the ten step rows, five a column
    for (int half = 0; half < 2; ++half) {
        auto* steps = new QWidget(columns[1 + half]);
        auto* grid = new QGridLayout(steps);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Key")), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Operation")), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Description")), 0, 2);
        for (int r = 1; r <= kRows / 2; ++r) {
            // The second column goes on from the first: half 1, r 3 is step row 8.
            const int n = half * (kRows / 2) + r;
            auto* number = new QLabel(QString::number(n), steps);
            number->setObjectName(QStringLiteral("lbl%1").arg(n));
            auto* operation = new QComboBox(steps);
            operation->setObjectName(QStringLiteral("cboOperation%1").arg(n));
            for (const char* kind : kOperations)
                operation->addItem(QLatin1String(kind));
            operation->setAccessibleName(QStringLiteral("Operation %1").arg(n));
            auto* description = new kit::DbComboBox(steps);
            description->setObjectName(QStringLiteral("cboDescription%1").arg(n));
            // Only the source is set here; the field depends on the page and is set by
            // refreshStep().
            description->setDataSource(&dsToUse);
            description->setMinimumContentsLength(16);
            grid->addWidget(number, r, 0);
            grid->addWidget(operation, r, 1);
            grid->addWidget(description, r, 2);
            // Appended in step order, so row n is element n - 1 in all three lists.
            lbl << number;
            cboOperation << operation;
            cboDescription << description;
            // activated() comes only from a user's choice, so the setCurrentIndex() in
            // refreshStep() does not call it again.
            connect(operation, &QComboBox::activated, this, [this, n] { refreshStep(n, false); });
        }
        columns[1 + half]->layout()->addWidget(steps);
    }
    connect(rgpKeys, &QButtonGroup::idClicked, this, [this] { refreshPage(); });

    QList<kit::GridColumn> grid{kit::GridColumn::text(QStringLiteral("Number"), QStringLiteral("Number"), 8, true),
                                kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 14)};
    kit::GridColumn xOnly = kit::GridColumn::text(QStringLiteral("XOnly"), QStringLiteral("XOnly"), 6);
    xOnly.kind = kit::GridColumn::Kind::CheckBox;
    grid << xOnly;
    // The grid shows all fifty steps, whatever page is chosen.
    for (int step = 1; step <= tEcrPrgSam4s7000Macro::kSteps; ++step)
        grid << kit::GridColumn::text(tEcrPrgSam4s7000Macro::StepColumn(step),
                                      QStringLiteral("Key%1").arg(step, 2, 10, QLatin1Char('0')), 6);
    grdData->setColumns(grid);
    wwDBNavigator1->button(kit::DbNavigator::Insert)->hide();
    wwDBNavigator1->button(kit::DbNavigator::Delete)->hide();
}

void TfrmEcrPrgSam4s7000Macro::FormShow()
{
    // Without a current program, or with "7000" in its class name, there are 160 locations; any
    // other program gets 90.
    m_locations = CurrentEcrPrg && !CurrentEcrPrg->ClassName().contains(QLatin1String("7000")) ? 90 : 160;
    OpenWholeTableScreen(tblToUse, [this] { TfrmBaseMaintGridDetail::FormShow(); }, [this] { refreshPage(); });
}

void TfrmEcrPrgSam4s7000Macro::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The base's own checks run first, then the register's limits, both before the row is written.
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

QStringList TfrmEcrPrgSam4s7000Macro::locations(int base) const
{
    // Also offered for PLU and WLU, but its 0 is read back as a function, so the row shows
    // "Function" at the next refreshPage().
    QStringList items{QStringLiteral("Not Assigned\t0")};
    // Location 3 becomes 514 with the PLU base and 770 with the WLU base.
    for (int k = 1; k <= m_locations; ++k)
        items << QStringLiteral("Location %1\t%2").arg(k).arg(base + k);
    return items;
}

void TfrmEcrPrgSam4s7000Macro::refreshPage()
{
    // checkedId() is -1 when no button is checked; that counts as the first page.
    const int page = std::max(0, rgpKeys->checkedId());
    for (int n = 1; n <= kRows; ++n) {
        lbl[n - 1]->setText(QString::number(n + kRows * page));
        refreshStep(n, true);
    }
}

void TfrmEcrPrgSam4s7000Macro::refreshStep(int n, bool fromTable)
{
    const int page = std::max(0, rgpKeys->checkedId());
    kit::DbComboBox* description = cboDescription[n - 1];
    QComboBox* operation = cboOperation[n - 1];
    // Must come first, since the stored value is read below through this field name.
    description->setDataField(tEcrPrgSam4s7000Macro::StepColumn(n + kRows * page));
    int kind = operation->currentIndex();
    if (fromTable && tblToUse.active()) {
        const QVariant stored = tblToUse.value(description->dataField());
        const int v = stored.toInt();
        // Up to 510 is a function, 511 to 767 a PLU, 768 and above a WLU. An invalid or negative
        // value leaves the operation as it is.
        if (stored.isValid() && v >= 0)
            kind = v < kPluBase ? 0 : v <= kWluBase ? 1 : 2;
        operation->setCurrentIndex(kind);
    }
    QStringList items;
    if (kind == 0) {
        const QStringList names = Sam4s7000MacroFunctionNames();
        for (int v = 0; v < names.size(); ++v)
            items << names[v] + QLatin1Char('\t') + QString::number(v);
    } else {
        items = locations(kind == 1 ? kPluBase : kWluBase);
    }
    // Only the choices change; a stored value missing from them stays in the field and shows as
    // blank.
    description->setItems(items);
}
