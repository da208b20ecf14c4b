/*
 * Runs two entry screens in which a row ties one PLU to several others, ten on the set PLU screen
 * and five on the link PLU screen. The constructors build or bind the boxes; FormShow finds the
 * PLU table, points tblToUse at the program table, runs the base setup and then applies digit
 * limits, columns and masks. Both screens take their ROM and model from the class name of
 * CurrentEcrPrg, which must be set before they are shown. A box's button leads to pickPlu, and
 * each post ends in the register's check.
 */
#include "registers/sharp410/screens/tfrmsetlinkplu.h"

#include "engine/ecrprg.h"
#include "shell/programstate.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/programtable.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// The ROM is read from the class name's ending on each call, so the answer follows CurrentEcrPrg.
// With no current program it counts as the first ROM, giving six-digit codes.
bool secondRomFile()
{
    return CurrentEcrPrg && CurrentEcrPrg->ClassName().endsWith(QLatin1String("2A"));
}

// What the set PLU pick offers: plain PLUs only on the second ROM. The link PLU pick offers
// PLUs of every type, as registers link EAN codes too.
platform::Filter setPluOffers()
{
    // A default-made Filter sets no condition, so the first ROM's pick offers the whole table.
    return secondRomFile() ? platform::Filter::eq(QStringLiteral("Type"), 0) : platform::Filter();
}

// The grid mask of a code: the ROM's digits.
QString codeMask()
{
    // Up to 13 or up to 6 digits; limitCodeDigits has the same two numbers for the boxes, and they
    // must be changed together.
    return secondRomFile() ? QStringLiteral("*13[#]") : QStringLiteral("*6[#]");
}

// What may be typed into a PLU box: every key stays as typed; a code that is no whole number
// of the register's digits is refused as the box is left, naming the box and quoting the text
// (the kit reads it by the register's rule), and one longer than the register holds too.
void limitCodeDigits(const QList<kit::DbComboBox*>& boxes)
{
    for (kit::DbComboBox* box : boxes)
        box->setMaxLength(secondRomFile() ? 13 : 6);
}

// Room for a fourteen-digit code whole: digits are wider than the letter a combo box's
// contents length counts in.
void fitCodes(kit::DbComboBox* box)
{
    // The style adds the frame and the drop-down button to the width of fourteen nines. With the
    // text width alone, those parts would cover some of the digits.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    const QSize text(box->fontMetrics().horizontalAdvance(QString(14, QLatin1Char('9'))), box->fontMetrics().height());
    box->setMinimumWidth(box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box).width());
}

kit::DbComboBox* pluBox(QWidget* parent, kit::DataSource* source, const QString& field, const QString& name)
{
    auto* box = new kit::DbComboBox(parent);
    box->setObjectName(name);
    // Free text lets a code stand that the PLU table does not have; ShowDescriptions then reports
    // it as "Not Found".
    box->setFreeText(true);
    box->setEllipsis(true);
    box->setDataSource(source);
    box->setDataField(field);
    fitCodes(box);
    return box;
}

// A box and the label beside it in a row of `form`.
QLabel* addBoxRow(QFormLayout* form, const QString& caption, kit::DbComboBox* box, const QString& labelName)
{
    auto* row = new QWidget(form->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes `row` the parent of the box, whichever widget it was created under.
    layout->addWidget(box);
    auto* label = new QLabel(row);
    label->setObjectName(labelName);
    // An empty label would shrink to nothing; the minimum keeps its room while no code is entered.
    // The stretch of 1 below gives it the spare width, so the box does not grow.
    label->setMinimumWidth(160);
    layout->addWidget(label, 1);
    form->addRow(new QLabel(caption, form->parentWidget()), row);
    return label;
}

QFormLayout* newForm(QWidget* column)
{
    auto* holder = new QWidget(column);
    auto* form = new QFormLayout(holder);
    form->setContentsMargins(0, 0, 0, 0);
    // The column must already have a layout, as addDetailColumns is expected to provide; the
    // pointer is not tested.
    column->layout()->addWidget(holder);
    return form;
}

// The grid's columns and masks: the entry's number, its PLU and the `count` PLUs tied or
// linked to it (fields `prefix`1.., titles `titlePrefix` 1..).
void showEntryColumns(TfrmBaseMaintGrid& screen, kit::DbEdit* numberEdit, const std::pair<QString, QString>& number,
                      const QString& pluField, const QString& prefix, const QString& titlePrefix, int count)
{
    const int codeWidth = secondRomFile() ? 15 : 0;   // thirteen digits and more outgrow the title
    QList<kit::GridColumn> columns{kit::GridColumn::text(number.first, number.second),
                                   kit::GridColumn::text(pluField, QStringLiteral("PLU Code"), codeWidth)};
    // Field names are built from the prefix, so "TiedPLU" with a count of 10 gives TiedPLU1 to
    // TiedPLU10. They have to match the table's field names.
    for (int n = 1; n <= count; ++n)
        columns << kit::GridColumn::text(prefix + QString::number(n), QStringLiteral("%1 %2").arg(titlePrefix).arg(n), codeWidth);
    screen.grdData->setColumns(columns);
    // The number's mask covers both the grid and its edit box. The PLU fields below are masked in
    // the grid alone, since their boxes get a limit from limitCodeDigits.
    screen.SetFieldMask(number.first, QStringLiteral("*2[#]"), false, false, screen.grdData, numberEdit);
    screen.SetFieldMask(pluField, codeMask(), false, false, screen.grdData);
    for (int n = 1; n <= count; ++n)
        screen.SetFieldMask(prefix + QString::number(n), codeMask(), false, false, screen.grdData);
}

void showPluTableError(const PluBoxes& boxes)
{
    // An empty name means that no PLU table was found. The user is told and the screen carries on,
    // so codes can still be typed. Call this after fillPluBoxes.
    if (boxes.pluTable().isEmpty())
        platform::showMessage(QStringLiteral("Error Opening the PLU table"));
}

} // namespace

