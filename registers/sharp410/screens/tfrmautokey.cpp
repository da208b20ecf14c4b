/*
 * Spreads an auto key's 50 strokes over two pages of lists and sees that no stroke follows an
 * empty one. The base class supplies the first page and the constructor adds the second; strokeBox
 * hides the split, so loops can simply count from 1 to 50. Showing the screen fills the lists for
 * the machine's ROM, then points the table at its data and sets its handlers.
 */
#include "registers/sharp410/screens/tfrmautokey.h"

#include "engine/ecr.h"
#include "engine/ecrprg.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/tabcontrol.h"
#include "shell/maint/programtable.h"

#include <QFrame>
#include <algorithm>
#include <QGridLayout>
#include <QLabel>

TfrmEcrPrgSharp410AutoKey::TfrmEcrPrgSharp410AutoKey(QWidget* Owner, QWidget* HostPanel) : TfrmBaseAutoKey(Owner, HostPanel)
{
    QList<kit::DbComboBox*> page2;
    pnlPage2 = addSecondPage(kStrokes, page2);
    std::copy(page2.begin(), page2.end(), cbxAutoKeyPage2.begin());
    // QComboBox::activated comes from a user's choice and not from a value set in code, so the
    // handler can clear fields without setting itself off again.
    for (int n = 1; n <= kStrokes; ++n)
        connect(strokeBox(n), &QComboBox::activated, this, [this] { cbxAutoKey2CloseUp(); });
    connect(tcPages, &kit::TabControl::currentChanged, this, [this] { tcPagesChange(); });
}

kit::DbComboBox* TfrmEcrPrgSharp410AutoKey::strokeBox(int n) const
{
    // With 25 strokes on the first page, stroke 26 is index 0 of the second page's array and
    // stroke 50 is index 24.
    return n <= kSlots ? cbxAutoKeyN(n) : cbxAutoKeyPage2[size_t(n - kSlots - 1)];
}

void TfrmEcrPrgSharp410AutoKey::FormShow()
{
    // The index is below 0 only while there are no tabs, so showing the screen again does not add
    // them twice.
    if (tcPages->currentIndex() < 0) {
        tcPages->addTab(QStringLiteral("Page 1"));
        tcPages->addTab(QStringLiteral("Page 2"));
    }
    pnlPage2->hide();
    QList<kit::DbComboBox*> boxes;
    for (int n = 1; n <= kStrokes; ++n)
        boxes << strokeBox(n);
    // the lists of the machine's ROM; another ROM leaves them empty
    const int rom = CurrentEcr ? CurrentEcr->RomVersion : -1;
    if (rom == 0)
        FillKeyLists(GetKeyNames(), GetKeyCodes(), boxes);
    else if (rom == 2)
        FillKeyLists(GetKeyNames2A(), GetKeyCodes2A(), boxes);
    PointAtProgramTable(tblToUse);
    TfrmBaseAutoKey::FormShow();
    tblToUse.onNewRecord = nullptr;
    tblToUse.afterInsert = [this](kit::DataTable& t) { tblToUseAfterInsert(t); };
    tblToUse.refuseInsert = [](kit::DataTable& DataSet) {
        RefuseRecordPast(DataSet, kKeys, QStringLiteral("Table Only allows %1 Records").arg(kKeys));
    };
    InsertDefaultsWhenEmpty(tblToUse);
    tcPagesChange();
}

void TfrmEcrPrgSharp410AutoKey::tcPagesChange()
{
    const bool second = tcPages->currentIndex() == 1;
    pnlPage1->setVisible(!second);
    pnlPage2->setVisible(second);
    (second ? pnlPage2 : pnlPage1)->raise();
}

void TfrmEcrPrgSharp410AutoKey::tblToUseAfterInsert(kit::DataTable& DataSet)
{
    for (int n = 1; n <= kStrokes; ++n)
        DataSet.setValue(QStringLiteral("Key%1").arg(n), 0);
}

void TfrmEcrPrgSharp410AutoKey::cbxAutoKey2CloseUp()
{
    if (!tblToUse.isOpen())
        return;
    bool ended = false;
    for (int n = 1; n <= kStrokes; ++n) {
        const QString field = QStringLiteral("Key%1").arg(n);
        const QVariant value = tblToUse.value(field);
        // Strokes 12, 0, 7, null become 12, 0, 0, 0: Key2 sets ended, and from Key3 on whatever is
        // not already 0 is overwritten.
        if (ended && (value.isNull() || value.toLongLong() != 0)) {
            if (tblToUse.state() == platform::Table::State::Browse)
                tblToUse.edit();
            tblToUse.setValue(field, 0);
        }
        ended = ended || value.isNull() || value.toLongLong() == 0;
    }
}

void TfrmEcrPrgSharp410AutoKey::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseAutoKey::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
