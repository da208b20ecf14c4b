/*
 * Asks for one field, a way of changing it and a value, for an update of many PLUs. Each time the
 * dialog is shown by the program, FormShow refills the field list from tblToUse and leaves nothing
 * selected. Picking a field makes TfrmMassUpdate2 rebuild the value box, as a fixed list or as
 * free text, and decide whether adding or subtracting is open. On OK it turns a listed choice into
 * its stored form or checks typed text, then accepts; the answers are read through fieldName,
 * changeUnit and value.
 */
#include "shell/maint/tfrmmassupdate.h"

#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "shell/kit/refusal.h"
#include "shell/screen.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

TfrmMassUpdate::TfrmMassUpdate(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("PLU Mass Update"));
    setModal(true);
    auto* form = new QFormLayout(this);
    cboFieldName = new QComboBox(this);
    cboChangeUnit = new QComboBox(this);
    // changeUnit() casts the list index straight to ChangeUnit, so the order of these entries must
    // match the enum's.
    cboChangeUnit->addItems({QStringLiteral("Use Entered Value"), QStringLiteral("Add/Subtract Value"),
                             QStringLiteral("Add/Subtract Percent")});
    cboChangeUnit->setCurrentIndex(UseEnteredValue);
    edtValue = new QComboBox(this);
    edtValue->setEditable(true);
    form->addRow(QStringLiteral("Field Name"), cboFieldName);
    form->addRow(QStringLiteral("Way to Change Value:"), cboChangeUnit);
    form->addRow(QStringLiteral("Value"), edtValue);
    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QDialogButtonBox::Ok);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnHelp = buttons->addButton(QDialogButtonBox::Help);
    form->addRow(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(cboFieldName, &QComboBox::currentIndexChanged, this, [this] { cboFieldNameChange(); });
}

TfrmMassUpdate::~TfrmMassUpdate() = default;

QString TfrmMassUpdate::fieldName() const
{
    // Each entry carries its column name as data, because the shown text may be a caption. With
    // nothing selected the data is invalid and the empty current text is returned.
    const QVariant column = cboFieldName->currentData();
    return column.isValid() ? column.toString() : cboFieldName->currentText();
}

bool TfrmMassUpdate::chooseField(const QString& field)
{
    // Ignores case. An unknown field returns false and leaves the selection alone.
    const int at = cboFieldName->findData(field, Qt::UserRole, Qt::MatchFixedString);
    if (at >= 0)
        cboFieldName->setCurrentIndex(at);
    return at >= 0;
}
TfrmMassUpdate::ChangeUnit TfrmMassUpdate::changeUnit() const { return ChangeUnit(cboChangeUnit->currentIndex()); }
QString TfrmMassUpdate::value() const { return edtValue->currentText(); }

void TfrmMassUpdate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // refilling then would discard the user's choice.
    if (!event->spontaneous())
        kit::runGuarded([this] { FormShow(); });
}

void TfrmMassUpdate::FormShow()
{
    if (!tblToUse.isOpen())
        tblToUse.open();
    // Clearing the list, adding the first entry and setting the index to -1 would each signal a
    // change of field while the list is half built.
    const QSignalBlocker quiet(cboFieldName);
    cboFieldName->clear();
    // a stamp is the post's to set, never a value a user gives many PLUs at once
    static const QStringList stamps{QStringLiteral("DtAdded"), QStringLiteral("DtModified"), QStringLiteral("DtDeleted")};
    QList<std::pair<QString, QString>> fields;   // shown, column
    // mid(1) leaves out the table's first column, so it is not offered for change.
    for (const QString& field : tblToUse.fieldNames().mid(1))
        if (!stamps.contains(field, Qt::CaseInsensitive))
            fields.append({captionOf ? captionOf(field) : field, field});
    for (const auto& [shown, field] : fields) {
        // two columns a screen names alike are told apart by their own names
        const bool alike = std::count_if(fields.cbegin(), fields.cend(), [&](const auto& f) {
                               // Each entry counts itself, hence more than 1. If Price1 and Price2
                               // are both captioned "Price", they show as "Price (Price1)" and
                               // "Price (Price2)"; a caption equal to its column name stays bare.
                               return f.first.compare(shown, Qt::CaseInsensitive) == 0;
                           }) > 1;
        cboFieldName->addItem(alike && shown != field ? QStringLiteral("%1 (%2)").arg(shown, field) : shown, field);
    }
    // addItem selects the first entry of an empty list by itself, so the selection is taken back
    // to make the user pick.
    cboFieldName->setCurrentIndex(-1);
}

void TfrmMassUpdate::btnOKClick()
{
    accept();
}

TfrmMassUpdate2::TfrmMassUpdate2(const Screen* source, QWidget* parent) : TfrmMassUpdate(parent), m_source(source)
{
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
}

void TfrmMassUpdate2::cboFieldNameChange()
{
    const QString field = fieldName();
    // Everything the previous field set up is undone before the early return, so an empty or
    // unknown field leaves plain free text and "Use Entered Value".
    edtValue->clear();
    edtValue->setEditable(true);
    edtValue->clearEditText();
    cboChangeUnit->setCurrentIndex(UseEnteredValue);
    cboChangeUnit->setEnabled(false);
    m_listed = false;
    if (field.isEmpty() || !tblToUse.isOpen() || !tblToUse.hasField(field))
        return;

    QStringList choices = m_source ? m_source->choicesFor(field) : QStringList();
    const platform::FieldType type = tblToUse.fieldDef(field).type;
    // The source's own choices take precedence; this pair serves a Boolean field that has none.
    if (choices.isEmpty() && type == platform::FieldType::Boolean)
        choices = {QStringLiteral("True\t1"), QStringLiteral("False\t0")};
    if (!choices.isEmpty()) {
        edtValue->setEditable(false);
        // An entry reads "shown, tab, stored": "True\t1" shows True and keeps 1 as data. Without a
        // tab the text serves as both.
        for (const QString& item : choices)
            edtValue->addItem(item.section(QLatin1Char('\t'), 0, 0),
                              item.contains(QLatin1Char('\t')) ? item.section(QLatin1Char('\t'), 1) : item);
        edtValue->setCurrentIndex(0);
        m_listed = true;
    }
    // A sum or percentage needs a number, so the name and the type must both fit: a text field
    // with "Price" in its name stays at "Use Entered Value".
    if (field.contains(QStringLiteral("Price"), Qt::CaseInsensitive)
        && (type == platform::FieldType::Currency || type == platform::FieldType::Float))
        cboChangeUnit->setEnabled(true);
}

void TfrmMassUpdate2::btnOKClick()
{
    if (m_listed) {
        // value() returns the visible text, so the stored form has to replace it: after choosing
        // True, value() gives "1". The box must be editable to take a text that is not in its
        // list.
        const QString stored = edtValue->currentData().toString();
        edtValue->setEditable(true);
        edtValue->setEditText(stored);
    } else if (valueRefusal && !fieldName().isEmpty()) {
        // An empty string means the value is accepted. Otherwise the return below skips the base
        // handler, so the dialog stays open for another try.
        if (const QString refusal = valueRefusal(value()); !refusal.isEmpty()) {
            kit::tellRefusal(edtValue, [&] {
                platform::messageDlg(refusal, platform::MessageKind::Error, platform::MessageButton::Ok);
            });
            return;
        }
    }
    TfrmMassUpdate::btnOKClick();
}

void TfrmMassUpdate2::btnHelpClick()
{
    platform::helpService().showTopic(QStringLiteral("Overview"));
}