QString Sharp410PluClassOfFile()
{
    // A class name that contains "Sharp420" and ends in "2A" gives tEcrPrgSharp420PLU2A. Without a
    // current program the result is tEcrPrgSharp410PLU.
    const QString file = CurrentEcrPrg ? CurrentEcrPrg->ClassName() : QString();
    return QStringLiteral("tEcrPrgSharp%1PLU%2")
        .arg(file.contains(QLatin1String("Sharp420")) ? 420 : 410)
        .arg(secondRomFile() ? QStringLiteral("2A") : QString());
}

// --- set PLU ----------------------------------------------------------------------------------

TfrmEcrPrgSharp410SetPLU::TfrmEcrPrgSharp410SetPLU(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    // two columns, the first under the number and code: three would not fit across
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 2);
    QFormLayout* first = newForm(columns[0]);
    edtNumber = addLabelledEdit(first, QStringLiteral("Number"), &dsToUse, QStringLiteral("Number"));
    edtNumber->setObjectName(QStringLiteral("edtNumber"));
    cbxPLUCode = pluBox(first->parentWidget(), &dsToUse, QStringLiteral("PLUCode"), QStringLiteral("cbxPLUCode"));
    lblPLU = addBoxRow(first, QStringLiteral("PLU Code"), cbxPLUCode, QStringLiteral("lblPLU"));
    QFormLayout* tied[] = {first, newForm(columns[1])};
    for (int n = 1; n <= 10; ++n) {
        // Integer division picks the column: n = 1 to 5 gives 0, the form that also holds number
        // and code, and 6 to 10 gives 1. An eleventh box would index past the array.
        QFormLayout* form = tied[(n - 1) / 5];
        kit::DbComboBox* box = pluBox(form->parentWidget(), &dsToUse, QStringLiteral("TiedPLU%1").arg(n),
                                      QStringLiteral("cbxTiedPLU%1").arg(n));
        cbxTiedPLU << box;
        lblDescription << addBoxRow(form, QStringLiteral("Tied PLU %1").arg(n), box, QStringLiteral("lblDescription%1").arg(n));
    }
    // `b = box` copies the pointer into the lambda, which outlives the loop's own names.
    for (const auto& [box, label] : boxesAndLabels())
        connect(box, &kit::DbComboBox::ellipsisClicked, this, [this, b = box] { cbxPLUCodeClick(b); });
    // Labels are refreshed both on a move to another record and on an edit within one. Any field's
    // change refreshes the whole set, so the field name is ignored.
    connect(&dsToUse, &kit::DataSource::recordChanged, this, [this] { ShowDescriptions(); });
    connect(&dsToUse, &kit::DataSource::fieldChanged, this, [this](const QString&) { ShowDescriptions(); });
}

QList<std::pair<kit::DbComboBox*, QLabel*>> TfrmEcrPrgSharp410SetPLU::boxesAndLabels() const
{
    QList<std::pair<kit::DbComboBox*, QLabel*>> list{{cbxPLUCode, lblPLU}};
    // Boxes and labels are paired by position, so the two lists must be filled in step, as the
    // constructor does.
    for (int i = 0; i < cbxTiedPLU.size(); ++i)
        list.append({cbxTiedPLU[i], lblDescription[i]});
    return list;
}

void TfrmEcrPrgSharp410SetPLU::FormShow()
{
    // No boxes are passed because the labels show the descriptions here. The call must still come
    // first: the error check and ShowDescriptions both rely on pluTable().
    fillPluBoxes(Sharp410PluClassOfFile(), {});
    showPluTableError(*this);
    PointAtProgramTable(tblToUse);
    TfrmBaseMaintGridDetail::FormShow();
    QList<kit::DbComboBox*> boxes{cbxPLUCode};
    boxes << cbxTiedPLU;
    limitCodeDigits(boxes);
    showEntryColumns(*this, edtNumber, {QStringLiteral("Number"), QStringLiteral("Number")}, QStringLiteral("PLUCode"),
                     QStringLiteral("TiedPLU"), QStringLiteral("Tied PLU"), 10);
    // Fills the labels for the record now current, without counting on a signal during the base
    // setup.
    ShowDescriptions();
}

