/*
 * Fits the shared auto key screen to a register whose keys fill two pages and have no description.
 * The constructor adds the second page and gathers the boxes of both in keyLists. FormShow gives
 * those boxes and the grid one sorted key list, opens the table, and has renumber() close any gaps
 * before the first page is shown. After that, a tab change swaps the visible panel, and a post
 * goes through the base handler and then the row check.
 */
#include "registers/sharp600/screens/tfrmautokey.h"

#include "registers/sharp600/programming/autokey.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/tabcontrol.h"
#include "shell/maint/programtable.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"

#include <QFormLayout>
#include <QFrame>
#include <QToolButton>
#include <algorithm>

TfrmEcrPrgSharp600AutoKey::TfrmEcrPrgSharp600AutoKey(QWidget* Owner, QWidget* HostPanel) : TfrmBaseAutoKey(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Auto Key"));
    wwDBNavigator1->button(kit::DbNavigator::Insert)->hide();
    wwDBNavigator1->button(kit::DbNavigator::Delete)->hide();
    wwDBNavigator1->setAllowed(kit::DbNavigator::Delete, false);
    // the file has no description
    edtDescription->setDataField(QString());
    edtDescription->hide();
    for (QFormLayout* form : pnlPage1->findChildren<QFormLayout*>())
        if (QWidget* label = form->labelForField(edtDescription))
            label->hide();
    // The first page's boxes go in before addSecondPage takes the list, so that the list runs in
    // the order Key1 to Key50.
    for (kit::DbComboBox* box : cbxAutoKey)
        keyLists << box;

    pnlPage2 = addSecondPage(2 * kSlots, keyLists);
    connect(tcPages, &kit::TabControl::currentChanged, this, &TfrmEcrPrgSharp600AutoKey::tcPagesChange);
}

QStringList TfrmEcrPrgSharp600AutoKey::getKeyList()
{
    return Sharp600AutoKeyList();
}

void TfrmEcrPrgSharp600AutoKey::FormShow()
{
    // The form may be shown again; the count keeps a later show from adding the tabs twice.
    if (tcPages->tabs()->count() == 0) {
        tcPages->addTab(QStringLiteral("Page 1"));
        tcPages->addTab(QStringLiteral("Page 2"));
    }
    // the names in alphabetical order, no key first
    QStringList items = getKeyList();
    // Section 0 is the name before the tab, so codes play no part in the order. Starting at
    // begin() + 1 needs a list with at least one line.
    std::sort(items.begin() + 1, items.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('\t'), 0, 0).compare(b.section(QLatin1Char('\t'), 0, 0), Qt::CaseInsensitive) < 0;
    });
    for (kit::DbComboBox* box : keyLists)
        box->setItems(items);
    // the grid names the keys as the lists do
    QList<kit::GridColumn> columns{kit::GridColumn::text(QStringLiteral("AutoKeyNumber"), QStringLiteral("AutoKey Number"))};
    for (int n = 1; n <= 2 * kSlots; ++n) {
        kit::GridColumn key = kit::GridColumn::text(QStringLiteral("Key%1").arg(n), QStringLiteral("Key %1").arg(n));
        key.kind = kit::GridColumn::Kind::Mapped;
        key.items = items;
        columns << key;
    }
    PointAtProgramTable(tblToUse);
    TfrmBaseAutoKey::FormShow();
    grdData->setColumns(columns);
    if (!tblToUse.isOpen())
        tblToUse.open();
    // the auto keys are the register's: a new row gets no defaults
    tblToUse.onNewRecord = nullptr;
    InsertDefaultsWhenEmpty(tblToUse);
    renumber();
    tcPagesChange(0);
}

// Rows numbered 2, 5, 9 become 1, 2, 3: 2 moves to 1, which leaves 2 free for 5, and then 3 is
// free for 9. This relies on the numbers being distinct and 1 or more.
void TfrmEcrPrgSharp600AutoKey::renumber()
{
    const QString key = QStringLiteral("AutoKeyNumber");
    platform::Table& table = tblToUse.table();
    QList<QVariant> numbers;
    // The numbers are collected before any row is edited, because changing the key during the walk
    // could move rows under the cursor.
    for (bool more = table.first(); more; more = table.next())
        numbers << table.value(key);
    std::sort(numbers.begin(), numbers.end(), [](const QVariant& a, const QVariant& b) { return a.toInt() < b.toInt(); });
    // each number only falls, in rising order: none meets a number still to be moved; all in
    // one write
    platform::Transaction write = table.session().transactionOrJoin();
    try {
        for (int i = 0; i < numbers.size(); ++i) {
            // A row already in place is not written, and a number that findKey does not find is
            // passed over.
            if (numbers[i].toInt() == i + 1 || !table.findKey({numbers[i]}))
                continue;
            table.edit();
            table.setValue(key, i + 1);
            table.post();
        }
        write.commit();
    } catch (...) {
        write.rollback();
        // A failed edit or post can leave the row open; it is cancelled before the refresh, and
        // the error then leaves FormShow too.
        if (table.state() != platform::Table::State::Browse)
            table.cancel();
        tblToUse.refresh();   // the keys as stored
        throw;
    }
    tblToUse.refresh();
    tblToUse.first();
}

void TfrmEcrPrgSharp600AutoKey::tcPagesChange(int index)
{
    pnlPage1->setVisible(index == 0);
    pnlPage2->setVisible(index == 1);
    (index == 0 ? pnlPage1 : pnlPage2)->raise();
    // The cast is unchecked: it relies on addSecondPage returning a QFrame.
    static_cast<QFrame*>(pnlPage2)->setFrameShape(QFrame::NoFrame);
}

void TfrmEcrPrgSharp600AutoKey::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseAutoKey::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
