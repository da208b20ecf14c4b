/*
 * Builds the labelled controls of simple maintenance screens and ties them to the screen's data
 * source. The helpers put a control in a form layout, reached either through an area widget, whose
 * form is found or made on demand, or directly through the form. The constructors then use them to
 * fill the detail area of a grid screen, or a body area made for a screen without a grid. Controls
 * are parented to the widget that carries the form, and the caption helper relies on this to get
 * from a field back to its label.
 */
#include "shell/maint/tfrmbasesmall.h"

#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// Looks only at direct children, so a form nested deeper, such as one inside a column of the area,
// is not mistaken for the area's own. The first call makes the form and later calls return it, so
// rows appear in call order. The area must already have a layout, because the new holder is added
// to it unchecked.
QFormLayout* formIn(QWidget* area)
{
    // The form sits in a holder widget of the area: one form an area, so labels line up.
    for (auto* holder : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (auto* form = qobject_cast<QFormLayout*>(holder->layout()))
            return form;
    auto* holder = new QWidget(area);
    auto* form = new QFormLayout(holder);
    area->layout()->addWidget(holder);
    return form;
}

namespace {

// The body of a screen without a grid holds its controls.
QWidget* bodyArea(TfrmBaseMaint* screen)
{
    // The panel's layout must be a vertical box, as the cast below is unchecked. Each call adds
    // another area and another stretch, so a constructor calls this once and keeps the result.
    auto* area = new QWidget(screen->pnlBase);
    auto* layout = new QVBoxLayout(area);
    layout->setAlignment(Qt::AlignTop);
    screen->pnlBase->layout()->addWidget(area);
    static_cast<QVBoxLayout*>(screen->pnlBase->layout())->addStretch();
    return area;
}

}  // namespace

void markPcOnly(QWidget* edit)
{
    // Works on a copy of the palette and changes the background role alone, so the edit's other
    // colours stay as they were.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, QColor(185, 185, 255));
    edit->setPalette(p);
}

kit::DbEdit* addLabelledEdit(QWidget* area, const QString& caption, kit::DataSource* source, const QString& field,
                             bool readOnly)
{
    return addLabelledEdit(formIn(area), caption, source, field, readOnly);
}

kit::DbEdit* addLabelledEdit(QFormLayout* form, const QString& caption, kit::DataSource* source, const QString& field,
                             bool readOnly)
{
    auto* edit = new kit::DbEdit(form->parentWidget());
    edit->setDataSource(source);
    // With an empty name the edit gets its source but no field.
    if (!field.isEmpty())
        edit->setDataField(field);
    edit->setReadOnly(readOnly);
    form->addRow(new QLabel(caption, form->parentWidget()), edit);
    return edit;
}

kit::DbComboBox* addLabelledList(QWidget* area, const QString& caption, kit::DataSource* source, const QString& field,
                                 const QStringList& items)
{
    return addLabelledList(formIn(area), caption, source, field, items);
}

kit::DbComboBox* addLabelledList(QFormLayout* form, const QString& caption, kit::DataSource* source,
                                 const QString& field, const QStringList& items)
{
    auto* list = new kit::DbComboBox(form->parentWidget());
    list->setItems(items);
    list->setDataSource(source);
    list->setDataField(field);
    form->addRow(new QLabel(caption, form->parentWidget()), list);
    return list;
}

// Each column gets a vertical layout of its own, so it can be passed as an area to the helpers
// above and grow its own form. The closing stretch takes the spare width and keeps the columns
// together at the left. A count of 0 gives an empty list.
QList<QWidget*> addDetailColumns(QWidget* area, int count)
{
    auto* row = new QWidget(area);
    auto* columns = new QHBoxLayout(row);
    columns->setContentsMargins(0, 0, 0, 0);
    area->layout()->addWidget(row);
    QList<QWidget*> list;
    for (int i = 0; i < count; ++i) {
        auto* column = new QWidget(row);
        auto* layout = new QVBoxLayout(column);
        layout->setAlignment(Qt::AlignTop);
        layout->setContentsMargins(0, 0, 0, 0);
        columns->addWidget(column);
        list << column;
    }
    columns->addStretch();
    return list;
}

// Call it once for a page: the page's layout must be the form itself, and afterwards it is a
// horizontal box, which the unchecked cast would misread. The count includes the first column, so
// 3 gives the form plus two empty columns in "more", and 1 gives the form alone.
PageColumns splitIntoColumns(QWidget* page, int count)
{
    auto* form = static_cast<QFormLayout*>(page->layout());
    auto* first = new QWidget;
    // This has to come before the row is made, since a widget holds one layout at a time and the
    // page must give up its form first.
    first->setLayout(form);   // the page's form, with its controls, moves into the first column
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(first, 0, Qt::AlignTop);
    PageColumns columns{form, {}};
    for (int i = 1; i < count; ++i) {
        auto* column = new QWidget(page);
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setAlignment(Qt::AlignTop);
        row->addWidget(column, 0, Qt::AlignTop);
        columns.more << column;
    }
    row->addStretch(1);
    return columns;
}

// Does nothing when the field's parent has no form layout or the row has no label. Only the label
// is shown or hidden; the field itself stays as it is.
void setFieldCaption(QWidget* field, const QString& caption, bool shown)
{
    if (auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout()))
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(field))) {
            label->setText(caption);
            label->setVisible(shown);
        }
}