void TfrmEcrPrgSharp410SetPLU::ShowDescriptions()
{
    // A table object of its own keeps the search from moving the cursor of tblToUse, and it is
    // released on return. If opening throws, the pointer is reset and the screen goes on: boxes
    // with a code then read "Not Found" and empty ones stay blank.
    std::unique_ptr<platform::Table> plus;
    try {
        if (!pluTable().isEmpty()) {
            plus = std::make_unique<platform::Table>(PollingDataPath, pluTable());
            plus->open();
        }
    } catch (const std::exception&) {
        plus.reset();
    }
    for (const auto& [box, label] : boxesAndLabels()) {
        // While tblToUse is closed the code counts as null, which clears the label.
        const QVariant code = tblToUse.isOpen() ? tblToUse.value(box->dataField()) : QVariant();
        if (code.isNull() || code.toString().isEmpty()) {
            label->clear();
            continue;
        }
        // The code is looked up as a number. A double holds whole numbers of thirteen digits
        // exactly, so long codes do not run together.
        const bool found = plus && plus->locate({QStringLiteral("PLUCode")}, {code.toDouble()});
        label->setText(found ? plus->value(QStringLiteral("Description")).toString() : QStringLiteral("Not Found"));
    }
}

void TfrmEcrPrgSharp410SetPLU::cbxPLUCodeClick(kit::DbComboBox* box)
{
    // The box's own field name tells the pick where to write, so one handler serves all eleven
    // boxes.
    pickPlu(this, tblToUse, box->dataField(), setPluOffers());
}

void TfrmEcrPrgSharp410SetPLU::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    // The base handler has run by now, so the check applies to the row about to be stored.
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- link PLU ---------------------------------------------------------------------------------

TfrmEcrPrgSharp410LinkPLU::TfrmEcrPrgSharp410LinkPLU(QWidget* Owner, QWidget* HostPanel) : TfrmBaseLinkPLU(Owner, HostPanel)
{
    edtTableNumber->setDataField(QStringLiteral("TableNumber"));
    edtTableNumber->setObjectName(QStringLiteral("edtTableNumber"));
    // The base class must have placed the edit box in a form layout. With another layout the cast
    // gives null, and the next line would fail.
    auto* form = qobject_cast<QFormLayout*>(edtTableNumber->parentWidget()->layout());
    cbxPLUCode = pluBox(form->parentWidget(), &dsToUse, QStringLiteral("PluCode"), QStringLiteral("cbxPLUCode"));
    // Row 1 is directly below the table number in row 0.
    form->insertRow(1, new QLabel(QStringLiteral("PLU Code"), form->parentWidget()), cbxPLUCode);
    const QList<kit::DbComboBox*> links{cbxLinkPLU1, cbxLinkPLU2, cbxLinkPLU3, cbxLinkPLU4, cbxLinkPLU5};
    for (int n = 1; n <= 5; ++n) {
        links[n - 1]->setDataField(QStringLiteral("LinkPlu%1").arg(n));
        links[n - 1]->setObjectName(QStringLiteral("cbxLinkPLU%1").arg(n));
        // The link boxes come from the base class and need widening here; cbxPLUCode was widened
        // in pluBox.
        fitCodes(links[n - 1]);
    }
    for (kit::DbComboBox* box : pluBoxes())
        connect(box, &kit::DbComboBox::ellipsisClicked, this, [this, box] { cbxLinkPLU1Click(box); });
}

QList<kit::DbComboBox*> TfrmEcrPrgSharp410LinkPLU::pluBoxes() const
{
    // Filling, digit limits and button connections all go through this list, so a box left out
    // would miss all three.
    return {cbxPLUCode, cbxLinkPLU1, cbxLinkPLU2, cbxLinkPLU3, cbxLinkPLU4, cbxLinkPLU5};
}

void TfrmEcrPrgSharp410LinkPLU::FormShow()
{
    // The boxes are passed along here, as they show the descriptions themselves and have no labels
    // beside them.
    fillPluBoxes(Sharp410PluClassOfFile(), pluBoxes());
    showPluTableError(*this);
    PointAtProgramTable(tblToUse);
    TfrmBaseLinkPLU::FormShow();
    limitCodeDigits(pluBoxes());
    showEntryColumns(*this, edtTableNumber, {QStringLiteral("TableNumber"), QStringLiteral("Table Number")},
                     QStringLiteral("PluCode"), QStringLiteral("LinkPlu"), QStringLiteral("Link PLU"), 5);
    // Done last, so the base setup cannot take the focus away; typing starts at the first link.
    cbxLinkPLU1->setFocus();
}

void TfrmEcrPrgSharp410LinkPLU::cbxLinkPLU1Click(kit::DbComboBox* box)
{
    // The empty filter applies on both ROMs, so no PLU type is held back from a link.
    pickPlu(this, tblToUse, box->dataField(), platform::Filter());
}

void TfrmEcrPrgSharp410LinkPLU::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseLinkPLU::tblToUseBeforePost(DataSet);
    // Placed after the base handler for the same reason as on the set PLU screen.
    RefuseRowTheRegisterCannotHold(DataSet);
}
