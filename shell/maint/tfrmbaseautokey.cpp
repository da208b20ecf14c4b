/*
 * Builds the key-function lists of the auto-key screens and the pages of slot boxes that offer
 * them. A list is one shared run of 85 entries, one more entry in the 2A form, the direct keys and
 * a closing "INHIBIT". Names and codes are built by separate functions that must add their parts
 * in the same order, as FillKeyLists pairs them by position alone. The constructor lays out slots
 * 1 to 25 and addSecondPage any further ones, each bound through dsToUse to the field of its own
 * number. Neither gives the boxes their items; that is left to FillKeyLists.
 */
#include "shell/maint/tfrmbaseautokey.h"

#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/maint/tfrmbasesmall.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace {

// The names both ROM versions share, up to "PRICE SHIFT".
QStringList commonKeyNames()
{
    // The order is tied to kCommonKeyCodes, 85 names against 85 codes. A name added, dropped or
    // moved needs the same change in the table, or the names after it pair with the wrong codes.
    // "000 Key", for one, is at index 11 and pairs with 0x0B01.
    QStringList names;
    for (int d = 0; d <= 9; ++d)
        names << QStringLiteral("%1 Key").arg(d);
    names << QStringLiteral("00 Key") << QStringLiteral("000 Key");
    names << QStringLiteral("DECIMAL POINT") << QStringLiteral("CLEAR") << QStringLiteral("@/FOR")
          << QStringLiteral("SUB TOTAL") << QStringLiteral("CA/AT") << QStringLiteral("MDSE SBTL") << QStringLiteral("#")
          << QStringLiteral("NO SALE") << QStringLiteral("PLU/SUB") << QStringLiteral("REFUND SALES");
    for (int t = 1; t <= 4; ++t)
        names << QStringLiteral("TAX%1 SHIFT").arg(t);
    names << QStringLiteral("FS SHIFT");
    names << QStringLiteral("PRINT") << QStringLiteral("RCPT") << QStringLiteral("VOID") << QStringLiteral("REFUND");
    for (int p = 1; p <= 4; ++p)
        names << QStringLiteral("%1%").arg(p);
    for (int m = 1; m <= 4; ++m)
        names << QStringLiteral("(-)%1").arg(m);
    names << QStringLiteral("TAX") << QStringLiteral("AUTO");
    for (int a = 2; a <= 5; ++a)
        names << QStringLiteral("AUTO%1").arg(a);
    names << QStringLiteral("CASH2") << QStringLiteral("CHECK") << QStringLiteral("CHECK2");
    for (int c = 1; c <= 5; ++c)
        names << QStringLiteral("CH%1").arg(c);
    for (int c = 1; c <= 4; ++c)
        names << QStringLiteral("CONV%1").arg(c);
    names << QStringLiteral("FS TEND") << QStringLiteral("RA") << QStringLiteral("RA2") << QStringLiteral("PO")
          << QStringLiteral("PO2");
    names << QStringLiteral("CASHIER NO.") << QStringLiteral("BIRTHDAY") << QStringLiteral("UPC") << QStringLiteral("AMT")
          << QStringLiteral("DEPT#") << QStringLiteral("REPEAT") << QStringLiteral("INQUIRE") << QStringLiteral("NO DELETE")
          << QStringLiteral("PRICE CHANGE");
    for (int l = 1; l <= 3; ++l)
        names << QStringLiteral("LEVEL %1").arg(l);
    names << QStringLiteral("SLIP") << QStringLiteral("PBLU") << QStringLiteral("N.C.") << QStringLiteral("SERVICE")
          << QStringLiteral("FINAL") << QStringLiteral("DEPOSIT") << QStringLiteral("DEPOSIT RFND") << QStringLiteral("SCALE")
          << QStringLiteral("OPEN TARE") << QStringLiteral("TRAY ST") << QStringLiteral("PRICE SHIFT");
    return names;
}

