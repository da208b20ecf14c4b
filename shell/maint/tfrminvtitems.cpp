/*
 * Builds four panels of inventory controls and stacks them so that one shows at a time. The
 * constructor fills each panel through small helpers that add rows to its form layout, then calls
 * holdNothing to lock the finished controls, and last adds the section to the host's layout if
 * there is one. showPage later switches the stack by a page number that starts at 1. The texts and
 * numbers in the boxes are fixed in the code, apart from the dates, which are today's.
 */
#include "shell/maint/tfrminvtitems.h"

#include "shell/kit/dbdatetimeedits.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTextEdit>

namespace {

// Installs a QFormLayout in each new frame; formOf and the add helpers depend on it. The frame
// belongs to parent, so Qt deletes it along with the section.
QFrame* panel(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    new QFormLayout(frame);
    return frame;
}

QFormLayout* formOf(QFrame* frame)
{
    // Unchecked cast, valid for frames made by panel(). A frame with another kind of layout, or
    // none, must not be passed to the add helpers.
    return static_cast<QFormLayout*>(frame->layout());
}

void addList(QFrame* frame, const QString& label, const QStringList& items)
{
    auto* box = new QComboBox(frame);
    box->addItems(items);
    formOf(frame)->addRow(label, box);
}

void addEdits(QFrame* frame, const QStringList& labels)
{
    for (const QString& label : labels)
        formOf(frame)->addRow(label, new QLineEdit(frame));
}

// Several controls side by side after one label.
void addRowOf(QFrame* frame, const QString& label, const QList<QWidget*>& controls)
{
    // Created without a parent; addRow gives the row layout to the form, which then owns it. The
    // controls already have the frame as their parent.
    auto* row = new QHBoxLayout;
    for (QWidget* control : controls)
        row->addWidget(control);
    formOf(frame)->addRow(label, row);
}

void addBanner(QFrame* frame)
{
    // The one-argument addRow spans both columns, so the banner has no label cell beside it.
    formOf(frame)->addRow(new QLabel(QStringLiteral("UNDER CONSTRUCTION"), frame));
}

// Shared by the order unit boxes and two of the unit lists. The constructor reads entries 0 to 2
// by index, so the list must keep at least three entries, in step with the quantities 1, 6 and 24.
const QStringList kUnits{QStringLiteral("Single"), QStringLiteral("Six pack"), QStringLiteral("Case")};

// A date box taking dates typed whole, as every date box of the program does.
QDateEdit* dateBox(const QDate& date, const QString& name, QWidget* parent)
{
    auto* box = new kit::DbDateEdit(parent);
    // In a row of several controls no label is tied to the box as its buddy, so the name is given
    // to assistive tools directly.
    box->setAccessibleName(name);
    box->setDate(date);
    return box;
}

}  // namespace

