/*
 * Lets the user pick a table's fields and the layout of a text file. The caller names the table
 * with setTable() before showing the dialog; each show that the program asks for runs FormShow(),
 * which reads the schema and starts the lists afresh. The buttons then move names between the two
 * lists, which are themselves the only record of the choice. selectedFields() and format() read
 * the widgets directly, so they give whatever is on the screen when they are called.
 */
#include "shell/maint/fieldtransferdialog.h"

#include "platform/table/table.h"
#include "platform/table/tableerror.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmFieldTransfer::TfrmFieldTransfer(const QString& selectedTitle, const QString& headersText,
                                     const QString& quotesText, const QString& okText, QWidget* parent)
    : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Fields In Table"), this), 0, 0);
    lists->addWidget(new QLabel(selectedTitle, this), 0, 2);
    lstAvailable = new QListWidget(this);
    lstSelected = new QListWidget(this);
    for (QListWidget* list : {lstAvailable, lstSelected})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lists->addWidget(lstAvailable, 1, 0);
    auto* moves = new QVBoxLayout;
    btnAddOne = new QPushButton(QStringLiteral(">"), this);
    btnAddAll = new QPushButton(QStringLiteral(">>"), this);
    btnSubOne = new QPushButton(QStringLiteral("<"), this);
    btnSubAll = new QPushButton(QStringLiteral("<<"), this);
    moves->addStretch();
    for (QPushButton* b : {btnAddOne, btnAddAll, btnSubOne, btnSubAll})
        moves->addWidget(b);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    lists->addWidget(lstSelected, 1, 2);
    layout->addLayout(lists);

    auto* rgpDelimiter = new QGroupBox(QStringLiteral(" Delimeter "), this);
    auto* delimiters = new QVBoxLayout(rgpDelimiter);
    rbComma = new QRadioButton(QStringLiteral("Comma ( , )"), rgpDelimiter);
    rbSemicolon = new QRadioButton(QStringLiteral("Semi-colon ( ; )"), rgpDelimiter);
    rbTab = new QRadioButton(QStringLiteral("Tab"), rgpDelimiter);
    // The group keeps one delimiter chosen at a time. With the comma checked below, format() finds
    // a choice even if the user touches nothing.
    auto* group = new QButtonGroup(rgpDelimiter);
    for (QRadioButton* b : {rbComma, rbSemicolon, rbTab}) {
        group->addButton(b);
        delimiters->addWidget(b);
    }
    rbComma->setChecked(true);
    auto* options = new QHBoxLayout;
    options->addWidget(rgpDelimiter);
    auto* checks = new QVBoxLayout;
    chkHeaders = new QCheckBox(headersText, this);
    chkQuotes = new QCheckBox(quotesText, this);
    checks->addWidget(chkHeaders);
    checks->addWidget(chkQuotes);
    checks->addStretch();
    options->addLayout(checks);
    layout->addLayout(options);

    auto* foot = new QHBoxLayout;
    foot->addStretch();
    btnOK = new QPushButton(okText, this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    foot->addWidget(btnOK);
    foot->addWidget(btnCancel);
    layout->addLayout(foot);

    // The lambdas call the handlers at click time, so the two pure virtual ones reach the derived
    // dialog's versions. btnOK gets no connection here.
    connect(btnAddOne, &QPushButton::clicked, this, [this] { btnAddOneClick(); });
    connect(btnAddAll, &QPushButton::clicked, this, [this] { btnAddAllClick(); });
    connect(btnSubOne, &QPushButton::clicked, this, [this] { btnSubOneClick(); });
    connect(btnSubAll, &QPushButton::clicked, this, [this] { btnSubAllClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

// Only stores the names. A call made while the dialog is open changes nothing in the lists until
// the next FormShow().
void TfrmFieldTransfer::setTable(const QString& folder, const QString& tableName)
{
    m_folder = folder;
    m_table = tableName;
}

void TfrmFieldTransfer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Reloading then would throw away the fields already moved.
    if (!event->spontaneous())
        FormShow();
}

// Reads the table's fields and key; a table that cannot be opened leaves the lists empty.
void TfrmFieldTransfer::FormShow()
{
    // Cleared before the table is opened, so a failed open cannot leave the fields or key of the
    // table shown before.
    m_fields.clear();
    m_keys.clear();
    try {
        platform::Table table(m_folder, m_table);
        table.open();
        for (const platform::FieldDef& f : table.schema().fields)
            m_fields << f.name;
        // When no such index is found, m_keys stays empty and nothing is pinned.
        if (const platform::IndexDef* primary = table.schema().index(QString()))
            m_keys = primary->fields;
    } catch (const platform::TableError&) {
    }
    lstAvailable->clear();
    lstAvailable->addItems(m_fields);
    lstSelected->clear();
    // Counts rows, not names: with a key of two fields, rows 0 and 1 of lstSelected stay out of
    // reach of "<", whatever they hold. The list itself is still empty here.
    pinnedCount = int(m_keys.size());
    updateButtons();
}

void TfrmFieldTransfer::btnAddOneClick()
{
    addChosen(false);
}

void TfrmFieldTransfer::addChosen(bool keepAvailable)
{
    const int oldRow = lstAvailable->currentRow();
    // Going from the bottom up, taking a row out does not shift the rows still to be visited. With
    // rows 1 and 3 chosen, 3 is appended before 1.
    for (int row = lstAvailable->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = lstAvailable->item(row);
        if (!item->isSelected())
            continue;
        // The text is copied before the item goes; takeItem() hands over ownership, so the item
        // must be deleted here.
        lstSelected->addItem(item->text());
        if (!keepAvailable)
            delete lstAvailable->takeItem(row);
    }
    if (lstAvailable->count() > 0) {
        // Selects the row that moved into the old place, ready for another press. If row 4 of five
        // was taken, four remain and min(4, 3) gives row 3; with no current row, -1 becomes 0.
        lstAvailable->setCurrentRow(std::min(std::max(oldRow, 0), lstAvailable->count() - 1));
        lstAvailable->setFocus();
    }
    updateButtons();
}

void TfrmFieldTransfer::btnSubOneClick()
{
    const int oldRow = lstSelected->currentRow();
    // Stops at pinnedCount, so a chosen pinned row is passed over without a message.
    for (int row = lstSelected->count() - 1; row >= pinnedCount; --row) {
        QListWidgetItem* item = lstSelected->item(row);
        if (!item->isSelected())
            continue;
        // Taken before the delete below, which destroys the item that holds it. The name returns
        // to the end of lstAvailable, not to its place in table order.
        const QString name = item->text();
        delete lstSelected->takeItem(row);
        // An entry copied twice goes back once.
        if (lstAvailable->findItems(name, Qt::MatchExactly).isEmpty())
            lstAvailable->addItem(name);
    }
    if (lstSelected->count() > 0) {
        lstSelected->setCurrentRow(std::min(std::max(oldRow, 0), lstSelected->count() - 1));
        lstSelected->setFocus();
    }
    updateButtons();
}

void TfrmFieldTransfer::updateButtons()
{
    // Only an empty list disables its buttons. "<" stays enabled with nothing chosen or with just
    // pinned rows left, and a click then moves nothing.
    btnAddOne->setEnabled(lstAvailable->count() > 0);
    btnAddAll->setEnabled(lstAvailable->count() > 0);
    btnSubOne->setEnabled(lstSelected->count() > 0);
    btnSubAll->setEnabled(lstSelected->count() > 0);
}

// Names come from top to bottom as listed, and a field copied twice appears twice.
QStringList TfrmFieldTransfer::selectedFields() const
{
    QStringList fields;
    for (int i = 0; i < lstSelected->count(); ++i)
        fields << lstSelected->item(i)->text();
    return fields;
}

tabletext::Format TfrmFieldTransfer::format() const
{
    tabletext::Format f;
    // The comma is the fallback when neither of the other two is checked.
    f.delimiter = rbSemicolon->isChecked() ? QLatin1Char(';') : rbTab->isChecked() ? QLatin1Char('\t') : QLatin1Char(',');
    f.headers = chkHeaders->isChecked();
    f.quotes = chkQuotes->isChecked();
    return f;
}