// The register's codes of those names, in the same order.
constexpr int kCommonKeyCodes[] = {
    0x0001, 0x0101, 0x0201, 0x0301, 0x0401, 0x0501, 0x0601, 0x0701, 0x0801, 0x0901, 0x0A01, 0x0B01,
    0x0002, 0x0003, 0x0004, 0x0005, 0x0106, 0x0105, 0x0007, 0x0008, 0x000A, 0x0011,
    0x000D, 0x010D, 0x020D, 0x030D, 0x040D, 0x000E, 0x0E02, 0x000F, 0x0010,
    0x0112, 0x0212, 0x0312, 0x0412, 0x0113, 0x0213, 0x0313, 0x0413, 0x0014,
    0x011B, 0x021B, 0x031B, 0x041B, 0x051B, 0x0206, 0x0115, 0x0215,
    0x0116, 0x0216, 0x0316, 0x0416, 0x0516, 0x0117, 0x0217, 0x0317, 0x0417,
    0x0018, 0x0119, 0x0219, 0x011A, 0x021A, 0x0028, 0x0020, 0x2B00, 0x000B, 0x002A, 0x0029, 0x002E, 0x012D, 0x002C,
    0x000C, 0x010C, 0x020C, 0x010E, 0x001C, 0x011C, 0x001D, 0x011D, 0x0022, 0x0122, 0x0009, 0x002F, 0x0205, 0x001F,
};
constexpr int kRpSendCode = 0x002B;

// Codes in decimal: the named ones, direct key n as n x 256, "INHIBIT" as 0.
QStringList codesWithDirectKeys(bool rpSend, int directKeys)
{
    QStringList codes;
    for (int code : kCommonKeyCodes)
        codes << QString::number(code);
    // Goes in at index 85, between the common codes and the direct keys, where GetKeyNames2A has
    // "RP SEND"; 0x002B is written as "43".
    if (rpSend)
        codes << QString::number(kRpSendCode);
    // Direct Key 3 becomes "768" (3 * 256). Counting starts at 1, so no direct key comes out as
    // the 0 of "INHIBIT".
    for (int k = 1; k <= directKeys; ++k)
        codes << QString::number(k * 256);
    codes << QStringLiteral("0");
    return codes;
}

// Grows its own copy of `names`. The tail must match the one codesWithDirectKeys adds: the direct
// keys from 1 up, then "INHIBIT".
QStringList withDirectKeys(QStringList names, int directKeys)
{
    for (int k = 1; k <= directKeys; ++k)
        names << QStringLiteral("Direct Key %1").arg(k);
    names << QStringLiteral("INHIBIT");
    return names;
}

}  // namespace

QStringList TfrmBaseAutoKey::GetKeyNames()
{
    // 85 common names + 68 direct keys + "INHIBIT" = 154. GetKeyCodes must pass the same 68 for
    // the lists to pair to the end.
    return withDirectKeys(commonKeyNames(), 68);
}

QStringList TfrmBaseAutoKey::GetKeyNames2A()
{
    // 85 + 1 + 119 + 1 = 206. "RP SEND" is added before the call so that it lands ahead of the
    // direct keys.
    return withDirectKeys(commonKeyNames() << QStringLiteral("RP SEND"), 119);
}

QStringList TfrmBaseAutoKey::GetKeyCodes()
{
    return codesWithDirectKeys(false, 68);
}

QStringList TfrmBaseAutoKey::GetKeyCodes2A()
{
    return codesWithDirectKeys(true, 119);
}