// The section keeps nothing: a box that took typing would drop what the user typed without a
// word. Its boxes show what they hold and take no keys; its buttons and choices do nothing.
void TfrmInvtItems::holdNothing()
{
    // findChildren searches the whole tree below the section, so nested editors are reached as
    // well. It sees what exists at the time of the call: a control added later would stay open to
    // typing.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setReadOnly(true);
    for (QTextEdit* box : findChildren<QTextEdit*>())
        box->setReadOnly(true);
    // Date boxes are covered here, since QDateEdit derives from QAbstractSpinBox.
    for (QAbstractSpinBox* box : findChildren<QAbstractSpinBox*>())
        box->setReadOnly(true);
    // One loop serves push buttons, check boxes and radio buttons, which share this base class.
    // Disabling leaves a checked button shown as checked.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        button->setEnabled(false);
    // Read-only is not a state a QComboBox has, so the lists are disabled instead; the first entry
    // stays visible.
    for (QComboBox* list : findChildren<QComboBox*>())
        list->setEnabled(false);
    for (QTableWidget* grid : findChildren<QTableWidget*>())
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// The host may be null: the section is then a widget of its own and is not added to a layout.
TfrmInvtItems::TfrmInvtItems(QWidget* host) : QWidget(host), Host(host)
{
    auto* stack = new QStackedLayout(this);
    pnlGeneral = panel(this, "pnlGeneral");
    addEdits(pnlGeneral, {QStringLiteral("Mfg"), QStringLiteral("Mfg ID"), QStringLiteral("Primary Vendor"),
                          QStringLiteral("Secondary Vendor"), QStringLiteral("Tertiary Vendor"),
                          QStringLiteral("Item Location")});
    addList(pnlGeneral, QStringLiteral("Item Type"),
            {QStringLiteral("PLU Item"), QStringLiteral("Super Item"), QStringLiteral("Combo Item"),
             QStringLiteral("Recipe Item"), QStringLiteral("Support Item"), QStringLiteral("Ingredient Item"),
             QStringLiteral("Condiment Item")});
    addRowOf(pnlGeneral, QStringLiteral("Order Units"), {new QLineEdit(kUnits[0], pnlGeneral),
                                                         new QLineEdit(kUnits[1], pnlGeneral),
                                                         new QLineEdit(kUnits[2], pnlGeneral)});
    addRowOf(pnlGeneral, QStringLiteral("Unit Quantity"), {new QLineEdit(QStringLiteral("1"), pnlGeneral),
                                                           new QLineEdit(QStringLiteral("6"), pnlGeneral),
                                                           new QLineEdit(QStringLiteral("24"), pnlGeneral)});
    addEdits(pnlGeneral, {QStringLiteral("Default")});
    formOf(pnlGeneral)->addRow(QStringLiteral("Notes"), new QTextEdit(pnlGeneral));
    addRowOf(pnlGeneral, QString(), {new QCheckBox(QStringLiteral("Active Item"), pnlGeneral),
                                     new QCheckBox(QStringLiteral("Taxable Item"), pnlGeneral),
                                     new QCheckBox(QStringLiteral("Track Stock"), pnlGeneral)});

    pnlCurrentStatus = panel(this, "pnlCurrentStatus");
    addBanner(pnlCurrentStatus);
    addEdits(pnlCurrentStatus, {QStringLiteral("Price")});
    // Adds six rows, labelled "Price Level 1" to "Price Level 6".
    for (int level = 1; level <= 6; ++level)
        addEdits(pnlCurrentStatus, {QStringLiteral("Price Level %1").arg(level)});
    QList<QWidget*> percents;
    // Six boxes behind one label, matching the six price levels above.
    for (int level = 1; level <= 6; ++level)
        percents << new QLineEdit(pnlCurrentStatus);
    addRowOf(pnlCurrentStatus, QStringLiteral("Profit Percent"), percents);
    addEdits(pnlCurrentStatus, {QStringLiteral("Quantity On Hand"), QStringLiteral("Cost Per Unit"),
                                QStringLiteral("On Hand Total"), QStringLiteral("Quantity On Order"),
                                QStringLiteral("Total")});
    addList(pnlCurrentStatus, QStringLiteral("Unit of Measure"), kUnits);
    // The trailing space in "Update Prices " is part of the text, and the test compares it
    // exactly.
    addRowOf(pnlCurrentStatus, QString(), {new QPushButton(QStringLiteral("Update Prices "), pnlCurrentStatus),
                                           new QPushButton(QStringLiteral("Reset Percents"), pnlCurrentStatus)});

    pnlReorder = panel(this, "pnlReorder");
    addEdits(pnlReorder, {QStringLiteral("Single Unit Cost "), QStringLiteral("Quantity Sold In"),
                          QStringLiteral("Quantity to Order"), QStringLiteral("Reorder Point")});
    addList(pnlReorder, QStringLiteral("Default Order Unit"), kUnits);
    // Read once, so both ends of the range show the same day even if midnight passes during
    // construction.
    const QDate today = QDate::currentDate();
    addRowOf(pnlReorder, QStringLiteral("Reorder / Restock From"),
             {new QLabel(QStringLiteral("From"), pnlReorder), dateBox(today, QStringLiteral("From"), pnlReorder),
              new QLabel(QStringLiteral("To"), pnlReorder), dateBox(today, QStringLiteral("To"), pnlReorder)});
    for (const QString& box : {QStringLiteral("Standing Order"), QStringLiteral("Low Point Order"), QStringLiteral("Seasonal Item")})
        formOf(pnlReorder)->addRow(new QCheckBox(box, pnlReorder));
    addList(pnlReorder, QString(), {QStringLiteral("Purchase Order"), QStringLiteral("Case"), QStringLiteral("6 Pack"),
                                    QStringLiteral("Single")});

    pnlHistory = panel(this, "pnlHistory");
    addBanner(pnlHistory);
    auto* form = formOf(pnlHistory);
    form->addRow(new QRadioButton(QStringLiteral("In Stock History"), pnlHistory));
    auto* transactions = new QRadioButton(QStringLiteral("Transaction History"), pnlHistory);
    // Set before holdNothing disables the button, so the panel shows this choice as the picked
    // one.
    transactions->setChecked(true);
    form->addRow(transactions);
    form->addRow(new QTableWidget(pnlHistory));

    // QStackedLayout makes the first widget added the current one, so "General" is in front until
    // showPage is called.
    for (QFrame* frame : {pnlGeneral, pnlCurrentStatus, pnlReorder, pnlHistory})
        stack->addWidget(frame);
    // Has to come after the last control is created, because it locks what it finds at that
    // moment.
    holdNothing();
    if (host && host->layout())
        host->layout()->addWidget(this);
}

QFrame* TfrmInvtItems::showPage(int page)
{
    QFrame* panels[] = {pnlGeneral, pnlCurrentStatus, pnlReorder, pnlHistory};
    // Pages count from 1 and the array from 0: page 3 gives panels[2], the reorder panel. Page 0
    // or 5 returns null and leaves the front panel as it was.
    if (page < 1 || page > 4)
        return nullptr;
    static_cast<QStackedLayout*>(layout())->setCurrentWidget(panels[page - 1]);
    return panels[page - 1];
}