kit::DbCheckBox* addFieldCheckBox(QWidget* area, const QString& caption, kit::DataSource* source, const QString& field)
{
    QFormLayout* form = formIn(area);
    auto* box = new kit::DbCheckBox(caption, form->parentWidget());
    box->setDataSource(source);
    box->setDataField(field);
    // Added without a label, the box spans the row and carries its own caption, so setFieldCaption
    // finds nothing to change for it.
    form->addRow(box);
    return box;
}

TfrmBaseCashier::TfrmBaseCashier(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    edtCashierNumber = addLabelledEdit(detailArea(), QStringLiteral("Number"), &dsToUse, QStringLiteral("CashierNumber"));
    edtName = addLabelledEdit(detailArea(), QStringLiteral("Name"), &dsToUse);
    edtCashierCode = addLabelledEdit(detailArea(), QStringLiteral("Cashier Code"), &dsToUse);
}

TfrmBaseZCounts::TfrmBaseZCounts(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaint(Owner, HostPanel)
{
    QWidget* area = bodyArea(this);
    // The counts are read-only and get no field name here, only the source.
    edtGeneralZ1 = addLabelledEdit(area, QStringLiteral("General Z1"), &dsToUse, {}, true);
    edtHourlyZ1 = addLabelledEdit(area, QStringLiteral("Hourly Z1"), &dsToUse, {}, true);
    edtPLUZ1 = addLabelledEdit(area, QStringLiteral("PLU Z1"), &dsToUse, {}, true);
    edtCashierZ1 = addLabelledEdit(area, QStringLiteral("Cashier Z1"), &dsToUse, {}, true);
    edtGeneralZ2 = addLabelledEdit(area, QStringLiteral("General Z2"), &dsToUse, {}, true);
    edtDailyZ2 = addLabelledEdit(area, QStringLiteral("Daily Z2"), &dsToUse, {}, true);
    btnImport->hide();
    lblRecordCount->hide();
}

TfrmBaseGT::TfrmBaseGT(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaint(Owner, HostPanel)
{
    QWidget* area = bodyArea(this);
    edtGT1 = addLabelledEdit(area, QStringLiteral("GT 1"), &dsToUse, QStringLiteral("GT1"), true);
    edtGT2 = addLabelledEdit(area, QStringLiteral("GT 2"), &dsToUse, QStringLiteral("GT2"), true);
    edtGT3 = addLabelledEdit(area, QStringLiteral("GT 3"), &dsToUse, QStringLiteral("GT3"), true);
    btnImport->hide();
    lblRecordCount->hide();
}

TfrmBaseLinkPLU::TfrmBaseLinkPLU(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    edtTableNumber = addLabelledEdit(detailArea(), QStringLiteral("Table Number"), &dsToUse);
    // Returns the form the table number's row was just added to, so the link rows follow it with
    // their labels in line.
    QFormLayout* form = formIn(detailArea());
    // Addresses of the members, so that the loop can fill them: i = 0 makes the row "Link PLU 1"
    // and stores its box in cbxLinkPLU1.
    kit::DbComboBox** boxes[] = {&cbxLinkPLU1, &cbxLinkPLU2, &cbxLinkPLU3, &cbxLinkPLU4, &cbxLinkPLU5};
    for (int i = 0; i < 5; ++i) {
        auto* box = new kit::DbComboBox(form->parentWidget());
        box->setFreeText(true);
        box->setEllipsis(true);
        box->setDataSource(&dsToUse);
        form->addRow(new QLabel(QStringLiteral("Link PLU %1").arg(i + 1), form->parentWidget()), box);
        *boxes[i] = box;
    }
}

TfrmBaseMaintMixMatch::TfrmBaseMaintMixMatch(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    edtTableNumber = addLabelledEdit(detailArea(), QStringLiteral("Table Number"), &dsToUse);
    edtDescription = addLabelledEdit(detailArea(), QStringLiteral("Description"), &dsToUse);
    edtMatchCount = addLabelledEdit(detailArea(), QStringLiteral("Match Count"), &dsToUse);
    edtAdjustAmount = addLabelledEdit(detailArea(), QStringLiteral("Adjust Amount"), &dsToUse);
}

TfrmBasePBLU::TfrmBasePBLU(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaint(Owner, HostPanel)
{
    QWidget* area = bodyArea(this);
    edtStartCode = addLabelledEdit(area, QStringLiteral("Start Code"), &dsToUse, QStringLiteral("StartCode"));
    edtEndCode = addLabelledEdit(area, QStringLiteral("End Code"), &dsToUse, QStringLiteral("EndCode"));
    // Unlike the Z count and GT screens, this one leaves the import button as the base class set
    // it.
    lblRecordCount->hide();
}