TfrmBaseAutoKey::TfrmBaseAutoKey(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGridDetailTC(Owner, HostPanel)
{
    // pnlPage1 keeps this only as a QWidget, and FormShow casts it back without a check, so it has
    // to stay a QFrame.
    auto* page = new QFrame(tcPages->clientArea());
    page->setFrameShape(QFrame::Panel);
    page->setFrameShadow(QFrame::Raised);
    pnlPage1 = page;
    tcPages->clientArea()->layout()->addWidget(pnlPage1);
    auto* layout = new QVBoxLayout(pnlPage1);
    auto* head = new QFormLayout;
    layout->addLayout(head);
    edtAutoKeyNumber = addLabelledEdit(head, QStringLiteral("AutoKey Number"), &dsToUse, QStringLiteral("AutoKeyNumber"));
    edtDescription = addLabelledEdit(head, QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));

    // Slots in columns of ten.
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Slot n is at index n - 1 of both arrays, while its object names and its field Key n count
    // from 1.
    for (int n = 1; n <= kSlots; ++n) {
        auto* label = new QLabel(n < 10 ? QStringLiteral(" %1").arg(n) : QString::number(n), pnlPage1);
        label->setObjectName(QStringLiteral("lblAutoKey%1").arg(n));
        auto* box = new kit::DbComboBox(pnlPage1);
        box->setObjectName(QStringLiteral("cbxAutoKey%1").arg(n));
        box->setDataSource(&dsToUse);
        box->setDataField(QStringLiteral("Key%1").arg(n));
        // The integer division comes first: ten slots fill a pair of grid columns, label left and
        // box right. Slot 25 gives 24 / 10 * 2 = 4 and row 24 % 10 = 4, so its label is in column
        // 4 and its box in column 5.
        const int column = (n - 1) / 10 * 2;
        grid->addWidget(label, (n - 1) % 10, column);
        grid->addWidget(box, (n - 1) % 10, column + 1);
        lblAutoKey[size_t(n - 1)] = label;
        cbxAutoKey[size_t(n - 1)] = box;
    }
    layout->addStretch();
}

// Numbers on from kSlots, so object names and fields don't repeat those of the first page. New
// boxes are appended to `boxes`, which is not cleared. With `last` at 25 or less the page has no
// slots and `boxes` stays as it was; beware that FillKeyLists takes an empty list to mean the
// base's own 25.
QWidget* TfrmBaseAutoKey::addSecondPage(int last, QList<kit::DbComboBox*>& boxes)
{
    auto* page = new QFrame(tcPages->clientArea());
    tcPages->clientArea()->layout()->addWidget(page);
    auto* grid = new QGridLayout(page);
    for (int n = kSlots + 1; n <= last; ++n) {
        auto* label = new QLabel(QString::number(n), page);
        label->setObjectName(QStringLiteral("lblAutoKey%1").arg(n));
        auto* box = new kit::DbComboBox(page);
        box->setObjectName(QStringLiteral("cbxAutoKey%1").arg(n));
        box->setDataSource(&dsToUse);
        box->setDataField(QStringLiteral("Key%1").arg(n));
        // Counted from the first slot of this page: slot 37 gives 11 / 10 * 2 = 2 and row 1.
        const int column = (n - kSlots - 1) / 10 * 2;
        grid->addWidget(label, (n - kSlots - 1) % 10, column);
        grid->addWidget(box, (n - kSlots - 1) % 10, column + 1);
        boxes << box;
    }
    // Slots use rows 0 to 9 at most; the empty row 10 takes the spare height and keeps them
    // together at the top.
    grid->setRowStretch(10, 1);
    // The page shares the client area's layout with pnlPage1, so it stays out of sight until the
    // caller shows it through the returned pointer.
    page->hide();
    return page;
}

void TfrmBaseAutoKey::FillKeyLists(const QStringList& names, const QStringList& codes, QList<kit::DbComboBox*> boxes)
{
    // Items look like "0 Key<TAB>1". Pairing stops at the end of the shorter list, and entries
    // past it give no item.
    QStringList items;
    for (int i = 0; i < names.size() && i < codes.size(); ++i)
        items << names[i] + QLatin1Char('\t') + codes[i];
    // `boxes` is a copy, so the default can be put in without changing the caller's list.
    if (boxes.isEmpty())
        boxes = QList<kit::DbComboBox*>(cbxAutoKey.begin(), cbxAutoKey.end());
    for (kit::DbComboBox* box : boxes)
        box->setItems(items);
}

void TfrmBaseAutoKey::FormShow()
{
    // The base goes first, so that the frame and the stacking order set here are applied after its
    // own work.
    TfrmBaseMaintGridDetailTC::FormShow();
    static_cast<QFrame*>(pnlPage1)->setFrameShape(QFrame::NoFrame);
    pnlPage1->raise();
}
